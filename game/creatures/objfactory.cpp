/*
 * Turns a level file's object records into objects. createLevelObject reads the fields in file
 * order: a box carries its type in the record, while a style object carries an index into the
 * sprite set's definitions, whose kind and subtype pick the class. The subtype tests are shared by
 * newPlacedObject and objectClassExists, so both give the same answer as long as their switches
 * stay in step.
 */
#include "game/creatures/objfactory.h"

#include <algorithm>

#include "game/creatures/objects.h"
#include "game/data/sprites.h"

namespace {

bool isActivated(int subtype) {
  return subtype == OBJ_EXIT || subtype == OBJ_HARMLESS || subtype == OBJ_DEATH_TRAP ||
         subtype == OBJ_GRAVITY_UP || subtype == OBJ_GRAVITY_DOWN;
}
bool isTeleporter(int subtype) {
  return subtype == OBJ_TELEPORTER || subtype == OBJ_RECEIVER || subtype == OBJ_TWO_WAY ||
         subtype == OBJ_SINGLE_TELEPORTER;
}
bool isConstant(int subtype) {
  switch (subtype) {
    case OBJ_EXIT: case OBJ_WATER: case OBJ_FIRE: case OBJ_HARMLESS: case OBJ_GRAVITY_UP:
    case OBJ_GRAVITY_DOWN: case OBJ_SPLAT: case OBJ_ANTI_SPLAT:
      return true;
    default:
      return false;
  }
}

std::unique_ptr<PlacedObjCl> newPlacedObject(const StyObjCl& def) {
  switch (def.kind) {
    case OBJ_KIND_WINDOW:
      return std::make_unique<WindowObjCl>(def);
    case OBJ_KIND_ACTIVATE:
      if (isActivated(def.subtype)) return std::make_unique<ActObjCl>(def);
      if (isTeleporter(def.subtype)) return std::make_unique<ActTeleObjCl>(def);
      return nullptr;
    case OBJ_KIND_CONSTANT:
      // Hints have a class of their own and are missing from isConstant, so objectClassExists has
      // to name OBJ_HINT separately too.
      if (def.subtype == OBJ_HINT) return std::make_unique<ConHintObjCl>(def);
      if (isConstant(def.subtype)) return std::make_unique<ConObjCl>(def);
      return nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

bool objectClassExists(int kind, int subtype) {
  switch (kind) {
    case OBJ_KIND_WINDOW:
      return true;
    case OBJ_KIND_ACTIVATE:
      return isActivated(subtype) || isTeleporter(subtype);
    case OBJ_KIND_CONSTANT:
      return subtype == OBJ_HINT || isConstant(subtype);
    default:
      return false;
  }
}

std::unique_ptr<BaseObjCl> createLevelObject(int recordClass, InStream& in,
                                             const SpriteSetCl& objectSprites) {
  if (recordClass == OBJREC_BOX) {
    const int boxType = in.u16();
    // The range test relies on the box type constants being consecutive. A failed read is caught
    // first, so its value is never used as a type.
    if (!in.ok() || boxType < BOX_METAL || boxType > BOX_ONEWAY_RIGHT) return nullptr;
    auto box = std::make_unique<BoxObjCl>(boxType);
    if (!box->read(in)) return nullptr;
    return box;
  }
  if (recordClass != OBJREC_STYLE_OBJECT) return nullptr;
  const int index = in.u16();
  if (!in.ok()) return nullptr;
  const StyObjCl* def = objectSprites.object(index);
  if (!def) return nullptr;
  std::unique_ptr<PlacedObjCl> object = newPlacedObject(*def);
  if (!object) return nullptr;
  // The definition index and size are filled in before read runs on the object. If read fails, the
  // unique_ptr destroys the half-built object on return.
  object->definition = index;
  if (const SpriteCl* first = objectSprites.sprite(def->firstFrame)) {
    object->width = std::max(0, first->width());
    object->height = std::max(0, first->height());
  }
  if (!object->read(in)) return nullptr;
  return object;
}
