// Object animations and definitions of a style. Every drawing takes the
// style's theme and draws that style's own version of the object.
#pragma once

#include <string>
#include <vector>

#include "theme.h"

enum class ObjKind { Window, Activate, Constant };

struct ObjectDef {
  std::string label;   // for the template's comments
  ObjKind kind;
  std::string type;    // "Type:" name; empty for windows
  std::vector<Image> frames;  // all the same size
  int area[4] = {0, 0, -1, -1};  // rectangle (l, t, r, b) inclusive
  int point[2] = {0, 0};
  int sound = 0;       // 0 = the kind's default
};

// The definitions of each bundled style, in index order. Levels refer to
// them by index: new ones are appended. Indices 0..5 of the classic styles
// are what the version-1 import places.
std::vector<ObjectDef> defaultObjects(const Theme& t);
std::vector<ObjectDef> classicObjects(const Theme& t);

// Entrances and exits (doors.cpp).
ObjectDef hatch(const Theme& t);                     // 32 x 20, 10 frames
ObjectDef exitDoor(const Theme& t, bool activated);  // 24 x 28, 8 frames

// Liquids, fires and traps (hazards.cpp).
ObjectDef water(const Theme& t);          // 32 x 12
ObjectDef lavaPool(const Theme& t);       // 32 x 14, the style's fire pit
ObjectDef flameJet(const Theme& t);       // 28 x 12, blows to the right
ObjectDef chomper(const Theme& t);        // 24 x 16 snapping jaws
ObjectDef spikes(const Theme& t);         // 24 x 12
ObjectDef crusher(const Theme& t);        // 24 x 32
ObjectDef sawWall(const Theme& t);        // 16 x 24, spins out to the right
ObjectDef icicleDrop(const Theme& t);     // 16 x 32
ObjectDef spring(const Theme& t, bool activated);  // 20 x 16 harmless
ObjectDef bubbler(const Theme& t);        // 16 x 24 harmless
ObjectDef lamp(const Theme& t);           // 10 x 20 harmless decoration
ObjectDef fountain(const Theme& t);       // 16 x 20 harmless decoration
ObjectDef pad(const Theme& t, bool splat);  // 24 x 6

// Teleporters, gravity and signs (portals.cpp).
ObjectDef telePad(const Theme& t, const std::string& type);  // 20 x 24
ObjectDef singleTele(const Theme& t);                        // 16 x 32
ObjectDef gravity(const Theme& t, bool up, bool activated);  // 16 x 24 (all) or 12 x 16 (one)
ObjectDef hintSign(const Theme& t);                          // 14 x 18

// Sound numbers of the effects the bundled styles give their traps.
enum : int { SND_TRAP = 14, SND_BOING = 15, SND_ZAP = 16 };
