/*
 * Drives the level in play frame by frame. A run first lets the children draw, so the picture
 * shows the state the previous frame left, then steps the simulation, scrolls, repeats a held rate
 * button and looks for the pibbet under the cursor. Mouse and key events pass through the base
 * class dispatch first and then change the shared play state, which later runs read. The fades get
 * the address of phase, and once it says closed, the next run reports the result and ends the
 * driver.
 */
#include "game/process/advall.h"

#include <algorithm>

#include "game/core/frameclock.h"
#include "game/core/gamevars.h"
#include "game/core/world.h"
#include "game/creatures/pibbet.h"
#include "game/creatures/pibbetsound.h"
#include "game/creatures/playing.h"
#include "game/creatures/replay.h"
#include "game/creatures/update.h"
#include "game/data/level.h"
#include "game/media/music.h"
#include "game/process/drawbar.h"

namespace {

// Screen areas: the level view (shown doubled) and the panel's button row.
bool inLevelView(int x, int y) { return x >= 0 && x <= 639 && y >= 0 && y <= 399; }
bool onPanelButtons(int x, int y) { return x >= 1 && x <= 416 && y >= 431 && y <= 478; }
// Without G.sys every option reads as off.
bool comfort(int GameVars::*option) { return G.sys && G.sys->*option; }
// A click that gives a skill ends pause and fast forward, unless the comfort
// keeps the pause.
bool clickEndsMode(const PlayingCl& play) {
  return play.modeButton != MODE_NONE &&
         !(play.modeButton == MODE_PAUSE && comfort(&GameVars::skillKeepsPause));
}
// Buttons are 32 pixels wide from x = 1: 1 to 32 give 0, 33 gives 1 and 416 gives 12. Call it only
// after onPanelButtons has accepted the point, as nothing here limits the result.
int panelButtonAt(int x) { return (x - 1) / 32; }

bool replayPlaying() { return G.replay && G.replay->playing; }

void markPanel(int bits) {
  if (G.update) G.update->markDirty(bits);
}

void setStatusText(const char* text) {
  if (G.update) G.update->setStatus(text);
}

// Keys (the game's key codes, platform/qt/keycodes.h).
enum : int {
  // The release of a key arrives as its negated code, so -KEY_LEFT ends what KEY_LEFT began.
  KEY_ENTER = 13,
  KEY_SPACE = 32,
  KEY_LEFT = 37,
  KEY_UP = 38,
  KEY_RIGHT = 39,
  KEY_DOWN = 40,
  KEY_1 = 49,
  KEY_8 = 56,
  KEY_P = 80,
};

}  // namespace

const char* panelButtonName(int button) {
  static const char* const names[kPanelButtonCount] = {
      "Rate Down", "Rate Up", "Climber", "Floater", "Bomber", "Blocker", "Builder",
      "Basher",    "Miner",   "Digger",  "Paws",    "Nuke 'Em", "Speed Up"};
  return button >= 0 && button < kPanelButtonCount ? names[button] : "";
}

DriverHooks& driverHooks() {
  // Built at the first call, so its use does not depend on the order in which other static objects
  // start. Callers get the object itself and can fill it in place.
  static DriverHooks hooks;
  return hooks;
}

AdvAllProcCl* findDriver() {
  if (!G.root) return nullptr;
  ProcNode* n = G.root->findChild(PROC_ADVALL);
  return n ? static_cast<AdvAllProcCl*>(n->proc) : nullptr;
}

AdvAllProcCl::AdvAllProcCl() : PlayDriver(1) {
  if (G.sys && G.playing) {
    // The view is shown doubled, so screen distances are halved: mouse x 101 with the view's left
    // at 200 is level x 250.
    G.sys->cursorLevelX = G.playing->view.left + G.sys->mouseX / 2;
    G.sys->cursorLevelY = G.playing->view.top + G.sys->mouseY / 2;
  }
  // The children are added in drawing order; the cursor comes last because its overlays lie on top
  // of the view and the panel.
  const DriverHooks& h = driverHooks();
  // An empty factory leaves its process out; a null process is addChild's fatal.
  for (const auto* make : {&h.levelView, &h.skillPanel, &h.cursor})
    if (*make) addChild((*make)());
  // The fade keeps a pointer into this object, so the driver must outlive it. run() compares phase
  // only with PHASE_CLOSED.
  if (h.openingFade)
    addChild(h.openingFade(&phase));
  else
    phase = PHASE_PLAYING;
}

