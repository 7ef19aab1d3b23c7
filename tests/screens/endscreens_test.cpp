// The won and lost screens: rhymes, texts, the level they request, and the
// won screen's animation.
#include <gtest/gtest.h>

#include <vector>

#include "game/media/graphics.h"
#include "game/screens/endscreens.h"
#include "screen_fixture.h"

namespace {

using scrtest::glyphsOf;
using scrtest::readText;
using scrtest::ScreenTest;

using Table = std::vector<RhymeSt>;
// Row order matters in these tables: a row's position is the index computed from the generator.
// The strings, spelling included, are compared exactly with what chooseRhyme returns.
const Table kTableA = {
    {"That's the way to do it, although", "I happen to know a better way to go."},
    {"That seemed all to easy for you.", "You knew exactly what to do."},
    {"Don't worry, there may", "be a harder level to play."},
    {"On a quest you did embark,", "and precisely hit the victory mark."},
    {"The pibbets are happy they found", "a master who knows their way around."}};
const Table kTableB = {{"Absolutely Fabulous. Utterly", "Marvelous. Positively Wonderful."},
                       {"I didn't think you could win.", "My jaw dropped as they walked in."},
                       {"I knew you'd be able to do it.", "Keep on going, no time to quit."},
                       {"Wow! What a fantastic try.", "It couldn't be better, that's no lie."},
                       {"That's what I like to see.", "An attempt that's extraordinary."}};
// Two rows rather than five, so the row needs its own draw, as it does for the three rows of
// kTableD.
const Table kTableC = {{"Not a single pibbet made it out.", "Try again, no need to pout."},
                       {"Every pibbet gave it's life for you.", "Next time you'll learn what to do."}};
const Table kTableD = {{"A few more would've gained a victory.", "Try again, go for the glory."},
                       {"Not exactly horrible,", "more or less deplorable."},
                       {"Your not trying hard enough.", "Come on, strut your stuff!"}};
const Table kTableE = {{"Not a very memorable try.", "You stink, and that's no lie."},
                       {"That was definitely not profound.", "Death and dying all around."},
                       {"Oh No, that wasn't cool.", "You should go to pibbets school."},
                       {"The jury said in a court of law", "that was the worst attempt they saw."},
                       {"Oh no, the pibbets died.", "This means you lost, do not cry."}};
// A single row needs no index, yet choosing it still uses up one number.
const Table kWonInTime = {{"You barely squeaked by on that one.", "Time ran out, but you still won."}};
const Table kLostInTime = {{"Time ran out, you were too slow.", "Next time find a quicker way to go."}};

// Replays each choice on a private Rng15 with the same seed and compares both the rhyme and the
// generator state, so a draw too many or too few fails even when the text is right.
TEST(Rhymes, ChosenByResultAndGenerator) {
  struct Case {
    const char* name;
    bool won;
    int saved, needed;
    bool timeUp;
    const Table* table;
    bool secondDraw;  // the row comes from a second number, mod the table's size
  };
  // Running out of time takes precedence over the count: 20 of 20 gives kWonInTime, not kTableA.
  // Among the losses, zero saved has its own table, and with 20 needed the change from kTableD to
  // kTableE lies between 16 and 15 saved.
  const Case cases[] = {
      {"won as time ran out", true, 20, 20, true, &kWonInTime, false},
      {"won exactly", true, 20, 20, false, &kTableA, false},
      {"won with more", true, 21, 20, false, &kTableB, false},
      {"lost as time ran out", false, 19, 20, true, &kLostInTime, false},
      {"none saved", false, 0, 20, false, &kTableC, true},
      {"four short", false, 16, 20, false, &kTableD, true},
      {"three short", false, 17, 20, false, &kTableD, true},
      {"five short", false, 15, 20, false, &kTableE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<bool> seen(c.table->size());
    for (uint32_t seed = 0; seed < 60; ++seed) {
      gameRng().seed(seed);
      Rng15 r;
      r.seed(seed);
      // This number is drawn in every case, even when the row does not depend on it.
      const int r5 = r.next() % 5;
      const int n = static_cast<int>(c.table->size());
      // For kTableD the row is the second number mod 3. The five-row tables without a second draw
      // use r5 directly, and one-row tables use row 0.
      const int row = c.secondDraw ? r.next() % n : (n == 1 ? 0 : r5);
      const RhymeSt got = chooseRhyme(c.won, c.saved, c.needed, c.timeUp);
      EXPECT_EQ(got.line1, (*c.table)[row].line1);
      EXPECT_EQ(got.line2, (*c.table)[row].line2);
      EXPECT_EQ(gameRng().state(), r.state());  // exactly these draws
      seen[row] = true;
    }
    // The 60 seeds must reach every row, otherwise a wrong line could go unnoticed.
    for (bool s : seen) EXPECT_TRUE(s);
  }
}

class EndTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    writeDefaultStyle();
  }
  // These numbers are behind "out of 40" and "You Needed 20" below; a test wins or loses by
  // setting playing->saved against 20.
  lb::LevelRecipe level(const std::string& name) {
    lb::LevelRecipe recipe;
    recipe.name = name;
    recipe.pibbets = 40;
    recipe.toSave = 20;
    return recipe;
  }
  // Reads the screen's own composed page, not the back page, so the texts can be checked before
  // any frame has run.
  std::string text(const PictureScreenProcCl& s, Rect r) { return readText(*box.gfx.page(s.page), r); }
  // Runs the screen through its opening, gives it the input and runs it until
  // it is removed.
  void finish(BaseProcCl& screen, int event) {
    // Input counts only after the opening, which 49 frames complete; the closing then takes 48
    // more.
    runTimes(screen, 49);
    EXPECT_EQ(screen.mouse(event), 0);
    EXPECT_EQ(runUntilRemoved(screen), 48);
  }
};

