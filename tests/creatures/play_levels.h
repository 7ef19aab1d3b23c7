// Level and style files for the headless runner: a test style with a hatch,
// exits and water, and a small level of walkers, written into a sandbox.
#pragma once

#include <string>

#include "tests/data/level_builder.h"
#include "game/creatures/objects.h"

namespace play {

// Object definitions of the runner's test style: one of every kind.
enum : int {
  DEF_HATCH = 0,
  DEF_CON_EXIT = 1,
  DEF_ACT_EXIT = 2,
  DEF_POOL = 3,
  DEF_FIRE = 4,
  DEF_DEATH_TRAP = 5,
  DEF_HARMLESS_TRAP = 6,
  DEF_TELEPORTER = 7,
  DEF_RECEIVER = 8,
  DEF_TWO_WAY = 9,
  DEF_SINGLE = 10,
  DEF_GRAVITY_UP_ALL = 11,
  DEF_GRAVITY_DOWN_ONE = 12,
  DEF_SPLAT = 13,
  DEF_ANTI_SPLAT = 14,
  DEF_HINT = 15,
  DEF_ROUND_POOL = 16,
};

inline lb::StyleRecipe runnerStyle() {
  lb::StyleRecipe s = lb::testStyle();
  auto def = [](int type, int subtype, int first, int last) {
    lb::DefRecipe d;
    d.type = type;
    d.subtype = subtype;
    d.first = first;
    d.last = last;
    d.x = 4;
    d.y = 4;
    return d;
  };
  s.objects.defs = {def(2, 0, 0, 3),
                    def(4, OBJ_EXIT, 4, 5),
                    def(3, OBJ_EXIT, 4, 7),
                    def(4, OBJ_WATER, 6, 7),
                    def(4, OBJ_FIRE, 6, 7),
                    def(3, OBJ_DEATH_TRAP, 1, 3),
                    def(3, OBJ_HARMLESS, 1, 3),
                    def(3, OBJ_TELEPORTER, 1, 4),
                    def(3, OBJ_RECEIVER, 1, 4),
                    def(3, OBJ_TWO_WAY, 1, 4),
                    def(3, OBJ_SINGLE_TELEPORTER, 1, 4),
                    def(3, OBJ_GRAVITY_UP, 2, 5),
                    def(4, OBJ_GRAVITY_DOWN, 2, 5),
                    def(4, OBJ_SPLAT, 5, 5),
                    def(4, OBJ_ANTI_SPLAT, 5, 5),
                    def(4, OBJ_HINT, 7, 7),
                    def(4, OBJ_WATER, 6, 7)};
  s.objects.defs[DEF_HATCH].x = s.objects.defs[DEF_HATCH].y = 0;
  s.objects.defs[DEF_ROUND_POOL].area = {8, 8, 6, -9999};
  return s;
}

// A 320 x 200 level with ground from row 150: a hatch at x 40 releasing
// walkers to the right and a constant exit at x 200.
inline lb::LevelRecipe walkersLevel(int pibbets = 5, int toSave = 3) {
  lb::LevelRecipe l;
  l.pibbets = pibbets;
  l.toSave = toSave;
  l.rate = 99;
  l.tools = {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}};
  l.objects = {lb::styleObject(DEF_HATCH, 40, 130, 1), lb::styleObject(DEF_CON_EXIT, 200, 145)};
  return l;
}

// Writes the runner's style and the level into a sandbox; the level's path.
inline std::string writeLevel(const lb::Sandbox& box, const lb::LevelRecipe& level, const std::string& name = "run.lev") {
  box.write("Styles", "Test.sty", lb::buildStyle(runnerStyle()));
  box.write("Levels", name, lb::buildLevel(level));
  return box.root + "/Levels/" + name;
}

}  // namespace play
