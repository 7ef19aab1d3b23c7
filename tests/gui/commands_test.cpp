// The window commands without a window: their enable rules for the states of
// the game, their actions, centring the view on a hint, and the settings the
// Options dialog applies.
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/commands.h"
#include "game/core/ui.h"
#include "game/core/world.h"
#include "game/creatures/objects.h"
#include "game/creatures/replay.h"
#include "game/media/music.h"
#include "game/media/sound.h"
#include "game/process/advall.h"
#include "game_world.h"

namespace {

// Asks commandEnabled() about the ids in the table and returns those that pass. Comparing the
// whole set catches a command that is wrongly on as well as one that is wrongly off.
std::set<int> enabledCommands() {
  std::set<int> on;
  for (const GameCommandSt& c : gameCommands())
    if (commandEnabled(c.id)) on.insert(c.id);
  return on;
}

TEST(Commands, TheTableHoldsTheElevenCommandsWithTheirTextsAndAccelerators) {
  struct Row {
    int id;
    const char* text;
    const char* shortcut;
  };
  const Row rows[] = {
      {4000, "&Options...\tCtrl+O", "Ctrl+O"},   {4001, "E&xit\tCtrl+X", "Ctrl+X"},
      {4002, "&Restart\tCtrl+R", "Ctrl+R"},      {4003, "&Choose...\tCtrl+C", "Ctrl+C"},
      {4004, "&View Stats...\tCtrl+V", "Ctrl+V"}, {4005, "Save &Replay", ""},
      {4006, "&Load Replay", ""},                {4007, "&First Hint\tCtrl+H", "Ctrl+H"},
      {4008, "&Next Hint\tCtrl+N", "Ctrl+N"},    {4009, "&Previous Hint\tCtrl+P", "Ctrl+P"},
      {4010, "&Stop Hints\tCtrl+S", "Ctrl+S"},
  };
  // The sizes must agree before the loop, which indexes the table by the rows' count; a shorter
  // table would be read past its end.
  ASSERT_EQ(gameCommands().size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const GameCommandSt& c = gameCommands()[i];
    EXPECT_EQ(c.id, rows[i].id);
    EXPECT_STREQ(c.menuText, rows[i].text);
    // The strings are compared by content. The replay commands have an empty shortcut, not a null
    // one, which EXPECT_STREQ would report as different.
    EXPECT_STREQ(c.shortcut, rows[i].shortcut);
  }
  // 4011 is one past the last id, so the lookup must give null and not a neighbouring entry.
  EXPECT_EQ(findCommand(4011), nullptr);
}

TEST(Commands, EnableRulesFollowTheStateOfTheGame) {
  const int O = CMD_OPTIONS, X = CMD_EXIT, R = CMD_RESTART, C = CMD_CHOOSE, V = CMD_VIEW_STATS,
            SR = CMD_SAVE_REPLAY, LR = CMD_LOAD_REPLAY, F = CMD_FIRST_HINT, N = CMD_NEXT_HINT,
            P = CMD_PREVIOUS_HINT, S = CMD_STOP_HINTS;
  // A row names the state, builds it in a fresh World and lists the complete set of commands
  // expected on. The numbers given to add() are process types: 5 title, 6 intro, 7 won, 8 lost, 9
  // play.
  struct Case {
    const char* name;
    std::function<void(World&)> setup;
    std::set<int> enabled;
  };
  const Case cases[] = {
      {"no root process", [](World&) { delete G.root, G.root = nullptr; }, {X}},
      {"only the page flip", [](World&) {}, {O, X}},
      {"title screen", [](World& w) { w.add(5); }, {O, X, C, LR}},
      {"intro screen", [](World& w) { w.add(6); }, {O, X, LR}},
      {"won screen without a recording", [](World& w) { w.add(7); }, {O, X, LR}},
      {"won screen with a recording",
       [](World& w) {
         w.add(7);
         G.replay->hasRecording = 1;
         // Saving needs events as well as the flag: the lost screen further down sets hasRecording
         // but no position and does not get Save Replay.
         G.replay->position = 1;
       },
       {O, X, SR, LR}},
      {"lost screen with a recording",
       [](World& w) {
         w.add(8);
         G.replay->hasRecording = 1;
         G.replay->position = 1;
       },
       {O, X, SR, LR}},
      {"lost screen, a recording without events",
       [](World& w) {
         w.add(8);
         G.replay->hasRecording = 1;
       },
       {O, X, LR}},
      {"a recording but no level or result screen",
       [](World&) {
         G.replay->hasRecording = 1;
         G.replay->position = 1;
       },
       {O, X}},
      {"play without hints", [](World& w) { w.add(9); }, {O, X, R}},
      {"play with a recording",
       [](World& w) {
         // Play offers saving but not loading; Load Replay belongs to the title, intro, won and
         // lost screens.
         w.add(9);
         G.replay->hasRecording = 1;
         G.replay->position = 1;
       },
       {O, X, R, SR}},
      {"play while a recording is played back",
       [](World& w) {
         w.add(9);
         G.replay->hasRecording = 1;
         G.replay->playing = 1;
         // During playback position is left alone and last is set instead. Save Replay is still
         // on, so a recording being played counts as one with events.
         G.replay->last = 3;
       },
       {O, X, R, SR}},
      {"a result screen during play", [](World& w) { w.add(9), w.add(7); }, {O, X, R}},
      {"play, three hints, hints off",
       [](World& w) {
         w.add(9);
         // The arguments are the number of hints, whether they are on, and the index shown. With
         // hints off, First Hint is the one way in.
         w.hints(3, 0, 0);
       },
       {O, X, R, F}},
      {"hint 1 of 3 shown",
       [](World& w) {
         w.add(9);
         // At the first hint First and Previous have nowhere to go and are off, while Next is on
         // because 1 is below 3.
         w.hints(3, 1, 1);
       },
       {O, X, R, N, S}},
      {"hint 2 of 3 shown",
       [](World& w) {
         w.add(9);
         w.hints(3, 1, 2);
       },
       {O, X, R, F, N, P, S}},
      {"hint 3 of 3 shown",
       [](World& w) {
         w.add(9);
         // At the last hint, 3 of 3, Next goes off and First and Previous stay on.
         w.hints(3, 1, 3);
       },
       {O, X, R, F, P, S}},
      {"hints off at index 1",
       [](World& w) {
         w.add(9);
         // The index is 1 as in the case of hint 1 shown, yet First is on here: the rule looks at
         // the on flag and not just at the index.
         w.hints(3, 0, 1);
       },
       {O, X, R, F}},
      {"a replay plays",
       [](World& w) {
         w.add(9);
         w.hints(3, 1, 2);
         // The hint state is the one that enables all four hint commands above; playback alone
         // takes them away and leaves Restart.
         G.replay->playing = 1;
       },
       {O, X, R}},
      {"hints without a game driver", [](World&) { G.playing->hintsOn = 1, G.level->stats.hintCount = 3; }, {O, X}},
      {"statistics loaded", [](World& w) { w.statsReady(); }, {O, X, V}},
      {"statistics: sprite sets not loaded",
       [](World& w) {
         // View Stats depends on several conditions at once. This case and the next two start from
         // the ready state and break one condition each, so a dropped check shows up under its own
         // name.
         w.statsReady();
         G.level->setSpritesLoaded(0);
       },
       {O, X}},
      {"statistics: set not valid",
       [](World& w) {
         w.statsReady();
         G.set->valid = 0;
       },
       {O, X}},
      {"statistics: level style not valid",
       [](World& w) {
         w.statsReady();
         G.levelStyle->valid = 0;
       },
       {O, X}},
      {"statistics loaded but no root",
       [](World& w) {
         w.statsReady();
         // The pointer is cleared along with the delete because the enable rules test G.root for
         // null. Without a root even loaded statistics leave Exit alone.
         delete G.root, G.root = nullptr;
       },
       {X}},
  };
  for (const Case& c : cases) {
    // Each row gets its own World, built before its setup and destroyed before the next row, so
    // the rows can be reordered or extended independently.
    World w;
    c.setup(w);
    EXPECT_EQ(enabledCommands(), c.enabled) << c.name;
  }
}

TEST(Commands, ADisabledCommandDoesNothing) {
  World w;
  // A menu is up but no title, play or statistics state exists, so the commands below are
  // disabled. Restart would close this menu if it ran.
  w.add(4);
  EXPECT_FALSE(runCommand(CMD_RESTART));
  EXPECT_FALSE(runCommand(CMD_CHOOSE));
  EXPECT_FALSE(runCommand(CMD_VIEW_STATS));
  EXPECT_FALSE(runCommand(CMD_STOP_HINTS));
  // An id outside the table is refused in the same way as a disabled command.
  EXPECT_FALSE(runCommand(4011));
  EXPECT_TRUE(w.hasMenu());
  EXPECT_TRUE(w.ui.calls.empty());
}

TEST(Commands, DialogCommandsOpenTheirDialogs) {
  World w;
  w.add(5);
  // The title screen enables Choose and the loaded statistics enable View Stats, so one World
  // serves the three commands.
  w.statsReady();
  EXPECT_TRUE(runCommand(CMD_OPTIONS));
  EXPECT_TRUE(runCommand(CMD_CHOOSE));
  EXPECT_TRUE(runCommand(CMD_VIEW_STATS));
  EXPECT_EQ(w.ui.calls, (std::vector<std::string>{"options", "choose", "stats"}));
}

TEST(Commands, ExitClosesTheWindowAndQuitsWithZeroEvenWithoutARoot) {
  World w;
  delete G.root;
  G.root = nullptr;
  EXPECT_TRUE(runCommand(CMD_EXIT));
  // The window is closed before the program is told to quit, and the 0 is the exit code passed on.
  EXPECT_EQ(w.ui.calls, (std::vector<std::string>{"close", "quit 0"}));
}

TEST(Commands, RestartClosesTheLevelAndTheMenu) {
  World w;
  // Type 9 supplies the driver that Restart needs and type 4 the menu it has to close.
  w.add(9);
  w.add(4);
  EXPECT_TRUE(runCommand(CMD_RESTART));
  const AdvAllProcCl* driver = findDriver();
  ASSERT_NE(driver, nullptr);
  // The closing must be started once; a second start would be counted here.
  EXPECT_EQ(driver->closingStarts, 1);
  // Without a closing transition the level ends at the driver's next run.
  EXPECT_EQ(driver->phase, PHASE_CLOSED);
  EXPECT_FALSE(w.hasMenu());
}

TEST(Commands, ReplayCommandsAskForAFileAndACancelChangesNothing) {
  World w;
  // The intro screen is added so that the end of the test can find it still there. The won screen
  // with its recording is what enables saving.
  w.add(6);
  w.add(7);
  w.add(4);
  G.replay->hasRecording = 1;
  G.replay->position = 2;
  G.replay->level.fileName = "road.set";
  // The suggested file name joins the set's name without its extension, a dash and the level
  // number: road.set and 2 give road-2.zrp.
  G.replay->level.number = 2;
  EXPECT_TRUE(runCommand(CMD_SAVE_REPLAY));
  EXPECT_TRUE(runCommand(CMD_LOAD_REPLAY));
  EXPECT_EQ(w.ui.calls, (std::vector<std::string>{"save replay road-2.zrp", "load replay"}));
  // Saving closes the menu, as the other commands with a dialog do.
  EXPECT_FALSE(w.hasMenu());
  // After both dialogs the recording and its position are as they were set above.
  EXPECT_EQ(G.replay->hasRecording, 1);
  EXPECT_EQ(G.replay->position, 2);
  EXPECT_TRUE(G.root->findChild(6));
}

TEST(Commands, HintCommandsStepThroughTheHintsAndCentreTheView) {
  World w;
  w.add(9);
  // One World lasts through the whole test, so each step starts from the index and view left by
  // the step before; the order of the steps matters.
  w.hints(3, 0, 0);
  w.object(OBJ_HINT, 1, 400, 300);
  w.object(OBJ_HINT, 2, 900, 50);
  w.object(OBJ_HINT, 3, 10, 590);
  // The view is 320 by 200 and the level 1000 by 600. A hint at 400,300 gives 400-160=240 and
  // 300-100=200. One at 900,50 gives 740 and -50, which are held to 680 and 0.
  struct Step {
    int command;
    int hintsOn, index;
    int viewLeft, viewTop;
  };
  const Step steps[] = {
      {CMD_FIRST_HINT, 1, 1, 240, 200},    {CMD_NEXT_HINT, 1, 2, 680, 0}, {CMD_NEXT_HINT, 1, 3, 0, 400},
      {CMD_PREVIOUS_HINT, 1, 2, 680, 0}, {CMD_FIRST_HINT, 1, 1, 240, 200},
      // Stop hides the hint and leaves the view where it is.
      {CMD_STOP_HINTS, 0, 1, 240, 200},
  };
  for (const Step& s : steps) {
    // The menu is put back for every step, because the command before has closed it.
    w.add(4);
    EXPECT_TRUE(runCommand(s.command)) << s.command;
    EXPECT_EQ(G.playing->hintsOn, s.hintsOn) << s.command;
    EXPECT_EQ(G.playing->hintIndex, s.index) << s.command;
    EXPECT_EQ(G.playing->view, (Rect{s.viewLeft, s.viewTop, s.viewLeft + 320, s.viewTop + 200})) << s.command;
    EXPECT_FALSE(w.hasMenu()) << s.command;
  }
}

TEST(Commands, TheViewCentresOnTheFirstHintObjectOfTheIndexInsideTheLevel) {
  struct Case {
    const char* name;
    std::function<void(World&)> objects;
    int hintsOn;
    Rect view;
  };
  // This differs from the centred results below, so an unmoved view cannot be mistaken for a moved
  // one.
  const Rect start{100, 100, 420, 300};
  const Case cases[] = {
      {"centred", [](World& w) { w.object(OBJ_HINT, 2, 500, 300); }, 1, {340, 200, 660, 400}},
      {"kept inside at the top left", [](World& w) { w.object(OBJ_HINT, 2, 20, 30); }, 1, {0, 0, 320, 200}},
      {"kept inside at the bottom right", [](World& w) { w.object(OBJ_HINT, 2, 990, 599); }, 1,
       {680, 400, 1000, 600}},
      {"the first of two with the index",
       [](World& w) {
         w.object(OBJ_HINT, 2, 500, 300);
         // The second object would give a view at 40,50, so taking the last match would fail.
         w.object(OBJ_HINT, 2, 200, 150);
       },
       1,
       {340, 200, 660, 400}},
      {"other constant objects with the number are not hints",
       [](World& w) {
         // Water comes first and carries the same number; choosing by number alone would move the
         // view to 680,400.
         w.object(OBJ_WATER, 2, 900, 500);
         w.object(OBJ_HINT, 2, 500, 300);
       },
       1,
       {340, 200, 660, 400}},
      {"no object of the index", [](World& w) { w.object(OBJ_HINT, 1, 500, 300); }, 1, start},
      {"hints off", [](World& w) { w.object(OBJ_HINT, 2, 500, 300); }, 0, start},
  };
  for (const Case& c : cases) {
    World w;
    c.objects(w);
    G.playing->view = start;
    G.playing->hintsOn = c.hintsOn;
    // The index is fixed at 2, so an object takes part through its number: number 1 leaves the
    // view at start.
    G.playing->hintIndex = 2;
    centreViewOnHint(*G.playing, *G.level);
    EXPECT_EQ(G.playing->view, c.view) << c.name;
  }
}

// ---- options ----------------------------------------------------------------

class Options : public ::testing::Test {
 protected:
  void SetUp() override {
    G.ui = &ui;
    // The display mode is set before the pages are created. Buffer mode 2 is the state from which
    // the tests measure a change.
    ASSERT_TRUE(box.gfx.setDisplayMode(640, 480, 16));
    ASSERT_TRUE(box.gfx.createPrimary(2));
  }
  // The fixture owns the object, so the global pointer is cleared before the member is destroyed.
  void TearDown() override { G.ui = nullptr; }

