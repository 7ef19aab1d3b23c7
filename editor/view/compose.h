// The full-area passes of the level view's composition in one: the
// background colour, the terrain over it and the sketches over both, each of
// the two pages see-through where its pixels are its colour key.
#pragma once

#include <cstdint>

#include "common/page.h"
#include "common/rect.h"

// rect (clipped to the three pages) of out = the sketch pixel where it is not
// see-through, else the terrain pixel where that is not, else background.
// No sketch page: the sketches are left out.
void composeTerrain(Page& out, const Page& terrain, const Page* sketch, const Rect& rect, uint16_t background);
