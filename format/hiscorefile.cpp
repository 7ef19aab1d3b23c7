/*
 * Converts a list of level results to and from a framed record, and looks levels up in it. The
 * list is kept strictly ascending by level number: the searches depend on it, and both reading and
 * writing refuse a list that breaks it. Each level carries two results, which take a single byte
 * when absent.
 */
#include "format/hiscorefile.h"

#include <algorithm>

#include "common/bytes.h"
#include "format/checkedrecord.h"

namespace {

bool readEntry(InStream& in, HighScoreEntry& e) {
  const uint8_t present = in.u8();
  if (!in.ok() || present > 1) return false;
  e = HighScoreEntry{};
  if (!present) return true;
  e.present = true;
  e.player = readRecordText(in);
  e.saved = in.u16();
  e.minutesLeft = in.u8();
  e.secondsLeft = in.u8();
  for (int& s : e.skillsUsed) s = in.u16();
  // One test of the stream covers all the reads above, the player's text included.
  return in.ok() && e.secondsLeft <= 59;
}

bool inRange(int v, int high) { return v >= 0 && v <= high; }

bool writeEntry(ByteWriter& w, const HighScoreEntry& e) {
  w.u8(e.present ? 1 : 0);
  if (!e.present) return true;
  // Ranges are checked before the casts, which would otherwise turn 65536 into 0. A failure can
  // leave part of the entry in w, so the caller must drop the whole buffer.
  if (!writeRecordText(w, e.player) || !inRange(e.saved, 0xFFFF) || !inRange(e.minutesLeft, 255) ||
      !inRange(e.secondsLeft, 59))
    return false;
  w.u16(static_cast<uint16_t>(e.saved));
  w.u8(static_cast<uint8_t>(e.minutesLeft));
  w.u8(static_cast<uint8_t>(e.secondsLeft));
  for (int s : e.skillsUsed) {
    if (!inRange(s, 0xFFFF)) return false;
    w.u16(static_cast<uint16_t>(s));
  }
  return true;
}

}  // namespace

const LevelRecordEntry* HighScoreFile::find(int level) const {
  // Binary search, valid only while levels is sorted. The returned pointer lasts until levels is
  // changed.
  auto it = std::lower_bound(levels.begin(), levels.end(), level,
                             [](const LevelRecordEntry& e, int l) { return e.level < l; });
  return it != levels.end() && it->level == level ? &*it : nullptr;
}

LevelRecordEntry& HighScoreFile::entry(int level) {
  auto it = std::lower_bound(levels.begin(), levels.end(), level,
                             [](const LevelRecordEntry& e, int l) { return e.level < l; });
  if (it == levels.end() || it->level != level) {
    // Inserting at the lower bound keeps the order. It can also move the other entries, so
    // references from earlier calls must not be used afterwards.
    it = levels.insert(it, LevelRecordEntry{});
    it->level = level;
  }
  return *it;
}

bool parseHighScoreFile(std::span<const uint8_t> bytes, HighScoreFile& out, std::string& error) {
  std::span<const uint8_t> payload;
  if (!unframeRecordOf(bytes, kHighScoreMagic, kHighScoreVersion, payload, error)) return false;
  MemInStream in(payload);
  HighScoreFile file;
  const int count = in.u16();
  // Starting at 0 makes 1 the lowest level accepted, and the comparison below also refuses
  // duplicates.
  int previous = 0;
  for (int i = 0; i < count && in.ok(); ++i) {
    LevelRecordEntry e;
    e.level = in.u16();
    const uint8_t flags = in.u8();
    if (!in.ok() || e.level <= previous || flags > 1) {
      error = "a level entry is out of order or has unknown flags";
      return false;
    }
    e.completed = flags & 1;
    if (!readEntry(in, e.mostSaved) || !readEntry(in, e.fastestTime)) {
      error = "a result is damaged";
      return false;
    }
    previous = e.level;
    file.levels.push_back(std::move(e));
  }
  // Failed reads inside the loop have already returned, so the stream is bad here only when the
  // count itself could not be read.
  if (!in.ok() || in.remaining() != 0) {
    error = in.ok() ? "bytes follow the last level entry" : "the entries are cut short";
    return false;
  }
  // Reached only when everything was valid; a failed parse leaves out untouched.
  out = std::move(file);
  return true;
}

bool buildHighScoreFile(const HighScoreFile& file, std::vector<uint8_t>& out) {
  if (file.levels.size() > 0xFFFF) return false;
  ByteWriter w;
  w.u16(static_cast<uint16_t>(file.levels.size()));
  int previous = 0;
  for (const LevelRecordEntry& e : file.levels) {
    // The same order rule as in parsing, plus the u16 limit, so a file built here is not refused
    // for its level numbers.
    if (e.level <= previous || e.level > 0xFFFF) return false;
    previous = e.level;
    w.u16(static_cast<uint16_t>(e.level));
    w.u8(e.completed ? 1 : 0);
    if (!writeEntry(w, e.mostSaved) || !writeEntry(w, e.fastestTime)) return false;
  }
  out = frameRecord(kHighScoreMagic, kHighScoreVersion, w.data());
  return true;
}