  lb::Sandbox box;
  CommandUi ui;
};

TEST_F(Options, TheDialogShowsTheSettingsAndTheBufferModeReached) {
  SystemVars& s = *box.sys;
  s.soundOn = 0, s.musicOn = 1, s.frameDivisor = 1, s.waitVSync = 0, s.scrollSpeed = 3, s.fasterFade = 1;
  s.fadeEffects = 0, s.userName = "Player One", s.bufferMode = 3;
  ASSERT_TRUE(box.gfx.createPrimary(3));
  const OptionsValues v = readOptions();
  EXPECT_EQ(v.soundOn, 0);
  EXPECT_EQ(v.musicOn, 1);
  // The choice is the divisor less one: 1 gives the first button and 2 the second.
  EXPECT_EQ(v.frameChoice, 0);
  EXPECT_EQ(v.waitVSync, 0);
  // Scroll speed 3 counts as the slower one and 2 as the normal one, as the second reading below
  // shows.
  EXPECT_EQ(v.slowerScroll, 1);
  EXPECT_EQ(v.fasterFade, 1);
  EXPECT_EQ(v.fadeEffects, 0);
  EXPECT_EQ(v.userName, "Player One");
  // A request for mode 3 reaches double buffering in video memory (mode 4).
  EXPECT_EQ(v.bufferChoice, 2);
  s.scrollSpeed = 2, s.frameDivisor = 2;
  EXPECT_EQ(readOptions().slowerScroll, 0);
  EXPECT_EQ(readOptions().frameChoice, 1);
}

TEST_F(Options, OkStoresEverySettingAndSetsTheFrameRate) {
  // Starting from the current values keeps the buffer choice equal to the mode in use, so this
  // test changes settings without asking for another mode.
  OptionsValues v = readOptions();
  v.soundOn = 0, v.frameChoice = 0, v.waitVSync = 0, v.slowerScroll = 1, v.fasterFade = 1, v.fadeEffects = 0;
  v.userName = "Someone";
  applyOptions(v);
  const SystemVars& s = *box.sys;
  EXPECT_EQ(s.soundOn, 0);
  EXPECT_EQ(s.frameDivisor, 1);
  // The period is in whole milliseconds: 1000/60 gives 16 here and 1000/30 gives 33 below.
  EXPECT_EQ(box.clock.framePeriod(), 16);
  EXPECT_EQ(s.waitVSync, 0);
  EXPECT_EQ(s.scrollSpeed, 3);
  EXPECT_EQ(s.fasterFade, 1);
  EXPECT_EQ(s.fadeEffects, 0);
  EXPECT_EQ(s.userName, "Someone");

  // The second pass goes back the other way, so a setting that could be changed in one direction
  // alone would be caught.
  v.frameChoice = 1, v.slowerScroll = 0;
  applyOptions(v);
  EXPECT_EQ(s.frameDivisor, 2);
  EXPECT_EQ(box.clock.framePeriod(), 33);
  EXPECT_EQ(s.scrollSpeed, 2);
}

TEST_F(Options, TheFrontPageIsRebuiltOnlyForAnotherBufferMode) {
  const uint16_t marker = 0x1234;
  // A pixel written on the page works as a witness: it survives while the page is kept and reads 0
  // once the page is rebuilt.
  box.gfx.page(0)->set(5, 5, marker);
  OptionsValues v = readOptions();
  ASSERT_EQ(v.bufferChoice, 0);
  applyOptions(v);
  EXPECT_EQ(box.gfx.page(0)->at(5, 5), marker);

  // "Triple Buffer (ram)": the saved setting says 3, the display reaches 4.
  v.bufferChoice = 1;
  applyOptions(v);
  // The setting keeps the mode asked for and the display the mode reached. A choice is the mode
  // less two, so choice 1 asks for 3, and the 4 reached reads back as choice 2.
  EXPECT_EQ(box.sys->bufferMode, 3);
  EXPECT_EQ(box.gfx.bufferMode(), 4);
  EXPECT_EQ(box.gfx.page(0)->at(5, 5), 0);
  EXPECT_EQ(readOptions().bufferChoice, 2);

  // Choosing what the display shows now changes nothing, not even the setting.
  box.gfx.page(0)->set(5, 5, marker);
  v.bufferChoice = 2;
  applyOptions(v);
  EXPECT_EQ(box.sys->bufferMode, 3);
  EXPECT_EQ(box.gfx.page(0)->at(5, 5), marker);

  v.bufferChoice = 4;  // "Single Buffer (vid)": mode 6 ends as 7
  applyOptions(v);
  EXPECT_EQ(box.sys->bufferMode, 6);
  EXPECT_EQ(box.gfx.bufferMode(), 7);
}

TEST_F(Options, ALongUserNameIsCutToFortyFiveCharacters) {
  OptionsValues v = readOptions();
  // 60 characters go straight to applyOptions(), so the limit of 45 holds here without the
  // dialog's edit field.
  v.userName = std::string(60, 'n');
  applyOptions(v);
  EXPECT_EQ(box.sys->userName, std::string(45, 'n'));
}

TEST_F(Options, SwitchingMusicOnTheTitleScreenStopsAndRestartsTheTitlePiece) {
  const std::string bundled = std::string(ZAB_BINARY_DIR) + "/content/out/Styles/Default.sty";
  std::FILE* f = std::fopen(bundled.c_str(), "rb");
  if (!f) GTEST_SKIP() << "bundled styles not built";
  std::vector<uint8_t> bytes;
  // The character is kept as an int so that a byte of 0xFF is not taken for EOF.
  for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  SoundSystem sound;
  ASSERT_TRUE(sound.initSilent(kGameEffectSlots));
  // The skip comes before G.sound is set, so leaving here does not keep a pointer to the local
  // sound system.
  if (!sound.prepareSynth()) GTEST_SKIP() << "no soundfont";
  G.sound = &sound;
  ASSERT_TRUE(box.write("Styles", "Default.sty", bytes));
  ASSERT_TRUE(box.defaultStyle->open("Default.sty", 0));
  ASSERT_TRUE(box.defaultStyle->loadMedia());
  BaseProcCl root(1);
  G.root = &root;
  // Type 5 makes this the title screen, the state in which switching music acts on the default
  // style's piece.
  ProcNode* title = root.addChild(new TypedProc(5));
  SystemVars& s = *box.sys;
  s.musicOn = 1;
  startStylePiece(*box.defaultStyle, s);
  // The piece has to be playing first; otherwise the stop checked below would prove nothing.
  ASSERT_EQ(sound.musicPlaying, 1);

  OptionsValues v = readOptions();
  v.musicOn = 0;
  applyOptions(v);
  EXPECT_EQ(s.musicOn, 0);
  EXPECT_EQ(sound.musicPlaying, 0);
  EXPECT_EQ(sound.musicOpen, 0);
  v.musicOn = 1;
  applyOptions(v);
  EXPECT_EQ(sound.musicPlaying, 1);

  // On the intro screen there is neither title nor level music to switch.
  stopStylePiece(*box.defaultStyle);
  root.removeChild(title);
  root.addChild(new TypedProc(6));
  // Music goes off and on again because the setting is already 1; applying 1 alone would be no
  // change.
  v.musicOn = 0;
  applyOptions(v);
  v.musicOn = 1;
  applyOptions(v);
  EXPECT_EQ(s.musicOn, 1);
  EXPECT_EQ(sound.musicPlaying, 0);

  // The piece is stopped while G.sound still points at the sound system. Both globals refer to
  // locals and are cleared before those go out of scope.
  stopStylePiece(*box.defaultStyle);
  G.root = nullptr;
  G.sound = nullptr;
}

}  // namespace
