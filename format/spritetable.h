// The sprite table of a sprite sheet: u8 version 1, u16 count N (not 0),
// then N entries of u16 index, left, top, right, bottom (right and bottom
// exclusive).
#pragma once

#include <vector>

#include "common/bytes.h"
#include "common/page.h"

struct SpriteRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Reads the table at the stream position into rects (indexed by the stored
// index). Rectangles are clamped to the sheet, so drawing and carving never
// read outside it; a rectangle off the sheet or inverted becomes empty.
// Refuses a version other than 1, a count of 0 or one the data cannot hold,
// and an index not below the count; rects is then empty.
bool readSpriteTable(InStream& in, int sheetWidth, int sheetHeight, std::vector<SpriteRect>& rects);

// The sprites of a sheet as the scan finds them (key = top-left pixel): row
// by row, a sprite is the rectangle spanned by its top row (up to the first
// key pixel to the right) and its left column (up to the first key pixel
// below); it is then erased from the page so it is not found again. At most
// maxSprites are returned; *found, when given, counts them all.
std::vector<SpriteRect> scanSprites(Page& page, size_t maxSprites, size_t* found = nullptr);

// Appends the sprite table of the sheet found by scanSprites, with no
// maximum. The page's pixels are overwritten by the scan. Returns the number
// of sprites; 0 is a failure (no sprite, or more than the table's 65535) and
// leaves out unchanged. tooMany, when given, tells the two failures apart.
int writeSpriteTable(ByteWriter& out, Page& page, bool* tooMany = nullptr);
