/*
 * Runs one pibbet as a parent process: its behaviour children act on the position, orientation and
 * skill fields it holds. A new pibbet starts with a faller. assignSkill replaces the behaviour for
 * blocker, builder, basher, miner and digger, but for climber, floater and bomber it changes only
 * fields of the pibbet. It checks nothing except the skill number, so canAssign has to be asked
 * first. Each run advances the bomb countdown, then runs the children, whose contacts with objects
 * are tracked in currentObject, lastObject and actedThisRun_.
 */
#include "game/creatures/pibbet.h"

#include <algorithm>
#include <new>

#include "game/core/gamevars.h"
#include "game/creatures/behaviours.h"
#include "game/creatures/pibbetenv.h"
#include "game/creatures/pibbetsound.h"
#include "game/creatures/replay.h"
#include "game/data/baseobj.h"
#include "game/media/graphics.h"

using namespace creature;

// ---- shared helpers ----------------------------------------------------------

void creature::setStatus(const char* text) {
  if (G.update) G.update->setStatus(text);
}

void creature::plotOnMap(LevelCl& level, std::initializer_list<Point> points, uint16_t colour) {
  // Plotting needs the map locked, and each successful lock is paired with the unlock below.
  if (!G.gfx || !level.lockMap()) return;
  for (Point p : points) level.plotMap(p.x, p.y, colour);
  G.gfx->unlock();
}

int stepTest(const LevelCl& level, int x, int y, int dir, int g) {
  const int ax = x + dir;
  if (solid(level.terrainAt(ax, y))) {
    // Subtracting k * g climbs against gravity. With g = 1, solid pixels at y and y - 1 and a free
    // one at y - 2 stop at k = 2 and give STEP_STEEP; if y to y - 6 are all solid, the result is
    // STEP_WALL.
    for (int k = 1; k <= 6; ++k)
      if (!solid(level.terrainAt(ax, y - k * g))) return k == 1 ? -g : STEP_STEEP;
    return STEP_WALL;
  }
  if (solid(level.terrainAt(ax, y + g))) return 0;
  if (solid(level.terrainAt(ax, y + 2 * g))) return g;
  return STEP_EDGE;
}

uint8_t terrainRow(const LevelCl& level, int x, int y, int stepX, int first, int last) {
  uint8_t m = 0;
  for (int i = first; i <= last; ++i) m |= level.terrainAt(x + i * stepX, y);
  return m;
}

// ---- the pibbet ------------------------------------------------------------------

PibbetProcCl::PibbetProcCl(int x0, int y0, int facingRight0, int gravityDown0, int activeFlag)
    : BaseProcCl(activeFlag), x(x0), y(y0), gravityDown(gravityDown0 ? 1 : 0), facingRight(facingRight0 ? 1 : 0) {
  if (PlayingCl* play = G.playing) {
    // Ids follow creation order, and replay skill events name a pibbet by this number.
    id = play->nextId++;
    ++play->out;
    ++play->released;
  }
  markPanel(DIRTY_OUT);
  addChild(new (std::nothrow) FallerProcCl(this));
}

PibbetProcCl::~PibbetProcCl() {
  if (PlayingCl* play = G.playing) {
    // The play state holds plain pointers to pibbets, so they are cleared here before they can
    // dangle.
    if (play->hovered == this) play->hovered = nullptr;
    if (play->locked == this) play->locked = nullptr;
  }
  lastObject = currentObject = nullptr;
  // The behaviours still use this pibbet's fields while they end.
  killRange(PROC_ANY, PROC_ANY);
  // The test keeps the count from going below 0 when resetForLevel has zeroed it before killing
  // the pibbets.
  if (PlayingCl* play = G.playing; play && play->out > 0) {
    --play->out;
    markPanel(DIRTY_OUT);
  }
}

