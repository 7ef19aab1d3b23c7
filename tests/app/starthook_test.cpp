// ZABRUN2_START_LEVEL: a level requested at start-up and played without the
// intro screen.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/app/gameapp.h"
#include "game/core/world.h"
#include "game/process/advall.h"
#include "game/screens/nextlevel.h"

namespace {

TEST(StartLevelHook, RequestsTheLevelAndStartsTheDriverInPlaceOfTheIntro) {
  struct Case {
    const char* value;  // null: not set
    bool requested;
    const char* file;
    int number;
  };
  // Without a colon the level number is 1; "Pack.SET:3" splits into the file "Pack.SET" and level
  // 3. A zero, a word or nothing after the colon refuses the whole value.
  const Case cases[] = {
      {"demo.lev", true, "demo.lev", 1},   {"Pack.SET:3", true, "Pack.SET", 3},
      {"x.lev:0", false, "", 0},           {"x.lev:two", false, "", 0},
      {"x.lev:", false, "", 0},            {"notes.txt", false, "", 0},
      {"", false, "", 0},                  {nullptr, false, "", 0},
  };
  // G and the driver hooks are global, and G.nextLevel will point at a local of the loop, so both
  // are put back before the test ends.
  const GameWorld saved = G;
  const DriverHooks savedHooks = driverHooks();
  driverHooks() = DriverHooks{};  // a bare driver: no drawing children, no fade
  for (const Case& c : cases) {
    NextLevelCl next;
    G.nextLevel = &next;
    if (c.value)
      ::setenv("ZABRUN2_START_LEVEL", c.value, 1);
    else
      ::unsetenv("ZABRUN2_START_LEVEL");
    GameScreens screens;
    screens.intro = [] { return static_cast<BaseProcCl*>(nullptr); };
    applyStartLevelHook(screens);
    EXPECT_EQ(next.requested, c.requested ? 1 : 0) << (c.value ? c.value : "unset");
    // The caller owns the process that intro() returns.
    std::unique_ptr<BaseProcCl> intro(screens.intro());
    if (!c.requested) {
      EXPECT_EQ(intro, nullptr);
      continue;
    }
    EXPECT_EQ(next.fileName, c.file);
    EXPECT_EQ(next.levelNumber, c.number);
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->type(), PROC_ADVALL);
  }
  ::unsetenv("ZABRUN2_START_LEVEL");
  driverHooks() = savedHooks;
  G = saved;
}

}  // namespace
