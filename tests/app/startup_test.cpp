// The creation sequence and shutdown, headless, in temporary program folders.
#include <filesystem>

#include <gtest/gtest.h>

#include "app_fixtures.h"
#include "game/app/gameapp.h"
#include "game/app/systemvars.h"
#include "game/core/crash.h"
#include "game/core/world.h"

namespace fs = std::filesystem;

namespace {

// The app is declared last and so destroyed first, while the UI recorder and the folder still
// exist.
class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    // Crash state is global and would otherwise carry over from an earlier test.
    resetCrashState();
    G.ui = &ui;
  }
  void TearDown() override {
    // Shut down while G.ui still points at the recorder. Tests that have already called destroy()
    // rely on a second call doing nothing harmful.
    app.destroy();
    G.ui = nullptr;
    resetCrashState();
  }
  // The name and kind of the file are what count: a one-byte file passes in a later test too.
  void placeProgramFile() { writeBytes(dir / "zabrun2", {0x7f, 'E', 'L', 'F'}); }
  bool start(const std::string& folder) {
    GameStartOptions o;
    o.currentDirectory = folder;
    o.seed = 1;
    return app.create(o);
  }

  TempDir dir;
  RecordingUi ui;
  GameApp app;
};

TEST_F(Startup, AnEmptyProgramFolderGetsItsFoldersThenStopsAtTheDefaultStyle) {
  placeProgramFile();
  // With no style files in the folder, creation can't finish, so false is the expected result for
  // a start that got past the program file check.
  EXPECT_FALSE(start(dir.path()));
  for (const char* f : {"Styles", "Levels", "Sets"}) EXPECT_TRUE(fs::is_directory(dir / f)) << f;
  ASSERT_EQ(ui.boxes.size(), 1u);
  EXPECT_EQ(ui.boxes[0], (RecordedBox{"Invalid or Missing Default Style", "Crash Message", MsgIcon::None, false}));
  EXPECT_EQ(ui.quits, (std::vector<int>{1}));
  EXPECT_EQ(readText(dir / "zabrun2-error.txt"),
            "Main Game Crash Info:\nInvalid or Missing Default Style\n\n");
  EXPECT_EQ(app.gameWindowActive, 0);
  // A failed start must leave the app unable to run a step.
  EXPECT_FALSE(app.stepIfDue());
  // The sequence stopped: nothing after the default style exists.
  EXPECT_NE(G.sys, nullptr);
  // The style object exists although its load failed, so shutdown has to release a half-built set
  // of objects.
  EXPECT_NE(G.defaultStyle, nullptr);
  EXPECT_EQ(G.gfx, nullptr);
  EXPECT_EQ(G.root, nullptr);

  app.destroy();
  EXPECT_EQ(G.sys, nullptr);
  EXPECT_EQ(G.defaultStyle, nullptr);
  // The settings are written at shutdown.
  std::vector<uint8_t> cfg = readBytes(dir / "zabrun2.cfg");
  ASSERT_FALSE(cfg.empty());
  // The first byte of the settings file is its version.
  EXPECT_EQ(cfg[0], 6);
}

TEST_F(Startup, TheProgramFileMustBeARegularFileInTheProgramFolder) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> make;
    // True means that the program file was accepted and start-up went on to the next stop, the
    // missing default style.
    bool found;
  };
  // Links are followed, so what they lead to decides: a link to a regular file passes and a
  // dangling one doesn't. The name is matched with its exact letter case.
  const Case cases[] = {
      {"missing", [](const TempDir&) {}, false},
      {"a folder of that name", [](const TempDir& d) { fs::create_directory(d / "zabrun2"); }, false},
      {"a dangling link", [](const TempDir& d) { fs::create_symlink(d / "nowhere", d / "zabrun2"); }, false},
      {"another letter case", [](const TempDir& d) { writeBytes(d / "ZABRUN2", {1}); }, false},
      {"a link to the program",
       [](const TempDir& d) {
         writeBytes(d / "real", {1});
         fs::create_symlink(d / "real", d / "zabrun2");
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    c.make(d);
    RecordingUi caseUi;
    // Each case has its own recorder, which must be in place before create() shows its first box.
    G.ui = &caseUi;
    resetCrashState();
    GameStartOptions o;
    o.currentDirectory = d.path();
    GameApp caseApp;
    caseApp.create(o);
    ASSERT_FALSE(caseUi.boxes.empty());
    if (c.found) {
      // create() fails in both outcomes, so the text of the first box is what tells them apart.
      EXPECT_EQ(caseUi.boxes[0].text, "Invalid or Missing Default Style");
    } else {
      EXPECT_EQ(caseUi.boxes, (std::vector<RecordedBox>{{"Cannot find zabrun2 in current directory.",
                                                         "Error, Exiting", MsgIcon::Stop, true}}));
      EXPECT_EQ(caseUi.quits, (std::vector<int>{1}));
      // The check comes before anything is written: a folder without the program gets neither data
      // folders nor an error file.
      EXPECT_FALSE(fs::exists(d / "Styles"));
      EXPECT_FALSE(fs::exists(d / "zabrun2-error.txt"));
    }
    caseApp.destroy();
  }
}

TEST_F(Startup, StartedInsideTheSetsFolderItUsesTheFolderAbove) {
  placeProgramFile();
  fs::create_directory(dir / "sets");
  start(dir / "sets");
  EXPECT_TRUE(fs::is_directory(dir / "Styles"));
  EXPECT_TRUE(fs::is_directory(dir / "Levels"));
  // Using the start folder itself would have put the data folders inside "sets".
  EXPECT_FALSE(fs::exists(dir / "sets/Styles"));
  EXPECT_FALSE(fs::exists(dir / "sets/Sets"));
  EXPECT_TRUE(fs::exists(dir / "zabrun2-error.txt"));
  ASSERT_NE(G.sys, nullptr);
  EXPECT_EQ(G.sys->programFolder, dir.path() + "/");
}

TEST_F(Startup, ShutdownReleasesEveryObjectAndIsSafeToRepeat) {
  placeProgramFile();
  start(dir.path());
  app.destroy();
  app.destroy();
  // The list includes objects that this start never reached as well as those it made; all must
  // read null after two shutdowns.
  const void* objects[] = {G.sys,   G.defaultStyle, G.gfx,     G.sound,   G.root,
                           G.set,   G.level,        G.nextLevel, G.levelStyle, G.counter,
                           G.update, G.playing,     G.replay};
  for (const void* p : objects) EXPECT_EQ(p, nullptr);
}

TEST_F(Startup, ShutdownRemovesTheTuneFileOfAPieceStillOpen) {
  // Quitting during a level leaves its piece open: nothing else closes it.
  placeProgramFile();
  start(dir.path());
  ASSERT_NE(G.sys, nullptr);
  // Made by hand after the start, in the program folder and under the name that shutdown looks
  // for.
  writeBytes(dir / "TempMidi.mid", {'M', 'T', 'h', 'd'});
  app.destroy();
  EXPECT_FALSE(fs::exists(dir / "TempMidi.mid"));
  // Clean-up removes the tune file but must leave the settings just written.
  EXPECT_TRUE(fs::exists(dir / "zabrun2.cfg"));
}

}  // namespace
