// Starting the editor: the built program in empty folders (offscreen,
// non-interactive), the program folder when started in a data folder, the
// settings file, the file named on the command line, the fatal check's
// crash log and exit code, and the message dialog.
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <QCloseEvent>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include "common/atomicfile.h"
#include "editor/app/fatal.h"
#include "editor/app/settings.h"
#include "editor/dialogs/cwm_messagedlg.h"
#include "editor_gui.h"

namespace {

using namespace edgui;

// Tests starting up at two levels: the built program as a child process, and an EditorGui inside
// the test process. A child run can be judged by its exit code, its error output and the files it
// leaves, while the inner one also opens up the core, the style and the window. The Program tests
// each work in a new temporary folder and start the child through runEditor. The others prepare a
// ProgramFolder first, because the settings file and the data folders are read while the editor
// starts.
const std::string kProgram = std::string(ZAB_PROGRAM_DIR) + "/zabedit2";

struct EditorRun {
  bool finished = false;
  // Stays -1 for a run that crashed or was killed, which cannot be confused with the codes 0 and 1
  // the tests expect.
  int exitCode = -1;
  std::string err;
};

// Starts the editor in a folder; with a signal, sends it once the program
// is up and waits for the end.
EditorRun runEditor(const std::string& program, const fs::path& cwd, bool terminate) {
  QProcess p;
  // Starts from the full environment, so library paths and the like still reach the child, and
  // adds two settings that let it run without a display or a user.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("ZABEDIT2_NONINTERACTIVE", "1");
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(QString::fromStdString(cwd.string()));
  p.start(QString::fromStdString(program), {});
  EditorRun r;
  // The loop below waits at most 200 times 25 ms, so 5 seconds, for Sets, the last of the three
  // folders the program creates. A signal sent earlier could end it before its start is done.
  if (terminate && p.waitForStarted(5000)) {
    // The program is in its start once its folders are there; the signal is
    // handled when its event loop runs.
    for (int i = 0; i < 200 && !fs::is_directory(cwd / "Sets"); ++i) QTest::qWait(25);
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
  }
  // A hanging program is killed after 15 seconds and reported as not finished. Tests must assert
  // finished before they read the exit code.
  r.finished = p.waitForFinished(15000);
  if (!r.finished) p.kill(), p.waitForFinished(2000);
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.err = p.readAllStandardError().toStdString();
  return r;
}

// Folders created directly inside a folder, in the order they appeared.
std::vector<std::string> createdFolders(int fd) {
  std::vector<std::string> names;
  // The buffer is read through inotify_event pointers, so it needs that type's alignment.
  alignas(inotify_event) char buf[8192];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) > 0)
    for (char* p = buf; p < buf + n;) {
      auto* e = reinterpret_cast<inotify_event*>(p);
      // Plain files such as the settings file raise events too and are left out here.
      if ((e->mask & IN_ISDIR) && e->len) names.emplace_back(e->name);
      // Events differ in length: len counts the name with its padding, and the next event starts
      // right after it.
      p += sizeof(inotify_event) + e->len;
    }
  return names;
}

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    guiApp();
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
    std::string tmpl = (fs::temp_directory_path() / "zabedit2-run-XXXXXX").string();
    // mkdtemp replaces the X letters inside tmpl itself, so the string holds the real folder name
    // afterwards.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    // With an error code remove_all does not throw, so a failed clean-up cannot fail the test.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
};

TEST_F(Program, WithoutItsProgramFileInTheFolderItSaysSoAndEndsWithCode1) {
  // The program is started by its full path while the current folder is empty, which shows that it
  // looks for its file in the current folder and not beside itself.
  const EditorRun r = runEditor(kProgram, dir, false);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Message: Cannot find zabedit2 in / current directory! Exiting.\n"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(Program, AnEmptyProgramFolderGetsItsFoldersAndTheEditorRunsUntilEnded) {
  // A link by the right name is enough for the program's check and saves copying the binary.
  fs::create_symlink(kProgram, dir / "zabedit2");
  // The watch is set before the program starts, so no folder is missed. The events wait in the
  // kernel and are read after the run, still in order of creation.
  const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(fd, 0);
  ::inotify_add_watch(fd, dir.c_str(), IN_CREATE);
  const EditorRun r = runEditor((dir / "zabedit2").string(), dir, true);
  const std::vector<std::string> folders = createdFolders(fd);
  ::close(fd);
  ASSERT_TRUE(r.finished);
  // Ended like closing the window: the settings are written, no crash.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(folders, (std::vector<std::string>{"Styles", "Levels", "Sets"}));
  EXPECT_FALSE(fs::exists(dir / "zabedit2-error.txt"));
  const std::vector<uint8_t> cfg = readBytes(dir / "zabedit2.cfg");
  ASSERT_EQ(cfg.size(), kEditorSettingsSize);
  EXPECT_EQ(cfg[0], 3);
}

