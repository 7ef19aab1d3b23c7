// The in-memory replay of the last attempt at a level.
#pragma once

#include <array>

struct RecordCl {
  int tick = 0;
  int rate = -1;
  int pibbet = -1;
  int a = 0, b = 0, c = 1, d = 1;
};

class ReplayCl {
 public:
  int recording = 0;
  int playing = 0;
  int hasRecording = 0;
  std::array<RecordCl, 500> records{};
  int position = 0;
  int last = -1;
};