int PibbetProcCl::run(BaseProcCl*) {
  if (!active) return 0;
  // The timer starts at 1, so the 300th run after that takes it to 301 and ends the countdown. A
  // pibbet whose skillMask is 0 only has its timer finished.
  if (bombTimer > 0 && ++bombTimer > kBombTicks) {
    if (skillMask != 0) {
      // This must be worked out before killRange removes the children it looks for. A pibbet in
      // the air goes straight to the bomber; one on the ground gets the screamer first.
      const bool inAir = findChild(PROC_FALLER) || findChild(PROC_WHIPPER) || findChild(PROC_FLOATER);
      killRange(PROC_BEHAVIOUR_LOW, PROC_BEHAVIOUR_HIGH);
      if (inAir)
        addChild(new (std::nothrow) BomberProcCl(this));
      else
        addChild(new (std::nothrow) ScreamerProcCl(this));
    }
    // With -1 the countdown cannot run again, and the nuke, which looks for a timer of 0, passes
    // this pibbet over.
    bombTimer = -1;
  }
  actedThisRun_.clear();
  const int result = runChildren();
  actedThisRun_.clear();
  // An object still touched at the end of this run becomes lastObject, so it does not act again in
  // the next run while contact lasts.
  lastObject = currentObject;
  return result;
}

int PibbetProcCl::draw(int mode, BaseProcCl*) {
  if (!active) return 0;
  if (mode != 0) {
    const int result = dispatchDraw(mode);
    if (mode == 1 && !(result & PROC_STOP)) setStatus("");
    return result;
  }
  PlayingCl* play = G.playing;
  LevelCl* level = G.level;
  if (!play || !level) return 0;
  const Rect& v = play->view;
  const Point at{x - v.left, y - v.top};
  if (G.sys) G.sys->scratchPoint1 = at;
  if (x - 16 >= v.right || x + 16 <= v.left || y - 16 >= v.bottom || y + 16 <= v.top) return 0;
  // The countdown sprite changes every 60 ticks: timer values 1 to 60 show sprite 53, and 241 to
  // 300 show sprite 57.
  if (bombTimer > 0 && bombTimer <= kBombTicks)
    level->standardSprites.drawSprite(play->viewPage, 53 + (bombTimer - 1) / 60, at,
                                      gravityDown ? SPR_TRANSPARENT : SPR_TRANSPARENT | SPR_PLACE_UD);
  const int flags = (facingRight ? SPR_TRANSPARENT : SPR_TRANSPARENT | SPR_MIRROR_LR) | (gravityDown ? 0 : SPR_MIRROR_UD);
  level->pibbetSprites.drawSprite(play->viewPage, sprite, at, flags);
  return 0;
}

bool PibbetProcCl::canAssign(int skill) {
  if (!active || skill < 0 || skill >= SKILL_COUNT) return false;
  const uint8_t bit = static_cast<uint8_t>(1u << skill);
  // The skill must be allowed by skillMask and its bit not yet set in skillFlags. assignSkill sets
  // that bit for climber, floater and bomber.
  if (!(skillMask & bit) || (skillFlags & bit)) return false;
  if (PlayingCl* play = G.playing) {
    if (play->rightOnly && !facingRight) return false;
    if (play->leftOnly && facingRight) return false;
  }
  const LevelCl* level = G.level;
  switch (skill) {
    case SKILL_CLIMBER:
    case SKILL_FLOATER:
    case SKILL_BOMBER:
      return true;
    default:
      break;
  }
  if (!level) return false;
  switch (skill) {
    case SKILL_BLOCKER:
      return solid(level->terrainAt(x, y + g()));
    case SKILL_BUILDER:
      return y >= 2 && y < level->height() - 2;
    case SKILL_BASHER: {
      // Looks at the four pixels ahead, four pixels above the feet. Solid ground is not required,
      // only that no pixel is metal or one-way against the pibbet.
      const uint8_t m = terrainRow(*level, x, y - 4 * g(), dir(), 1, 4);
      return !metal(m) && !oneWayAgainst(m, facingRight);
    }
    case SKILL_MINER: {
      const uint8_t m = level->terrainAt(x, y + g());
      return !metal(m) && solid(m) && !oneWayAgainst(m, facingRight);
    }
    case SKILL_DIGGER: {
      // Because the seven bytes are ORed, one solid pixel under the feet is enough to dig, and one
      // metal pixel is enough to refuse.
      const uint8_t m = terrainRow(*level, x, y + g(), 1, -3, 3);
      return solid(m) && !metal(m);
    }
  }
  return false;
}