TEST(Startup, AFatalConditionWritesTheCrashLogAndEndsWithCode1) {
  EditorGui g;
  ASSERT_TRUE(g.started);
  while (g.gfx().findFreePage() >= 0) g.gfx().createPage(g.gfx().findFreePage(), 1, 1);
  // The loop above has used up the free pages, so this tool finds none for its graphic and
  // triggers the fatal condition.
  g.core().selectTool(TOOL_GRAPHIC, 0, 0, 0);
  EXPECT_TRUE(g.host.quitPosted());
  EXPECT_EQ(g.host.quitCode(), 1);
  EXPECT_EQ(readText(g.programFolder.root / "zabedit2-error.txt"), "Level Editor Crash Info:\nOut of Pages\n\n");
  // A second condition on the way out changes nothing.
  g.core().env.fatal("Out of pages for Level");
  EXPECT_EQ(readText(g.programFolder.root / "zabedit2-error.txt"), "Level Editor Crash Info:\nOut of Pages\n\n");
}

TEST(Startup, InsideADataFolderTheProgramFolderIsTheOneAbove) {
  ProgramFolder folder;
  // The mixed spelling shows that the folder names are matched without regard to case.
  for (const char* sub : {"Levels", "styles", "SETS"}) {
    fs::create_directories(folder.root / sub);
    const fs::path start = folder.root / sub;
    EditorGui g("", &start);
    ASSERT_TRUE(g.started) << sub;
    // The stored folder ends in a slash, so file names can be appended directly.
    EXPECT_EQ(g.core().env.vars.programFolder, folder.root.string() + "/") << sub;
    EXPECT_EQ(g.style().graphics.loaded, 1) << sub;
  }
}

TEST(Startup, TheSettingsFileDecidesTheBarsAndFlags) {
  ProgramFolder folder;
  EditorVars v;
  EditorBars bars;
  bars.toolbarVisible = 0;
  v.gridOn = 1;
  v.sketchesOn = 0;
  v.gridWidth = 8;
  // The file is produced by the editor's own settings writer and must be in place before EditorGui
  // starts.
  ASSERT_TRUE(writeFileAtomic((folder.root / "zabedit2.cfg").string(), editorSettingsBytes(v, bars)));
  EditorGui g("", &folder.root);
  ASSERT_TRUE(g.started);
  EXPECT_FALSE(g.wnd->toolBar()->isVisible());
  EXPECT_EQ(g.core().env.vars.gridOn, 1);
  EXPECT_EQ(g.core().env.vars.gridWidth, 8);
  EXPECT_TRUE(g.wnd->commandAction(10028)->isChecked());
  EXPECT_FALSE(g.wnd->commandAction(10053)->isChecked());
}

TEST(Startup, ALevelNamedOnTheCommandLineOpens) {
  ProgramFolder folder;
  fs::create_directories(folder.root / "Levels");
  // The copy gets an upper-case name, which must open and appear in the title just as it is
  // spelled.
  fs::copy_file(kBundled / "Levels/01-down-we-go.lev", folder.root / "Levels/FIRST.LEV");
  struct Case {
    std::string file;
    bool opened;
  };
  const Case cases[] = {
      {(folder.root / "Levels/FIRST.LEV").string(), true},
      {(folder.root / "Levels/missing.lev").string(), false},
      {".lev", false},
  };
  for (const Case& c : cases) {
    EditorGui g(c.file, &folder.root);
    ASSERT_TRUE(g.started) << c.file;
    EXPECT_EQ(g.level().hasFile, c.opened ? 1 : 0) << c.file;
    EXPECT_EQ(g.wnd->windowTitle().contains("[FIRST.LEV]"), c.opened);
    // Loading a level is not an edit, so there is nothing to undo whether or not it worked.
    EXPECT_FALSE(g.core().undo->canUndo());
    // The bare ".lev" is exactly 4 characters long and is left out, so the error message is
    // expected for the missing file alone.
    if (!c.opened && c.file.size() > 4) {
      EXPECT_EQ(g.messages.back(), (Message{"Error in loading level", "Unable to open file"}));
    }
  }
}

TEST(MessageDialog, ShowsItsTwoLinesAndAnswersByItsButtons) {
  guiApp();
  struct Case {
    const char* how;
    QDialog::DialogCode result;
  };
  const Case cases[] = {{"ok", QDialog::Accepted}, {"cancel", QDialog::Rejected}, {"close box", QDialog::Rejected}};
  for (const Case& c : cases) {
    Cwm_YouSureDlg dialog("Are you sure you want to", "exit the program?");
    EXPECT_EQ(dialog.windowTitle(), "Message");
    EXPECT_EQ(dialog.objectName(), "YOUSURE");
    // The numbers run against the reading order: 10105 is the upper line and 10104 the lower.
    auto* line1 = dialog.findChild<QLabel*>("10105");
    auto* line2 = dialog.findChild<QLabel*>("10104");
    auto* ok = dialog.findChild<QPushButton*>("1");
    auto* cancel = dialog.findChild<QPushButton*>("2");
    ASSERT_TRUE(line1 && line2 && ok && cancel);
    EXPECT_EQ(line1->text(), "Are you sure you want to");
    EXPECT_EQ(line2->text(), "exit the program?");
    EXPECT_TRUE(ok->isDefault());
    const std::string how = c.how;
    // exec() blocks, so the click is queued beforehand and runs inside the dialog's own loop.
    // Closing the box must count as a refusal, the same as Cancel.
    QTimer::singleShot(0, &dialog, [&] {
      if (how == "ok")
        ok->click();
      else if (how == "cancel")
        cancel->click();
      else
        dialog.close();
    });
    EXPECT_EQ(dialog.exec(), c.result) << c.how;
  }
}

}  // namespace
