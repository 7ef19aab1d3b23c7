/*
 * Holds the state of the level in progress and steps it. loadLevelForPlay loads a level, resets
 * this state and attaches the objects; tick then advances replay input, pibbets, the end check,
 * timed sounds, releases or the nuke, and the clock, in that order. The pibbet constructor raises
 * released and out and the destructor lowers out, so release adds a pibbet without counting it.
 * releaseTimer doubles as a mode: from 0 up it counts ticks, below 0 it is RELEASE_NONE or
 * RELEASE_NUKE.
 */
#include "game/creatures/playing.h"

#include <algorithm>
#include <new>

#include "common/page.h"
#include "game/core/crash.h"
#include "game/core/gamevars.h"
#include "game/core/world.h"
#include "game/creatures/objfactory.h"
#include "game/creatures/pibbet.h"
#include "game/creatures/pibbetsound.h"
#include "game/creatures/replay.h"
#include "game/creatures/update.h"
#include "game/data/level.h"
#include "game/data/set.h"
#include "game/media/graphics.h"
#include "game/media/music.h"
#include "game/media/sound.h"

namespace {

void markPanel(int bits) {
  if (G.update) G.update->markDirty(bits);
}

int levelTotal() { return G.level ? G.level->stats.pibbetCount : 0; }

MusicTable musicTableOf(const LevelCl& level) {
  MusicTable table{};
  for (int i = 0; i <= 40; ++i) table[static_cast<size_t>(i)] = level.music(i);
  return table;
}

}  // namespace

void playLevelEffect(int number, int volume, int pan) {
  if (!G.level || !G.sys) return;
  EffectTable table{};
  if (number < 0 || number > 40) return;
  // Only the requested entry is filled, as the same number is passed on as the index to play.
  table[static_cast<size_t>(number)] = G.level->effect(number);
  playSound(table, number, volume, pan, *G.sys);
}

void playLevelEffectAt(int number, Point where) {
  if (!G.level || !G.sys) return;
  EffectTable table{};
  if (number < 0 || number > 40) return;
  table[static_cast<size_t>(number)] = G.level->effect(number);
  const Point view = G.playing ? Point{G.playing->view.left, G.playing->view.top} : Point{};
  playSoundAt(table, number, where, view, *G.sys);
}

void startClosingTransition() {
  if (!G.root) return;
  // The cast relies on the root's PROC_ADVALL child being a PlayDriver.
  if (ProcNode* n = G.root->findChild(PROC_ADVALL)) static_cast<PlayDriver*>(n->proc)->startClosing();
}

PlayingCl::PlayingCl() {
  if (G.gfx) viewPage = G.gfx->createPage(320, 200, -2);
  crashCheck("Out of Pages for Buffer", viewPage, -1, 1);
}

PlayingCl::~PlayingCl() {
  // The pibbets go first: their destructors still read this play state.
  pibbets.killRange(PROC_ANY, PROC_ANY);
  if (G.gfx && viewPage >= 0) G.gfx->freePage(viewPage);
}

void PlayingCl::resetForLevel(LevelCl& level) {
  drawLayer = 0;
  view = {level.stats.viewX, level.stats.viewY, level.stats.viewX + 320, level.stats.viewY + 200};
  speed = SPEED_NORMAL;
  hintsOn = 0;
  hintIndex = 0;
  // Release points are emptied here, so anything that adds them must run after this reset.
  releasePoints.clear();
  releaseCursor = -1;
  modeButton = MODE_NONE;
  selectedSkill = 0;
  if (G.counter) G.counter->reset();
  releaseRate = level.stats.releaseRate;
  minutes = level.stats.minutes;
  seconds = level.stats.seconds;
  skillCounts = level.skillCounts;
  released = saved = out = 0;
  leftOnly = rightOnly = 0;
  releaseTimer = RELEASE_NONE;
  endDelay = 0;
  pibbets.killRange(PROC_ANY, PROC_ANY);
  // The destructors counted the pibbets out again.
  out = 0;
  hovered = locked = nullptr;
  // Ids restart at 0 for each level, so a replay's skill events find the same pibbets by number.
  nextId = 0;
  explosions = 0;
  mapPibbetColour = G.gfx ? G.gfx->rgb(0, 255, 0) : rgb565(0, 255, 0);
  mapTerrainColour = G.gfx ? G.gfx->rgb(255, 255, 255) : rgb565(255, 255, 255);
  if (G.replay) G.replay->beginLevel();
  if (musicEnabled) openLevelMusic(musicTableOf(level), level.stats.music);
}

std::unique_ptr<BaseObjCl> PlayingCl::makeObject(int recordClass, InStream& in, const SpriteSetCl& objectSprites) {
  return createLevelObject(recordClass, in, objectSprites);
}


void PlayingCl::clear() {
  pibbets.killRange(PROC_ANY, PROC_ANY);
  out = 0;
  hovered = locked = nullptr;
  releasePoints.clear();
  releaseCursor = -1;
  releaseTimer = RELEASE_NONE;
}

void PlayingCl::addReleasePoint(int number, int x, int y, int facingRight, int gravityDown) {
  if (number == 0) return;
  ReleasePointSt point{number, x, y, facingRight ? 1 : 0, gravityDown ? 1 : 0};
  auto at = releasePoints.begin();
  // The search stops at the first smaller number, so the list is not sorted: adding 1, 2 and 3 in
  // turn gives 1, 3, 2, and releases follow that list order.
  for (auto it = releasePoints.begin(); it != releasePoints.end(); ++it)
    if (it->number < number) {
      at = it + 1;
      break;
    }
  releasePoints.insert(at, point);
}