void AdvAllProcCl::startClosing() {
  // Only the first start records the tick and the saved count; a later call adds another fade but
  // leaves that record alone.
  if (++closingStarts == 1 && G.playing && G.counter) {
    closingTick = G.counter->tick;
    closingSaved = G.playing->saved;
    if (G.replay) G.replay->levelClosing(closingTick, closingSaved);
  }
  const DriverHooks& h = driverHooks();
  if (h.closingFade)
    addChild(h.closingFade(&phase));
  else
    phase = PHASE_CLOSED;
}

void AdvAllProcCl::simulate(int ticks) {
  // The counter advances before playback, so playback sees the number of the next tick. A count of
  // 0 changes nothing.
  for (int i = 0; i < ticks; ++i) {
    if (G.playing) G.playing->tick();
    if (G.level) G.level->runObjects();
    if (G.counter) G.counter->advance();
    if (G.replay) G.replay->playback();
  }
}

int AdvAllProcCl::run(BaseProcCl* parent) {
  if (!active) return 0;
  PlayingCl* play = G.playing;
  // Tested before the children run, so a closed level is neither drawn nor simulated again.
  if (phase == PHASE_CLOSED) {
    if (G.level && play && play->musicEnabled) {
      MusicTable table{};
      for (int i = 0; i <= 40; ++i) table[static_cast<size_t>(i)] = G.level->music(i);
      stopLevelMusic(table, G.level->stats.music);
      closeLevelMusic(table, G.level->stats.music);
    }
    // Reaching the target exactly wins: with 10 to save, 10 saved is won and 9 is lost. A missing
    // level or play state counts as lost.
    const bool lost = !play || !G.level || play->saved < G.level->stats.toSave;
    const DriverHooks& h = driverHooks();
    if (h.levelEnded) h.levelEnded(!lost);
    const auto& make = lost ? h.lostScreen : h.wonScreen;
    // The end screen goes under the root, not under this process, which is about to be removed.
    if (G.root && make) G.root->addChild(make());
    return PROC_REMOVE;
  }
  // A nonzero answer from the children goes straight to the caller and skips the simulation for
  // this run.
  if (const int r = runChildren()) return r;
  if (!play) return 0;

  const int fd = frameDivisor();
  // Speed multiplies only the simulation. With a divisor of 2 and a speed of 3, six ticks run but
  // scrolling steps twice, so the view can still be moved in pause.
  simulate(fd * play->speed);
  for (int i = 0; i < fd; ++i) scrollAndRepeat();
  // Comes last because both the pibbets and the view may have moved.
  hover();
  return 0;
}