namespace {

// Appends a skill event while the recorder records.
void recordSkill(int pibbetId, int skill) {
  ReplayCl* replay = G.replay;
  if (!replay || !replay->recording) return;
  RecordCl event;
  event.tick = tick();
  // Skill events carry a pibbet id and rate -1; release events are the reverse, with a rate and
  // pibbet -1.
  event.rate = -1;
  event.pibbet = pibbetId;
  event.a = skill;
  event.b = 0;
  event.c = 1;
  event.d = 1;
  replay->record(event);
}

}  // namespace

bool PibbetProcCl::assignSkill(int skill) {
  switch (skill) {
    case SKILL_CLIMBER:
      skillFlags |= 1;
      selectPriority += 1;
      break;
    case SKILL_FLOATER:
      skillFlags |= 2;
      selectPriority += 1;
      break;
    case SKILL_BOMBER:
      bombTimer = 1;
      skillFlags |= 4;
      break;
    case SKILL_BLOCKER:
    case SKILL_BUILDER:
    case SKILL_BASHER:
    case SKILL_MINER:
    case SKILL_DIGGER: {
      // The old behaviour goes before the new one is added, so two behaviours never steer the
      // pibbet together.
      killRange(PROC_BEHAVIOUR_LOW, PROC_BEHAVIOUR_HIGH);
      BaseProcCl* b = nullptr;
      if (skill == SKILL_BLOCKER) b = new (std::nothrow) BlockerProcCl(this);
      if (skill == SKILL_BUILDER) b = new (std::nothrow) BuilderProcCl(this);
      if (skill == SKILL_BASHER) b = new (std::nothrow) BasherProcCl(this);
      if (skill == SKILL_MINER) b = new (std::nothrow) MinerProcCl(this);
      if (skill == SKILL_DIGGER) b = new (std::nothrow) DiggerProcCl(this);
      addChild(b);
      break;
    }
    default:
      return false;
  }
  levelSound(11, 100, 0);
  recordSkill(id, skill);
  return true;
}

bool PibbetProcCl::isUnderCursor() const {
  if (!G.sys) return false;
  const int cx = G.sys->cursorLevelX;
  if (x < cx - 8 || x > cx + 8) return false;
  // The window moves with gravity because the body lies on the other side of y. With the cursor at
  // 100, y may be 94 to 113 under normal gravity and 86 to 105 under reversed gravity.
  const int c = gravityDown ? G.sys->cursorLevelY : G.sys->cursorLevelY - 8;
  return c - 6 <= y && y < c + 14 && active;
}

void PibbetProcCl::actOnObjects() {
  if (!G.level) return;
  LevelCl& level = *G.level;
  for (ObjNode* n = level.firstObject(); n;) {
    ObjNode* next = level.nextObject(n);
    BaseObjCl* object = n->object;
    if (object && object->contains(x, y)) {
      // Set even when the object does not act, so that lasting contact still reaches lastObject at
      // the end of the run.
      currentObject = object;
      const bool entered = object != lastObject &&
                           std::find(actedThisRun_.begin(), actedThisRun_.end(), object) == actedThisRun_.end();
      if (entered) {
        actedThisRun_.push_back(object);
        if (object->act(this)) break;
      }
    }
    n = next;
  }
}

BaseProcCl* PibbetProcCl::behaviour() {
  BaseProcCl* first = nullptr;
  for (ProcNode* n = firstChild(); n; n = nextChild(n)) {
    const int t = n->proc->type();
    if (t < PROC_BEHAVIOUR_LOW || t > PROC_BEHAVIOUR_HIGH) continue;
    if (n->proc->active) return n->proc;
    if (!first) first = n->proc;
  }
  return first;
}

void PibbetProcCl::resetFallDistance() {
  if (ProcNode* n = findChild(PROC_FALLER)) static_cast<FallerProcCl*>(n->proc)->resetFallDistance();
}
