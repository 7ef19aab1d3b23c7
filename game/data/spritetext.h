// Text and numbers drawn with the glyphs of a sprite set: letters 0..25,
// digits 26..35, the signs . , ? ! ' " : at 36..42 and small digits from 43.
#pragma once

#include <string>

#include "common/rect.h"

class GraphicSystem;
class SpriteSetCl;

// The 128-entry character-to-glyph table: glyph index, -1 nothing, -2 space,
// -3 carriage return.
extern int glyphMap[128];
void fillGlyphMap();
inline int glyphFor(unsigned char c) { return c < 128 ? glyphMap[c] : -1; }

// Characters first..last of the text (to its end when last < first, up to a
// NUL) in rect, wrapping at its right edge and stopping at its bottom; an
// empty rectangle side reaches the screen's edge. Nothing on a missing page,
// while the graphic system is inactive or without a loaded font.
void drawText(const GraphicSystem& gfx, int page, const std::string& text, Rect rect, const SpriteSetCl* font,
              int first = 0, int last = -1);
// Two small digits, two digits or three digits of value at position.
void drawTwoDigitsSmall(int page, int value, Point position, const SpriteSetCl* font);
void drawTwoDigits(int page, int value, Point position, const SpriteSetCl* font);
void drawThreeDigits(int page, int value, Point position, const SpriteSetCl* font);
