#include "game/creatures/replay.h"

#include <algorithm>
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
  // A retry is an attempt of its own, which ends where it will; a file
  // keeps its ending and the events a retry played in it.
  if (!fromFile) {
    endTick = endSaved = -1;
    retryPlayed = 0;
  }
  position = 0;
}

void ReplayCl::levelRequested(bool same) {
  if (!same && !waitingForLevel) hasRecording = 0;
  waitingForLevel = 0;
}

void ReplayCl::startTicks() {
  if (playingFile())
    gameRng().seed(seed);
  else if (position == 0)
    seed = gameRng().state();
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
  // What the player records from here on replaces the rest.
  retryPlayed = std::min(retryPlayed, position);
  endTick = endSaved = -1;
  if (position < kMaxRecords) recording = 1;
}

void ReplayCl::levelClosing(int tick, int saved) {
  // A file's playback keeps the file's ending; a full array holds no whole
  // attempt.
  if (playingFile() || (!recording && !playing)) return;
  endTick = tick;
  endSaved = saved;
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

void ReplayCl::playback() {
  if (!playing) return;
  const int t = now();
  if (fromFile) {
    // The events a retry played, where it played them.
    while (playing && position < retryPlayed && position <= last && position < kMaxRecords) {
      if (records[static_cast<size_t>(position)].tick > t) break;
      play(records[static_cast<size_t>(position)]);
      ++position;
      finishIfDone();
    }
    return;
  }
  while (playing && position <= last && position < kMaxRecords) {
    const RecordCl& e = records[static_cast<size_t>(position)];
    if (e.pibbet == kNukeEvent) {
      // A retry leaves the nuke to the player: it goes from the attempt.
      std::copy(records.begin() + position + 1, records.begin() + last + 1, records.begin() + position);
      --last;
      finishIfDone();
      continue;
    }
    if (e.tick != t) break;
    play(e);
    ++position;
    retryPlayed = position;
    finishIfDone();
  }
}

// Events of a tick that has passed are played at once, so nothing behind
// them waits forever.
void ReplayCl::playFileTick() {
  if (!playingFile()) return;
  const int t = now();
  while (playing && position <= last && position < kMaxRecords) {
    const RecordCl& e = records[static_cast<size_t>(position)];
    if (e.tick > t || (e.pibbet == -1 && e.tick == t)) break;
    play(e);
    ++position;
    finishIfDone();
  }
}

void ReplayCl::playFileReleases() {
  if (!playingFile()) return;
  const int t = now();
  while (playing && position <= last && position < kMaxRecords) {
    const RecordCl& e = records[static_cast<size_t>(position)];
    if (e.tick > t || e.pibbet != -1) break;
    play(e);
    ++position;
    finishIfDone();
  }
}
