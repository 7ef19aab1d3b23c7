#include "game/creatures/replay.h"

#include <new>

#include "common/rng.h"
#include "game/core/world.h"
#include "game/creatures/pibbet.h"
#include "game/creatures/playing.h"
#include "game/creatures/update.h"
#include "game/data/level.h"

namespace {

int now() { return G.counter ? G.counter->tick : 0; }

}  // namespace

void ReplayCl::beginLevel() {
  if (hasRecording && last >= 0) {
    recording = 0;
    playing = 1;
  } else {
    hasRecording = 0;
    recording = 1;
    playing = 0;
    last = -1;
    endTick = endSaved = -1;
    fromFile = 0;
  }
  position = 0;
}

void ReplayCl::levelRequested(bool same) {
  if (!same && !waitingForLevel) hasRecording = 0;
  waitingForLevel = 0;
}

void ReplayCl::startTicks() {
  if (playing) {
    gameRng().seed(seed);
  } else if (recording && position == 0) {
    seed = gameRng().state();
  }
}

void ReplayCl::record(const RecordCl& event) {
  if (!recording) return;
  if (position >= kMaxRecords) {
    recording = playing = 0;
    return;
  }
  records[static_cast<size_t>(position)] = event;
  hasRecording = 1;
  last = position;
  ++position;
}

void ReplayCl::takeOver() {
  playing = 0;
  fromFile = 0;
  endTick = endSaved = -1;
  if (position < kMaxRecords) recording = 1;
}

void ReplayCl::levelClosing(int tick, int saved) {
  if (!recording) return;
  endTick = tick;
  endSaved = saved;
  last = position - 1;
  if (last < 0) hasRecording = 0;
}

void ReplayCl::finishIfDone() {
  if (position <= last) return;
  // A loaded replay of a whole attempt plays on to the end, so the timed
  // releases stay off as they were in the attempt.
  if (fromFile && endTick >= 0) return;
  playing = 0;
  recording = 1;
}

void ReplayCl::play(const RecordCl& e) {
  PlayingCl* play = G.playing;
  if (!play) return;
  const int total = G.level ? G.level->stats.pibbetCount : 0;
  if (e.rate >= 1 && e.rate <= 99) {
    play->releaseRate = e.rate;
    if (G.update) G.update->markDirty(DIRTY_RATE);
  }
  if (e.pibbet == -1) {
    // Once all are released (also by the nuke) a replayed release, like a
    // timed one, releases nobody: the nuke's countdowns go on.
    if (play->released < total) {
      play->pibbets.addChild(new (std::nothrow) PibbetProcCl(e.a, e.b, e.c, e.d));
      play->releaseTimer = play->released < total ? 0 : RELEASE_NONE;
    }
  } else if (e.pibbet == kNukeEvent) {
    play->fireNuke();
    if (G.update) G.update->markDirty(DIRTY_SKILLS);
  } else if (PibbetProcCl* p = play->findPibbet(e.pibbet)) {
    if (e.a >= 0 && e.a <= 7 && play->skillCounts[static_cast<size_t>(e.a)] > 0 && p->assignSkill(e.a)) {
      --play->skillCounts[static_cast<size_t>(e.a)];
      if (G.update) G.update->markDirty(DIRTY_SKILLS);
    }
  }
}

// Events of a tick that has passed are played at once, so nothing behind
// them waits forever.
void ReplayCl::playback() {
  const int t = now();
  while (playing && position <= last && position < kMaxRecords) {
    const RecordCl& e = records[static_cast<size_t>(position)];
    if (e.tick > t || (e.pibbet == -1 && e.tick == t)) break;
    play(e);
    ++position;
    finishIfDone();
  }
}

void ReplayCl::playReleases() {
  const int t = now();
  while (playing && position <= last && position < kMaxRecords) {
    const RecordCl& e = records[static_cast<size_t>(position)];
    if (e.tick > t || e.pibbet != -1) break;
    play(e);
    ++position;
    finishIfDone();
  }
}
