/*
 * Builds the main frame and turns user input into commands on the editor core. Menu items, toolbar
 * buttons, shortcuts, wheel steps and the Alt+H and Alt+S keys all end in command(), which checks
 * the command's rule, offers it to runCoreCommand() and otherwise handles it here or in
 * dialogCommand(). The constructor builds the menus before the toolbar, because the toolbar reuses
 * their actions. create() then makes the core's objects and the view; until it has finished,
 * created_ holds back activation handling, saving of settings and the close question.
 */
#include "editor/app/cwm_mainwnd.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QWheelEvent>

#include "common/paths.h"
#include "editor/app/associations.h"
#include "editor/app/cwm_application.h"
#include "editor/app/cwm_icons.h"
#include "editor/app/cwm_toolbaricons.h"
#include "editor/app/display.h"
#include "editor/app/fatal.h"
#include "editor/app/folders.h"
#include "editor/app/levelfiles.h"
#include "editor/app/settings.h"
#include "editor/dialogs/cwm_clipboard.h"
#include "editor/dialogs/cwm_editsetdlg.h"
#include "editor/dialogs/cwm_filedialogs.h"
#include "editor/dialogs/cwm_infodlgs.h"
#include "editor/dialogs/cwm_leveldlgs.h"
#include "editor/dialogs/cwm_objectdlgs.h"
#include "editor/dialogs/cwm_setcommands.h"
#include "editor/dialogs/cwm_shiftdlg.h"
#include "editor/dialogs/cwm_statsleveldlg.h"
#include "editor/dialogs/cwm_waitcreatedlg.h"
#include "editor/document/editorstyle.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/leveldoc.h"
#include "editor/document/setlist.h"
#include "editor/view/cwm_view1wnd.h"
#include "editor/view/views.h"

namespace {

QString fromLocal(const std::string& s) { return QString::fromStdString(s); }
std::string toLocal(const QString& s) { return s.toStdString(); }

// "status line\ntool tip".
QString statusLine(const char* status) { return QString::fromLatin1(status).section('\n', 0, 0); }
// For "Open a level\nOpen" the status line is "Open a level" and the tip is "Open"; text without a
// line break gives an empty tip.
QString toolTipOf(const char* status) { return QString::fromLatin1(status).section('\n', 1); }

}  // namespace

Cwm_MainBaseWnd::Cwm_MainBaseWnd(QWidget* parent) : QMainWindow(parent) {}

Cwm_MainWnd::Cwm_MainWnd(EditorCore& core, Cwm_EditorHost& host) : core_(core), host_(host) {
  setObjectName("mainWindow");
  setWindowTitle("The Level Editor");
  setWindowIcon(editorIcon());
  core_.setShell(this);
  // The system's colour of button shadows fills what no view covers.
  const QColor shadow = palette().color(QPalette::Dark);
  core_.setSlackColour(shadow.red(), shadow.green(), shadow.blue());
  buildMenus();
  buildToolBar();
  buildStatusBar();
  // Installed on the application, the filter sees key events whichever child widget has the focus.
  qApp->installEventFilter(this);
}

Cwm_MainWnd::~Cwm_MainWnd() {
  qApp->removeEventFilter(this);
  // The refresh stops before the objects go, so no tick can reach them afterwards. The view itself
  // is a child widget that Qt deletes after this body, which is why core_.viewWindow is cleared
  // here.
  if (view_) view_->stopRefresh();
  core_.destroyObjects();
  core_.viewWindow = nullptr;
  core_.setShell(nullptr);
}

// ---- creation ---------------------------------------------------------------------

