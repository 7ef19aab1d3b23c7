// The play state of the level in progress.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "common/rect.h"
#include "game/core/baseproc.h"
#include "game/core/counter.h"
#include "game/data/baseobj.h"

class LevelCl;
class PibbetProcCl;
class SetCl;
class StyleCl;

// Where an entrance releases pibbets.
struct ReleasePointSt {
  int number = 0;
  int x = 0, y = 0;
  int facingRight = 1;
  int gravityDown = 1;
};

// Values of PlayingCl::releaseTimer besides a tick count.
enum : int {
  RELEASE_NONE = -1,     // no release pending
  RELEASE_NUKE = -2,     // the nuke runs
  RELEASE_FIRST = 5000,  // the first release is due
};

// PlayingCl::selectedSkill of the armed nuke, and the speed mode buttons.
enum : int { SELECT_NUKE = 9, MODE_NONE = -1, MODE_PAUSE = 8, MODE_FAST = 10 };
// Ticks per frame of the speed modes.
enum : int { SPEED_PAUSED = 0, SPEED_NORMAL = 1, SPEED_FAST = 6 };

// Ticks after the last pibbet has gone until the level closes.
constexpr int kEndDelayTicks = 30;

// The game driver (game/process/advall.h) as the play state sees it.
class PlayDriver : public BaseProcCl {
 public:
  using BaseProcCl::BaseProcCl;
  // Adds a closing transition (again each time it is called).
  virtual void startClosing() = 0;
};

// Starts the closing transition on the driver (the root's child of type
// PROC_ADVALL); nothing without one.
void startClosingTransition();

class PlayingCl : public LevelObjectMaker {
 public:
  // Creates the 320 x 200 view page ("Out of Pages for Buffer" when none is free).
  PlayingCl();
  ~PlayingCl() override;
  PlayingCl(const PlayingCl&) = delete;
  PlayingCl& operator=(const PlayingCl&) = delete;

  // Starts the play state of a freshly loaded level (before its objects are
  // attached): view, speed, counts and time from the level, no
  // pibbets, no release points; tells the replay recorder a level starts and
  // opens the level music.
  void resetForLevel(LevelCl& level);
  // The level's object classes (game/creatures/objfactory.h).
  std::unique_ptr<BaseObjCl> makeObject(int recordClass, InStream& in, const SpriteSetCl& objectSprites) override;
  // Inserts a release point after the first point whose number is smaller,
  // or at the front when none is. Number 0 adds nothing.
  void addReleasePoint(int number, int x, int y, int facingRight, int gravityDown);
  // Selects skill 0..7 (clamped) and plays its click.
  void selectSkill(int skill);
  // One simulation tick: a replay file's skills given before it, pibbets,
  // end condition, timed sounds, releases (timed or from a replay file), the
  // nuke and the clock.
  void tick();
  // Releases a pibbet at the release point under the cursor (not while a
  // replay plays or when all are out).
  void release();

  // Gives `skill` to the pibbet when its count allows it, as a click does:
  // assignSkill, then the count and the panel. canAssign is the caller's.
  bool giveSkill(PibbetProcCl& pibbet, int skill);
  // The second click on the nuke: a countdown every five ticks from now and
  // no more releases.
  void fireNuke();
  // The pibbet in the list with this id, or null.
  PibbetProcCl* findPibbet(int id);

  // Drops the play state of the last level (after a failed level load):
  // its pibbets and release points.
  void clear();

  // Off for headless runs: the level music is never opened or played.
  bool musicEnabled = true;

  int drawLayer = 0;
  int viewPage = -1;
  Rect view{0, 0, 320, 200};
  int speed = SPEED_NORMAL;
  int hintsOn = 0;
  int hintIndex = 0;
  std::vector<ReleasePointSt> releasePoints;
  // Index into releasePoints of the release cursor; -1 is the list head.
  int releaseCursor = -1;
  int releaseTimer = RELEASE_NONE;
  int endDelay = 0;
  int selectedSkill = 0;
  int modeButton = MODE_NONE;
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

 private:
  void musicStart();
  void musicPoll();
};

// Level sound effect `number` of G.level at a volume and pan (nothing without
// a level or its effect).
void playLevelEffect(int number, int volume, int pan);
// Level sound effect at a level position (volume and pan from its distance to
// the view).
void playLevelEffectAt(int number, Point where);

// Loads level number of the set for play: the set fills the level and binds
// its style, then the play state is set up for it and the level's objects
// are attached to both.
bool loadLevelForPlay(SetCl& set, int number, LevelCl& level, StyleCl& levelStyle, PlayingCl& play);
