// Creates the level object for each object record of a level file.
#pragma once

#include <memory>

#include "game/creatures/baseobj.h"

class SpriteSetCl;
class StyObjCl;

// Reads one object record after its class and returns the new object, or null
// when the record is unreadable or names no object class: an unknown record
// class, a definition index at or above objectSprites' definition count, a
// kind and subtype without a class, or a box type other than 20, 21 and 22.
std::unique_ptr<BaseObjCl> createLevelObject(int recordClass, InStream& in,
                                             const SpriteSetCl& objectSprites);

// Whether a definition's kind and subtype have an object class.
bool objectClassExists(int kind, int subtype);

// A level object that only keeps its record (until the object classes exist).
class RecordObjCl : public BaseObjCl {
 public:
  RecordObjCl(const ObjRecordSt& record, const StyObjCl* definition);
  int category() const override { return category_; }
  bool animate() override { return true; }
  bool read(InStream& in) override;

  ObjRecordSt record;

 private:
  int category_ = 0;
};