bool Cwm_MainWnd::create(const StartSt& start) {
  EditorVars& vars = core_.env.vars;
  // The program folder comes first: the file check and the making of the data folders below both
  // take it from vars.
  vars.setProgramFolder(programFolderFor(start.currentDirectory));
  if (!programFilePresent(vars.programFolder, start.programFileName)) {
    core_.env.message("Cannot find zabedit2 in", "current directory! Exiting.");
    host_.postQuit(1);
    return false;
  }
  makeDataFolders(vars.programFolder);
  loadEditorSettings(vars, core_.bars);
  if (!core_.createObjects()) return false;

  toolBar_->setVisible(core_.bars.toolbarVisible != 0);
  statusBar()->setVisible(core_.bars.statusBarVisible != 0);

  view_ = new Cwm_VIEW1Wnd(core_, this);
  setCentralWidget(view_);
  view_->afterButton = [this] { refreshCommandStates(); };
  view_->onWheel = [this](int delta) { wheel(delta); };
  core_.viewWindow = view_;
  panes_[2]->setText("No Tool");
  core_.switchView(VIEW_NONE);
  view_->busy = 0;
  view_->noPaint = 0;
  applyDisplayMode();
  // The calls above return no result, so a quit requested during them shows only in the host. The
  // same holds for the check after the command line file is opened.
  if (host_.quitPosted()) return false;

  core_.level->resetToNew();
  core_.setList->resetList();
  loadNamedStyle(core_);
  // The file is opened over a reset level and list with the named style already loaded, so
  // start-up without a file simply skips this step.
  if (!start.commandLineFile.empty()) openCommandLineFile(core_, start.commandLineFile);
  if (host_.quitPosted()) return false;

  core_.switchView(VIEW_LEVEL);
  core_.resetHistory();
  pushToolbarEnabling();
  pushToolbarChecks();
  showViewName();
  showCoordinates(true);
  updateTitle();
  // The timer runs from the start; activation changes stop and restart it.
  if (fatalCheck(core_.env, "Unable to set timer", view_->startRefresh() ? 1 : 0, 0, 1)) return false;
  // Set last, so a start that stopped earlier neither writes settings nor asks a question when the
  // window closes.
  created_ = true;
  return true;
}

void Cwm_MainWnd::applyDisplayMode() {
  EditorVars& v = core_.env.vars;
  QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  // Without any screen a 1024 by 768 area at the origin stands in.
  const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  checkDepth(v, desktopDepth, area.width(), area.height());
  // setFixedSize() below sets both limits. They are lifted first, or a window coming from a fixed
  // full-screen mode could not take its new size.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  if (v.fullScreen) {
    // Qt hides a window whose flags change, so each branch has to show it again.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowStaysOnTopHint);
    // True full screen is used only when the screen has exactly the chosen size. With 1024 by 768
    // chosen, a 1920 by 1080 screen gets a fixed 1024 by 768 window in its top left corner
    // instead.
    if (area.size() == QSize(v.displayWidth, v.displayHeight)) {
      showFullScreen();
    } else {
      setGeometry(area.x(), area.y(), v.displayWidth, v.displayHeight);
      setFixedSize(v.displayWidth, v.displayHeight);
      showNormal();
    }
  } else {
    setWindowFlags(Qt::Window);
    const Rect r = desktopWindowRect(v, area.width(), area.height());
    showNormal();
    // The rectangle is relative to the screen, so the screen's origin is added: with a screen
    // starting at x 1920, a left edge of 100 becomes 2020.
    setGeometry(area.x() + r.left, area.y() + r.top, r.width(), r.height());
  }
  if (BaseViewClass* view = core_.view()) view->layout();
}

void Cwm_MainWnd::displayCommand(int id) {
  // The view stays flagged while the window is hidden, resized and shown again. Both flags are
  // then set to 0 rather than to their earlier values.
  if (view_) {
    view_->noPaint = 1;
    view_->busy = 1;
  }
  applyDisplayCommand(core_.env.vars, id);
  applyDisplayMode();
  if (view_) {
    view_->noPaint = 0;
    view_->busy = 0;
  }
  if (!core_.env.vars.fullScreen)
    update();
  else if (BaseViewClass* v = core_.view())
    v->layout();
}

void Cwm_MainWnd::moveEvent(QMoveEvent* e) {
  QMainWindow::moveEvent(e);
  // A full-screen window stays where it is.
  const EditorVars& v = core_.env.vars;
  // This concerns the fixed-size kind of full-screen window. Comparing with the corner first also
  // keeps the moveEvent that move() causes from moving the window again.
  if (created_ && v.fullScreen && !isFullScreen() && pos() != screen()->geometry().topLeft())
    move(screen()->geometry().topLeft());
}

// ---- menus, toolbar, status bar ----------------------------------------------------------

