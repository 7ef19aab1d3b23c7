/*
 * Answers name and sound questions about object kinds and subtypes by walking the short tables of
 * the header.
 */
#include "format/names.h"

std::span<const SubtypeName> subtypesOf(int kind) {
  if (kind == OBJ_KIND_ACTIVATE) return kActivateSubtypes;
  if (kind == OBJ_KIND_CONSTANT) return kConstantSubtypes;
  return {};
}

const char* objectKindName(int kind) {
  switch (kind) {
    case OBJ_KIND_WINDOW: return "Window";
    case OBJ_KIND_ACTIVATE: return "Activate";
    case OBJ_KIND_CONSTANT: return "Constant";
    default: return "none";
  }
}

// The kind's own table is tried first because the tables share some codes. Code 2 under Activate
// is not found there and falls back to the Constant table, giving "Water"; code 99 gives
// "unknown".
const char* subtypeName(int kind, int subtype) {
  if (kind == OBJ_KIND_WINDOW) return "";
  for (const SubtypeName& s : subtypesOf(kind))
    if (s.code == subtype) return s.word;
  // Codes outside both tables are still named when the other kind has them.
  for (int other : {OBJ_KIND_ACTIVATE, OBJ_KIND_CONSTANT})
    for (const SubtypeName& s : subtypesOf(other))
      if (s.code == subtype) return s.word;
  return "unknown";
}

int defaultObjectSound(int kind, int subtype) {
  if (kind == OBJ_KIND_WINDOW) return 6;
  switch (subtype) {
    case 1: return 2;
    case 2: return 13;
    case 3: return 18;
    // These codes have a sound only under Activate; the other cases ignore the kind.
    case 6: case 8: return kind == OBJ_KIND_ACTIVATE ? 25 : 0;
    case 9: case 10: return 26;
    case 13: return 8;
    default: return 0;
  }
}
