// The game's main window: shows the front page, passes mouse, keys and
// activation to the root process, runs the creation sequence when created and
// the shutdown when destroyed.
#pragma once

#include <functional>
#include <vector>

#include "game/app/gameapp.h"
#include "game/media/graphics.h"
#include "platform/qt/pagewidget.h"

class GameApp;
class OverlayMenuBar;
class QAction;
class QIcon;
class QMenu;

class Cwm_MainWnd : public PageWidget, public PageWidgetClient, public FramePresenter {
 public:
  // wake: called when the step runner may need arming again (the window became
  // active, an input handler returned).
  Cwm_MainWnd(GameApp& game, std::function<void()> wake);
  // The destroy handler: shutdown of every global object.
  ~Cwm_MainWnd() override;

  // The game's icon at every size it is drawn in.
  static QIcon gameIcon();

  // The creation handler, with the window, the presenter and the menu filled
  // into the options. False when creation failed or a fatal check
  // stopped it.
  bool createGame(GameStartOptions options = {});

  // PageWidgetClient
  void pageMouse(int code, int x, int y) override;
  bool pageCursor() override;
  void pageKey(int code) override;
  void pageActive(bool active) override;
  QImage pageFrame() override;

  // FramePresenter
  void showFrame(const Page& front) override;

  // The game menu (Game, Level, Hints), filled by the creation handler and
  // shown over the top of the picture while the menu process is up.
  void loadGameMenu();
  bool attachMenu();
  void detachMenu();
  OverlayMenuBar* gameMenuBar() const { return menuBar_; }
  // The window action of command id (4000..4010); its accelerator works
  // whether or not the menu is shown.
  QAction* commandAction(int id) const;
  // A command from the menu or its accelerator: runs when its rule enables it.
  void command(int id);

 protected:
  void closeEvent(QCloseEvent* e) override;
  // Dialogs and boxes grow with the picture's whole-number scale.
  void resizeEvent(QResizeEvent* e) override;

 private:
  void updateCommandStates(QMenu* menu);

  GameApp& game_;
  std::function<void()> wake_;
  std::vector<QAction*> actions_;
  OverlayMenuBar* menuBar_ = nullptr;
};