void Cwm_MainWnd::buildMenus() {
  for (const auto& [m, title] : editorMenus()) {
    QMenu* popup = menuBar()->addMenu(QString::fromLatin1(title));
    menus_[m] = popup;
    // Display Mode is a submenu of File, but it is entered in menus_ like the others so that
    // commands can name it as their menu.
    if (m == EditorMenu::File) {
      QMenu* modes = popup->addMenu("&Display Mode");
      menus_[EditorMenu::DisplayMode] = modes;
      popup->addSeparator();
    }
  }
  for (const EditorCommandSt& c : editorCommands()) {
    auto* a = new QAction(QString::fromLatin1(c.text), this);
    a->setObjectName(QString::number(c.id));
    QList<QKeySequence> keys;
    if (*c.shortcut) keys.append(QKeySequence(QString::fromLatin1(c.shortcut)));
    for (const std::string& k : extraShortcuts(c.id)) keys.append(QKeySequence(QString::fromStdString(k)));
    a->setShortcuts(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    if (*c.status) {
      a->setStatusTip(statusLine(c.status));
      a->setToolTip(toolTipOf(c.status));
    }
    // Whether commandChecked() has a value decides if the action can carry a check mark at all.
    // This runs in the constructor, before create() has made the core's objects, so the rule must
    // be able to answer without them.
    a->setCheckable(commandChecked(core_, c.id).has_value());
    const int id = c.id;
    connect(a, &QAction::triggered, this, [this, id] { command(id); });
    actions_[c.id] = a;
    // Adding the action to the window as well ties its shortcut to the window and not just to a
    // popup menu.
    addAction(a);
    // The command's menu must be one entered above; operator[] would add a null pointer for any
    // other.
    QMenu* m = menus_[c.menu];
    m->addAction(a);
    if (c.separatorAfter) m->addSeparator();
  }
  // States are worked out afresh each time a menu opens, so changes made without a refresh still
  // show correctly there.
  for (auto& [m, popup] : menus_) connect(popup, &QMenu::aboutToShow, this, [this] { refreshCommandStates(); });
}

void Cwm_MainWnd::buildToolBar() {
  toolBar_ = addToolBar("Toolbar");
  toolBar_->setObjectName("TOOLBAR1");
  toolBar_->setMovable(false);
  toolBar_->setIconSize(QSize(16, 16));
  for (int id : toolbarLayout()) {
    // An id of 0 in the layout stands for a separator.
    if (!id) {
      toolBar_->addSeparator();
      continue;
    }
    // at() throws for an id that has no action, so the layout may name only commands that
    // buildMenus() has added.
    QAction* a = actions_.at(id);
    a->setIcon(toolbarIcon(id));
    toolBar_->addAction(a);
  }
}

void Cwm_MainWnd::buildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName("statusBar");
  // Pane 0 is a normal widget, so fly-by help covers it while it shows.
  panes_[0] = new QLabel(QString::fromLatin1(editorString(2392)));
  panes_[1] = new QLabel;
  panes_[2] = new QLabel;
  const char* sizes[3] = {"", "XXXX, XXXX", "CURRENT TOOL BOX"};
  for (int i = 0; i < 3; ++i) {
    panes_[i]->setObjectName(QString("statusPane%1").arg(i));
    if (i == 0) {
      bar->addWidget(panes_[i], 1);
      continue;
    }
    // The sample texts set the least width, plus 8 pixels of room: "XXXX, XXXX" leaves space for
    // two four-digit coordinates, so the pane keeps its width as the mouse moves.
    panes_[i]->setMinimumWidth(panes_[i]->fontMetrics().horizontalAdvance(sizes[i]) + 8);
    panes_[i]->setAlignment(Qt::AlignCenter);
    panes_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    bar->addPermanentWidget(panes_[i]);
  }
}

QAction* Cwm_MainWnd::commandAction(int id) const {
  auto it = actions_.find(id);
  return it == actions_.end() ? nullptr : it->second;
}

QMenu* Cwm_MainWnd::menu(EditorMenu m) const {
  auto it = menus_.find(m);
  return it == menus_.end() ? nullptr : it->second;
}

void Cwm_MainWnd::refreshCommandStates() {
  for (auto& [id, a] : actions_) {
    a->setEnabled(commandEnabled(core_, id));
    // setChecked() does not emit triggered, so updating a mark here never runs the command. Menu
    // item and toolbar button share the action and change together.
    if (std::optional<bool> c = commandChecked(core_, id)) a->setChecked(*c);
  }
}

