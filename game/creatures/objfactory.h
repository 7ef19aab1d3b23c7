// Creates the level object for each object record of a level file.
#pragma once

#include <memory>

#include "game/data/baseobj.h"

class SpriteSetCl;

// Reads one object record after its class and returns the new object, or null
// when the record is unreadable or names no object class: an unknown record
// class, a definition index at or above objectSprites' definition count, a
// kind and subtype without a class, or a box type other than 20, 21 and 22.
// A style object is sized by its first animation frame (0 x 0 when the sheet
// has no such sprite).
std::unique_ptr<BaseObjCl> createLevelObject(int recordClass, InStream& in,
                                             const SpriteSetCl& objectSprites);

// Whether a definition's kind and subtype have an object class.
bool objectClassExists(int kind, int subtype);
