// The replay of the last attempt at a level: every release, every skill given
// and the nuke, stamped with the tick, played back when the same level is
// started again (or a replay file is loaded) until the player takes over.
//
// A retry plays the releases and skills of a tick after the counter reached
// it, at the end of the tick before (a replayed pibbet so starts one tick
// sooner), and leaves the nuke to the player. A loaded replay file plays
// every event where it came in the attempt, so it repeats the attempt's
// trace: skills and the nuke at the start of the tick they were given
// before, releases inside their tick where the timed release comes.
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
  // Before the first tick of the level: a replay file's playback sets the
  // random numbers to those of the attempt it repeats; otherwise the
  // attempt notes them.
  void startTicks();
  // Appends an event while recording; a full array stops recording and
  // playback and drops the event.
  void record(const RecordCl& event);
  // After the tick counter advanced: a retry's playback of the events of the
  // current tick, and a file's of the events a retry played in it.
  void playback();
  // A replay file's playback at the start of a tick: the skills and the nuke
  // given before it; stops at a release.
  void playFileTick();
  // A replay file's playback of the releases of the tick in progress, at the
  // point of the tick where the timed release would come.
  void playFileReleases();
  // The player takes over: playback stops, recording resumes below 500 after
  // the events played so far.
  void takeOver();
  // The level begins to close at tick with saved pibbets: a recording notes
  // how the attempt ended.
  void levelClosing(int tick, int saved);

  // The events that describe the attempt: all of them while they are played
  // back, else those recorded so far.
  int eventCount() const { return playing ? last + 1 : position; }
  // A file playback (not a retry) is in progress.
  bool playingFile() const { return playing && fromFile; }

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
  // The first events of the attempt that a retry played back (at its own
  // timing, not at the recorded one); a file playback plays them so again.
  int retryPlayed = 0;
  // The level in play (set when it is loaded).
  ReplayLevel level;

 private:
  void finishIfDone();
  void play(const RecordCl& e);
};
