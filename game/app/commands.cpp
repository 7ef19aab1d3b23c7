/*
 * Holds the table of menu commands, decides from the global game state which of them are
 * available, and carries them out. Availability depends on which processes hang under G.root, so
 * the same command comes and goes as the game moves between title, play and result screens.
 * runCommand asks commandEnabled first, and its hint cases rely on that for a play state that
 * exists. The options functions translate between the dialog's values and the stored settings;
 * applying them also updates the running graphics, clock and music.
 */
#include "game/app/commands.h"

#include <algorithm>
#include <array>

#include "game/app/replayfiles.h"

#include "game/core/baseproc.h"
#include "game/core/crash.h"
#include "game/core/frameclock.h"
#include "game/core/gamevars.h"
#include "game/core/ui.h"
#include "game/core/world.h"
#include "game/creatures/objects.h"
#include "game/creatures/playing.h"
#include "game/creatures/replay.h"
#include "game/data/level.h"
#include "game/data/set.h"
#include "game/data/style.h"
#include "game/media/graphics.h"
#include "game/media/music.h"
#include "game/process/advall.h"

namespace {

// The click of the hint commands.
constexpr int kHintSound = 21;

// The text after the tab repeats the shortcut of the next field, so the two must be changed
// together. A new row needs a larger array size and a case in both commandEnabled and runCommand;
// without them it stays disabled.
constexpr std::array<GameCommandSt, 11> kCommands{{
    {CMD_OPTIONS, "&Options...\tCtrl+O", "Ctrl+O", CommandMenu::Game, false},
    {CMD_EXIT, "E&xit\tCtrl+X", "Ctrl+X", CommandMenu::Game, true},
    {CMD_RESTART, "&Restart\tCtrl+R", "Ctrl+R", CommandMenu::Level, false},
    {CMD_CHOOSE, "&Choose...\tCtrl+C", "Ctrl+C", CommandMenu::Level, false},
    {CMD_VIEW_STATS, "&View Stats...\tCtrl+V", "Ctrl+V", CommandMenu::Level, false},
    {CMD_SAVE_REPLAY, "Save &Replay", "", CommandMenu::Level, true},
    {CMD_LOAD_REPLAY, "&Load Replay", "", CommandMenu::Level, false},
    {CMD_FIRST_HINT, "&First Hint\tCtrl+H", "Ctrl+H", CommandMenu::Hints, false},
    {CMD_NEXT_HINT, "&Next Hint\tCtrl+N", "Ctrl+N", CommandMenu::Hints, false},
    {CMD_PREVIOUS_HINT, "&Previous Hint\tCtrl+P", "Ctrl+P", CommandMenu::Hints, false},
    {CMD_STOP_HINTS, "&Stop Hints\tCtrl+S", "Ctrl+S", CommandMenu::Hints, true},
}};

bool hasProcess(int type) { return G.root && G.root->findChild(type); }

bool replayPlaying() { return G.replay && G.replay->playing; }

// Zero without a level, which disables the first and next hint commands.
int hintCount() { return G.level ? G.level->stats.hintCount : 0; }

// Hint commands need the game driver, a play state and no replay playing.
bool hintsAvailable() { return G.playing && hasProcess(PROC_ADVALL) && !replayPlaying(); }

void removeMenu() {
  if (G.root) G.root->killRange(PROC_MENU, PROC_MENU);
}

// The hint index changed: its click, the menu goes, the view follows.
void showHint() {
  playLevelEffect(kHintSound, 100, 0);
  removeMenu();
  if (G.playing && G.level) centreViewOnHint(*G.playing, *G.level);
}

// Covers numbers 0 to 40 inclusive. Without a level every entry stays null.
MusicTable levelMusicTable() {
  MusicTable table{};
  if (G.level)
    for (int i = 0; i <= 40; ++i) table[static_cast<size_t>(i)] = G.level->music(i);
  return table;
}

}  // namespace

std::span<const GameCommandSt> gameCommands() { return kCommands; }

// The pointer leads into the constant table, so it stays valid; an unknown id gives null.
const GameCommandSt* findCommand(int id) {
  for (const GameCommandSt& c : kCommands)
    if (c.id == id) return &c;
  return nullptr;
}

