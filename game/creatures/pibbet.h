// One pibbet: position, orientation, skills and bomb countdown. What it is
// doing is its behaviour child (types 13..32, behaviours.h).
#pragma once

#include <cstdint>
#include <vector>

#include "game/core/baseproc.h"
#include "game/data/level.h"

class BaseObjCl;

// Skill indices (counts, masks, panel buttons, keys, replay records).
enum : int {
  SKILL_CLIMBER = 0,
  SKILL_FLOATER = 1,
  SKILL_BOMBER = 2,
  SKILL_BLOCKER = 3,
  SKILL_BUILDER = 4,
  SKILL_BASHER = 5,
  SKILL_MINER = 6,
  SKILL_DIGGER = 7,
  SKILL_COUNT = 8,
  SKILL_NUKE = 9,  // the armed nuke; never given to a pibbet
};

// Results of stepTest other than a vertical step (-g, 0 or g).
enum : int { STEP_WALL = 100, STEP_EDGE = 101, STEP_STEEP = 103 };

// Ticks of the bomb countdown.
constexpr int kBombTicks = 300;

// The walking look-ahead from (x, y) towards dir with gravity step g: -g one
// pixel up, 0 level, g one pixel down, STEP_STEEP a rise of 2..6 pixels,
// STEP_WALL 7 or more, STEP_EDGE no ground within two pixels.
int stepTest(const LevelCl& level, int x, int y, int dir, int g);
// OR of the terrain bytes at (x + i * stepX, y) for i = first..last.
uint8_t terrainRow(const LevelCl& level, int x, int y, int stepX, int first, int last);

class PibbetProcCl : public BaseProcCl {
 public:
  // Takes the next id, counts the pibbet as released and out, and starts it
  // falling.
  PibbetProcCl(int x, int y, int facingRight, int gravityDown, int activeFlag = 1);
  ~PibbetProcCl() override;

  int type() const override { return PROC_PIBBET; }
  // Bomb countdown, then the behaviour.
  int run(BaseProcCl* parent) override;
  // 0 draws the pibbet on the view page; other modes go to the behaviour (1
  // clears the status text when no behaviour has a word).
  int draw(int mode, BaseProcCl* parent) override;

  bool canAssign(int skill);
  // Gives the skill (after canAssign); false for a value that is no skill.
  bool assignSkill(int skill);
  // Under the cursor's level position (system variables).
  bool isUnderCursor() const;
  // Object contact and turn fields: mask is a terrain byte, select the bits
  // the behaviour honours (2 objects, 0x20 and 0x40 turn fields).
  void touchObjects(int mask, int select) {
    if (!active) return;
    const int m = mask & select;
    currentObject = nullptr;
    if (m & TERRAIN_OBJECT) actOnObjects();
    if (m & TERRAIN_TURN_RIGHT) facingRight = 1;
    if (m & TERRAIN_TURN_LEFT) facingRight = 0;
  }

  int dir() const { return facingRight ? 1 : -1; }
  int g() const { return gravityDown ? 1 : -1; }
  void turnAbout() { facingRight = facingRight ? 0 : 1; }

  // The first behaviour child that is active (an ending beside a frozen
  // behaviour), else the first at all; null when there is none.
  BaseProcCl* behaviour();
  // Its type, 0 when there is none.
  int behaviourType() {
    BaseProcCl* b = behaviour();
    return b ? b->type() : 0;
  }
  bool hasChildOfType(int type) { return findChild(type) != nullptr; }
  // Sets the fall distance of the pibbet's faller, if it falls, back to 0.
  void resetFallDistance();

  int x = 0, y = 0;
  int gravityDown = 1;
  int facingRight = 1;
  int sprite = -1;
  uint8_t skillMask = 0;
  uint8_t skillFlags = 0;
  int selectPriority = 0;
  BaseObjCl* lastObject = nullptr;
  BaseObjCl* currentObject = nullptr;
  int id = 0;
  int bombTimer = 0;  // 0 none, 1..300 counting, -1 finished

 private:
  // Objects that acted on the pibbet during this run: a behaviour that moves
  // more than once per run (the builder's two paces) touches them like
  // lastObject, so an object acts once per entry.
  std::vector<BaseObjCl*> actedThisRun_;
  // The objects whose trigger area holds the pibbet, in level order: each it
  // has just entered acts, until one says it is done.
  void actOnObjects();
};