TEST_F(EndTest, TextsOfBothScreens) {
  loadLevel({level("First"), level("Second"), level("Third")}, "Test.set", 2);
  // Time is left, which matches the false passed to chooseRhyme below.
  playing->minutes = 1;
  for (bool won : {true, false}) {
    SCOPED_TRACE(won);
    playing->saved = won ? 21 : 12;
    // Seeding twice with the same value makes the constructor draw the same rhyme as this direct
    // call. It works only while the rhyme is the first thing the constructor draws.
    gameRng().seed(7);
    const RhymeSt rhyme = chooseRhyme(won, playing->saved, 20, false);
    gameRng().seed(7);
    // The two screen classes are siblings, so one pointer is cast to the base to give the
    // conditional a common type.
    std::unique_ptr<PictureScreenProcCl> screen(won ? static_cast<PictureScreenProcCl*>(new GoodEndProcCl)
                                                    : new BadEndProcCl);
    EXPECT_EQ(screen->type(), won ? 7 : 8);
    const std::pair<Rect, std::string> lines[] = {
        {{5, 155, 640, 173}, "Second"},
        {{5, 179, 640, 197}, "Set: Test.set"},
        {{5, 203, 640, 221}, "Level: 2"},
        {{15, 240, 640, 258}, won ? "You Saved 21 out of 40" : "You Saved 12 out of 40"},
        {{15, 264, 640, 282}, "You Needed 20"},
        {{5, 310, 640, 328}, rhyme.line1},
        {{5, 334, 640, 352}, rhyme.line2},
        {{5, 458, 640, 476}, "Left Click to Go On or Right Click to Exit"},
    };
    for (const auto& [rect, expected] : lines) EXPECT_EQ(text(*screen, rect), glyphsOf(expected)) << expected;
  }
}

TEST_F(EndTest, ALevelFileShowsNoSetAndTimeUpIsRhymed) {
  loadLevel({level("Alone")}, "One.lev");
  playing->saved = 20;
  playing->minutes = playing->seconds = 0;
  GoodEndProcCl screen;
  // The rectangle spans both the "Set:" and the "Level:" line; neither may appear for a level
  // file.
  EXPECT_EQ(text(screen, {5, 179, 640, 221}), "");
  EXPECT_EQ(text(screen, {5, 310, 640, 328}), glyphsOf("You barely squeaked by on that one."));
}

