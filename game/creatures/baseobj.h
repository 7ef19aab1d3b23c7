// The base class of level objects (entrances, traps, exits, teleporters,
// boxes) and the fields of their level-file records.
#pragma once

#include <cstdint>

#include "common/bytes.h"
#include "format/levelsections.h"

class LevelCl;
class PlayingCl;
class PibbetProcCl;

// The category of box objects.
enum : int { OBJ_CATEGORY_BOX = 23 };

class BaseObjCl {
 public:
  virtual ~BaseObjCl() = default;
  // 2 entrance, 3 activated, 4 constant, 23 box (removed after attach).
  virtual int category() const { return 0; }
  // Called once after the level and the play state are set up.
  virtual void attach(LevelCl& level, PlayingCl& playing) {}
  // One animation step; false drops the object from the level.
  virtual bool animate() { return false; }
  virtual void draw() {}
  // The trigger test.
  virtual bool contains(int x, int y) const { return false; }
  // A pibbet entered the trigger area; true stops the search for other objects.
  virtual bool act(PibbetProcCl* pibbet) { return false; }
  // Reads the rest of the object's record (after its class and its definition
  // index or box type) from the stream.
  virtual bool read(InStream& in) { return in.ok(); }

  int drawFlags = 4;  // transparent; attach adds the mirror flags
  int sound = 0;
  int kind = 0;  // subtype of the object definition
  int width = 0, height = 0;
};
