#include "game/creatures/objfactory.h"

#include "game/data/sprites.h"

bool objectClassExists(int kind, int subtype) {
  switch (kind) {
    case OBJ_KIND_WINDOW:
      return true;
    case OBJ_KIND_ACTIVATE:
      switch (subtype) {
        case 1: case 4: case 5: case 9: case 10:  // activated
        case 6: case 7: case 8: case 12:          // teleporters
          return true;
        default:
          return false;
      }
    case OBJ_KIND_CONSTANT:
      switch (subtype) {
        case 11:                                                   // hint
        case 1: case 2: case 3: case 4: case 9: case 10: case 13: case 14:
          return true;
        default:
          return false;
      }
    default:
      return false;
  }
}

RecordObjCl::RecordObjCl(const ObjRecordSt& rec, const StyObjCl* definition) : record(rec) {
  if (record.recordClass == OBJREC_BOX) {
    category_ = OBJ_CATEGORY_BOX;
    kind = record.boxType;
  } else if (definition) {
    category_ = definition->kind;
    kind = definition->subtype;
    sound = definition->sound;
  }
}

bool RecordObjCl::read(InStream& in) {
  return record.recordClass == OBJREC_BOX ? readBoxFields(in, record) : readPlacedFields(in, record);
}

std::unique_ptr<BaseObjCl> createLevelObject(int recordClass, InStream& in,
                                             const SpriteSetCl& objectSprites) {
  ObjRecordSt rec;
  rec.recordClass = recordClass;
  const StyObjCl* definition = nullptr;
  if (recordClass == OBJREC_STYLE_OBJECT) {
    rec.definition = in.u16();
    if (!in.ok()) return nullptr;
    definition = objectSprites.object(rec.definition);
    if (!definition || !objectClassExists(definition->kind, definition->subtype)) return nullptr;
  } else if (recordClass == OBJREC_BOX) {
    rec.boxType = in.u16();
    if (!in.ok() || rec.boxType < BOX_METAL || rec.boxType > BOX_ONEWAY_RIGHT) return nullptr;
  } else {
    return nullptr;
  }
  auto object = std::make_unique<RecordObjCl>(rec, definition);
  if (definition) {
    // Sized by the first animation frame; a frame the sheet lacks gives 0 x 0.
    if (const SpriteCl* first = objectSprites.sprite(definition->firstFrame)) {
      object->width = first->width();
      object->height = first->height();
    }
  }
  if (!object->read(in)) return nullptr;
  return object;
}