bool commandEnabled(int id) {
  // Tested before the process tree, so the game can be left even when there is no root.
  if (id == CMD_EXIT) return true;
  if (!G.root) return false;
  switch (id) {
    case CMD_OPTIONS:
      return true;
    case CMD_RESTART:
      return hasProcess(PROC_ADVALL);
    case CMD_CHOOSE:
      return hasProcess(PROC_TITLE);
    case CMD_VIEW_STATS:
      return G.level && G.level->spritesLoaded() && G.set && G.set->isValid() && G.levelStyle &&
             G.levelStyle->valid;
    case CMD_SAVE_REPLAY:
      // The level in play or just played.
      return (hasProcess(PROC_ADVALL) || hasProcess(PROC_GOOD_END) || hasProcess(PROC_BAD_END)) && G.replay &&
             G.replay->hasRecording && G.replay->eventCount() > 0;
    case CMD_LOAD_REPLAY:
      // Between levels: on the intro, title and result screens.
      return !hasProcess(PROC_ADVALL) && (hasProcess(PROC_INTRO) || hasProcess(PROC_TITLE) ||
                                          hasProcess(PROC_GOOD_END) || hasProcess(PROC_BAD_END));
    case CMD_FIRST_HINT:
      // Disabled only while hint 1 is already showing: with hints off, or on at hint 3, it is
      // available. hintsAvailable comes first because it guards the use of G.playing.
      return hintsAvailable() && hintCount() >= 1 && (!G.playing->hintsOn || G.playing->hintIndex != 1);
    case CMD_NEXT_HINT:
      // With three hints this holds at hints 1 and 2; there is no wrap from the last to the first.
      return hintsAvailable() && G.playing->hintsOn && G.playing->hintIndex < hintCount();
    case CMD_PREVIOUS_HINT:
      return hintsAvailable() && G.playing->hintsOn && G.playing->hintIndex > 1;
    case CMD_STOP_HINTS:
      return hintsAvailable() && G.playing->hintsOn;
    default:
      return false;
  }
}

bool runCommand(int id) {
  // Callers may pass any id at any time: one that is unknown or unavailable now does nothing and
  // returns false.
  if (!commandEnabled(id)) return false;
  // May be null here. Only the hint cases use it, and they are enabled only when a play state
  // exists.
  PlayingCl* play = G.playing;
  switch (id) {
    case CMD_OPTIONS:
      gameUi().optionsDialog();
      break;
    case CMD_EXIT:
      gameUi().closeWindow();
      gameUi().postQuit(0);
      break;
    case CMD_RESTART:
      // Nothing is reloaded here; the command only starts the closing transition and removes the
      // menu.
      startClosingTransition();
      removeMenu();
      break;
    case CMD_CHOOSE:
      gameUi().chooseLevelDialog();
      break;
    case CMD_VIEW_STATS:
      gameUi().viewStatsDialog();
      break;
    case CMD_SAVE_REPLAY:
      saveReplayCommand();
      removeMenu();
      break;
    case CMD_LOAD_REPLAY:
      loadReplayCommand();
      break;
    case CMD_FIRST_HINT:
      if (hintCount() > 0) {
        // Both fields are set before showHint, which centres the view only if hints are on and
        // looks for the object with this index.
        play->hintsOn = 1;
        play->hintIndex = 1;
        showHint();
      } else {
        play->hintsOn = 0;
      }
      break;
    case CMD_NEXT_HINT:
      if (play->hintsOn && play->hintIndex < hintCount()) {
        ++play->hintIndex;
        showHint();
      }
      break;
    case CMD_PREVIOUS_HINT:
      if (play->hintsOn && play->hintIndex > 1) {
        --play->hintIndex;
        showHint();
      }
      break;
    case CMD_STOP_HINTS:
      play->hintsOn = 0;
      removeMenu();
      break;
    default:
      return false;
  }
  // True says that the command was carried out, not that a dialog was confirmed or a replay saved
  // or loaded.
  return true;
}

// Searches the level's objects for the hint object whose data equals the current index. The first
// match wins; without one the view stays where it is.
void centreViewOnHint(PlayingCl& play, LevelCl& level) {
  if (!play.hintsOn) return;
  for (ObjNode* n = level.firstObject(); n; n = level.nextObject(n)) {
    BaseObjCl* o = n->object;
    if (!o || o->category() != OBJ_CATEGORY_CONSTANT || o->kind != OBJ_HINT) continue;
    auto* placed = dynamic_cast<PlacedObjCl*>(o);
    if (!placed || placed->data != play.hintIndex) continue;
    // The view is 320 by 200. In a level 1600 wide the left edge goes up to 1280, so a hint at x
    // 1500 gives 1340, cut to 1280, and one at x 100 gives -60, raised to 0. The max keeps the
    // upper limit from going negative in a smaller level, as clamp needs ordered bounds.
    const int maxLeft = std::max(0, level.stats.width - 320);
    const int maxTop = std::max(0, level.stats.height - 200);
    play.view.left = std::clamp(placed->hotX - 160, 0, maxLeft);
    play.view.top = std::clamp(placed->hotY - 100, 0, maxTop);
    play.view.right = play.view.left + 320;
    play.view.bottom = play.view.top + 200;
    return;
  }
}

