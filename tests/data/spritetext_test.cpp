// drawText layout and the digit operations, with a hand-made font: every
// sprite is one pixel of colour 100 + index, so each drawn glyph shows as one
// pixel at its pen position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/sprites.h"
#include "game/data/spritetext.h"
#include "media/graphics_fixture.h"

namespace {

// One pixel found on the target page: its position and the sprite it came from. The defaulted
// comparison lets whole lists be compared at once.
struct Glyph {
  int x, y, index;
  bool operator==(const Glyph&) const = default;
};

// GoogleTest prints glyphs through this when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Glyph& g) {
  return os << "(" << g.x << "," << g.y << ":" << g.index << ")";
}

using Glyphs = std::vector<Glyph>;

// Gives each test a font and an empty target page, and turns what was drawn back into a list of
// glyphs.
class TextTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    int sheet = gfx.createPage(60, 1, -2);
    ASSERT_GE(sheet, 3);
    // Pixel i of the one-row sheet gets colour 100 + i, which is never 0 and so stands out from an
    // empty page.
    for (int i = 0; i < 60; ++i) page(sheet).set(i, 0, static_cast<uint16_t>(100 + i));
    // 53 sprites cover 26 letters, 10 digits, 7 marks and 10 small digits, in that order.
    font.wrapPage(sheet, 53);
    for (int i = 0; i < 53; ++i) {
      font.sprites[static_cast<size_t>(i)].setPage(sheet);
      font.sprites[static_cast<size_t>(i)].setRect(i, 0, i + 1, 1);
    }
    target = gfx.createPage(640, 480, -2);
    ASSERT_GE(target, 3);
  }

  // Scans row by row, so expected lists must be ordered by y and then x, not by drawing order. The
  // page is cleared afterwards, which lets one test draw many cases in a row.
  Glyphs drawn() {
    Glyphs out;
    const Page& p = page(target);
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (uint16_t c = p.at(x, y)) out.push_back({x, y, c - 100});
    fillPage(page(target), nullptr, 0);
    return out;
  }

  // Draws and reads back in one step. By default the rectangle is empty, which stands for the
  // whole screen, and last is -1, which runs to the end of the text.
  Glyphs text(const std::string& s, Rect r = {}, int first = 0, int last = -1) {
    drawText(gfx, target, s, r, &font, first, last);
    return drawn();
  }

  SpriteSetCl font;
  int target = -1;
};

// Upper and lower case share sprites 0 to 25, digits follow at 26 to 35 and the marks at 36 to 42.
// Each glyph moves the pen by 15.
TEST_F(TextTest, GlyphMap) {
  struct Case {
    std::string chars;
    std::vector<int> glyphs;
  } cases[] = {
      {"AZaz", {0, 25, 0, 25}},
      {"09", {26, 35}},
      {".,?!'\":", {36, 37, 38, 39, 40, 41, 42}},
  };
  for (const Case& c : cases) {
    Glyphs want;
    for (size_t i = 0; i < c.glyphs.size(); ++i) want.push_back({static_cast<int>(15 * i), 0, c.glyphs[i]});
    EXPECT_EQ(text(c.chars), want) << c.chars;
  }
  // Everything else draws nothing and does not move the pen.
  for (int ch = 0; ch < 256; ++ch) {
    // Space and carriage return draw nothing but do move the pen, so they are left out here. Line
    // feed stays in, as it must be ignored. For an ignored character B lands at 15, directly after
    // A.
    bool mapped = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') ||
                  std::string(".,?!'\": \r").find(static_cast<char>(ch)) != std::string::npos;
    if (mapped || ch == 0) continue;
    EXPECT_EQ(text(std::string("A") + static_cast<char>(ch) + "B"), (Glyphs{{0, 0, 0}, {15, 0, 1}})) << ch;
  }
}