void Cwm_MainWnd::pushToolbarChecks() {
  for (int id : {CMD_GRID_ON, CMD_IN_BACK, CMD_HILIGHT, CMD_SKETCHES_ON, CMD_SHOW_HINTS})
    if (QAction* a = commandAction(id)) a->setChecked(commandChecked(core_, id).value_or(false));
}

void Cwm_MainWnd::pushToolbarEnabling() {
  for (int id : {CMD_OBJECT_ADD, CMD_OBJECT_DELETE, CMD_OBJECT_EDIT, CMD_GRAPHIC_ADD, CMD_GRAPHIC_ERASE,
                 CMD_GRAPHIC_SKETCH, CMD_CLEAR_SKETCHES})
    if (QAction* a = commandAction(id)) a->setEnabled(commandEnabled(core_, id));
}

void Cwm_MainWnd::showViewName() {
  // The constructor registers this window as the shell before the status bar exists, so the pane
  // may still be null.
  if (!panes_[2]) return;
  BaseViewClass* v = core_.view();
  panes_[2]->setText(fromLocal(v ? v->name() : "Invalid View"));
}

void Cwm_MainWnd::showCoordinates(bool clear) {
  if (!panes_[1]) return;
  // The coordinates belong to the level view; in another view, or without a view window, the pane
  // is emptied.
  if (clear || core_.viewKind() != VIEW_LEVEL || !core_.viewWindow) {
    panes_[1]->clear();
    return;
  }
  const Point p = core_.viewWindow->mouseLevel;
  panes_[1]->setText(QString("%1, %2").arg(p.x).arg(p.y));
}

void Cwm_MainWnd::updateTitle() {
  // "[*]" shows a mark while the level has unsaved changes.
  setWindowTitle(fromLocal(editorTitle(core_)) + "[*]");
  setWindowModified(core_.levelModified());
}

bool Cwm_MainWnd::copyToClipboard(int page, int x1, int y1, int x2, int y2) {
  // The leading :: picks the free function; without it the name would find this method.
  return ::copyToClipboard(core_.env, page, x1, y1, x2, y2);
}

// ---- commands ------------------------------------------------------------------------

void Cwm_MainWnd::command(int id) {
  // The rule is checked again because an action's enabled state may be out of date, and because
  // wheel steps and the Alt keys arrive without passing through an action.
  if (!commandEnabled(core_, id)) {
    refreshCommandStates();
    return;
  }
  // A false result means the core does not handle this id, so it falls to the window.
  if (!runCoreCommand(core_, id)) {
    switch (id) {
      case CMD_DISPLAY_DESKTOP:
      case CMD_DISPLAY_1024:
      case CMD_DISPLAY_800:
      case CMD_DISPLAY_640: displayCommand(id); break;
      case CMD_REGISTER: registerExtensions(true); break;
      case CMD_UNREGISTER: registerExtensions(false); break;
      case CMD_EXIT:
        // One question is asked, not two. An unmodified level is confirmed here and exitConfirmed_
        // lets closeEvent() pass; a modified one skips this message, and closeConfirmed() asks
        // about the unsaved changes.
        if (core_.levelModified() ||
            core_.env.message("Are you sure you want to", "exit the program?") == MessageAnswer::Ok) {
          exitConfirmed_ = !core_.levelModified();
          close();
        }
        break;
      case CMD_TOOLBAR:
        // The new state is kept in core_.bars, which closeEvent() saves and create() applies at
        // the next start.
        core_.bars.toolbarVisible = !core_.bars.toolbarVisible;
        toolBar_->setVisible(core_.bars.toolbarVisible != 0);
        break;
      case CMD_STATUS_BAR:
        core_.bars.statusBarVisible = !core_.bars.statusBarVisible;
        statusBar()->setVisible(core_.bars.statusBarVisible != 0);
        break;
      case CMD_LEVEL_NEW: newLevel(); break;
      case CMD_LEVEL_OPEN: openLevel(); break;
      case CMD_LEVEL_SAVE: saveLevel(); break;
      case CMD_LEVEL_SAVE_AS: saveLevelAs(); break;
      default: dialogCommand(id); break;
    }
  }
  // A command can change what other commands may do, so all states are read again after it.
  refreshCommandStates();
  if (view_) view_->refreshSoon();
}

