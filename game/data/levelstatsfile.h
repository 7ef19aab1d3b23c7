// The high-score file of a set or level file: where it lives, reading it into
// the levels' statistics and recording the result of a level.
//
// The file is named like the set or level file with ".hsc" for its extension
// and lies beside it. When that folder cannot be written, it goes to the
// user's data folder instead ($XDG_DATA_HOME/zabrun2/Sets/ or .../Levels/);
// reading merges both copies, so no result is lost either way.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "format/hiscorefile.h"

class SetCl;
class LevelStatsCl;

// The result of one attempt at a level.
struct LevelResult {
  int level = 0;
  bool won = false;
  int saved = 0;
  int minutesLeft = 0, secondsLeft = 0;
  std::array<int, 8> skillsUsed{};
  std::string player;
};

// The two places of the set's high-score file: beside it, and in the user's
// data folder (empty without one). The set must be open.
std::string highScorePathBeside(const SetCl& set);
std::string highScorePathForUser(const SetCl& set);

// The records of both places merged; a missing, damaged or foreign file
// counts as empty.
HighScoreFile readHighScores(const SetCl& set);
// Puts the completion and the two records of level number into stats.
void applyHighScores(const HighScoreFile& file, int number, LevelStatsCl& stats);
// The same for consecutive levels first.. of a set.
void applyHighScores(const HighScoreFile& file, int first, std::span<LevelStatsCl> stats);

// Folds a result into the records: the level is completed when won; "Most
// Saved" takes a result that saved more (or as many with more time left),
// "Fastest Time" a won result with more time left (or as much and more saved).
// True when anything changed.
bool foldResult(HighScoreFile& file, const LevelResult& result);
// The same in the high-score file of the set, written only when something
// changed: beside the set, or in the user's data folder when that fails. A
// file there that cannot be read is kept as NAME.hsc.bak before it is
// replaced. False when the records could not be written; kept receives them.
bool recordResult(const SetCl& set, const LevelResult& result, HighScoreFile* kept = nullptr);
