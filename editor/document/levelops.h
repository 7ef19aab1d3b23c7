// Operations on a whole level: the bounds of its content, shifting terrain and
// objects, centring and cropping to the content, clearing the sketches. Each
// changes only the level document (its pages, objects, size and start view),
// so a snapshot of the document taken before one undoes it. The views'
// layout after a change is the caller's.
#pragma once

#include <optional>

#include "editor/document/levelobjects.h"

class LevelDocClass;

// The smallest rectangle (inclusive corners) holding every non-empty terrain
// pixel and every object's bounds; none for an empty level.
std::optional<ObjRect> contentBounds(LevelDocClass& level);

// Moves the terrain by (dx, dy), losing what leaves the level, moves every
// object, then validates the document (objects that left the level go, the
// start view is clamped). The sketches and the start view do not move. The
// composition page serves as scratch space.
void shiftLevel(LevelDocClass& level, int dx, int dy);

// Shifts the content into the middle of the level. False for an empty level.
bool centerContent(LevelDocClass& level);

// Cuts the level down to its content (within the size limits, rounded up to
// tens); when the limits make it taller, the content sits at the bottom.
// False (nothing changed) for an empty level.
bool cropLevel(LevelDocClass& level);

// Empties the sketch page.
void clearSketches(LevelDocClass& level);
