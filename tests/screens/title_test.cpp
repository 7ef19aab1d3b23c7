// The title screen: its falling pibbets, the click that asks for a level and
// closes the screen, and its failures.
#include <gtest/gtest.h>

#include <vector>

#include "game/media/graphics.h"
#include "game/screens/fade.h"
#include "game/screens/title.h"
#include "screen_fixture.h"

namespace {

using scrtest::ScreenTest;
using Anim = TitleProcCl::AnimPibbetSt;

// The default style is written and opened before each test, because a title built without its
// images reports a fatal error.
class TitleTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    writeDefaultStyle();
  }
  // A title whose opening transition has finished.
  std::unique_ptr<TitleProcCl> shownTitle() {
    auto title = std::make_unique<TitleProcCl>(1);
    // The 49 runs take the title from phase 1, where input is ignored, to phase 2, where it is
    // answered. The phase is checked with EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    runTimes(*title, 49);
    EXPECT_EQ(title->phase, 2);
    return title;
  }
};

TEST_F(TitleTest, PibbetsStartScatteredInTheGeneratorsOrder) {
  for (int fd : {1, 2}) {
    box.clock.setDivisor(fd);
    gameRng().seed(77);
    TitleProcCl title(1);
    // A second generator with the same seed repeats the draws of the constructor, so the order
    // here is part of the test: column, height, slow or fast, speed. Swapping two draws would
    // shift every value after them.
    Rng15 r;
    r.seed(77);
    for (const Anim& a : title.anims) {
      const int x = r.next() % 600;
      const int y = r.next() % 500 - 100;
      const bool slow = r.next() & 1;
      // Slow pibbets fall 2 to 5 pixels a run and fast ones 6 to 9, times the divisor: with
      // divisor 2 a slow one falls 4 to 10.
      const int dy = (r.next() % 4 + (slow ? 2 : 6)) * fd;
      EXPECT_EQ(a.x, x);
      EXPECT_EQ(a.y, y);
      EXPECT_EQ(a.dx, 0);
      EXPECT_EQ(a.dy, dy);
      EXPECT_EQ(a.firstFrame, slow ? 0 : 3);
      EXPECT_EQ(a.lastFrame, slow ? 2 : 5);
      EXPECT_EQ(a.frame, a.firstFrame);
      EXPECT_EQ(a.active, 1);
      EXPECT_EQ(a.marker, 1);
      EXPECT_EQ(a.ticks, 0);
    }
    // Type 35 is the opening transition; the closing one is type 36.
    EXPECT_EQ(childTypes(title), std::vector<int>{35});
    EXPECT_EQ(title.phase, 1);
  }
}

TEST_F(TitleTest, PibbetsFallAndChangePictureAtTheSameRealSpeed) {
  for (int fd : {1, 2}) {
    SCOPED_TRACE(fd);
    box.clock.setDivisor(fd);
    const int period = 8 / fd;
    Anim a;
    a.active = 1;
    a.firstFrame = 3;
    a.lastFrame = 5;
    a.frame = 3;
    a.x = 250;
    a.y = 0;
    a.dy = 3 * fd;
    for (int n = 1; n <= 40; ++n) {
      TitleProcCl::advancePibbet(a);
      // The quotient is n / period rounded up, so the picture changes on the very first run and
      // then once a period. With period 8, run 1 gives frame 4, run 9 frame 5 and run 17 frame 3
      // again.
      ASSERT_EQ(a.frame, 3 + ((n + period - 1) / period) % 3) << n;
      ASSERT_EQ(a.y, n * 3 * fd);
      ASSERT_EQ(a.x, 250);
    }
  }
}

TEST_F(TitleTest, APibbetPastTheBottomReentersAboveInANewColumn) {
  gameRng().seed(5);
  Rng15 r;
  r.seed(5);
  Anim a;
  a.active = 1;
  a.x = 100;
  // One step of 5 brings it to 500, which already counts as past the bottom.
  a.y = 495;
  a.dy = 5;
  a.firstFrame = a.frame = 0;
  a.lastFrame = 2;
  TitleProcCl::advancePibbet(a);
  // A restart draws no height, unlike the constructor: it takes column, kind and speed, and y is
  // fixed at -120.
  const int x = r.next() % 600;
  const bool slow = r.next() & 1;
  const int dy = (r.next() % 4 + (slow ? 2 : 6));
  EXPECT_EQ(a.active, 1);
  EXPECT_EQ(a.x, x);
  EXPECT_EQ(a.y, -120);
  EXPECT_EQ(a.dy, dy);
  EXPECT_EQ(a.ticks, 0);
  EXPECT_EQ(a.frame, a.firstFrame);

  // An inactive one is started the same way.
  Anim idle;
  TitleProcCl::advancePibbet(idle);
  EXPECT_EQ(idle.active, 1);
  EXPECT_EQ(idle.y, -120);
}

