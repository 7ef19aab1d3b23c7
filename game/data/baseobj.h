// The base class of level objects (entrances, traps, exits, teleporters,
// boxes) and the fields of their level-file records.
#pragma once

#include <cstdint>
#include <memory>

#include "common/bytes.h"

class LevelCl;
class PlayingCl;
class PibbetProcCl;
class SpriteSetCl;
class BaseObjCl;

// What loading a level needs from the play state (game/creatures/playing.h),
// which lies above the level data: the object classes of the records, and the
// start of play around the reading of the objects.
class LevelPlay {
 public:
  virtual ~LevelPlay() = default;
  // The object of one record of an Objects section (after its class), or
  // null when the record is unreadable or names no object class.
  virtual std::unique_ptr<BaseObjCl> makeObject(int recordClass, InStream& in,
                                                const SpriteSetCl& objectSprites) = 0;
  // The play state of a freshly loaded level, before its objects are read.
  virtual void resetForLevel(LevelCl& level) = 0;
  // The objects are read: each attaches to the level and the play state.
  virtual void attachObjects(LevelCl& level) = 0;
};

// Object record classes of a level's Objects section.
enum : int { OBJREC_END = 0, OBJREC_STYLE_OBJECT = 1, OBJREC_BOX = 2 };
// Box types, and the category of box objects.
enum : int { BOX_METAL = 20, BOX_ONEWAY_LEFT = 21, BOX_ONEWAY_RIGHT = 22, OBJ_CATEGORY_BOX = 23 };

// The fields of one object record as stored in a level.
struct ObjRecordSt {
  int recordClass = 0;
  // Style objects.
  int definition = 0;
  int x = 0, y = 0;
  int flipLR = 0, flipUD = 0, fake = 0, drawInBack = 0;  // 0 or 1
  int data = 0;
  // Boxes: type and rectangle, right and bottom included.
  int boxType = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Reads what follows the definition index of a style object record.
inline bool readPlacedFields(InStream& in, ObjRecordSt& rec) {
  rec.x = in.s16();
  rec.y = in.s16();
  rec.flipLR = in.u8() != 0;
  rec.flipUD = in.u8() != 0;
  rec.fake = in.u8() != 0;
  rec.drawInBack = in.u8() != 0;
  rec.data = in.u16();
  return in.ok();
}

// Reads the rectangle that follows a box type.
inline bool readBoxFields(InStream& in, ObjRecordSt& rec) {
  rec.left = in.s16();
  rec.top = in.s16();
  rec.right = in.s16();
  rec.bottom = in.s16();
  return in.ok();
}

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