void AdvAllProcCl::scrollAndRepeat() {
  PlayingCl& play = *G.playing;
  ++frameCount;
  if (G.sys && G.level) {
    const int mx = G.sys->mouseX, my = G.sys->mouseY;
    // The setting is a right shift, so a higher value scrolls more slowly. At 2 the first step is
    // (1 + 8) >> 2 = 2 pixels and the fastest (128 + 8) >> 2 = 34; at 8 it stays 0.
    const int s = std::clamp(G.sys->scrollSpeed, 0, 8);
    // A level narrower or lower than the view gets a limit of 0 instead of a negative one.
    const int maxLeft = std::max(0, G.level->stats.width - 320);
    const int maxTop = std::max(0, G.level->stats.height - 200);
    Rect& v = play.view;
    if (mx <= 0 || mx >= 639) {
      scrollAccelX = std::min(scrollAccelX + 1, 128);
      const int step = (scrollAccelX + 8) >> s;
      v.left = mx <= 0 ? std::max(0, v.left - step) : std::min(maxLeft, v.left + step);
    } else {
      // Leaving the edge drops the built-up speed, so the next scroll starts slowly again.
      scrollAccelX = 0;
    }
    if (my <= 0 || my >= 479) {
      scrollAccelY = std::min(scrollAccelY + 1, 128);
      const int step = (scrollAccelY + 8) >> s;
      v.top = my <= 0 ? std::max(0, v.top - step) : std::min(maxTop, v.top + step);
    } else {
      scrollAccelY = 0;
    }
    v.right = v.left + 320;
    v.bottom = v.top + 200;
  }
  // A held button changes the rate on every second call, between the level's own minimum and 99. A
  // playing replay blocks it.
  if ((rateButton == 1 || rateButton == 2) && frameCount % 2 == 0 && !replayPlaying()) {
    if (rateButton == 1 && G.level && play.releaseRate > G.level->stats.releaseRate) {
      --play.releaseRate;
      markPanel(DIRTY_RATE);
    } else if (rateButton == 2 && play.releaseRate <= 98) {
      ++play.releaseRate;
      markPanel(DIRTY_RATE);
    }
  }
}

void AdvAllProcCl::hover() {
  PlayingCl& play = *G.playing;
  // Only compared with null below, so it need not still point to a living pibbet.
  PibbetProcCl* const before = play.hovered;
  play.hovered = nullptr;
  // Without G.sys the point (-1, -1) lies outside both screen areas.
  const int mx = G.sys ? G.sys->mouseX : -1, my = G.sys ? G.sys->mouseY : -1;
  const int skill = play.selectedSkill;
  if (inLevelView(mx, my) && skill >= 0 && skill <= 7 && play.skillCounts[static_cast<size_t>(skill)] > 0) {
    for (ProcNode* n = play.pibbets.firstChild(); n; n = play.pibbets.nextChild(n)) {
      auto* p = static_cast<PibbetProcCl*>(n->proc);
      if (!p->isUnderCursor() || !p->canAssign(skill)) continue;
      // Equal priorities keep the pibbet found earlier in the list; the locked one replaces any
      // candidate found before it.
      if (!play.hovered || p->selectPriority > play.hovered->selectPriority || p == play.locked)
        play.hovered = p;
    }
  }
  if (!before && play.hovered) {
    play.hovered->draw(1, &play.pibbets);
  } else if (before && !play.hovered) {
    setStatusText("");
  } else if (!before && !play.hovered) {
    setStatusText(onPanelButtons(mx, my) ? panelButtonName(panelButtonAt(mx)) : "");
  }
}

// Button and speed change together, so they cannot disagree. Choosing the active mode again
// returns to normal, and choosing the other switches directly. The caller marks the panel.
void AdvAllProcCl::toggleMode(int mode) {
  PlayingCl& play = *G.playing;
  if (play.modeButton == mode) {
    play.modeButton = MODE_NONE;
    play.speed = SPEED_NORMAL;
  } else {
    play.modeButton = mode;
    play.speed = mode == MODE_PAUSE ? SPEED_PAUSED : SPEED_FAST;
  }
}

