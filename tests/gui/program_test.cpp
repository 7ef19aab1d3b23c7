// The built zabrun2 started in temporary program folders (offscreen,
// non-interactive): folder creation, the fatal start without a default style,
// the missing program file, and a start from inside the Sets folder.
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include "gui_app.h"

namespace fs = std::filesystem;

namespace {

// Runs the built program as a child process in a new temporary folder for each test and judges it
// from outside, by exit code, standard error and the files it leaves. The fixture makes and
// removes the folder, and a test links the program into it when it needs it there. runGame starts
// a run and waits for its end; the signal test calls startGame itself because it has to act while
// the program still runs. A FolderWatch must exist before the start, since inotify reports only
// what happens after the watch is added.
const std::string kProgram = std::string(ZAB_PROGRAM_DIR) + "/zabrun2";

// exitCode stays -1 after a crash or a kill, which no normal Linux exit status (0 to 255) can
// equal.
struct GameRun {
  int exitCode = -1;
  bool finished = false;
  std::string err;
};

// Starts the game headless and silent, answering every message box by itself.
void startGame(QProcess& p, const std::string& program, const fs::path& cwd) {
  // The child inherits the whole environment; only these three variables are replaced.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("ZABRUN2_NONINTERACTIVE", "1");
  env.insert("SDL_AUDIODRIVER", "dummy");
  p.setProcessEnvironment(env);
  p.setWorkingDirectory(QString::fromStdString(cwd.string()));
  p.start(QString::fromStdString(program), {});
}

GameRun runGame(const std::string& program, const fs::path& cwd) {
  QProcess p;
  startGame(p, program, cwd);
  GameRun r;
  r.finished = p.waitForFinished(15000);
  // After the kill a second wait collects the child before QProcess is destroyed; finished stays
  // false, so the caller still sees the timeout.
  if (!r.finished) p.kill(), p.waitForFinished(2000);
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.err = p.readAllStandardError().toStdString();
  return r;
}

// A missing file reads as an empty string, so a comparison with expected text fails instead of
// throwing.
std::string readText(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Folders created directly inside a folder, in the order they appeared.
class FolderWatch {
 public:
  explicit FolderWatch(const fs::path& dir) {
    // Non-blocking, so that the read loop in createdFolders ends once the queue is empty instead
    // of hanging.
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) ::inotify_add_watch(fd_, dir.c_str(), IN_CREATE);
  }
  ~FolderWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  std::vector<std::string> createdFolders() {
    std::vector<std::string> names;
    // The buffer is read through inotify_event pointers, so it needs that type's alignment.
    alignas(inotify_event) char buf[8192];
    ssize_t n;
    while ((n = ::read(fd_, buf, sizeof buf)) > 0) {
      for (char* p = buf; p < buf + n;) {
        auto* e = reinterpret_cast<inotify_event*>(p);
        // IN_CREATE also reports plain files such as the error log; the mask keeps folders only.
        if ((e->mask & IN_ISDIR) && e->len) names.emplace_back(e->name);
        // Events vary in length: a fixed header, then len bytes of padded name.
        p += sizeof(inotify_event) + e->len;
      }
    }
    return names;
  }

 private:
  int fd_ = -1;
};

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    guiApp();
    ASSERT_TRUE(fs::exists(kProgram)) << kProgram;
    std::string tmpl = (fs::temp_directory_path() / "zabrun2-run-XXXXXX").string();
    // mkdtemp replaces the six X in place, so tmpl itself becomes the folder's path.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void placeProgram() { fs::create_symlink(kProgram, dir / "zabrun2"); }

  fs::path dir;
};

TEST_F(Program, AnEmptyProgramFolderGetsItsFoldersThenStopsAtTheDefaultStyle) {
  placeProgram();
  FolderWatch watch(dir);
  ASSERT_TRUE(watch.ok());
  GameRun r = runGame((dir / "zabrun2").string(), dir);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(watch.createdFolders(), (std::vector<std::string>{"Styles", "Levels", "Sets"}));
  EXPECT_NE(r.err.find("Crash Message: Invalid or Missing Default Style\n"), std::string::npos) << r.err;
  EXPECT_EQ(readText(dir / "zabrun2-error.txt"),
            "Main Game Crash Info:\nInvalid or Missing Default Style\n\n");
  // The settings are written at exit.
  std::string cfg = readText(dir / "zabrun2.cfg");
  ASSERT_FALSE(cfg.empty());
  EXPECT_EQ(cfg[0], 6);
}

TEST_F(Program, WithoutTheProgramFileInTheFolderItStopsAtOnce) {
  // The program starts from its build path with the empty folder as working directory, so the
  // check must look at the latter.
  GameRun r = runGame(kProgram, dir);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Error, Exiting: Cannot find zabrun2 in current directory.\n"), std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("Crash Message"), std::string::npos);
  // Neither folders nor an error log: this stop comes before both.
  EXPECT_FALSE(fs::exists(dir / "Styles"));
  EXPECT_FALSE(fs::exists(dir / "zabrun2-error.txt"));
}

TEST_F(Program, StartedInsideSetsItMakesTheFoldersBesideIt) {
  placeProgram();
  fs::create_directory(dir / "Sets");
  // The working directory is Sets while the program link lies one level up, so the new folders are
  // expected in the parent.
  GameRun r = runGame((dir / "zabrun2").string(), dir / "Sets");
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(fs::is_directory(dir / "Styles"));
  EXPECT_TRUE(fs::is_directory(dir / "Levels"));
  EXPECT_TRUE(fs::is_empty(dir / "Sets"));
  EXPECT_EQ(readText(dir / "zabrun2-error.txt"),
            "Main Game Crash Info:\nInvalid or Missing Default Style\n\n");
}

TEST_F(Program, ATerminationSignalEndsItLikeTheExitCommand) {
  const fs::path style = fs::path(ZAB_BINARY_DIR) / "content/out/Styles/Default.sty";
  if (!fs::exists(style)) GTEST_SKIP() << "no bundled default style";
  placeProgram();
  fs::create_directory(dir / "Styles");
  fs::copy_file(style, dir / "Styles/Default.sty");
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    // Both signals share one folder; without this the second pass could find the settings of the
    // first. A missing file is no error here.
    fs::remove(dir / "zabrun2.cfg");
    QProcess p;
    startGame(p, (dir / "zabrun2").string(), dir);
    ASSERT_TRUE(p.waitForStarted(5000));
    // On the title screen by now.
    EXPECT_FALSE(p.waitForFinished(1500));
    ::kill(static_cast<pid_t>(p.processId()), sig);
    ASSERT_TRUE(p.waitForFinished(10000));
    // A signal left to its default action would be reported as CrashExit, so NormalExit shows that
    // the program handled it.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    // The normal shutdown ran: settings written, no tune file left.
    EXPECT_TRUE(fs::exists(dir / "zabrun2.cfg"));
    EXPECT_FALSE(fs::exists(dir / "TempMidi.mid"));
  }
}

}  // namespace
