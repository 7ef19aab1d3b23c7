/*
 * Turns an expected string and the pixels of a drawn page into the same plain form, so that a test
 * can compare the two. Both directions share one table from glyph index to character and end in
 * the same trimming of trailing spaces and trailing empty lines.
 */
#include "screen_fixture.h"

#include "game/data/spritetext.h"
#include "game/media/graphics.h"

namespace scrtest {

namespace {

constexpr uint16_t kGlyphBase = 0xF800;  // sprite i of the test font has colour 0xF800 + i
constexpr int kGlyphs = 43;
const char kGlyphChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?!'\":";

std::string trimLines(std::string s) {
  std::string out;
  size_t start = 0;
  while (start <= s.size()) {
    size_t end = s.find('\n', start);
    if (end == std::string::npos) end = s.size();
    std::string line = s.substr(start, end - start);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!out.empty() || start > 0) out += '\n';
    out += line;
    start = end + 1;
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

}  // namespace

std::string glyphsOf(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    const int g = glyphFor(c);
    if (g == -2) out += ' ';
    else if (g == -3) out += '\n';
    else if (g >= 0 && g < kGlyphs) out += kGlyphChars[g];
  }
  return trimLines(out);
}

std::string readText(const Page& page, Rect rect) {
  std::string out;
  for (int y = rect.top; y + 18 <= rect.bottom && y < page.height; y += 22) {
    if (y > rect.top) out += '\n';
    int pos = rect.left;
    for (int x = rect.left; x < rect.right && x < page.width; ++x) {
      const int g = page.at(x, y) - kGlyphBase;
      if (g < 0 || g >= kGlyphs) continue;
      // A sprite is one run of equal colour, so only its left edge counts as a letter.
      if (x > 0 && page.at(x - 1, y) == page.at(x, y)) continue;
      // A glyph advances 15 pixels and a space 10: after a glyph at 0, one at 25 gives (25 - 15) /
      // 10 = 1 space.
      out.append(static_cast<size_t>((x - pos) / 10), ' ');
      out += kGlyphChars[g];
      pos = x + 15;
    }
  }
  return trimLines(out);
}

}  // namespace scrtest
