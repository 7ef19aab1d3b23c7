// Sound effects: the sound system with its effect slots, and one effect of a style.
#pragma once

#include <string>

#include "common/bytes.h"

class SoundSystem {
 public:
  SoundSystem() = default;
  ~SoundSystem() { shutdown(); }
  bool init(void* window, int slotCount);
  void shutdown();
  int enabled = 0;
  int ready = 0;
  int slotCount = 0;
  int musicOpen = 0;
  int musicPlaying = 0;
};

class EffectCl {
 public:
  bool load(InStream& in, const std::string& fileName);
  bool loadRecord(InStream& in);
  void release();
  void play(int volume, int pan);
  int loaded = 0;
  int slot = -1;
  std::string fileName;
  uint64_t fileOffset = 0;
};