TEST_F(TextTest, Layout) {
  struct Case {
    const char* name;
    std::string s;
    Rect r;
    Glyphs want;
  } cases[] = {
      {"space advances 10", "A B", {5, 7, 0, 0}, {{5, 7, 0}, {30, 7, 1}}},
      {"carriage return", "AB\rC", {5, 7, 0, 0}, {{5, 7, 0}, {20, 7, 1}, {5, 29, 2}}},
      {"line feed draws nothing", "A\nB", {}, {{0, 0, 0}, {15, 0, 1}}},
      {"CR LF", "A\r\nB", {}, {{0, 0, 0}, {0, 22, 1}}},
      // x + 14 > right wraps: at right 44 the third glyph (x 30) still fits.
      {"fits exactly", "AAA", {0, 0, 44, 100}, {{0, 0, 0}, {15, 0, 0}, {30, 0, 0}}},
      {"wraps the fourth", "AAAA", {0, 0, 44, 100}, {{0, 0, 0}, {15, 0, 0}, {30, 0, 0}, {0, 22, 0}}},
      // The test runs before every character, a space included: no word wrap.
      {"space wraps too", "AA B", {0, 0, 40, 100}, {{0, 0, 0}, {15, 0, 0}, {10, 22, 1}}},
      {"word is split", "ABCD", {0, 0, 40, 100}, {{0, 0, 0}, {15, 0, 1}, {0, 22, 2}, {15, 22, 3}}},
      // y + 18 > bottom stops: lines at 0 and 22 fit into 40, the third does not.
      {"bottom stops", "A\rB\rC", {0, 0, 640, 40}, {{0, 0, 0}, {0, 22, 1}}},
      {"empty rect is the screen", "A\rB", {100, 460, 50, 440}, {{100, 460, 0}}},
      {"stop applies after a wrap", "AAAA", {0, 0, 44, 39}, {{0, 0, 0}, {15, 0, 0}, {30, 0, 0}}},
  };
  // In "space wraps too" the pen stands at 30 after two glyphs. 30 + 14 is over 40, so the space
  // itself moves to the next line and advances to 10, where B is drawn. In "stop applies after a
  // wrap" the second line would need 22 + 18 = 40, one more than the bottom of 39.
  for (const Case& c : cases) EXPECT_EQ(text(c.s, c.r), c.want) << c.name;

  // An empty rectangle reaches out to 640 x 480.
  Glyphs row = text(std::string(43, 'A'), {0, 0, 0, 0});
  ASSERT_EQ(row.size(), 43u);
  EXPECT_EQ(row[41], (Glyph{615, 0, 0}));  // 615 + 14 <= 640
  // Glyph 42 would start at 630 and end at 644, past the right edge of 640.
  EXPECT_EQ(row[42], (Glyph{0, 22, 0}));
  Glyphs column = text(std::string(30, '\r') + "A", {});
  EXPECT_TRUE(column.empty());  // line 30 (y 660) is off the screen
  Glyphs lastLine = text(std::string(20, '\r') + "A", {});
  EXPECT_EQ(lastLine, (Glyphs{{0, 440, 0}}));  // 440 + 18 <= 480
}

// first is included and last is not, and the pen starts at the left edge whatever first is. A
// negative first counts as 0 and a last beyond the text as its end. Equal values draw nothing,
// while last below first means no limit.
TEST_F(TextTest, FirstAndLast) {
  struct Case {
    int first, last;
    Glyphs want;
  } cases[] = {
      {1, 3, {{0, 0, 1}, {15, 0, 2}}},
      {-4, 2, {{0, 0, 0}, {15, 0, 1}}},
      {2, -1, {{0, 0, 2}, {15, 0, 3}}},  // last below first: to the end
      {2, 1, {{0, 0, 2}, {15, 0, 3}}},
      {3, 100, {{0, 0, 3}}},
      {4, 9, {}},
      {2, 2, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(text("ABCD", {}, c.first, c.last), c.want) << c.first << ".." << c.last;
  // The text ends at a NUL as a C string would.
  EXPECT_EQ(text(std::string("A\0B", 3)), (Glyphs{{0, 0, 0}}));
}

TEST_F(TextTest, DrawsNothingWithoutPageFontOrActivity) {
  drawText(gfx, 1, "A", {}, &font);
  drawText(gfx, target, "A", {}, nullptr);
  // A font that exists but has no sprites must be handled like a null one.
  SpriteSetCl unloaded;
  drawText(gfx, target, "A", {}, &unloaded);
  gfx.setActive(false);
  drawText(gfx, target, "A", {}, &font);
  drawTwoDigits(target, 12, {0, 0}, &font);
  gfx.setActive(true);
  // One check covers all calls aimed at target, since a stray glyph would stay on the page until
  // drawn() clears it.
  EXPECT_TRUE(drawn().empty());
}

// Large digits are sprite 26 + digit, 15 apart, and small ones 43 + digit, 8 apart: small 47 gives
// 43 + 4 = 47 and 43 + 7 = 50. Missing places show as 0 and higher places are dropped, so 1234 in
// three digits draws 2, 3 and 4.
TEST_F(TextTest, Digits) {
  struct Case {
    const char* name;
    void (*op)(int, int, Point, const SpriteSetCl*);
    int value;
    Glyphs want;
  } cases[] = {
      {"small 47", &drawTwoDigitsSmall, 47, {{5, 6, 47}, {13, 6, 50}}},
      {"small 7", &drawTwoDigitsSmall, 7, {{5, 6, 43}, {13, 6, 50}}},
      {"small 123 wraps", &drawTwoDigitsSmall, 123, {{5, 6, 45}, {13, 6, 46}}},
      {"two 58", &drawTwoDigits, 58, {{5, 6, 31}, {20, 6, 34}}},
      {"two 100", &drawTwoDigits, 100, {{5, 6, 26}, {20, 6, 26}}},
      {"three 905", &drawThreeDigits, 905, {{5, 6, 35}, {20, 6, 26}, {35, 6, 31}}},
      {"three 42", &drawThreeDigits, 42, {{5, 6, 26}, {20, 6, 30}, {35, 6, 28}}},
      {"three 1234", &drawThreeDigits, 1234, {{5, 6, 28}, {20, 6, 29}, {35, 6, 30}}},
  };
  for (const Case& c : cases) {
    c.op(target, c.value, {5, 6}, &font);
    EXPECT_EQ(drawn(), c.want) << c.name;
  }
}

}  // namespace