// Needs G.playing and G.sys, which mouse() has checked.
void AdvAllProcCl::leftClick() {
  PlayingCl& play = *G.playing;
  const int mx = G.sys->mouseX, my = G.sys->mouseY;
  if (inLevelView(mx, my)) {
    // Any click in the level view ends the mode, whether or not it hits a pibbet.
    if (clickEndsMode(play)) {
      play.modeButton = MODE_NONE;
      play.speed = SPEED_NORMAL;
      markPanel(DIRTY_SKILLS);
    }
    // The takeover must come before the skill is given, and happens even when nobody is hovered.
    if (replayPlaying()) G.replay->takeOver();
    // The hover was found in the last frame; a click since may have used the
    // count or changed what the pibbet may take.
    if (PibbetProcCl* p = play.hovered; p && p->canAssign(play.selectedSkill))
      play.giveSkill(*p, play.selectedSkill);
  } else if (onPanelButtons(mx, my)) {
    markPanel(DIRTY_SKILLS);
    const int b = panelButtonAt(mx);
    if (b == 0) {
      // This only notes the held button; scrollAndRepeat changes the rate until the release clears
      // it.
      rateButton = 1;
    } else if (b == 1) {
      rateButton = 2;
    } else if (b >= 2 && b <= 9) {
      // Buttons 2 to 9 are skills 0 to 7, so Climber is 0 and Digger is 7.
      play.selectSkill(b - 2);
    } else if (b == 10) {
      toggleMode(MODE_PAUSE);
    } else if (b == 11) {
      // The nuke takes two clicks: the first arms it by selecting it, and the second fires if it
      // is still selected.
      if (play.selectedSkill == SELECT_NUKE)
        play.fireNuke();
      else
        play.selectedSkill = SELECT_NUKE;
    } else if (b == 12) {
      toggleMode(MODE_FAST);
    }
  } else if (comfort(&GameVars::mapClickMovesView)) {
    moveViewToMap(mx, my);
  }
}

bool viewForMapClick(int x, int y, const Rect& view, int levelWidth, int levelHeight, Rect& out) {
  // The map picture on the screen; the view's frame starts kMapLeadIn map
  // pixels from its left edge and spans its whole height.
  const Rect map{panel::kMapPicture.left, panel::kScreenTop + panel::kMapPicture.top, panel::kMapPicture.right,
                 panel::kScreenTop + panel::kMapPicture.bottom};
  // The right and bottom edges are exclusive. On a miss, out is left untouched.
  if (x < map.left || x >= map.right || y < map.top || y >= map.bottom) return false;
  // With view.left 500, a click at x = 561 gives (100 - 43 + 561 - 486) * 5 = 660. Less half the
  // view width, 160, that is 500 again: a click on the middle of the frame moves nothing.
  const int levelX = (view.left / panel::kMapScale - panel::kMapLeadIn + x - map.left) * panel::kMapScale;
  const int levelY = (view.top / panel::kMapScale + y - map.top) * panel::kMapScale;
  out.left = std::clamp(levelX - 160, 0, std::max(0, levelWidth - 320));
  out.top = std::clamp(levelY - 100, 0, std::max(0, levelHeight - 200));
  out.right = out.left + 320;
  out.bottom = out.top + 200;
  return true;
}

void AdvAllProcCl::moveViewToMap(int x, int y) {
  PlayingCl& play = *G.playing;
  if (!G.level) return;
  Rect v;
  if (!viewForMapClick(x, y, play.view, G.level->stats.width, G.level->stats.height, v)) return;
  play.view = v;
  markPanel(DIRTY_MAP);
}

void AdvAllProcCl::wheel(int notch) {
  PlayingCl& play = *G.playing;
  // Away from the player goes left along the skill buttons, towards the
  // player right; from the armed nuke only left, to the last skill.
  int skill = play.selectedSkill == SELECT_NUKE ? (notch < 0 ? 7 : SELECT_NUKE) : play.selectedSkill + notch;
  // There is no wrap-around: a notch of -1 from skill 0 gives -1 and is ignored.
  if (skill == SELECT_NUKE || skill < 0 || skill > 7 || skill == play.selectedSkill) return;
  play.selectSkill(skill);
  markPanel(DIRTY_SKILLS);
}