void PlayingCl::selectSkill(int skill) {
  skill = std::clamp(skill, 0, 7);
  selectedSkill = skill;
  // The pan follows the skill number, from -28 for skill 0 to 28 for skill 7.
  levelSound(1, 100, skill * 8 - 28);
}

void PlayingCl::tick() {
  const int now = G.counter ? G.counter->tick : 0;
  const int total = levelTotal();
  if (G.replay) {
    if (now == 0) G.replay->startTicks();
    G.replay->playFileTick();
  }

  pibbets.run(nullptr);

  // endDelay grows only on ticks where all are released and none is out. Testing for equality
  // starts the transition once, on the 30th such tick.
  if (released == total && out == 0 && ++endDelay == kEndDelayTicks) startClosingTransition();

  if (now == 90) levelSound(12, 100, 0);
  if (now == 170) levelSound(6, 100, 0);
  // The first release follows in this same tick: the timer becomes 5001 below, which is past any
  // interval for a rate of 0 or more.
  if (now == 240) releaseTimer = RELEASE_FIRST;

  if (releaseTimer >= 0) {
    ++releaseTimer;
    // The interval shrinks by two ticks per rate step: rate 0 releases every 214 ticks, rate 50
    // every 114.
    if (releaseTimer >= 214 - 2 * releaseRate) {
      if (releaseTimer == RELEASE_FIRST + 1) musicStart();
      if (!releasePoints.empty()) {
        // The cursor starts at -1, so the first release uses index 0; with three points it goes 0,
        // 1, 2, 0.
        releaseCursor = (releaseCursor + 1) % static_cast<int>(releasePoints.size());
        release();
      }
      // released has already been raised by the new pibbet's constructor, so the timer stops right
      // after the last release.
      releaseTimer = released < total ? 0 : RELEASE_NONE;
    }
  } else if (releaseTimer == RELEASE_NUKE && now % 5 == 0) {
    // Arms one pibbet every fifth tick, the first in the list whose timer is 0, so ten pibbets
    // need ten such ticks.
    for (ProcNode* n = pibbets.firstChild(); n; n = pibbets.nextChild(n)) {
      auto* p = static_cast<PibbetProcCl*>(n->proc);
      if (p->bombTimer == 0) {
        p->bombTimer = 1;
        break;
      }
    }
  }
  // A replay file releases where the timed release would have.
  if (G.replay) G.replay->playFileReleases();

  // Sixty ticks make one clock second. From 1:00 the next step is 0:59; after reaching 0:00 the
  // clock waits another 60 ticks before the level starts to close.
  if (now % 60 == 59) {
    if (seconds > 0) {
      --seconds;
    } else if (minutes > 0) {
      --minutes;
      seconds = 59;
    } else {
      startClosingTransition();
    }
    markPanel(DIRTY_TIME);
    musicPoll();
  }
}

void PlayingCl::release() {
  // While a replay plays, the timed release does nothing here, but tick still keeps the timer and
  // the cursor moving.
  if (G.replay && G.replay->playing) return;
  if (released >= levelTotal()) return;
  if (releaseCursor < 0 || releaseCursor >= static_cast<int>(releasePoints.size())) return;
  const ReleasePointSt point = releasePoints[static_cast<size_t>(releaseCursor)];
  pibbets.addChild(new (std::nothrow) PibbetProcCl(point.x, point.y, point.facingRight, point.gravityDown));
  if (G.replay && G.replay->recording) {
    RecordCl event;
    event.tick = G.counter ? G.counter->tick : 0;
    event.rate = releaseRate;
    event.pibbet = -1;
    event.a = point.x;
    event.b = point.y;
    event.c = point.facingRight;
    event.d = point.gravityDown;
    G.replay->record(event);
  }
}

bool PlayingCl::giveSkill(PibbetProcCl& pibbet, int skill) {
  if (skill < 0 || skill > 7 || skillCounts[static_cast<size_t>(skill)] <= 0) return false;
  // The count is lowered only after the skill has been given, so a refused skill costs nothing.
  if (!pibbet.assignSkill(skill)) return false;
  --skillCounts[static_cast<size_t>(skill)];
  markPanel(DIRTY_SKILLS);
  return true;
}

void PlayingCl::fireNuke() {
  releaseTimer = RELEASE_NUKE;
  // Counting every pibbet as released blocks further releases and lets the end check in tick
  // succeed once none is out.
  released = levelTotal();
  if (G.replay && G.replay->recording) {
    RecordCl event;
    event.tick = G.counter ? G.counter->tick : 0;
    event.pibbet = ReplayCl::kNukeEvent;
    G.replay->record(event);
  }
}

PibbetProcCl* PlayingCl::findPibbet(int id) {
  for (ProcNode* n = pibbets.firstChild(); n; n = pibbets.nextChild(n)) {
    auto* p = static_cast<PibbetProcCl*>(n->proc);
    if (p->id == id) return p;
  }
  return nullptr;
}

void PlayingCl::musicStart() {
  if (!musicEnabled || !G.level || !G.sys) return;
  playLevelMusic(musicTableOf(*G.level), G.level->stats.music, *G.sys);
}

void PlayingCl::musicPoll() {
  if (!musicEnabled || !G.level || !G.sys) return;
  pollLevelMusic(musicTableOf(*G.level), G.level->stats.music, *G.sys);
}

bool loadLevelForPlay(SetCl& set, int number, LevelCl& level, StyleCl& levelStyle, PlayingCl& play) {
  // On failure the play state is not reset, though it was already passed to the loader as its
  // object maker.
  if (!set.loadLevel(number, level, levelStyle, play)) return false;
  play.resetForLevel(level);
  level.attachObjects(play);
  return true;
}
