// The game's main window: shows the front page, passes mouse, keys and
// activation to the root process, runs the creation sequence when created and
// the shutdown when destroyed.
#pragma once

#include <functional>

#include "game/media/graphics.h"
#include "platform/qt/gamesurface.h"

class GameApp;

class Cwm_MainWnd : public GameSurface, public GameSurfaceClient, public FramePresenter {
 public:
  // wake: called when the step runner may need arming again (the window became
  // active, an input handler returned).
  Cwm_MainWnd(GameApp& game, std::function<void()> wake);
  // The destroy handler: shutdown of every global object.
  ~Cwm_MainWnd() override;

  // The creation handler. False when creation failed or a fatal check stopped it.
  bool createGame();

  // GameSurfaceClient
  void surfaceMouse(int code, int x, int y) override;
  bool surfaceCursor() override;
  void surfaceKey(int code) override;
  void surfaceActive(bool active) override;
  QImage surfaceFrame() override;

  // FramePresenter
  void showFrame(const Page& front) override;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  GameApp& game_;
  std::function<void()> wake_;
};
