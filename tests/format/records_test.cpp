// The game's own files: the frame they share (magic, version, length, CRC),
// the high-score file, the replay file and the play options, each written,
// read back, and refused when damaged, foreign or holding values out of range.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "format/checkedrecord.h"
#include "format/hiscorefile.h"
#include "format/playoptions.h"
#include "format/replayfile.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Level 1 has both records filled, while level 7 has only a most-saved record with an empty name.
// The file thus also covers an absent record and a text of length 0. The damage tests rely on
// level 1 coming first.
HighScoreFile sampleScores() {
  HighScoreFile f;
  LevelRecordEntry& one = f.entry(1);
  one.completed = true;
  // In order: present, player, saved, minutes, seconds, and the uses of each of the eight skills.
  one.mostSaved = {true, "Bob", 12, 1, 5, {1, 0, 0, 2, 3, 0, 0, 1}};
  one.fastestTime = {true, "Ann", 11, 2, 59, {0, 0, 0, 1, 1, 0, 0, 0}};
  LevelRecordEntry& seven = f.entry(7);
  seven.mostSaved = {true, "", 3, 0, 0, {}};
  return f;
}

// Holds one event of each kind in the order release, skill, nuke, and the tests below pick them by
// index. The last two share tick 300, so equal ticks must be accepted and only a step back
// refused.
ReplayFile sampleReplay() {
  ReplayFile r;
  r.level = {"road.set", true, 2, "Short Fuse", 4321, 0xDEADBEEF};
  r.player = "Bob";
  r.seed = 123456789;
  r.endTick = 900;
  r.endSaved = 4;
  ReplayEvent release;
  release.tick = 240;
  release.rate = 50;
  release.x = 100;
  release.y = -20;
  release.facingRight = false;
  ReplayEvent skill;
  skill.kind = ReplayEvent::Skill;
  skill.tick = 300;
  skill.pibbet = 0;
  skill.skill = 7;
  ReplayEvent nuke;
  nuke.kind = ReplayEvent::Nuke;
  nuke.tick = 300;
  r.events = {release, skill, nuke};
  return r;
}

// A failed build is reported but does not stop the test, and the caller then gets whatever bytes
// there are.
Bytes built(const HighScoreFile& f) {
  Bytes b;
  EXPECT_TRUE(buildHighScoreFile(f, b));
  return b;
}

Bytes built(const ReplayFile& f) {
  Bytes b;
  EXPECT_TRUE(buildReplayFile(f, b));
  return b;
}

// The payload of a framed file changed by edit, framed again with a right check sum.
Bytes reframed(const Bytes& file, const char* magic, const std::function<void(Bytes&)>& edit, uint16_t version = 1) {
  // Ahead of the payload stand 10 bytes (magic 4, version 2, length 4), and behind it the 4 of the
  // check sum. Because the frame is made anew, an edited payload passes the frame checks and
  // reaches the checks of its own format.
  Bytes payload(file.begin() + 10, file.end() - 4);
  edit(payload);
  return frameRecord(magic, version, payload);
}

