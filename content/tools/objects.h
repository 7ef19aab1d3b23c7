// Object animations and definitions of a style.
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

// Object pieces any style can use, drawn in its theme.
ObjectDef hatch(const Theme& t);
ObjectDef exitDoor(const Theme& t, bool activated);
ObjectDef water(const Theme& t);
ObjectDef lavaPool(const Theme& t);
ObjectDef chomper(const Theme& t);
ObjectDef spring(const Theme& t, bool activated);
ObjectDef telePad(const Theme& t, const std::string& type);
ObjectDef gravity(const Theme& t, bool up, bool activated);
ObjectDef singleTele(const Theme& t);
ObjectDef lamp(const Theme& t);
ObjectDef hintSign(const Theme& t);
ObjectDef pad(const Theme& t, bool splat);
ObjectDef crusher(const Theme& t);
ObjectDef spikes(const Theme& t);
ObjectDef sawWall(const Theme& t);
ObjectDef bubbler(const Theme& t);
ObjectDef flameJet(const Theme& t);

// Sound numbers of the effects the bundled styles give their traps.
enum : int { SND_TRAP = 14, SND_BOING = 15, SND_ZAP = 16 };
