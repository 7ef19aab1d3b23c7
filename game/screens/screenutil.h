// Small helpers shared by the screen processes.
#pragma once

#include <cstdint>
#include <string>

#include "common/rect.h"

class SpriteSetCl;

// Result phases a transition writes to its creator.
enum : int { FADE_OPENING = 1, FADE_SHOWN = 2, FADE_CLOSING = 3, FADE_CLOSED = 4 };

// Key codes the screens answer.
enum : int { KEY_BACKSPACE = 8, KEY_ENTER = 13, KEY_ESCAPE = 27, KEY_SPACE = 32 };

// Fills the back page with black, presents it and fills it black again, so
// the next screen starts from black on both pages.
void blackOutScreen();

// White in the display's pixel format: the key colour of the screen sheets.
uint16_t whitePixel();

// True when the loaded level belongs to a set: its set title does not begin
// with "NOTASET ".
bool levelIsInSet();

// Draws the whole text in rect on page with the level's font.
void drawLevelText(int page, const std::string& text, Rect rect);
