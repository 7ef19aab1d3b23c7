/*
 * Keeps the best results of a set's levels in a high-score file that may exist in two places.
 * Reading parses both copies and merges them record by record; applyHighScores then hands a
 * level's records to its statistics. recordResult goes the whole way round: it reads and merges,
 * folds in the result, and writes the merged records to one place, beside the set or, if that
 * fails, in the user's folder. The same two comparisons, moreSaved and faster, decide in merging
 * and folding which entry stays.
 */
#include "game/data/levelstatsfile.h"

#include <algorithm>

#include "common/atomicfile.h"
#include "common/bytes.h"
#include "common/paths.h"
#include "game/data/levelstats.h"
#include "game/data/set.h"

namespace {

constexpr uint64_t kMaxFileBytes = 16u << 20;

// Keeps the trailing slash, so a name can be appended directly: "a/b.set" gives "a/".
std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

// In seconds: 2 minutes and 5 seconds give 125.
int timeLeft(const HighScoreEntry& e) { return e.minutesLeft * 60 + e.secondsLeft; }

bool moreSaved(const HighScoreEntry& a, const HighScoreEntry& b) {
  return a.saved > b.saved || (a.saved == b.saved && timeLeft(a) > timeLeft(b));
}

bool faster(const HighScoreEntry& a, const HighScoreEntry& b) {
  return timeLeft(a) > timeLeft(b) || (timeLeft(a) == timeLeft(b) && a.saved > b.saved);
}

// An equal result does not replace the kept one, so the earlier holder stays and merging identical
// copies changes nothing.
bool takeBetter(HighScoreEntry& kept, const HighScoreEntry& offered, bool (*better)(const HighScoreEntry&, const HighScoreEntry&)) {
  if (!offered.present || (kept.present && !better(offered, kept))) return false;
  kept = offered;
  return true;
}

// Reads one copy; the bytes of a file that is there but not readable go to
// unreadable.
HighScoreFile readCopy(const std::string& path, std::vector<uint8_t>* unreadable = nullptr) {
  HighScoreFile file;
  std::vector<uint8_t> bytes;
  std::string error;
  if (path.empty() || !isRegularFile(path) || !readWholeFile(path, bytes, kMaxFileBytes)) return file;
  if (!parseHighScoreFile(bytes, file, error)) {
    // Drops anything parsing may have stored before it failed.
    file = HighScoreFile{};
    if (unreadable) *unreadable = std::move(bytes);
  }
  return file;
}

void merge(HighScoreFile& into, const HighScoreFile& from) {
  for (const LevelRecordEntry& e : from.levels) {
    LevelRecordEntry& k = into.entry(e.level);
    k.completed = k.completed || e.completed;
    takeBetter(k.mostSaved, e.mostSaved, moreSaved);
    takeBetter(k.fastestTime, e.fastestTime, faster);
  }
}

void toStats(const HighScoreEntry& e, HighScoreCl& h) {
  h = HighScoreCl{};
  if (!e.present) return;
  h.hasEntry = 1;
  h.playerName = e.player;
  h.saved = e.saved;
  h.minutesLeft = e.minutesLeft;
  h.secondsLeft = e.secondsLeft;
  h.skillsUsed = e.skillsUsed;
}

// Writes the records to path, keeping an unreadable file there as NAME.bak.
bool writeCopy(const std::string& path, const HighScoreFile& file) {
  std::vector<uint8_t> bytes, unreadable;
  // Built before the disk is touched, so records that cannot be encoded leave the old file in
  // place.
  if (!buildHighScoreFile(file, bytes)) return false;
  readCopy(path, &unreadable);
  // When the backup cannot be written, the unreadable file is not replaced.
  if (!unreadable.empty() && !writeFileAtomic(path + ".bak", unreadable)) return false;
  return writeFileAtomic(path, bytes);
}

}  // namespace

std::string highScorePathBeside(const SetCl& set) {
  if (set.openedPath().empty()) return {};
  const std::string folder = folderOf(set.openedPath());
  // An existing file of the name in another letter case is the one meant.
  if (auto found = resolveInFolder(folder, set.highScoreName)) return *found;
  return folder + set.highScoreName;
}

std::string highScorePathForUser(const SetCl& set) {
  const std::string data = userDataFolder("zabrun2");
  if (data.empty() || set.openedPath().empty()) return {};
  return data + (set.isSet ? "Sets/" : "Levels/") + set.highScoreName;
}

HighScoreFile readHighScores(const SetCl& set) {
  HighScoreFile file = readCopy(highScorePathBeside(set));
  // On a tie the entry from beside the set stays, because that copy is read first.
  merge(file, readCopy(highScorePathForUser(set)));
  return file;
}

void applyHighScores(const HighScoreFile& file, int number, LevelStatsCl& stats) {
  const LevelRecordEntry* e = file.find(number);
  stats.completed = e && e->completed ? 1 : 0;
  // A level without records gets empty entries, which clears what stats held before.
  toStats(e ? e->mostSaved : HighScoreEntry{}, stats.mostSaved);
  toStats(e ? e->fastestTime : HighScoreEntry{}, stats.fastestTime);
}

void applyHighScores(const HighScoreFile& file, int first, std::span<LevelStatsCl> stats) {
  for (size_t i = 0; i < stats.size(); ++i) applyHighScores(file, first + static_cast<int>(i), stats[i]);
}

bool foldResult(HighScoreFile& file, const LevelResult& r) {
  if (r.level < 1 || r.level > 0xFFFF) return false;
  HighScoreEntry offered;
  offered.present = true;
  offered.player = r.player.substr(0, 254);
  // Out-of-range values are limited, not refused: 70000 saved is kept as 65535, and 75 seconds as
  // 59.
  offered.saved = std::clamp(r.saved, 0, 0xFFFF);
  offered.minutesLeft = std::clamp(r.minutesLeft, 0, 255);
  offered.secondsLeft = std::clamp(r.secondsLeft, 0, 59);
  for (size_t i = 0; i < offered.skillsUsed.size(); ++i)
    offered.skillsUsed[i] = std::clamp(r.skillsUsed[i], 0, 0xFFFF);
  // A lost attempt still counts for the most saved if it saved at least one; a won attempt counts
  // even with none saved.
  const bool counts = r.won || r.saved > 0;
  if (!counts) return false;
  LevelRecordEntry& e = file.entry(r.level);
  bool changed = false;
  if (r.won && !e.completed) e.completed = changed = true;
  // takeBetter stands to the left of ||, so it runs even when changed is already true.
  changed = takeBetter(e.mostSaved, offered, moreSaved) || changed;
  if (r.won) changed = takeBetter(e.fastestTime, offered, faster) || changed;
  return changed;
}

bool recordResult(const SetCl& set, const LevelResult& result, HighScoreFile* kept) {
  HighScoreFile file = readHighScores(set);
  // kept gets the merged records now, and the updated ones only after a successful write.
  if (kept) *kept = file;
  // A result that improves nothing needs no write and counts as success.
  if (!foldResult(file, result)) return true;
  const std::string beside = highScorePathBeside(set), user = highScorePathForUser(set);
  bool written = !beside.empty() && writeCopy(beside, file);
  if (!written && !user.empty()) written = makeDirectories(folderOf(user)) && writeCopy(user, file);
  if (written && kept) *kept = file;
  return written;
}
