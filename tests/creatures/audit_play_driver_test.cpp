// The game driver beyond the everyday frame: processes it cannot create.
#include "game/core/crash.h"
#include "game/core/ui.h"
#include "play_fixture.h"

namespace play {
namespace {

class DriverFailures : public PlayFixture {
 protected:
  void SetUp() override {
    build(320, 200);
    fill(0, 150, 319, 199);
    level.stats.pibbetCount = 1;
    level.stats.toSave = 0;
    playing->resetForLevel(level);
    ui.quiet = true;
    G.ui = &ui;
    resetCrashState();
  }
  void TearDown() override {
    resetCrashState();
    G.ui = nullptr;
  }
  HeadlessUi ui;
};

// A factory that answers null stands for a failed allocation.
struct FailCase {
  const char* label;
  void (*install)(DriverHooks&);
  // What the driver must not do as if the process were there.
  int phaseAfterStart;  // the phase right after the driver was created
  bool closes;          // then start the closing transition and run a frame
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.label; }

class CreationFailure : public DriverFailures, public ::testing::WithParamInterface<FailCase> {};

TEST_P(CreationFailure, IsTheFatalOutOfMemoryAndTheDriverGoesOnWithoutIt) {
  const FailCase& c = GetParam();
  c.install(driverHooks());
  startDriver();
  EXPECT_EQ(driver->phase, c.phaseAfterStart);
  if (c.closes) {
    driver->startClosing();
    frame();
  }
  EXPECT_TRUE(crashed());
  EXPECT_TRUE(ui.quitRequested);
  EXPECT_EQ(ui.quitCode, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreationFailure,
    ::testing::Values(
        FailCase{"LevelView", [](DriverHooks& h) { h.levelView = [] { return static_cast<BaseProcCl*>(nullptr); }; },
                 PHASE_PLAYING, false},
        FailCase{"Cursor", [](DriverHooks& h) { h.cursor = [] { return static_cast<BaseProcCl*>(nullptr); }; },
                 PHASE_PLAYING, false},
        // The opening fade would have set the phase; without it nothing does.
        FailCase{"OpeningFade",
                 [](DriverHooks& h) { h.openingFade = [](int*) { return static_cast<BaseProcCl*>(nullptr); }; }, 0,
                 false},
        FailCase{"WonScreen", [](DriverHooks& h) { h.wonScreen = [] { return static_cast<BaseProcCl*>(nullptr); }; },
                 PHASE_PLAYING, true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DriverFailures, AClosingFadeThatCannotBeCreatedDoesNotEndTheLevel) {
  driverHooks().closingFade = [](int*) { return static_cast<BaseProcCl*>(nullptr); };
  startDriver();
  driver->startClosing();
  EXPECT_TRUE(crashed());
  EXPECT_EQ(driver->phase, PHASE_PLAYING);
  frame();
  EXPECT_EQ(root.childCount(), 1);  // the driver is still there
}

}  // namespace
}  // namespace play