void Cwm_MainWnd::dialogCommand(int id) {
  EditorEnv& env = core_.env;
  EditorCommandHost& host = core_.commandHost();
  LevelDocClass& level = *core_.level;
  EditorVars& v = env.vars;
  switch (id) {
    case CMD_PASTE: pasteCommand(env, host); break;
    case CMD_LEVEL_STATS: runLevelStatsDialog(this, level, host); break;
    case CMD_LEVEL_TOOLS: runLevelToolsDialog(this, level, host); break;
    case CMD_LEVEL_MUSIC: runLevelMusicDialog(this, level, *core_.music, host); break;
    case CMD_GRID_SPACING:
      runGridSizeDialog(this, v.gridWidth, v.gridHeight, v.gridOffsetX, v.gridOffsetY, host);
      break;
    case CMD_INTRO: runIntroTextDialog(this, level, host); break;
    case CMD_HINTS: runHintTextDialog(this, level, host); break;
    case CMD_SHIFT: runShiftDialog(this, level, host); break;
    case CMD_OBJECT_ADD: runChooseObjectDialog(this, env, host); break;
    case CMD_ABOUT: runAboutDialog(this); break;
    case CMD_SET_NEW: setNewCommand(env); break;
    case CMD_SET_OPEN: setOpenCommand(this, env); break;
    case CMD_SET_SAVE: setSaveCommand(this, env); break;
    case CMD_SET_SAVE_AS: setSaveAsCommand(this, env); break;
    case CMD_SET_MANAGER: runSetManagerDialog(this, env, host); break;
    case CMD_ADD_CURRENT_LEVEL: addCurrentLevelCommand(env); break;
    case CMD_SET_CREATE: createSetCommand(this, env); break;
    case CMD_GENERATE_STYLE: generateStyleCommand(this, env); break;
    default: break;
  }
}

void Cwm_MainWnd::editObject(StyleObjClass& object) {
  // Only the edit tool's click edits.
  if (core_.currentToolKind() == TOOL_MOVE) runEditObjectDialog(this, object, core_.env, core_.commandHost());
}

QString Cwm_MainWnd::chooseFile(const FileRequestSt& r) {
  if (fileChooser) return fileChooser(r);
  // Qt's filter syntax separates entries with ";;", as in "Level Files v.2 (*.lev);;Level Files
  // v.1 (homemade.*)". The strings are named locals so that the c_str() pointers taken from them
  // stay valid while the dialog runs.
  const std::string title = toLocal(r.title), filters = toLocal(r.filters.join(";;"));
  const std::string suffix = toLocal(r.defaultSuffix);
  const FileDialogRequest request{title.c_str(), filters.c_str(), suffix.c_str(), toLocal(r.folder), toLocal(r.selected)};
  if (r.save) return fromLocal(chooseFileToSave(this, request));
  const std::vector<std::string> files = chooseFilesToOpen(this, request);
  // Only the first chosen file is used; an empty list becomes an empty name, which the callers
  // take as no choice.
  return files.empty() ? QString() : fromLocal(files.front());
}

void Cwm_MainWnd::newLevel() {
  // The question about replacing the level comes before the file dialog, so a refusal ends the
  // command at once.
  if (!core_.commandHost().mayReplaceLevel()) return;
  FileRequestSt r;
  r.title = "Select Style File";
  r.filters = {"Style Files v.2 (*.sty)"};
  r.defaultSuffix = "sty";
  r.folder = fromLocal(core_.env.vars.stylesFolder);
  const QString file = chooseFile(r);
  if (file.isEmpty()) return;
  // The style's information is shown only once the new level has been made with it.
  if (newLevelWithStyle(core_, toLocal(file))) runStyleInfoDialog(this, *core_.style);
}

void Cwm_MainWnd::openLevel() {
  if (!core_.commandHost().mayReplaceLevel()) return;
  FileRequestSt r;
  r.title = "Load Level File";
  r.filters = {"Level Files v.2 (*.lev)", "Level Files v.1 (homemade.*)"};
  r.defaultSuffix = "lev";
  r.folder = fromLocal(core_.env.vars.levelsFolder);
  if (core_.level->hasFile) r.selected = fromLocal(core_.level->path);
  const QString file = chooseFile(r);
  if (file.isEmpty()) return;
  openLevelFile(core_, toLocal(file));
}

void Cwm_MainWnd::saveLevel() {
  // A level without a file name cannot be saved directly, so the command goes on as Save As.
  if (saveLevelFile(core_) == SaveResult::NeedsName) saveLevelAs();
}

