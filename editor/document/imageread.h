// Decoding a compressed image record into a page of the graphics layer.
#pragma once

#include "common/bytes.h"

class GraphicsLayer;

// Reads the record at the stream position into a new page: the page held in
// `page` (if any) is freed first, a free slot is taken and made the record's
// size, filled with 0 (fillWithZero) or with the record's key colour, and the
// run records are drawn on it (colours converted on a 5-5-5 display). width
// and height receive the record's size. Sides above maxSide are refused.
// False on any failure; page is then -1.
bool readImageToPage(GraphicsLayer& gfx, InStream& in, int& page, int& width, int& height,
                     bool fillWithZero, int maxSide = 4096);
