// A level's statistics (its Stats section), its hints split into entries, and
// the two high-score records shown beside them.
#pragma once

#include <array>
#include <string>
#include <utility>

#include "common/bytes.h"
#include "format/levelsections.h"
#include "game/data/levelpos.h"

class HighScoreCl {
 public:
  int hasEntry = 0;
  std::string playerName = "Anonymous";
  int minutesLeft = 0;
  int secondsLeft = 0;
  int saved = 0;
  std::array<int, 8> skillsUsed{};
};

class LevelStatsCl {
 public:
  static constexpr int kMaxHints = ::kMaxHints;

  HighScoreCl mostSaved;
  HighScoreCl fastestTime;
  std::string name = "Untitled";
  std::string author = "Anonymous";
  std::string intro;
  std::string hints;
  int pibbetCount = 0;
  int toSave = 0;
  int releaseRate = 0;
  int music = 0;
  int viewX = 0, viewY = 0;
  int minutes = 0, seconds = 0;
  int width = 0, height = 0;
  int completed = 0;
  int background = 0;  // display pixel
  int hintCount = 0;
  std::array<std::pair<int, int>, kMaxHints> hintSpans{};  // (first index, end index) in hints

  // Reads the Stats section of the level whose directory is given. A seek
  // error or a version other than 1 leaves the record as it was; a failure
  // later in the section leaves the fields read so far.
  bool readStats(InStream& in, const LevelPosCl& directory);
  // Rebuilds hintCount and hintSpans from hints: runs of non-empty CR LF lines
  // separated by one empty line; two empty lines in a row end the list.
  void splitHints();
  // The text of hint i (0-based), empty when there is none.
  std::string hint(int i) const;
};
