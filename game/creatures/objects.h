// The level objects: entrance hatches, activated objects (exits, traps,
// gravity changers), teleporters, constant objects (exits, water, fire,
// gravity, splat pads, hints) and the boxes that mark terrain.
#pragma once

#include "game/data/baseobj.h"

class SpriteSetCl;
class StyObjCl;

// Categories of the object classes (boxes: OBJ_CATEGORY_BOX).
enum : int { OBJ_CATEGORY_ENTRANCE = 2, OBJ_CATEGORY_ACTIVATED = 3, OBJ_CATEGORY_CONSTANT = 4 };

// Subtypes of activated and constant objects.
enum : int {
  OBJ_EXIT = 1,
  OBJ_WATER = 2,
  OBJ_FIRE = 3,
  OBJ_HARMLESS = 4,
  OBJ_DEATH_TRAP = 5,
  OBJ_TELEPORTER = 6,
  OBJ_RECEIVER = 7,
  OBJ_TWO_WAY = 8,
  OBJ_GRAVITY_UP = 9,
  OBJ_GRAVITY_DOWN = 10,
  OBJ_HINT = 11,
  OBJ_SINGLE_TELEPORTER = 12,
  OBJ_SPLAT = 13,
  OBJ_ANTI_SPLAT = 14,
};

// Sprites of the standard set that tint one-way terrain.
enum : int { SPRITE_ARROW_LEFT = 58, SPRITE_ARROW_RIGHT = 59 };

// A style object placed in the level: position, hot spot, trigger area,
// animation frames and flags, from the level record and the definition.
class PlacedObjCl : public BaseObjCl {
 public:
  PlacedObjCl(int category, const StyObjCl& definition);
  int category() const override { return category_; }
  bool read(InStream& in) override;
  // The current frame in the object's layer, unless wholly outside the view.
  void draw() override;
  bool contains(int x, int y) const override;

  int x = 0, y = 0;          // top left in level pixels
  int drawX = 0, drawY = 0;  // where the frame is drawn (the far edge when mirrored)
  int hotX = 0, hotY = 0;    // relative until attach, then in level pixels
  // Trigger area, inclusive; a circle (centre, radius) until attach turns it
  // into its bounding square.
  int areaLeft = 0, areaTop = 0, areaRight = 0, areaBottom = 0;
  bool circle = false;
  int firstFrame = 0, lastFrame = 0, frame = 0;
  int flipLR = 0, flipUD = 0, fake = 0, drawInBack = 0;
  int data = 0;
  int definition = -1;  // index of the definition in the style's objects

 protected:
  // Mirrors the hot spot (and the area with withArea) by the flips, moves
  // them by the position and anchors the drawing position.
  void place(LevelCl& level, PlayingCl& playing, bool withArea);
  // Marks the trigger area in the terrain map (TERRAIN_OBJECT).
  void markArea(LevelCl& level);
  // Puts a pibbet on the hot spot, makes it active and lets it touch the
  // objects at its new pixel.
  void deliver(PibbetProcCl& pibbet);
  void soundAt(const PibbetProcCl& pibbet) const;
  // Whether the frame is drawn in this layer now (hint objects add their rule).
  virtual bool visible() const;

  LevelCl* level_ = nullptr;
  PlayingCl* playing_ = nullptr;

 private:
  int category_;
};

// Entrance hatch: a release point and the opening animation from tick 170.
class WindowObjCl : public PlacedObjCl {
 public:
  explicit WindowObjCl(const StyObjCl& definition);
  void attach(LevelCl& level, PlayingCl& playing) override;
  bool animate() override;
  // Entrances are never triggered.
  bool contains(int, int) const override { return false; }
};

// Plays its animation once when a pibbet enters: exit, harmless and death
// traps, gravity for every pibbet.
class ActObjCl : public PlacedObjCl {
 public:
  explicit ActObjCl(const StyObjCl& definition);
  void attach(LevelCl& level, PlayingCl& playing) override;
  bool animate() override;
  bool act(PibbetProcCl* pibbet) override;

  int busy = 0;
  PibbetProcCl* held = nullptr;
};

// Teleporter (6), receiver (7), two-way teleporter (8), single teleporter (12).
class ActTeleObjCl : public ActObjCl {
 public:
  explicit ActTeleObjCl(const StyObjCl& definition);
  // Also finds the partner among the level's objects.
  void attach(LevelCl& level, PlayingCl& playing) override;
  bool animate() override;
  bool act(PibbetProcCl* pibbet) override;

  ActTeleObjCl* partner = nullptr;
  int receiving = 0;

 private:
  void startSending(PibbetProcCl& pibbet);
  // Ends a reception: the object is free and the pibbet steps out.
  void finishReceiving();
};

// Loops its animation and acts at once: exit, water, fire, harmless, gravity
// for one pibbet, splat and anti-splat pads.
class ConObjCl : public PlacedObjCl {
 public:
  explicit ConObjCl(const StyObjCl& definition);
  void attach(LevelCl& level, PlayingCl& playing) override;
  bool animate() override;
  bool act(PibbetProcCl* pibbet) override;
};

// A constant object drawn only while its hint is shown.
class ConHintObjCl : public ConObjCl {
 public:
  explicit ConHintObjCl(const StyObjCl& definition);

 protected:
  bool visible() const override;
};

// Marks the solid terrain of its rectangle metal (20) or one-way (21, 22),
// tints one-way terrain with the arrow sprite, and then leaves the level.
class BoxObjCl : public BaseObjCl {
 public:
  explicit BoxObjCl(int boxKind);
  int category() const override { return OBJ_CATEGORY_BOX; }
  bool read(InStream& in) override;
  void attach(LevelCl& level, PlayingCl& playing) override;

  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // inclusive

 private:
  void tint(LevelCl& level, uint8_t bit);
};

// The tint of one-way terrain: (terrain + 2 x arrow) / 3 per 8-bit channel.
uint16_t oneWayTint(uint16_t terrain, uint16_t arrow, bool is555);
