/*
 * Draws text and decimal numbers on a page as sprites of a font sheet. Text goes through a lookup
 * table, filled during static initialisation, that turns a character into a glyph index or a
 * negative code for skipping, spacing or breaking the line. The number functions bypass the table
 * and compute sprite indices straight from the digits.
 */
#include "game/data/spritetext.h"

#include <algorithm>

#include "game/data/sprites.h"
#include "game/media/graphics.h"

int glyphMap[128];

void fillGlyphMap() {
  for (int& g : glyphMap) g = -1;
  // Both cases share one glyph: 'b' and 'B' both map to 1.
  for (int c = 0; c < 26; ++c) {
    glyphMap['A' + c] = c;
    glyphMap['a' + c] = c;
  }
  for (int d = 0; d < 10; ++d) glyphMap['0' + d] = 26 + d;
  glyphMap[static_cast<int>('.')] = 36;
  glyphMap[static_cast<int>(',')] = 37;
  glyphMap[static_cast<int>('?')] = 38;
  glyphMap[static_cast<int>('!')] = 39;
  glyphMap[static_cast<int>('\'')] = 40;
  glyphMap[static_cast<int>('"')] = 41;
  glyphMap[static_cast<int>(':')] = 42;
  glyphMap[static_cast<int>(' ')] = -2;
  glyphMap[13] = -3;
}

namespace {
// The map is ready before any text is drawn, also where start-up is skipped.
[[maybe_unused]] const bool glyphMapReady = (fillGlyphMap(), true);
}  // namespace

void drawText(const GraphicSystem& gfx, int index, const std::string& text, Rect rect, const SpriteSetCl* font,
              int first, int last) {
  if (!gfx.valid(index) || !gfx.isActive() || !font || !font->loaded) return;
  if (rect.bottom <= rect.top) rect.bottom = 480;
  if (rect.right <= rect.left) rect.right = 640;
  if (first < 0) first = 0;
  // The text ends at its first NUL, as a C string would.
  int length = static_cast<int>(std::min(text.find('\0'), text.size()));
  if (last < first) last = length;
  int x = rect.left, y = rect.top;
  for (int i = first; i < last && i < length; ++i) {
    // A glyph needs 14 pixels of room but advances 15. From 0 to 640 the last glyph of a line
    // starts at 615, so a line holds 42; the next, at 630, would end at 644 and wraps.
    if (x + 14 > rect.right) {
      x = rect.left;
      y += 22;
    }
    if (y + 18 > rect.bottom) break;
    int g = glyphFor(static_cast<unsigned char>(text[static_cast<size_t>(i)]));
    if (g == -1) continue;
    if (g == -2) {
      x += 10;
    } else if (g == -3) {
      x = rect.left;
      y += 22;
    } else {
      font->drawSprite(index, g, {x, y}, BLIT_TRANSPARENT);
      x += 15;
    }
  }
}

// Leading zeros are drawn and higher digits dropped: 7 shows as 07 and 123 as 23.
void drawTwoDigitsSmall(int index, int value, Point p, const SpriteSetCl* font) {
  if (!font) return;
  font->drawSprite(index, 43 + (value / 10) % 10, p, BLIT_TRANSPARENT);
  font->drawSprite(index, 43 + value % 10, {p.x + 8, p.y}, BLIT_TRANSPARENT);
}

void drawTwoDigits(int index, int value, Point p, const SpriteSetCl* font) {
  if (!font) return;
  font->drawSprite(index, 26 + (value / 10) % 10, p, BLIT_TRANSPARENT);
  font->drawSprite(index, 26 + value % 10, {p.x + 15, p.y}, BLIT_TRANSPARENT);
}

void drawThreeDigits(int index, int value, Point p, const SpriteSetCl* font) {
  if (!font) return;
  font->drawSprite(index, 26 + (value / 100) % 10, p, BLIT_TRANSPARENT);
  font->drawSprite(index, 26 + (value / 10) % 10, {p.x + 15, p.y}, BLIT_TRANSPARENT);
  font->drawSprite(index, 26 + value % 10, {p.x + 30, p.y}, BLIT_TRANSPARENT);
}
