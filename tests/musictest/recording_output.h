// A music output that records what the player asks of it: the calls in
// order ("open play stop close "), and the file's bytes when it was opened.
#pragma once

#include <string>
#include <vector>

#include "editor/editorstyle_builder.h"
#include "editor/view/musictest.h"

class RecordingOutput : public MusicTestOutput {
 public:
  bool open(const std::string& file) override {
    calls += "open ";
    opened = zabtest::readFile(file);
    return openWorks;
  }
  bool play() override {
    calls += "play ";
    return playWorks;
  }
  void stop() override { calls += "stop "; }
  void close() override { calls += "close "; }

  std::string calls;
  std::vector<uint8_t> opened;
  bool openWorks = true, playWorks = true;
};