TEST_F(TitleTest, DrawsThePictureAndThePibbets) {
  auto title = shownTitle();
  title->run(&root);
  int checked = 0;
  for (size_t i = 0; i < title->anims.size(); ++i) {
    const Anim& a = title->anims[i];
    // Pibbets cut off by the screen edge are skipped, since both corners of the 10 x 12 sprite are
    // read below.
    if (a.x + 10 > 640 || a.y < 0 || a.y + 12 > 480) continue;
    bool covered = false;  // a later pibbet drawn over this one
    for (size_t j = i + 1; j < title->anims.size(); ++j) {
      const Anim& b = title->anims[j];
      // Sprites that only touch do not overlap: with a.x = 100 and b.x = 110 the test 110 < 110
      // fails.
      covered = covered || (b.x < a.x + 10 && a.x < b.x + 10 && b.y < a.y + 12 && a.y < b.y + 12);
    }
    if (covered) continue;
    // The colour tells which picture was drawn, so frame 4 must read 0x1004. The opposite corner
    // proves that the sprite has its full size there.
    EXPECT_EQ(backAt(a.x, a.y), scrtest::kFallerBase + a.frame) << i;
    EXPECT_EQ(backAt(a.x + 9, a.y + 11), scrtest::kFallerBase + a.frame) << i;
    ++checked;
  }
  // Without this the test would pass even if the loop had skipped every pibbet.
  EXPECT_GT(checked, 0);
  // The picture is drawn unscaled at the top left, opaque.
  bool pictureSeen = false;
  // Pibbets may cover parts of the picture, so one visible pixel of its colour is enough.
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) pictureSeen = pictureSeen || backAt(x, y) == scrtest::kTitleColour;
  EXPECT_TRUE(pictureSeen);
}

TEST_F(TitleTest, ClicksDuringTheOpeningDoNothing) {
  TitleProcCl title(1);
  // With a choice set, a dialog opened too early would show up in the log and request a level.
  ui.dialogChoice = "Test.set";
  EXPECT_EQ(title.mouse(MOUSE_LEFT_DOWN), 0);
  EXPECT_EQ(title.key(13), 0);
  EXPECT_TRUE(ui.log.empty());
  EXPECT_EQ(title.phase, 1);
}

TEST_F(TitleTest, InputAsksForALevelAndClosesOnceOneIsWaiting) {
  struct Case {
    const char* name;
    bool isKey;
    int code;
    bool waiting;         // a level was requested before
    const char* choice;   // what the dialog picks ("" cancels)
    bool dialog;          // the dialog is opened
    bool closes;
  };
  const Case cases[] = {
      {"left click, cancelled", false, MOUSE_LEFT_DOWN, false, "", true, false},
      {"left click, chosen", false, MOUSE_LEFT_DOWN, false, "Test.set", true, true},
      {"right click, chosen", false, MOUSE_RIGHT_DOWN, false, "One.lev", true, true},
      {"enter, waiting", true, 13, true, "", false, true},
      {"space, chosen", true, 32, false, "Test.set", true, true},
      {"left release", false, MOUSE_LEFT_UP, false, "Test.set", false, false},
      {"mouse move", false, MOUSE_MOVE, false, "Test.set", false, false},
      {"escape", true, 27, false, "Test.set", false, false},
      {"letter", true, 65, true, "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The dialog stores its choice in this object, so a request left from the previous case would
    // make the next one look as if a level were waiting.
    next = NextLevelCl{};
    if (c.waiting) next.request("Waiting.set", 3);
    ui.log.clear();
    ui.dialogChoice = c.choice;
    auto title = shownTitle();
    const int answer = c.isKey ? title->key(c.code) : title->mouse(c.code);
    EXPECT_EQ(answer, c.closes ? PROC_STOP : 0);
    EXPECT_EQ(ui.log, c.dialog ? std::vector<std::string>{"dialog"} : std::vector<std::string>{});
    // The opening transition is gone by now, so the list is empty unless the closing one has been
    // added.
    EXPECT_EQ(childTypes(*title), c.closes ? std::vector<int>{36} : std::vector<int>{});
    EXPECT_EQ(title->phase, c.closes ? 3 : 2);
  }
}

TEST_F(TitleTest, ClosingEndsTheScreenOnBlack) {
  ui.dialogChoice = "Test.set";
  auto title = shownTitle();
  ASSERT_EQ(title->mouse(MOUSE_LEFT_DOWN), PROC_STOP);
  // Clicks while closing open no second dialog.
  EXPECT_EQ(title->mouse(MOUSE_LEFT_DOWN), 0);
  EXPECT_EQ(ui.log, std::vector<std::string>{"dialog"});
  EXPECT_EQ(runUntilRemoved(*title), 48);  // 47 frames of the transition, then the screen goes
  EXPECT_EQ(title->phase, 4);
  EXPECT_EQ(next.requested, 1);
  EXPECT_EQ(next.fileName, "Test.set");

  // The finished title still holds its picture and its sprite sheet; its destructor gives back
  // both pages and shows the black frame, so the counts are taken just before it.
  const int before = freeWorkPages();
  const int frames = presenter.frames;
  title.reset();
  EXPECT_EQ(presenter.frames, frames + 1);  // the black frame
  EXPECT_EQ(backAt(5, 5), 0);
  EXPECT_EQ(box.gfx.page(0)->at(5, 5), 0);
  EXPECT_EQ(freeWorkPages(), before + 2);  // both sheets released
}

// However many images are missing, the style is reported once.
TEST_F(TitleTest, MissingImagesAreFatal) {
  for (std::vector<int> missing : std::vector<std::vector<int>>{{1}, {6}, {1, 6}}) {
    SCOPED_TRACE(missing.size() == 2 ? "both" : std::to_string(missing[0]));
    auto images = scrtest::defaultImages();
    for (int m : missing) images.erase(m);
    writeDefaultStyle(images);
    ui.boxes.clear();
    TitleProcCl title(1);
    EXPECT_EQ(ui.boxes, std::vector<std::string>{"Invalid Default Style File"});
    EXPECT_TRUE(crashed());
    // The crash state outlives the title, so it is cleared before the next set of missing images
    // is tried.
    resetCrashState();
  }
}

}  // namespace
