// One background piece of a style: where its MIDI record lies in the style file.
#pragma once

#include <cstdint>
#include <string>

class MusicCl {
 public:
  bool set(const std::string& styleFile, uint64_t offset);
  void clear();
  bool open();
  void play();
  void stop();
  int status();
  void close();
  int loaded = 0;
  std::string fileName;
  uint64_t fileOffset = 0;
};
