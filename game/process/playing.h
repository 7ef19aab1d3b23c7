// The global tick counter and the play state of the level in progress.
#pragma once

#include <array>
#include <vector>

#include "common/rect.h"
#include "game/process/baseproc.h"

class LevelCl;
class PibbetProcCl;

class CounterCl {
 public:
  void reset() { tick = phase4 = phase6 = phase8 = 0; }
  void advance() {
    ++tick;
    phase4 = (phase4 + 1) % 4;
    phase6 = (phase6 + 1) % 6;
    phase8 = (phase8 + 1) % 8;
  }
  int tick = 0;
  int phase4 = 0;
  int phase6 = 0;
  int phase8 = 0;
};

// Where an entrance releases pibbets.
struct ReleasePointSt {
  int number = 0;
  int x = 0, y = 0;
  int facingRight = 1;
  int gravityDown = 1;
};

class PlayingCl {
 public:
  // Creates the 320 x 200 view page ("Out of Pages for Buffer" when none is free).
  PlayingCl();
  ~PlayingCl();
  PlayingCl(const PlayingCl&) = delete;
  PlayingCl& operator=(const PlayingCl&) = delete;

  // Starts the play state of a freshly loaded level (before its objects are
  // read and attached).
  void resetForLevel(LevelCl& level);
  // Inserts a release point after the first point whose number is smaller,
  // or at the front when none is. Number 0 adds nothing.
  void addReleasePoint(int number, int x, int y, int facingRight, int gravityDown);

  // Drops the play state of the last level (after a failed level load).
  void clear();

  int drawLayer = 0;
  int viewPage = -1;
  Rect view{0, 0, 320, 200};
  int speed = 1;
  int hintsOn = 0;
  int hintIndex = 0;
  std::vector<ReleasePointSt> releasePoints;
  // Index into releasePoints of the release cursor; -1 is the list head.
  int releaseCursor = -1;
  int releaseTimer = -1;
  int endDelay = 0;
  int selectedSkill = 0;
  int modeButton = -1;
  int released = 0;
  int releaseRate = 0;
  int minutes = 0, seconds = 0;
  int out = 0;
  int saved = 0;
  std::array<int, 8> skillCounts{};
  int nextId = 0;
  int explosions = 0;
  int leftOnly = 0, rightOnly = 0;
  BaseProcCl pibbets;
  PibbetProcCl* hovered = nullptr;
  PibbetProcCl* locked = nullptr;
  int mapPibbetColour = 0;
  int mapTerrainColour = 0;
};
