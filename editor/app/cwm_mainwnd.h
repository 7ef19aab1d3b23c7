// The editor's main frame window: menus, accelerators, toolbar and status
// bar over the level view window; it runs the start-up sequence when
// created, every command, the display modes, activation and closing, and
// destroys the process-wide objects when it goes.
#pragma once

#include <functional>
#include <map>
#include <string>

#include <QMainWindow>
#include <QString>

#include "editor/app/commands.h"
#include "editor/view/viewwindow.h"

class Cwm_EditorHost;
class Cwm_VIEW1Wnd;
class EditorCore;
class QAction;
class QLabel;
class QMenu;
class QToolBar;
class StyleObjClass;

class Cwm_MainBaseWnd : public QMainWindow {
 public:
  explicit Cwm_MainBaseWnd(QWidget* parent = nullptr);
};

class Cwm_MainWnd : public Cwm_MainBaseWnd, public EditorShell {
 public:
  Cwm_MainWnd(EditorCore& core, Cwm_EditorHost& host);
  // The destroy handler: the process-wide objects go in a fixed order.
  ~Cwm_MainWnd() override;

  // What start-up needs to know of the process.
  struct StartSt {
    std::string currentDirectory;
    std::string programFileName;  // the running program's own file name
    std::string commandLineFile;  // empty: none
  };
  // The creation sequence: folders, the program file, the settings, the
  // process-wide objects, the display mode, the view window, the command
  // line. False when it stopped (a quit has been requested).
  bool create(const StartSt& start);

  // EditorShell
  void showViewName() override;
  void showCoordinates(bool clear) override;
  void pushToolbarChecks() override;
  void pushToolbarEnabling() override;
  void updateTitle() override;
  bool copyToClipboard(int page, int x1, int y1, int x2, int y2) override;
  // The edit tool's click on a placed style object: its editor dialog.
  void editObject(StyleObjClass& object);

  // A menu command, accelerator or toolbar button: runs when its rule allows.
  void command(int id);
  QAction* commandAction(int id) const;
  QMenu* menu(EditorMenu m) const;
  QToolBar* toolBar() const { return toolBar_; }
  QLabel* statusPane(int index) const { return panes_[index]; }
  Cwm_VIEW1Wnd* viewWindow() const { return view_; }
  // Enabled states and check marks of every command, as the rules say now.
  void refreshCommandStates();

  // The file dialogs' requests. Tests answer them through fileChooser.
  struct FileRequestSt {
    QString title;
    QStringList filters;
    QString defaultSuffix;
    QString folder;
    QString selected;  // the suggested file, or empty
    bool save = false;
  };
  std::function<QString(const FileRequestSt&)> fileChooser;
  // The desktop's depth as the display reports it (tests simulate others).
  int desktopDepth = 16;

  // The display mode of the settings: a desktop window or a full-screen one.
  void applyDisplayMode();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void buildMenus();
  void buildToolBar();
  void buildStatusBar();
  void setActive(bool active);
  void wheel(int delta);
  QString chooseFile(const FileRequestSt& request);
  void newLevel();
  void openLevel();
  void saveLevel();
  bool saveLevelAs();
  void displayCommand(int id);
  // The commands with a dialog or a file dialog of their own.
  void dialogCommand(int id);
  void registerExtensions(bool on);
  bool closeConfirmed();

  EditorCore& core_;
  Cwm_EditorHost& host_;
  std::map<int, QAction*> actions_;
  std::map<EditorMenu, QMenu*> menus_;
  QToolBar* toolBar_ = nullptr;
  QLabel* panes_[3] = {};
  Cwm_VIEW1Wnd* view_ = nullptr;
  WheelAccumulator wheel_;
  bool created_ = false;
  bool exitConfirmed_ = false;
};
