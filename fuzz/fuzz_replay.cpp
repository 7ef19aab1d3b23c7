// Replay file bytes, as they stand and as a payload in an intact frame: the
// reader never reads outside the input, what it accepts is written back the
// same, and its events, played on a fixed level as a loaded replay (its
// level taken to be that one), never crash or hang the game.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "format/checkedrecord.h"
#include "format/replayfile.h"
#include "fuzz/fuzz_check.h"
#include "game/app/headless_play.h"
#include "game/creatures/replay.h"
#include "tests/creatures/play_levels.h"

namespace {

struct Files {
  Files() {
    path = play::writeLevel(box, play::walkersLevel(8, 4));
    HeadlessPlay probe;
    std::string error;
    if (probe.load(path, 1, error)) level = probe.replay().level;
  }
  lb::Sandbox box;
  std::string path;
  ReplayLevel level;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Files files;
  if (size > 1 << 16) return 0;
  const std::vector<uint8_t> input(data, data + size);
  for (const std::vector<uint8_t>& bytes : {input, frameRecord(kReplayMagic, kReplayVersion, input)}) {
    ReplayFile replay;
    std::string error;
    if (!parseReplayFile(bytes, replay, error)) continue;
    std::vector<uint8_t> again;
    CHECK(buildReplayFile(replay, again));
    CHECK(again == bytes);
    replay.level = files.level;
    HeadlessPlay play;
    if (!play.loadReplay(replay, files.path, error)) continue;
    play.run(3000);
    CHECK(play.replay().eventCount() <= ReplayCl::kMaxRecords);
  }
  return 0;
}
