// The in-memory replay of the last attempt at a level: every release and
// every skill given, stamped with the tick, played back when the same level
// is started again until the player takes over.
#pragma once

#include <array>

// One event. A release: rate 1..99, pibbet -1, (a, b) the position, c facing
// right, d gravity down. A skill: rate -1, the pibbet's id, a the skill.
struct RecordCl {
  int tick = 0;
  int rate = -1;
  int pibbet = -1;
  int a = 0, b = 0, c = 1, d = 1;
};

class ReplayCl {
 public:
  static constexpr int kMaxRecords = 500;

  // A level starts: play back what the array holds, or start recording anew.
  void beginLevel();
  // Appends an event while recording; a full array stops recording and
  // playback and drops the event.
  void record(const RecordCl& event);
  // Plays the events of the current tick (after the tick counter advanced).
  void playback();
  // The player takes over: playback stops, recording resumes below 500.
  void takeOver();

  int recording = 0;
  int playing = 0;
  int hasRecording = 0;
  std::array<RecordCl, kMaxRecords> records{};
  int position = 0;
  int last = -1;
};
