// The replay of the last attempt at a level: every release, every skill given
// and the nuke, stamped with the tick, played back when the same level is
// started again (or a replay file is loaded) until the player takes over.
#pragma once

#include <array>
#include <cstdint>

#include "format/replayfile.h"

// One event. A release: rate 1..99, pibbet -1, (a, b) the position, c facing
// right, d gravity down. A skill: rate -1, the pibbet's id, a the skill. The
// nuke: rate -1, pibbet kNukeEvent.
struct RecordCl {
  int tick = 0;
  int rate = -1;
  int pibbet = -1;
  int a = 0, b = 0, c = 1, d = 1;
};

class ReplayCl {
 public:
  static constexpr int kMaxRecords = 500;
  static constexpr int kNukeEvent = -2;

  // A level starts: play back what the array holds, or start recording anew.
  void beginLevel();
  // A level is about to be started; same: it is the level in play again (a
  // retry). Another level forgets the recording, unless a loaded replay
  // waits for it.
  void levelRequested(bool same);
  // Before the first tick of the level: a playback sets the random numbers
  // to those of the attempt it repeats; a new recording notes them.
  void startTicks();
  // Appends an event while recording; a full array stops recording and
  // playback and drops the event.
  void record(const RecordCl& event);
  // Plays the skills and the nuke given before the tick about to run, at the
  // point between frames where they were given; stops at a release.
  void playback();
  // Plays the releases of the tick in progress, at the point of the tick where
  // the timed release would come.
  void playReleases();
  // The player takes over: playback stops, recording resumes below 500 after
  // the events played so far.
  void takeOver();
  // The level begins to close at tick with saved pibbets. A recording that
  // holds the whole attempt keeps how it ended; the unplayed rest of a taken
  // over playback is no part of it and goes.
  void levelClosing(int tick, int saved);

  // The events that describe the attempt: all of them while they are played
  // back, else those recorded so far.
  int eventCount() const { return playing ? last + 1 : position; }

  int recording = 0;
  int playing = 0;
  int hasRecording = 0;
  std::array<RecordCl, kMaxRecords> records{};
  int position = 0;
  int last = -1;

  // The state of the game's random numbers at the first tick of the attempt.
  uint32_t seed = 0;
  // How the attempt the events describe ended: the tick its closing began
  // and the pibbets saved then; -1 while it has not.
  int endTick = -1;
  int endSaved = -1;
  // The events came from a replay file and nobody has taken over: the
  // playback goes on to the end of the level.
  int fromFile = 0;
  // A loaded replay waits for its level to be started.
  int waitingForLevel = 0;
  // The level in play (set when it is loaded).
  ReplayLevel level;

 private:
  void finishIfDone();
  void play(const RecordCl& e);
};
