/*
 * Moves a replay between the recorder G.replay and a file on disk. Saving turns the recorder into
 * a ReplayFile, builds its bytes and writes them; loading parses the bytes, compares the level
 * with the one installed now, requests that level and only then fills the recorder. The level is
 * recognised by its size and CRC-32 as well as its name and number, so an edited level is refused
 * before the recorder changes. Errors travel up as text and reach the player in the two command
 * functions.
 */
#include "game/app/replayfiles.h"

#include <unistd.h>

#include <algorithm>

#include "common/atomicfile.h"
#include "common/bytes.h"
#include "common/paths.h"
#include "common/zlibx.h"
#include "game/core/baseproc.h"
#include "game/core/gamevars.h"
#include "game/core/ui.h"
#include "game/core/world.h"
#include "game/creatures/replay.h"
#include "game/data/level.h"
#include "game/data/set.h"
#include "game/screens/nextlevel.h"

namespace {

constexpr const char* kCaption = "Replay";
constexpr uint64_t kMaxReplayBytes = 1u << 20;

// The pibbet field tells the kinds apart: -1 is a release, kNukeEvent the nuke, and any other
// value the pibbet that gets a skill. For a skill, field a holds the skill number, while for a
// release a and b hold the position.
ReplayEvent toEvent(const RecordCl& r) {
  ReplayEvent e;
  e.tick = std::max(0, r.tick);
  if (r.pibbet == -1) {
    e.kind = ReplayEvent::Release;
    // 0 stands for "no known rate" in the file; toRecord turns it back into -1.
    e.rate = r.rate >= 1 && r.rate <= 99 ? r.rate : 0;
    e.x = r.a;
    e.y = r.b;
    e.facingRight = r.c != 0;
    e.gravityDown = r.d != 0;
  } else if (r.pibbet == ReplayCl::kNukeEvent) {
    e.kind = ReplayEvent::Nuke;
  } else {
    e.kind = ReplayEvent::Skill;
    e.pibbet = std::max(0, r.pibbet);
    e.skill = std::clamp(r.a, 0, 7);
  }
  return e;
}

// The reverse of toEvent. The early flag has no place in a record, so putReplayInRecorder keeps it
// as a count instead.
RecordCl toRecord(const ReplayEvent& e) {
  RecordCl r;
  r.tick = e.tick;
  switch (e.kind) {
    case ReplayEvent::Release:
      r.rate = e.rate >= 1 ? e.rate : -1;
      r.pibbet = -1;
      r.a = e.x;
      r.b = e.y;
      r.c = e.facingRight ? 1 : 0;
      r.d = e.gravityDown ? 1 : 0;
      break;
    case ReplayEvent::Skill:
      r.pibbet = e.pibbet;
      r.a = e.skill;
      r.b = 0;
      break;
    case ReplayEvent::Nuke:
      r.pibbet = ReplayCl::kNukeEvent;
      break;
  }
  return r;
}

std::string levelLabel(const ReplayLevel& l) {
  return (l.name.empty() ? std::string() : "\"" + l.name + "\" (") + l.fileName + ", level " +
         std::to_string(l.number) + (l.name.empty() ? "" : ")");
}

}  // namespace

// Reads the level's bytes from the set's file in chunks and sums them up as a CRC. The fields of
// out are filled after the last read has succeeded, so a false return leaves out as it was.
bool levelIdentity(SetCl& set, int number, const std::string& levelName, ReplayLevel& out) {
  const LevelPosCl* dir = set.directory(number);
  if (!dir || set.openedPath().empty()) return false;
  // A level's directory is its last part.
  const uint64_t size = uint64_t{dir->entry[LEV_DIRECTORY]} + 4u * LEV_DIR_COUNT;
  FileInStream in;
  if (size > 0xFFFFFFFFu || !in.open(set.openedPath()) || !in.seek(dir->base)) return false;
  uint32_t crc = 0;
  std::vector<uint8_t> chunk(64 * 1024);
  for (uint64_t left = size; left > 0;) {
    // A level of 150000 bytes is read as 65536, 65536 and 18928 bytes; each step continues the CRC
    // of the one before.
    const size_t n = static_cast<size_t>(std::min<uint64_t>(left, chunk.size()));
    if (!in.read(chunk.data(), n)) return false;
    crc = zCrc32(crc, chunk.data(), n);
    left -= n;
  }
  out.fileName = set.fileName;
  out.isSet = set.isSet != 0;
  out.number = number;
  out.name = levelName;
  out.size = static_cast<uint32_t>(size);
  out.crc = crc;
  return true;
}

ReplayFile replayOfRecorder(const ReplayCl& replay, const std::string& player) {
  ReplayFile f;
  f.level = replay.level;
  f.player = player.substr(0, 254);
  f.seed = replay.seed;
  f.endTick = replay.endTick;
  // A negative endTick means that no end was recorded, and endSaved is then -1 whatever the
  // recorder holds.
  f.endSaved = replay.endTick >= 0 ? std::max(0, replay.endSaved) : -1;
  const int n = std::clamp(replay.eventCount(), 0, ReplayCl::kMaxRecords);
  for (int i = 0; i < n; ++i) {
    ReplayEvent e = toEvent(replay.records[static_cast<size_t>(i)]);
    // What a retry played came where the retry played it.
    e.early = i < replay.retryPlayed;
    f.events.push_back(e);
  }
  // Ticks never go back in a recording; a file keeps them in order whatever.
  for (size_t i = 1; i < f.events.size(); ++i) f.events[i].tick = std::max(f.events[i].tick, f.events[i - 1].tick);
  return f;
}