TEST_F(EndTest, GoingOnRequestsTheNextLevelOrARetry) {
  struct Case {
    const char* name;
    bool won;
    const char* file;
    int number;
    int event;
    bool requested;
    int requestedNumber;
  };
  // A win asks for the number after the current one (1 gives 2), a loss for the same number again
  // (2 gives 2). Leaving with the right button asks for nothing.
  const Case cases[] = {
      {"won, first of three", true, "Test.set", 1, MOUSE_LEFT_DOWN, true, 2},
      {"won, second of three", true, "Test.set", 2, MOUSE_LEFT_DOWN, true, 3},
      {"won, last of the set", true, "Test.set", 3, MOUSE_LEFT_DOWN, false, 0},
      {"won, a level file", true, "One.lev", 1, MOUSE_LEFT_DOWN, false, 0},
      {"won, leaving", true, "Test.set", 1, MOUSE_RIGHT_DOWN, false, 0},
      {"lost, retry in a set", false, "Test.set", 2, MOUSE_LEFT_DOWN, true, 2},
      {"lost, retry of a level file", false, "One.lev", 1, MOUSE_LEFT_DOWN, true, 1},
      {"lost, leaving", false, "Test.set", 2, MOUSE_RIGHT_DOWN, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadLevel({level("A"), level("B"), level("C")}, c.file, c.number);
    // Cleared for each case, so a request from the previous one cannot satisfy the check.
    next = NextLevelCl{};
    playing->saved = c.won ? 20 : 3;
    std::unique_ptr<BaseProcCl> screen(c.won ? static_cast<BaseProcCl*>(new GoodEndProcCl) : new BadEndProcCl);
    finish(*screen, c.event);
    EXPECT_EQ(next.requested, c.requested ? 1 : 0);
    if (c.requested) {
      EXPECT_EQ(next.fileName, c.file);
      EXPECT_EQ(next.levelNumber, c.requestedNumber);
    }
  }
}

TEST_F(EndTest, KeysWorkAsOnTheIntro) {
  loadLevel({level("A"), level("B")}, "Test.set", 1);
  for (int code : {13, 32, 8}) {
    next = NextLevelCl{};
    // A new screen for each code, because an accepted key moves the phase on to closing.
    BadEndProcCl screen;
    EXPECT_EQ(screen.key(code), 0);  // still opening
    EXPECT_EQ(screen.phase, 1);
    runTimes(screen, 49);
    EXPECT_EQ(screen.key(code), 0);
    EXPECT_EQ(screen.phase, 3);
    EXPECT_EQ(screen.exitRequested, code == 8 ? 1 : 0);
  }
}

TEST_F(EndTest, ThrownPibbetDrawsInOrderAndKeepsItsPathAt30Frames) {
  loadLevel({level("A")});
  playing->saved = 25;
  gameRng().seed(4242);
  GoodEndProcCl at60;
  // The rhyme drew one number; the throw draws x, vy, vx and the variant check.
  Rng15 r;
  r.seed(4242);
  r.next();
  // Each initialiser is complete before the next one starts, so the draws happen in the order x,
  // vy, vx. Positions are in sixteenths of a pixel: 8000 is y = 500, below the 480-line screen.
  const int x = (r.next() % 550) * 16, vy = r.next() % 50 - 100, vx = r.next() % 11 - 5;
  // The second number is drawn only when the check hits, so the count of draws varies with the
  // seed.
  const int frame = r.next() % 15 == 0 ? r.next() % 2 + 9 : 0;
  at60.run(&root);
  EXPECT_EQ(gameRng().state(), r.state());
  EXPECT_EQ(at60.thrownFrame, frame);
  // The step adds the old velocity to the position first and only then raises vy by 1.
  EXPECT_EQ(at60.thrownPos[0], x + vx);
  EXPECT_EQ(at60.thrownPos[1], 8000 + vy);
  EXPECT_EQ(at60.thrownVel[1], vy + 1);

  // Both screens share one clock, so the divisor is set again before each one runs. One frame plus
  // 39 makes 40 steps, as do 20 frames of two steps. By then y is at most 8000 - 51 * 40 + 780 =
  // 6740, so the pibbet is still in flight.
  box.clock.setDivisor(2);
  gameRng().seed(4242);
  GoodEndProcCl at30;
  box.clock.setDivisor(1);
  runTimes(at60, 39);  // 40 steps
  box.clock.setDivisor(2);
  runTimes(at30, 20);  // 40 steps
  EXPECT_EQ(at30.thrownTicks, at60.thrownTicks);
  EXPECT_EQ(at30.thrownPos[0], at60.thrownPos[0]);
  EXPECT_EQ(at30.thrownPos[1], at60.thrownPos[1]);
  EXPECT_EQ(at30.walkerPos[0], at60.walkerPos[0]);
}

TEST_F(EndTest, ThrownPibbetLeavesAtTheBottomAndANewOneFollows) {
  loadLevel({level("A")});
  GoodEndProcCl screen;
  screen.run(&root);
  // One step takes it to 9590 + 20 = 9610, just past y = 600 pixels. The -1 then means that no
  // pibbet is in flight, and the next frame throws and steps a new one.
  screen.thrownPos[1] = 9590;
  screen.thrownVel[1] = 20;
  screen.run(&root);
  EXPECT_EQ(screen.thrownTicks, -1);
  screen.run(&root);
  EXPECT_EQ(screen.thrownTicks, 1);
  // The velocity has already grown by 1 in that step: thrown at -80, it is now -79 and y is 7920.
  EXPECT_EQ(screen.thrownPos[1], 8000 + screen.thrownVel[1] - 1);
}

TEST_F(EndTest, WalkerCrossesAtTheTopAndStartsAgain) {
  loadLevel({level("A")});
  GoodEndProcCl screen;
  runTimes(screen, 49);  // through the opening
  // k counts the steps already made. At k = 49 the walker is drawn at x = 145 with sprite 7.
  for (int k = 49; k < 200; ++k) {
    screen.run(&root);
    // Drawn before stepping: at x = -100 + 5 k with sprite (k / 8) mod 8 + 1.
    const int x = -100 + 5 * k;
    // Only positions with the whole 12-pixel sprite on the screen are checked, which ends at k =
    // 145 (x = 625). The thrown pibbet cannot cover row 10: even with vy = -100 it rises no higher
    // than y = 184.
    if (x >= 0 && x + 12 <= 640) {
      ASSERT_EQ(backAt(x, 10), scrtest::kWonAnimBase + (k / 8) % 8 + 1) << k;
    }
  }
  // After 161 steps x = 705 > 700: from the next frame on it walks again from
  // the left, 39 steps by now.
  EXPECT_EQ(screen.walkerTicks, 39);
  // That is x = 95 in whole pixels, unlike thrownPos.
  EXPECT_EQ(screen.walkerPos[0], -100 + 5 * 39);
}

TEST_F(EndTest, TheLostScreenHasNoAnimation) {
  loadLevel({level("A")});
  playing->saved = 10;  // a table E rhyme: one number
  // Counted before the screen exists, so the check at the end sees what it holds while alive.
  const int pages = freeWorkPages();
  const uint32_t before = gameRng().state();
  BadEndProcCl screen;
  runTimes(screen, 100);
  Rng15 r;
  // Seeding with a state read earlier continues from that point, so the test needs no fixed seed.
  r.seed(before);
  r.next();  // the rhyme only
  EXPECT_EQ(gameRng().state(), r.state());
  EXPECT_EQ(freeWorkPages(), pages - 1);  // the composed page alone
}

}  // namespace