// Flags come out as 0 or 1. Without system settings the default values are returned.
OptionsValues readOptions() {
  OptionsValues v;
  if (!G.sys) return v;
  const GameVars& s = *G.sys;
  v.soundOn = s.soundOn ? 1 : 0;
  v.musicOn = s.musicOn ? 1 : 0;
  v.frameChoice = s.frameDivisor == 1 ? 0 : 1;
  // Buffer modes 2 to 7 appear as choices 0 to 5. The mode in use takes precedence over the stored
  // one.
  v.bufferChoice = std::clamp((G.gfx ? G.gfx->bufferMode() : s.bufferMode) - 2, 0, 5);
  v.waitVSync = s.waitVSync ? 1 : 0;
  v.slowerScroll = s.scrollSpeed == 3 ? 1 : 0;
  v.fasterFade = s.fasterFade ? 1 : 0;
  v.fadeEffects = s.fadeEffects ? 1 : 0;
  v.userName = s.userName;
  v.skillKeepsPause = s.skillKeepsPause ? 1 : 0;
  v.stepKey = s.stepKey ? 1 : 0;
  v.wheelChoosesSkill = s.wheelChoosesSkill ? 1 : 0;
  v.mapClickMovesView = s.mapClickMovesView ? 1 : 0;
  return v;
}

void applyOptions(const OptionsValues& v) {
  if (!G.sys) return;
  GameVars& s = *G.sys;

  // A longer name is cut, a shorter one kept whole.
  s.userName = v.userName.substr(0, GameVars::kMaxUserName);

  const int mode = std::clamp(v.bufferChoice, 0, 5) + 2;
  // The primary is created anew only when the mode really changes. Without graphics the stored
  // mode stays as it was.
  if (G.gfx && mode != G.gfx->bufferMode()) {
    s.bufferMode = mode;
    crashCheck("Cannot Set Buffer Mode!", G.gfx->createPrimary(mode) ? 1 : 0, 0, 1);
  }

  // Choice 0 is divisor 1 and anything else 2, the reverse of readOptions. The running clock is
  // told at once.
  s.frameDivisor = v.frameChoice ? 2 : 1;
  if (G.clock) G.clock->setDivisor(s.frameDivisor);

  const int musicOn = v.musicOn ? 1 : 0;
  // Only a change starts or stops music, so confirming the dialog unchanged does not restart the
  // piece. The setting is stored first because the start calls receive the settings.
  if (musicOn != s.musicOn) {
    s.musicOn = musicOn;
    // The title screen plays the default style's piece and a running level its own. On other
    // screens only the setting changes.
    if (hasProcess(PROC_TITLE)) {
      if (G.defaultStyle) {
        if (musicOn)
          startStylePiece(*G.defaultStyle, s);
        else
          stopStylePiece(*G.defaultStyle);
      }
    } else if (hasProcess(PROC_ADVALL) && G.level && (!G.playing || G.playing->musicEnabled)) {
      if (musicOn)
        playLevelMusic(levelMusicTable(), G.level->stats.music, s);
      else
        stopLevelMusic(levelMusicTable(), G.level->stats.music);
    }
  }

  // The remaining settings are only stored here; nothing running is notified.
  s.soundOn = v.soundOn ? 1 : 0;
  s.waitVSync = v.waitVSync ? 1 : 0;
  s.fasterFade = v.fasterFade ? 1 : 0;
  s.fadeEffects = v.fadeEffects ? 1 : 0;
  s.scrollSpeed = v.slowerScroll ? 3 : 2;
  s.skillKeepsPause = v.skillKeepsPause ? 1 : 0;
  s.stepKey = v.stepKey ? 1 : 0;
  s.wheelChoosesSkill = v.wheelChoosesSkill ? 1 : 0;
  s.mapClickMovesView = v.mapClickMovesView ? 1 : 0;
}
