#include "game/creatures/replay.h"

#include <new>

#include "game/core/world.h"
#include "game/creatures/pibbet.h"
#include "game/creatures/playing.h"
#include "game/creatures/update.h"
#include "game/data/level.h"

void ReplayCl::beginLevel() {
  if (hasRecording && last >= 0) {
    recording = 0;
    playing = 1;
  } else {
    hasRecording = 0;
    recording = 1;
    playing = 0;
    last = -1;
  }
  position = 0;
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
  if (position < kMaxRecords) recording = 1;
}

void ReplayCl::playback() {
  if (!playing) return;
  PlayingCl* play = G.playing;
  const int now = G.counter ? G.counter->tick : 0;
  const int total = G.level ? G.level->stats.pibbetCount : 0;
  while (playing && position <= last && position < kMaxRecords &&
         records[static_cast<size_t>(position)].tick == now) {
    const RecordCl& e = records[static_cast<size_t>(position)];
    if (play) {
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
      } else if (PibbetProcCl* p = play->findPibbet(e.pibbet)) {
        if (e.a >= 0 && e.a <= 7 && play->skillCounts[static_cast<size_t>(e.a)] > 0 && p->assignSkill(e.a)) {
          --play->skillCounts[static_cast<size_t>(e.a)];
          if (G.update) G.update->markDirty(DIRTY_SKILLS);
        }
      }
    }
    ++position;
    if (position > last) {
      playing = 0;
      recording = 1;
    }
  }
}