TEST(RecordFrame, HoldsThePayloadAndRefusesEveryDamage) {
  const Bytes payload = {1, 2, 3, 4, 5};
  const Bytes good = frameRecord("ZTST", 3, payload);
  ASSERT_EQ(good.size(), payload.size() + kRecordFrameBytes);
  uint16_t version = 0;
  std::span<const uint8_t> got;
  std::string error;
  ASSERT_TRUE(unframeRecord(good, "ZTST", version, got, error)) << error;
  EXPECT_EQ(version, 3);
  // The result is a view of bytes and has no comparison of its own, so it is copied into a vector
  // first.
  EXPECT_EQ(Bytes(got.begin(), got.end()), payload);

  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
    const char* reason;
  };
  // The reasons show the order of the checks: the magic first, then the length, then the check
  // sum. The version is covered by the check sum, so a changed one is reported as damage and not
  // as an unknown version. Byte 12 is the third of the payload.
  const Case cases[] = {
      {"empty", [](Bytes& b) { b.clear(); }, "not a file of this kind"},
      {"another magic", [](Bytes& b) { b[3] = 'X'; }, "not a file of this kind"},
      {"only the magic", [](Bytes& b) { b.resize(4); }, "cut short"},
      {"last byte missing", [](Bytes& b) { b.pop_back(); }, "cut short"},
      {"a byte more", [](Bytes& b) { b.push_back(0); }, "longer than its contents"},
      {"payload byte changed", [](Bytes& b) { b[12] ^= 0x40; }, "check sum"},
      {"version changed", [](Bytes& b) { b[4] = 9; }, "check sum"},
      {"check sum changed", [](Bytes& b) { b.back() ^= 1; }, "check sum"},
  };
  for (const Case& c : cases) {
    Bytes b = good;
    c.damage(b);
    // Clearing the text keeps the reason of the previous case from satisfying the search below.
    error.clear();
    EXPECT_FALSE(unframeRecord(b, "ZTST", version, got, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
  }
}

TEST(HighScoreFileFormat, ReadsBackWhatItWrote) {
  const HighScoreFile f = sampleScores();
  HighScoreFile back;
  std::string error;
  ASSERT_TRUE(parseHighScoreFile(built(f), back, error)) << error;
  EXPECT_EQ(back.levels, f.levels);
  ASSERT_NE(back.find(7), nullptr);
  // An absent record has to come back as absent, not as a record full of zeros.
  EXPECT_FALSE(back.find(7)->fastestTime.present);
  EXPECT_EQ(back.find(2), nullptr);
  // An empty file is a file too.
  ASSERT_TRUE(parseHighScoreFile(built(HighScoreFile{}), back, error)) << error;
  // back still held levels 1 and 7 from the first read, so this also shows that parsing replaces
  // the old contents and does not add to them.
  EXPECT_TRUE(back.levels.empty());
}

TEST(HighScoreFileFormat, RefusesDamagedContentsInAnIntactFrame) {
  const Bytes good = built(sampleScores());
  // Payload offsets: count 0, level 1 at 2, its flags at 4, most saved at 5
  // (present, name length 3 at 6, "Bob", saved at 10, minutes 12, seconds 13).
  struct Case {
    const char* name;
    std::function<void(Bytes&)> edit;
  };
  // Each edit changes one field. Turning level 1 into 9 puts it ahead of level 7 and breaks the
  // rising order. Offset 8 is the middle letter of "Bob". A count of 3 makes the parser look for a
  // level after the last one.
  const Case cases[] = {
      {"level 0", [](Bytes& p) { p[2] = 0; }},
      {"levels out of order", [](Bytes& p) { p[2] = 9; }},
      {"unknown flags", [](Bytes& p) { p[4] = 3; }},
      {"presence neither 0 nor 1", [](Bytes& p) { p[5] = 2; }},
      {"seconds past 59", [](Bytes& p) { p[13] = 60; }},
      {"a zero byte in the name", [](Bytes& p) { p[8] = 0; }},
      {"one level more than there is", [](Bytes& p) { p[0] = 3; }},
      {"a byte after the last level", [](Bytes& p) { p.push_back(0); }},
  };
  for (const Case& c : cases) {
    // The output starts with the sample records, so that clearing or partly filling it before the
    // refusal would show.
    HighScoreFile out = sampleScores();
    std::string error;
    EXPECT_FALSE(parseHighScoreFile(reframed(good, kHighScoreMagic, c.edit), out, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_EQ(out.levels, sampleScores().levels) << c.name << ": a refused file leaves the records as they were";
  }
  HighScoreFile out;
  std::string error;
  // The payload is unchanged and the check sum is right, so only the version number can be the
  // cause.
  EXPECT_FALSE(parseHighScoreFile(reframed(good, kHighScoreMagic, [](Bytes&) {}, 2), out, error));
  EXPECT_EQ(error, "version 2 is not known");
  EXPECT_FALSE(parseHighScoreFile(built(sampleReplay()), out, error)) << "a replay is no high-score file";
}

TEST(HighScoreFileFormat, TheWriterRefusesValuesItCannotStore) {
  struct Case {
    const char* name;
    std::function<void(HighScoreFile&)> edit;
  };
  // Index 0 is level 1 and index 1 is level 7. Setting the second to 1 makes a duplicate, which
  // breaks the strictly rising order just as the swap does. 65536 and 70000 do not fit in 16 bits
  // and must be refused, not cut down.
  const Case cases[] = {
      {"levels out of order", [](HighScoreFile& f) { std::swap(f.levels[0], f.levels[1]); }},
      {"a level twice", [](HighScoreFile& f) { f.levels[1].level = 1; }},
      {"level 65536", [](HighScoreFile& f) { f.levels[1].level = 65536; }},
      {"sixty seconds", [](HighScoreFile& f) { f.levels[0].mostSaved.secondsLeft = 60; }},
      {"saved past 65535", [](HighScoreFile& f) { f.levels[0].fastestTime.saved = 70000; }},
      {"a negative skill count", [](HighScoreFile& f) { f.levels[0].mostSaved.skillsUsed[3] = -1; }},
      {"a name of 255 bytes", [](HighScoreFile& f) { f.levels[0].mostSaved.player = std::string(255, 'a'); }},
  };
  for (const Case& c : cases) {
    HighScoreFile f = sampleScores();
    c.edit(f);
    Bytes out;
    EXPECT_FALSE(buildHighScoreFile(f, out)) << c.name;
  }
}

TEST(ReplayFileFormat, ReadsBackWhatItWrote) {
  for (bool ended : {true, false}) {
    ReplayFile r = sampleReplay();
    // A replay without an end has -1 in both fields. The two go together, and setting only one of
    // them is refused in the next test.
    if (!ended) r.endTick = r.endSaved = -1;
    // The events a retry played come first.
    r.events[0].early = r.events[1].early = ended;
    ReplayFile back;
    std::string error;
    ASSERT_TRUE(parseReplayFile(built(r), back, error)) << error;
    EXPECT_EQ(back, r);
  }
}

TEST(ReplayFileFormat, RefusesDamagedContentsInAnIntactFrame) {
  const ReplayFile sample = sampleReplay();
  struct Case {
    const char* name;
    std::function<void(ReplayFile&)> edit;
  };
  // Each written as it stands (bypassing the writer's checks) and read.
  const Case cases[] = {
      {"events out of tick order", [](ReplayFile& r) { r.events[1].tick = 100; }},
      {"a skill past the last", [](ReplayFile& r) { r.events[1].skill = 8; }},
      {"a negative pibbet", [](ReplayFile& r) { r.events[1].pibbet = -1; }},
      {"a rate past 99", [](ReplayFile& r) { r.events[0].rate = 100; }},
      {"level number 0", [](ReplayFile& r) { r.level.number = 0; }},
      {"a folder in the file name", [](ReplayFile& r) { r.level.fileName = "../road.set"; }},
      {"no file name", [](ReplayFile& r) { r.level.fileName.clear(); }},
      {"an end without its saved", [](ReplayFile& r) { r.endSaved = -1; }},
      {"saved without an end", [](ReplayFile& r) { r.endTick = -1; }},
      {"an early event after one that is not", [](ReplayFile& r) { r.events[1].early = true; }},
      {"more events than the game holds", [](ReplayFile& r) { r.events.assign(kReplayMaxEvents + 1, r.events[2]); }},
  };
  for (const Case& c : cases) {
    ReplayFile r = sample;
    c.edit(r);
    Bytes ignored;
    EXPECT_FALSE(buildReplayFile(r, ignored)) << c.name << ": the writer refuses it too";
    // The same bytes by hand: the writer's layout without its checks.
    ByteWriter w;
    // This sequence has to follow the writer's layout field by field. If the layout changes and
    // this does not, the cases are still refused, but for the wrong reason.
    writeRecordText(w, r.level.fileName);
    w.u8(r.level.isSet);
    w.u16(static_cast<uint16_t>(r.level.number));
    writeRecordText(w, r.level.name);
    w.u32(r.level.size);
    w.u32(r.level.crc);
    writeRecordText(w, r.player);
    w.u32(r.seed);
    w.s32(r.endTick);
    w.s32(r.endSaved);
    w.u16(static_cast<uint16_t>(r.events.size()));
    for (const ReplayEvent& e : r.events) {
      // The kind sits in the low bits and the top bit marks an early event.
      w.u8(static_cast<uint8_t>(e.kind | (e.early ? 0x80 : 0)));
      w.u32(static_cast<uint32_t>(e.tick));
      // What follows depends on the kind: a release adds 10 bytes, a skill adds 5, and a nuke has
      // only its kind and tick.
      if (e.kind == ReplayEvent::Release) {
        w.u8(static_cast<uint8_t>(e.rate));
        w.s32(e.x);
        w.s32(e.y);
        // Bit 0 is the facing and bit 1 the gravity, which leaves 4 as the lowest unknown flag,
        // the value used further down.
        w.u8(static_cast<uint8_t>((e.facingRight ? 1 : 0) | (e.gravityDown ? 2 : 0)));
      } else if (e.kind == ReplayEvent::Skill) {
        w.s32(e.pibbet);
        w.u8(static_cast<uint8_t>(e.skill));
      }
    }
    ReplayFile out;
    std::string error;
    // The frame is valid, so the refusal has to come from the replay parser.
    EXPECT_FALSE(parseReplayFile(frameRecord(kReplayMagic, kReplayVersion, w.data()), out, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  // Bytes no writer makes: an unknown event kind, unknown release flags, a byte after the end.
  const Bytes good = built(sample);
  // Counted back from the end of the file: the check sum of 4, then the release of 15 bytes, the
  // skill of 10 and the nuke of 5. The last 10 take off the frame's head, because the edits index
  // the payload. The result is wrong if the sample's events change in kind or number.
  const size_t firstEvent = good.size() - 4 - (1 + 4 + 1 + 4 + 4 + 1) - (1 + 4 + 4 + 1) - (1 + 4) - 10;
  // The second edit hits the release's flags, which come after its kind, tick, rate and two
  // coordinates: 1 + 4 + 1 + 8 = 14 bytes in.
  for (const auto& edit : std::vector<std::function<void(Bytes&)>>{
           [&](Bytes& p) { p[firstEvent] = 3; },
           [&](Bytes& p) { p[firstEvent + 1 + 4 + 1 + 8] = 4; },
           [](Bytes& p) { p.push_back(0); },
       }) {
    ReplayFile out;
    std::string error;
    EXPECT_FALSE(parseReplayFile(reframed(good, kReplayMagic, edit), out, error));
  }
  ReplayFile out;
  std::string error;
  EXPECT_FALSE(parseReplayFile(built(sampleScores()), out, error)) << "a high-score file is no replay";
}

TEST(PlayOptionsFileFormat, ReadsBackWhatItWroteAndRefusesTheRest) {
  PlayOptionsFile f;
  f.saveCount = 41;
  f.skillKeepsPause = true;
  f.wheelChoosesSkill = true;
  f.lastFile = "road.set";
  f.lastLevel = 2;
  Bytes bytes;
  ASSERT_TRUE(buildPlayOptionsFile(f, bytes));
  PlayOptionsFile back;
  std::string error;
  ASSERT_TRUE(parsePlayOptionsFile(bytes, back, error)) << error;
  EXPECT_EQ(back, f);
  // Payload: save count 0..3, flags 4, the file name from 5.
  for (const auto& edit : std::vector<std::function<void(Bytes&)>>{
           [](Bytes& p) { p[4] |= 0x10; },
           [](Bytes& p) { p.push_back(0); },
           [](Bytes& p) { p.resize(p.size() - 1); },
       }) {
    // The three edits set a flag bit that is not known, add a byte at the end and take one away.
    // Each is framed with a right check sum, so the options parser has to find it.
    EXPECT_FALSE(parsePlayOptionsFile(reframed(bytes, kPlayOptionsMagic, edit), back, error));
  }
  // The writer must refuse this level number; cut to 16 bits, it would silently become 4464.
  f.lastLevel = 70000;
  EXPECT_FALSE(buildPlayOptionsFile(f, bytes));
}

}  // namespace