void AdvAllProcCl::rightClick() {
  PlayingCl& play = *G.playing;
  const int mx = G.sys->mouseX, my = G.sys->mouseY;
  if (inLevelView(mx, my)) {
    // A right click with nobody hovered releases the lock. The sound plays only when the lock
    // changes.
    if (play.locked != play.hovered) {
      play.locked = play.hovered;
      levelSound(11, 100, 0);
    }
  } else if (onPanelButtons(mx, my)) {
    markPanel(DIRTY_SKILLS);
    const int b = panelButtonAt(mx);
    if (b == 0 || b == 1) {
      if (!replayPlaying()) {
        // Jumps straight to a limit: the level's minimum for Rate Down, 99 for Rate Up.
        play.releaseRate = b == 0 ? (G.level ? G.level->stats.releaseRate : play.releaseRate) : 99;
        markPanel(DIRTY_RATE);
      }
    } else if (b >= 2 && b <= 9) {
      const int skill = b - 2;
      PibbetProcCl* p = play.locked;
      // Gives the skill to the locked pibbet wherever the cursor is. Unlike a left click in the
      // view, it ends the mode and takes over the replay only when the skill can be given.
      if (p && p->canAssign(skill) && play.skillCounts[static_cast<size_t>(skill)] >= 1) {
        if (clickEndsMode(play)) {
          play.modeButton = MODE_NONE;
          play.speed = SPEED_NORMAL;
        }
        if (replayPlaying()) G.replay->takeOver();
        if (play.selectedSkill != skill) play.selectSkill(skill);
        play.giveSkill(*p, skill);
      }
    }
  }
}

int AdvAllProcCl::mouse(int event) {
  if (!active) return 0;
  if (const int r = dispatchMouse(event); r & PROC_STOP) return r;
  if (!G.playing || !G.sys) return 0;
  switch (event) {
    case MOUSE_LEFT_DOWN:
      leftClick();
      return PROC_STOP;
    case MOUSE_LEFT_UP:
      // Cleared wherever the button comes up, so dragging off the panel cannot leave the rate
      // running.
      rateButton = 0;
      return PROC_STOP;
    case MOUSE_RIGHT_DOWN:
      rightClick();
      return PROC_STOP;
    case MOUSE_WHEEL_UP:
    case MOUSE_WHEEL_DOWN:
      // With the option off the event is not stopped, so the caller may still use it.
      if (!comfort(&GameVars::wheelChoosesSkill)) return 0;
      wheel(event == MOUSE_WHEEL_UP ? -1 : 1);
      return PROC_STOP;
    case MOUSE_MOVE:
      G.sys->cursorLevelX = G.playing->view.left + G.sys->mouseX / 2;
      G.sys->cursorLevelY = G.playing->view.top + G.sys->mouseY / 2;
      return 0;
    default:
      return 0;
  }
}

int AdvAllProcCl::key(int code) {
  if (!active) return 0;
  if (const int r = dispatchKey(code); r & PROC_STOP) return r;
  if (!G.playing) return 0;
  PlayingCl& play = *G.playing;
  switch (code) {
    case KEY_ENTER:
      toggleMode(MODE_FAST);
      markPanel(DIRTY_SKILLS);
      return PROC_STOP;
    case KEY_LEFT:
      // The two filters exclude each other: while one is held, pressing the other has no effect.
      if (!play.rightOnly) play.leftOnly = 1;
      return PROC_STOP;
    case KEY_RIGHT:
      if (!play.leftOnly) play.rightOnly = 1;
      return PROC_STOP;
    case KEY_UP:
      rateButton = 2;
      return PROC_STOP;
    case KEY_DOWN:
      rateButton = 1;
      return PROC_STOP;
    case -KEY_UP:
    case -KEY_DOWN:
      rateButton = 0;
      return PROC_STOP;
    case -KEY_LEFT:
      play.leftOnly = 0;
      return PROC_STOP;
    case -KEY_RIGHT:
      play.rightOnly = 0;
      return PROC_STOP;
    case KEY_P:
      toggleMode(MODE_PAUSE);
      markPanel(DIRTY_SKILLS);
      return PROC_STOP;
    case KEY_SPACE:
      if (!comfort(&GameVars::stepKey)) return 0;
      // One tick per press, and only in pause; at other speeds the key is consumed without effect.
      if (play.speed == SPEED_PAUSED) simulate(1);
      return PROC_STOP;
    default:
      break;
  }
  // Key 1 is skill 0 and key 8 is skill 7; choosing the current skill again does nothing.
  if (code >= KEY_1 && code <= KEY_8) {
    if (code - KEY_1 != play.selectedSkill) {
      play.selectSkill(code - KEY_1);
      markPanel(DIRTY_SKILLS);
    }
    return PROC_STOP;
  }
  return 0;
}