bool Cwm_MainWnd::saveLevelAs() {
  FileRequestSt r;
  r.title = "Save Level to a File";
  r.filters = {"Level Files v.2 (*.lev)"};
  r.defaultSuffix = "lev";
  r.folder = fromLocal(core_.env.vars.levelsFolder);
  r.selected = fromLocal(suggestedLevelPath(core_));
  r.save = true;
  const QString file = chooseFile(r);
  if (file.isEmpty()) return false;
  return saveLevelFileAs(core_, toLocal(file));
}

void Cwm_MainWnd::registerExtensions(bool on) {
  const char* line1 = on ? "This will register icons for these" : "This will unregister icons for these";
  if (core_.env.message(line1, "file types (lev stt sty set lst hsc)") != MessageAnswer::Ok) return;
  const std::vector<IconFileSt> icons = associationIcons();
  if (on)
    registerAssociations(userDataHome(), core_.env.vars.programFolder, icons);
  else
    unregisterAssociations(userDataHome(), icons);
}

// ---- activation, wheel, keys, closing -----------------------------------------------------

void Cwm_MainWnd::setActive(bool active) {
  // Showing the window inside create() can already change the activation; such changes are ignored
  // until the start is complete.
  if (!view_ || !created_) return;
  if (active) {
    view_->busy = 0;
    // A refresh that is already running is left alone. If a new one fails to start, the fatal
    // check has dealt with it and the layout is skipped.
    if (!view_->refreshRunning() && fatalCheck(core_.env, "Unable to set timer", view_->startRefresh() ? 1 : 0, 0, 1))
      return;
    if (BaseViewClass* v = core_.view()) v->layout();
  } else {
    view_->busy = 1;
    view_->stopRefresh();
  }
}

void Cwm_MainWnd::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() == QEvent::ActivationChange) setActive(isActiveWindow());
}

void Cwm_MainWnd::wheelEvent(QWheelEvent* e) {
  wheel(e->angleDelta().y());
  e->accept();
}

// wheel_ gathers the deltas and gives 0 until there is a command to run. The queued call runs
// after the wheel event has been handled, and Qt drops it if the window is destroyed first.
void Cwm_MainWnd::wheel(int delta) {
  // Posted, as menu commands arrive.
  if (const int id = wheel_.add(delta)) QMetaObject::invokeMethod(this, [this, id] { command(id); }, Qt::QueuedConnection);
}

bool Cwm_MainWnd::eventFilter(QObject* watched, QEvent* e) {
  // Alt+H and Alt+S are the Hints and Shift accelerators, before the menu
  // bar takes them for its Help and Set menus.
  if ((e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) && isActiveWindow()) {
    auto* k = static_cast<QKeyEvent*>(e);
    // The modifiers must be Alt alone, so Alt+Shift+H passes through. The active window test above
    // leaves these keys to a dialog while one is active.
    if (k->modifiers() == Qt::AltModifier && (k->key() == Qt::Key_H || k->key() == Qt::Key_S)) {
      // Accepting the ShortcutOverride makes Qt deliver the key as an ordinary press instead of
      // matching it to a shortcut. The press is then consumed here; repeats from a held key are
      // consumed too, but run nothing.
      e->accept();
      if (e->type() == QEvent::KeyPress && !k->isAutoRepeat()) command(k->key() == Qt::Key_H ? CMD_HINTS : CMD_SHIFT);
      return e->type() == QEvent::KeyPress;
    }
  }
  return QMainWindow::eventFilter(watched, e);
}

bool Cwm_MainWnd::closeConfirmed() {
  if (exitConfirmed_ || !core_.levelModified()) return true;
  return core_.env.message("The level has changes that are", "not saved. Close it anyway?") == MessageAnswer::Ok;
}

void Cwm_MainWnd::closeEvent(QCloseEvent* e) {
  // No question is asked once a quit is posted, so a termination signal or a fatal error closes
  // the window without waiting for an answer.
  if (created_ && !host_.quitPosted() && !closeConfirmed()) {
    exitConfirmed_ = false;
    e->ignore();
    return;
  }
  if (created_) saveEditorSettings(core_.env.vars, core_.bars);
  e->accept();
  // If a code was posted earlier this has no effect; otherwise closing the window ends the run
  // with 0.
  host_.postQuit(0);
}
