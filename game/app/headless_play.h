// Plays a level without a display or sound, as fast as the machine allows,
// with the game's own driver at normal speed (one tick per frame, as at 60
// frames per second). Actions stamped with a tick are applied between frames
// as a player's clicks would be. Used by `zabtool play`, tests and fuzzing.
//
// The runner installs its own global objects for its lifetime (the previous
// ones come back on destruction); only one exists at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/replayfile.h"
#include "game/core/world.h"
#include "game/process/advall.h"

class SystemVars;
class GraphicSystem;
class FrameClock;
class HeadlessUi;
class SetCl;
class LevelCl;
class StyleCl;
class CounterCl;
class UpdateCl;
class PlayingCl;
class ReplayCl;
class PibbetProcCl;

struct PlayAction {
  enum Kind { Assign, Rate, Nuke };
  Kind kind = Nuke;
  int tick = 0;
  int id = 0;     // Assign: the pibbet
  int skill = 0;  // Assign: 0..7
  int rate = 0;   // Rate: the new release rate
  int line = 0;   // in the actions text, from 1
  std::string text;  // the action as written, without comment
};

// Reads one action a line: "TICK assign ID SKILL", "TICK rate R", "TICK nuke";
// '#' starts a comment. The actions come back in tick order (stable). False
// with "line N: reason" in error on the first bad line.
bool parseActions(std::string_view text, std::vector<PlayAction>& out, std::string& error);
// Reads and parses an actions file; the error names the file.
bool readActionsFile(const std::string& path, std::vector<PlayAction>& out, std::string& error);
// Skill index of a name ("builder", any case) or of a digit 0..7; -1 otherwise.
int skillIndex(std::string_view name);
const char* skillName(int skill);  // "climber" .. "digger"
// The behaviour's class name without "ProcCl" ("Walker"); "None" for 0.
const char* behaviourName(int type);

struct RefusedAction {
  PlayAction action;
  std::string reason;
};

struct PibbetState {
  int id = 0, x = 0, y = 0;
  std::string behaviour;
  bool facingRight = true, gravityDown = true;
};

struct PlayReport {
  int ticks = 0;
  int released = 0, saved = 0, out = 0, total = 0, toSave = 0;
  int timeLeft = 0;  // seconds
  bool ended = false;  // the closing transition would have started
  bool won = false;    // saved >= toSave
  // The tick the closing began in and the pibbets saved then; -1 while playing.
  int closingTick = -1, closingSaved = -1;
  std::vector<RefusedAction> refused;
  std::vector<PibbetState> pibbets;
};

class HeadlessPlay {
 public:
  HeadlessPlay();
  ~HeadlessPlay();
  HeadlessPlay(const HeadlessPlay&) = delete;
  HeadlessPlay& operator=(const HeadlessPlay&) = delete;

  // Loads level `number` of a .lev or .set file. Styles are looked up in the
  // Styles folder of the program folder the file lies in (the file's folder,
  // or the one above a Levels or Sets folder), or in stylesFolder when given.
  // False with the reason in error. Loading again starts a new attempt (the
  // same level again is a retry, which replays the last attempt).
  bool load(const std::string& path, int number, std::string& error, const std::string& stylesFolder = {});
  // Loads the level of a replay from the set or level file at path and plays
  // the replay on it, with its random numbers, until the level ends or an
  // action takes over. The level is the replay's level number when that is
  // the same level, or else the first level of the file that is; none is
  // refused with "the level has changed since the replay was recorded".
  bool loadReplay(const ReplayFile& replay, const std::string& path, std::string& error,
                  const std::string& stylesFolder = {});
  void seed(uint32_t s);

  // Applies the actions due at the current tick, then runs one frame. False
  // (and nothing run) once the closing transition has started.
  bool step();
  // Steps until the level would close or maxTicks ticks have run; actions
  // still pending then are refused. afterTick sees every tick.
  void run(std::optional<int> maxTicks);
  void setActions(std::vector<PlayAction> actions);
  std::function<void(int tick)> afterTick;

  bool ended() const;
  int ticks() const;
  PlayReport report() const;
  // One trace line per pibbet in play: "TICK ID X Y BEHAVIOUR DIR GRAV".
  std::string traceLines() const;

  // The game objects in play.
  LevelCl& level() { return *level_; }
  PlayingCl& playing() { return *playing_; }
  CounterCl& counter() { return *counter_; }
  ReplayCl& replay() { return *replay_; }
  AdvAllProcCl* driver() { return driver_; }
  SystemVars& sys() { return *sys_; }
  GraphicSystem& gfx() { return *gfx_; }

 private:
  void apply(const PlayAction& a);
  void refuse(const PlayAction& a, std::string reason);

  GameWorld saved_;
  DriverHooks savedHooks_;
  std::unique_ptr<HeadlessUi> ui_;
  std::unique_ptr<SystemVars> sys_;
  std::unique_ptr<GraphicSystem> gfx_;
  std::unique_ptr<FrameClock> clock_;
  std::unique_ptr<BaseProcCl> root_;
  std::unique_ptr<SetCl> set_;
  std::unique_ptr<LevelCl> level_;
  std::unique_ptr<StyleCl> style_;
  std::unique_ptr<CounterCl> counter_;
  std::unique_ptr<UpdateCl> update_;
  std::unique_ptr<PlayingCl> playing_;
  std::unique_ptr<ReplayCl> replay_;
  AdvAllProcCl* driver_ = nullptr;
  std::vector<PlayAction> actions_;
  size_t nextAction_ = 0;
  std::vector<RefusedAction> refused_;
};

// Whether the game loads level 1 of the file at path with the styles of
// stylesFolder; the reason when it does not (the editor's check of the
// levels it packs into a set).
bool gameLoadsLevel(const std::string& path, std::string& reason, const std::string& stylesFolder);
