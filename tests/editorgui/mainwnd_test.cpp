// The main window: the menu bar with its texts, keys and separators, status
// help and tool tips, the toolbar, the status panes, command states, the
// accelerators that clash with menu letters, display modes and closing.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include "editor/app/commands.h"
#include "editor/app/settings.h"
#include "editor_gui.h"
#include "tests/gui/modal.h"

namespace {

using namespace edgui;

// Drives one editor window through commands, key presses and mouse moves, then compares what Qt
// shows with what the editor core holds. Each test runs on a fixture object of its own, so tool,
// history and settings changes stay within that test. Questions and file dialogs are scripted: a
// test sets g.answer or g.chosenFile before the command, and afterwards reads what was asked from
// g.messages and g.requests. Both lists keep growing until cleared, which is why some tests empty
// the messages between steps.
class MainWindow : public ::testing::Test {
 protected:
  // A failed ASSERT here makes the test framework skip the test body, so the tests can use g.wnd
  // and g.core() without checking them again.
  void SetUp() override {
    ASSERT_TRUE(g.started);
    ASSERT_TRUE(g.active);
  }
  // The texts of a menu's entries, "-" for separators and ">" + title for popups.
  static std::vector<std::string> entries(QMenu* m) {
    std::vector<std::string> out;
    for (QAction* a : m->actions()) {
      QString e;
      // The separator check comes first because a separator is an action too and would otherwise
      // be listed by its text. A popup shows its title without a key, and a plain entry gets a tab
      // and its first key, as in "&Undo\tCtrl+Z". Further keys of an entry do not appear in the
      // result.
      if (a->isSeparator())
        e = "-";
      else if (a->menu())
        e = ">" + a->text();
      else
        e = a->text() + (a->shortcut().isEmpty() ? QString() : "\t" + a->shortcut().toString());
      out.push_back(e.toStdString());
    }
    return out;
  }
  EditorGui g;
};

TEST_F(MainWindow, TheMenusHoldEveryCommandInOrderWithItsKeyAndSeparators) {
  std::vector<std::string> titles;
  for (QAction* a : g.wnd->menuBar()->actions()) titles.push_back(a->text().toStdString());
  // The ampersands are part of the comparison, so a changed menu letter fails here even when the
  // visible word stays the same.
  EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Edit", "&View", "&Set", "&Level", "&Graphic", "&Object", "&Help"}));
  using V = std::vector<std::string>;
  EXPECT_EQ(entries(g.wnd->menu(EditorMenu::File)),
            (V{">&Display Mode", "-", "&Register Extensions", "&Unregister Extensions", "-", "E&xit"}));
  EXPECT_EQ(entries(g.wnd->menu(EditorMenu::DisplayMode)),
            (V{"&Desktop Window", "&1024x768x16", "&800x600x16", "&640x480x16"}));
  EXPECT_EQ(entries(g.wnd->menu(EditorMenu::Edit)),
            (V{"&Undo\tCtrl+Z", "&Redo\tCtrl+Y", "-", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V"}));
  EXPECT_EQ(entries(g.wnd->menu(EditorMenu::View)),
            (V{"&Level\tShift+L", "&Zoom In\tCtrl+Up", "Zoom &Out\tCtrl+Down", "G&rid Spacing...\tShift+G", "-",
               "&Grid On\tCtrl+G", "&In Back\tCtrl+B", "&Hilight Objects\tCtrl+H", "&Sketches On\tCtrl+K",
               "Sho&w Hints\tCtrl+W", "-", "&Toolbar", "St&atus Bar"}));
  EXPECT_EQ(entries(g.wnd->menu(EditorMenu::Set)),
            (V{"&New", "&Open...", "&Save", "Save &As...", "-", "&Manager...\tCtrl+E", "A&dd Current Level", "&Create",
               "-", "&Generate Style..."}));
  // Alt+H and Alt+S in this menu are also the letters of the Help and Set menus.
  // AltHAndAltSAreTheirCommandsNotTheMenus checks which of the two wins.
  EXPECT_EQ(entries(g.wnd->menu(EditorMenu::Level)),
            (V{"&New\tCtrl+N", "&Open...\tCtrl+O", "&Save\tCtrl+S", "Save &As...\tCtrl+A", "-", "S&tats...\tCtrl+D",
               "Too&ls...\tCtrl+T", "&Music...\tCtrl+M", "&Initial View\tCtrl+I", "Intro&duction...\tAlt+I",
               "Hints&...\tAlt+H", "-", "S&hift...\tAlt+S", "C&rop\tAlt+C"}));
  EXPECT_EQ(entries(g.wnd->menu(EditorMenu::Graphic)),
            (V{"&Add\tShift+A", "&Erase\tShift+E", "-", "&Sketch\tShift+S", "&Clear Sketches\tShift+C", "-",
               "&Flip Left-Right\tCtrl+L", "F&lip Up-Down\tCtrl+U"}));
  EXPECT_EQ(entries(g.wnd->menu(EditorMenu::Object)),
            (V{"&Add...\tShift+O", "&Delete\tShift+D", "&Edit\tShift+T", "A&ctivate\tShift+I", "-",
               "Auto &Metal\tShift+M"}));
  EXPECT_EQ(entries(g.wnd->menu(EditorMenu::Help)), (V{"&About..."}));
  // Status help and tool tips come from one text.
  QAction* zoom = g.wnd->commandAction(CMD_ZOOM_IN);
  EXPECT_EQ(zoom->statusTip(), "Zooms in to the level view");
  EXPECT_EQ(zoom->toolTip(), "Zoom in");
  // The object name is the command's number in decimal. The toolbar test depends on this when it
  // turns names back into numbers.
  EXPECT_EQ(zoom->objectName(), "10054");
  // entries() lists just the first key, Ctrl+Y, so the second key for Redo has to be checked by
  // count.
  EXPECT_EQ(g.wnd->commandAction(CMD_REDO)->shortcuts().size(), 2);
}

TEST_F(MainWindow, TheToolbarTheStatusPanesAndTheTitle) {
  std::vector<int> layout;
  // Separators become 0, which lets the whole bar be compared with toolbarLayout() in one step,
  // gaps and order included.
  for (QAction* a : g.wnd->toolBar()->actions()) layout.push_back(a->isSeparator() ? 0 : a->objectName().toInt());
  EXPECT_EQ(layout, toolbarLayout());
  for (QAction* a : g.wnd->toolBar()->actions())
    if (!a->isSeparator()) {
      EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
    }
  EXPECT_EQ(g.wnd->statusPane(0)->text(), "Ready");
  EXPECT_EQ(g.wnd->statusPane(2)->text(), "No Tool");
  // At the fresh level's zoom and scroll, a canvas point and its level position have the same
  // numbers, so (33, 44) reads back unchanged.
  QTest::mouseMove(g.canvas(), QPoint(33, 44));
  EXPECT_EQ(g.wnd->statusPane(1)->text(), "33, 44");
  g.core().switchView(VIEW_GRAPHICS);
  EXPECT_EQ(g.wnd->statusPane(2)->text(), "Select Graphic");
  // A picker has no level position to show, so a mouse move over it must empty the pane instead of
  // leaving "33, 44" there.
  QTest::mouseMove(g.canvas(), QPoint(3, 4));
  EXPECT_EQ(g.wnd->statusPane(1)->text(), "");
  // The [*] is Qt's placeholder for the modified mark. windowTitle() returns it as written, while
  // the window system shows a mark or nothing in its place.
  EXPECT_EQ(g.wnd->windowTitle(), "The Level Editor - Untitled[*]");
  EXPECT_FALSE(g.wnd->windowIcon().isNull());
  // Toolbar and status bar hide and show.
  g.wnd->command(CMD_TOOLBAR);
  EXPECT_FALSE(g.wnd->toolBar()->isVisible());
  g.wnd->command(CMD_STATUS_BAR);
  EXPECT_FALSE(g.wnd->statusBar()->isVisible());
  g.wnd->command(CMD_TOOLBAR);
  EXPECT_TRUE(g.wnd->toolBar()->isVisible());
  // The status bar was toggled once and the toolbar twice, so the stored flag has to be 0 here.
  EXPECT_EQ(g.core().bars.statusBarVisible, 0);
}

TEST_F(MainWindow, CommandStatesFollowTheStyleTheSettingsAndTheHistory) {
  g.wnd->refreshCommandStates();
  // Nothing to undo or redo yet; everything else can run with this style.
  for (const EditorCommandSt& c : editorCommands())
    EXPECT_EQ(g.wnd->commandAction(c.id)->isEnabled(), c.id != CMD_UNDO && c.id != CMD_REDO) << c.id;
  // A style without erasers: the menu item and the button are disabled.
  g.style().erasers.clear();
  // Clearing the list directly tells the window nothing, so the states have to be pushed before
  // the action can turn grey.
  g.wnd->pushToolbarEnabling();
  EXPECT_FALSE(g.wnd->commandAction(CMD_GRAPHIC_ERASE)->isEnabled());
  // Shift+E is the key of the erase command. A disabled action must swallow no view change, so the
  // level view has to stay.
  g.key(Qt::Key_E, Qt::ShiftModifier);
  EXPECT_EQ(g.core().viewKind(), VIEW_LEVEL);
  // Ctrl+G toggles the grid; the button shows it.
  EXPECT_FALSE(g.wnd->commandAction(CMD_GRID_ON)->isChecked());
  // Without a second argument the helper holds Ctrl, which makes this the Ctrl+G of the menu.
  g.key(Qt::Key_G);
  EXPECT_EQ(g.core().env.vars.gridOn, 1);
  EXPECT_TRUE(g.wnd->commandAction(CMD_GRID_ON)->isChecked());
  // Undo follows the history.
  g.core().selectTool(TOOL_BOX, 20);
  // One drag is one step in the history: a single undo below empties the undo side and fills the
  // redo side.
  g.drag({g.at({10, 10}), g.at({60, 60})});
  EXPECT_TRUE(g.wnd->commandAction(CMD_UNDO)->isEnabled());
  g.undo();
  EXPECT_FALSE(g.wnd->commandAction(CMD_UNDO)->isEnabled());
  EXPECT_TRUE(g.wnd->commandAction(CMD_REDO)->isEnabled());
}

TEST_F(MainWindow, AltHAndAltSAreTheirCommandsNotTheMenus) {
  const std::pair<Qt::Key, const char*> keys[] = {{Qt::Key_H, "HINTTEXT"}, {Qt::Key_S, "SHIFTLEVEL"}};
  for (const auto& [key, dialog] : keys) {
    // Before C++20 a lambda cannot capture a structured binding, so the key is copied into an
    // ordinary variable for the two lambdas below.
    const Qt::Key k = key;
    std::string shown;
    // The command opens a modal dialog from within the key press, so the checks must run while
    // that dialog is up. Rejecting it ends its loop and lets keyClick return. The name is stored
    // in shown and compared afterwards, so a dialog of the wrong kind is also reported.
    modal::whenShown<QDialog>(
        [&](QDialog& d) {
          shown = d.objectName().toStdString();
          EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << k;
          d.reject();
        },
        [&] { QTest::keyClick(g.canvas(), k, Qt::AltModifier); });
    // Lets pending events run first, so that a menu opening late is still caught by the popup
    // check below.
    g.settle();
    EXPECT_EQ(shown, dialog);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << k;
  }
  EXPECT_TRUE(g.wnd->isActiveWindow());
}

TEST_F(MainWindow, DisplayModesAreAFullScreenWindowOrADesktopWindow) {
  QScreen* screen = g.wnd->screen();
  const QRect area = screen->geometry();
  g.wnd->command(CMD_DISPLAY_640);
  g.settle();
  EXPECT_EQ(g.core().env.vars.fullScreen, 1);
  EXPECT_TRUE(g.wnd->windowFlags() & Qt::WindowStaysOnTopHint);
  // On a screen that is itself 640x480 the window's size and corner are not compared.
  if (area.size() != QSize(640, 480)) {
    EXPECT_EQ(g.wnd->size(), QSize(640, 480));
    EXPECT_EQ(g.wnd->pos(), area.topLeft());
  }
  g.wnd->command(CMD_DISPLAY_DESKTOP);
  g.settle();
  EXPECT_EQ(g.core().env.vars.fullScreen, 0);
  EXPECT_FALSE(g.wnd->windowFlags() & Qt::WindowStaysOnTopHint);
  // The desktop window: 8/10 of the screen, centred.
  EXPECT_EQ(g.wnd->size(), QSize(area.width() * 8 / 10, area.height() * 8 / 10));
  // The setting holds the width of the whole screen, not that of the smaller window.
  EXPECT_EQ(g.core().env.vars.displayWidth, area.width());
  // A desktop that is not 16-bit makes the editor take 640x480 full screen.
  g.wnd->desktopDepth = 24;
  g.wnd->command(CMD_DISPLAY_DESKTOP);
  EXPECT_EQ(g.core().env.vars.fullScreen, 1);
  EXPECT_EQ(g.core().env.vars.displayWidth, 640);
  // Back to 16 bits, so that the 800x600 result comes from the command and not from the fallback.
  g.wnd->desktopDepth = 16;
  g.wnd->command(CMD_DISPLAY_800);
  EXPECT_EQ(g.core().env.vars.displayHeight, 600);
  // The view keeps working: it lays itself out for the new size.
  g.settle();
  // A level narrower than the window limits the visible width, and otherwise the client area does.
  EXPECT_EQ(g.core().view()->visibleWidth, std::min(g.wnd->viewWindow()->clientWidth(), g.level().width));
}

TEST_F(MainWindow, ClosingWritesTheSettingsAndAsksOnlyAboutUnsavedChanges) {
  // The file's absence or presence shows whether the settings were written, so it is looked at
  // after the refused close and again after the accepted exit.
  const fs::path cfg = g.programFolder.root / "zabedit2.cfg";
  // Exit asks first; Cancel keeps the window.
  g.answer = MessageAnswer::Cancel;
  g.wnd->command(CMD_EXIT);
  EXPECT_EQ(g.messages.back(), (Message{"Are you sure you want to", "exit the program?"}));
  EXPECT_FALSE(g.host.quitPosted());
  // Unsaved changes: closing by any means asks about them instead.
  g.core().selectTool(TOOL_BOX, 20);
  g.drag({g.at({10, 10}), g.at({60, 60})});
  g.messages.clear();
  g.wnd->close();
  // The whole list is compared, not just its last entry: the question about unsaved changes must
  // come alone, without the exit question as well.
  EXPECT_EQ(g.messages, (std::vector<Message>{{"The level has changes that are", "not saved. Close it anyway?"}}));
  EXPECT_TRUE(g.wnd->isVisible());
  // A refused close must leave no trace on disk either.
  EXPECT_FALSE(fs::exists(cfg));
  g.answer = MessageAnswer::Ok;
  // A grid width chosen here can be recognised in the written bytes, where it comes back at offset
  // 49.
  g.core().env.vars.gridWidth = 9;
  g.wnd->command(CMD_EXIT);
  EXPECT_TRUE(g.host.quitPosted());
  EXPECT_EQ(g.host.quitCode(), 0);
  const std::vector<uint8_t> bytes = readBytes(cfg);
  // The size is asserted before the bytes are indexed, since a short file would make those reads
  // run past the end.
  ASSERT_EQ(bytes.size(), kEditorSettingsSize);
  EXPECT_EQ(bytes[0], 3);
  EXPECT_EQ(bytes[49], 9);
}

TEST_F(MainWindow, NewAndOpenAskBeforeDiscardingUnsavedChanges) {
  const Message ask{"The level has changes that are", "not saved. Discard them?"};
  // An unchanged level is replaced without a question.
  g.answer = MessageAnswer::Cancel;
  // With no file chosen the dialog ends without a level, so the untouched level stays for the
  // steps below.
  g.chosenFile.clear();
  g.key(Qt::Key_O);
  EXPECT_TRUE(g.messages.empty());
  // One request is the baseline for the rest of the test: it stays 1 through both cancelled keys
  // and becomes 2 after OK.
  ASSERT_EQ(g.requests.size(), 1u);
  g.core().selectTool(TOOL_BOX, 20);
  g.drag({g.at({10, 10}), g.at({60, 60})});
  // Without a modified level no question would be due, and the loop below would prove nothing.
  ASSERT_TRUE(g.wnd->isWindowModified());
  for (Qt::Key k : {Qt::Key_O, Qt::Key_N}) {
    SCOPED_TRACE(int(k));
    // Cancel keeps the changes: no file dialog, the level stays as it is.
    g.messages.clear();
    g.answer = MessageAnswer::Cancel;
    g.key(k);
    EXPECT_EQ(g.messages, std::vector<Message>{ask});
    EXPECT_EQ(g.requests.size(), 1u);
    EXPECT_TRUE(g.wnd->isWindowModified());
  }
  // OK goes on to the file dialog.
  g.messages.clear();
  g.answer = MessageAnswer::Ok;
  g.key(Qt::Key_O);
  EXPECT_EQ(g.messages, std::vector<Message>{ask});
  ASSERT_EQ(g.requests.size(), 2u);
  EXPECT_EQ(g.requests.back().title, "Load Level File");
}

TEST_F(MainWindow, RegisterAndUnregisterExtensionsAskFirstAndUseTheUsersDataFolder) {
  // XDG_DATA_HOME is pointed at this folder inside the test's program folder, so registering
  // leaves the real data folder of the user alone. It does not exist yet, which lets the cancelled
  // command be checked for creating nothing at all.
  const fs::path data = g.programFolder.root / "data";
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  g.answer = MessageAnswer::Cancel;
  g.wnd->command(CMD_REGISTER);
  EXPECT_EQ(g.messages.back(), (Message{"This will register icons for these", "file types (lev stt sty set lst hsc)"}));
  EXPECT_FALSE(fs::exists(data));
  g.answer = MessageAnswer::Ok;
  g.wnd->command(CMD_REGISTER);
  const std::string entry = readText(data / "applications/zabedit2.desktop");
  // The quotes keep a program path with spaces as one argument, and %f is where the desktop puts
  // the file being opened.
  EXPECT_NE(entry.find("Exec=\"" + g.programFolder.root.string() + "/zabedit2\" %f"), std::string::npos) << entry;
  // The icons linked into the program: both programs' and the six types'.
  int mimeIcons = 0;
  // The comparison adds 1 for a file directly in a mimetypes folder and 0 for others, so program
  // icons of the same size are not counted.
  for (const auto& e : fs::recursive_directory_iterator(data / "icons/hicolor/48x48"))
    if (e.is_regular_file()) mimeIcons += e.path().parent_path().filename() == "mimetypes";
  EXPECT_EQ(mimeIcons, 6);
  EXPECT_TRUE(fs::exists(data / "icons/hicolor/256x256/apps/zabedit2.png"));
  EXPECT_TRUE(fs::exists(data / "icons/hicolor/16x16/apps/zabrun2.png"));
  // The answer is still OK from above, so this asks and then removes the files.
  g.wnd->command(CMD_UNREGISTER);
  EXPECT_EQ(g.messages.back(), (Message{"This will unregister icons for these", "file types (lev stt sty set lst hsc)"}));
  EXPECT_FALSE(fs::exists(data / "applications/zabedit2.desktop"));
  EXPECT_FALSE(fs::exists(data / "icons/hicolor/256x256/apps/zabedit2.png"));
  ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