// Overwrites the recorder and leaves it idle at position 0, with waitingForLevel set. Events
// beyond kMaxRecords are dropped, and an empty replay gives last -1 and hasRecording 0.
void putReplayInRecorder(const ReplayFile& file, ReplayCl& replay) {
  const size_t n = std::min<size_t>(file.events.size(), ReplayCl::kMaxRecords);
  for (size_t i = 0; i < n; ++i) replay.records[i] = toRecord(file.events[i]);
  replay.last = static_cast<int>(n) - 1;
  replay.position = 0;
  replay.retryPlayed = 0;
  // The recorder holds a count, not a flag per event, so only the unbroken run of early events at
  // the start is kept: early, early, not early, early gives 2.
  while (static_cast<size_t>(replay.retryPlayed) < n && file.events[static_cast<size_t>(replay.retryPlayed)].early)
    ++replay.retryPlayed;
  replay.hasRecording = n > 0 ? 1 : 0;
  replay.recording = replay.playing = 0;
  replay.seed = file.seed;
  replay.endTick = file.endTick;
  replay.endSaved = file.endSaved;
  replay.fromFile = 1;
  replay.waitingForLevel = 1;
  replay.level = file.level;
}

bool readReplayFile(const std::string& path, ReplayFile& out, std::string& error) {
  std::vector<uint8_t> bytes;
  // The regular-file test comes first, so a folder or device is refused before any reading; the
  // limit is 1 MiB.
  if (!isRegularFile(path) || !readWholeFile(path, bytes, kMaxReplayBytes)) {
    error = "cannot read the file";
    return false;
  }
  return parseReplayFile(bytes, out, error);
}

bool writeReplayFile(const std::string& path, const ReplayFile& file, std::string& error) {
  std::vector<uint8_t> bytes;
  // The bytes are complete before the disk is touched, so a replay that cannot be built leaves an
  // existing file alone.
  if (!buildReplayFile(file, bytes)) {
    error = "the replay cannot be stored";
    return false;
  }
  if (!writeFileAtomic(path, bytes)) {
    error = "cannot write the file";
    return false;
  }
  return true;
}

bool checkReplayLevel(const ReplayFile& file, SetCl& set, std::string& error) {
  const ReplayLevel& want = file.level;
  if (!set.openSet(want.fileName)) {
    error = "The level file " + want.fileName + " of this replay is not in the " +
            (want.isSet ? "Sets" : "Levels") + " folder.";
    return false;
  }
  if (want.number > set.levelCount()) {
    error = want.fileName + " has no level " + std::to_string(want.number) + " now.";
    return false;
  }
  ReplayLevel have;
  // The replay's own name is passed in and comes back unchanged in have, so a difference found by
  // sameLevel comes from the other fields.
  if (!levelIdentity(set, want.number, want.name, have)) {
    error = "Level " + std::to_string(want.number) + " of " + want.fileName + " cannot be read.";
    return false;
  }
  if (!have.sameLevel(want)) {
    error = "The level " + levelLabel(want) + " has changed since this replay was recorded.";
    return false;
  }
  return true;
}

std::string replayFolder() {
  if (G.sys && !G.sys->programFolder.empty()) {
    const std::string here = G.sys->programFolder + "Replays/";
    // The folder can exist and still be read-only, so write permission is tested as well before it
    // is chosen.
    if (makeDirectory(here) && ::access(here.c_str(), W_OK) == 0) return here;
  }
  const std::string data = userDataFolder("zabrun2");
  if (data.empty()) return G.sys ? G.sys->programFolder : std::string("./");
  makeDirectories(data + "Replays/");
  return data + "Replays/";
}

std::string suggestedReplayName() {
  std::string base = G.replay ? G.replay->level.fileName : std::string();
  // Cuts the last four characters as the extension: "CAVE.LEV" at level 3 is offered as
  // "CAVE-3.zrp". Names of four characters or fewer stay whole.
  if (base.size() > 4) base.resize(base.size() - 4);
  if (base.empty()) base = "replay";
  const int number = G.replay ? G.replay->level.number : 1;
  return base + "-" + std::to_string(number) + ".zrp";
}

void saveReplayCommand() {
  if (!G.replay) return;
  // Taken before the dialog, which could let the game move on.
  const ReplayFile file = replayOfRecorder(*G.replay, G.sys ? G.sys->userName : std::string());
  const std::string path = gameUi().replayFileDialog(true, replayFolder(), suggestedReplayName());
  if (path.empty()) return;
  std::string error;
  if (!writeReplayFile(path, file, error))
    gameUi().messageBox("Cannot save the replay: " + error + ".", kCaption, MsgIcon::Stop, true);
}

void loadReplayCommand() {
  const std::string path = gameUi().replayFileDialog(false, replayFolder(), {});
  if (path.empty() || !G.replay || !G.nextLevel) return;
  ReplayFile file;
  std::string error;
  if (!readReplayFile(path, file, error)) {
    gameUi().messageBox("Cannot load the replay: " + error + ".", kCaption, MsgIcon::Stop, true);
    return;
  }
  // The check opens the set in a separate object, so a refused replay leaves the set in play as it
  // is.
  SetCl probe;
  if (!checkReplayLevel(file, probe, error)) {
    gameUi().messageBox(error, kCaption, MsgIcon::Stop, true);
    return;
  }
  // The request comes before the recorder is filled: if it is refused, the recorder still holds
  // the last attempt.
  if (!G.nextLevel->request(file.level.fileName, file.level.number)) return;
  putReplayInRecorder(file, *G.replay);
  // The screens go; the main loop then starts the requested level.
  if (G.root) G.root->killRange(PROC_SCREEN_LOW, PROC_SCREEN_HIGH);
}
