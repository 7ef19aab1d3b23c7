// High-score file bytes, as they stand and as a payload in an intact frame:
// the reader never reads outside the input, what it accepts is written back
// the same, and folding a result into it and applying it to statistics stay
// in range.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "format/checkedrecord.h"
#include "format/hiscorefile.h"
#include "fuzz/fuzz_check.h"
#include "game/data/levelstats.h"
#include "game/data/levelstatsfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  const std::vector<uint8_t> input(data, data + size);
  for (const std::vector<uint8_t>& bytes :
       {input, frameRecord(kHighScoreMagic, kHighScoreVersion, input)}) {
    HighScoreFile file;
    std::string error;
    if (!parseHighScoreFile(bytes, file, error)) {
      CHECK(!error.empty());
      continue;
    }
    std::vector<uint8_t> again;
    CHECK(buildHighScoreFile(file, again));
    HighScoreFile back;
    CHECK(parseHighScoreFile(again, back, error));
    CHECK(back.levels == file.levels);

    LevelResult r;
    r.level = file.levels.empty() ? 1 : file.levels.back().level;
    r.won = true;
    r.saved = 70000;
    r.minutesLeft = 300;
    r.secondsLeft = 99;
    r.player = std::string(300, 'x');
    foldResult(file, r);
    CHECK(buildHighScoreFile(file, again));
    std::vector<LevelStatsCl> stats(4);
    applyHighScores(file, r.level - 1, stats);
    for (const LevelStatsCl& s : stats) CHECK(s.mostSaved.secondsLeft >= 0 && s.mostSaved.secondsLeft <= 59);
  }
  return 0;
}
