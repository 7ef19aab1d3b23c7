// The settings file "zabrun2.cfg" and the program-folder rule.
#include <sys/stat.h>

#include <array>
#include <climits>
#include <filesystem>

#include <gtest/gtest.h>

#include "app_fixtures.h"
#include "common/atomicfile.h"
#include "game/app/systemvars.h"

namespace {

// The eight ints in file order.
struct Ints {
  // kOthers below is filled by position, so the order of these fields matters twice: for that
  // initialiser and for the byte order that record() writes.
  int32_t frameDivisor = 2, bufferMode = 2, musicOn = 1, soundOn = 1, waitVSync = 1, scrollSpeed = 2,
          fasterFade = 0, fadeEffects = 1;
};

// A settings record written byte by byte, independent of the writer under test.
std::vector<uint8_t> record(int version, const Ints& v, const std::string& name) {
  // Layout: version at offset 0, eight ints at 1 to 32, the count at 33, then the name and its
  // zero. For "Bob" that makes 1 + 32 + 1 + 3 + 1 = 38 bytes.
  std::vector<uint8_t> b{static_cast<uint8_t>(version)};
  // Each int goes out low byte first, whatever the host's byte order. The cast to unsigned before
  // the shift gives negative values their two's complement bytes: 5 becomes 5, 0, 0, 0 and -1
  // becomes four bytes of 255.
  for (int32_t x : {v.frameDivisor, v.bufferMode, v.musicOn, v.soundOn, v.waitVSync, v.scrollSpeed,
                    v.fasterFade, v.fadeEffects})
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(x) >> (8 * i)));
  // The count includes the terminating zero, so "Bob" stores 4 and an empty name stores 1. It is a
  // single byte, so names passed here must stay below 255 characters.
  b.push_back(static_cast<uint8_t>(name.size() + 1));
  b.insert(b.end(), name.begin(), name.end());
  b.push_back(0);
  return b;
}

// Uses EXPECT throughout, so one run reports every field that differs. Callers that loop set a
// SCOPED_TRACE first, because a failure in here doesn't say which case it belongs to.
void expectValues(const SystemVars& s, const Ints& v, const std::string& name) {
  EXPECT_EQ(s.frameDivisor, v.frameDivisor);
  EXPECT_EQ(s.bufferMode, v.bufferMode);
  EXPECT_EQ(s.musicOn, v.musicOn);
  EXPECT_EQ(s.soundOn, v.soundOn);
  EXPECT_EQ(s.waitVSync, v.waitVSync);
  EXPECT_EQ(s.scrollSpeed, v.scrollSpeed);
  EXPECT_EQ(s.fasterFade, v.fasterFade);
  EXPECT_EQ(s.fadeEffects, v.fadeEffects);
  EXPECT_EQ(s.userName, name);
}

// Takes the member initialisers of Ints, which are therefore the expected defaults as well.
const Ints kDefaults{};
// Every field away from its default and still valid.
const Ints kOthers{1, 5, 0, 0, 0, 3, 1, 0};

// Every test gets a fresh folder, so a settings file written by one can't be read by the next.
class Settings : public ::testing::Test {
 protected:
  std::string cfg() const { return dir / "zabrun2.cfg"; }
  // Loads the file as the game would and returns the object (never writing back).
  std::unique_ptr<SystemVars> load() {
    // The constructor reads the file and the destructor writes it back unless writeOnExit is
    // cleared. Without the next line, each load would replace the crafted file that a test is
    // examining.
    auto s = std::make_unique<SystemVars>(dir.path());
    s->writeOnExit = false;
    return s;
  }
  TempDir dir;
};

TEST_F(Settings, DefaultsWithoutAFile) {
  auto s = load();
  expectValues(*s, kDefaults, "Anonymous");
  EXPECT_EQ(s->mouseX, 0);
  // After construction scratchText holds the full path of the settings file.
  EXPECT_EQ(s->scratchText, cfg());
}

TEST_F(Settings, ExitWritesTheRecordByteForByteAndStartReadsItBack) {
  {
    // The inner block exists to end this object's life: its destructor does the writing, so the
    // file can be examined only after the brace.
    SystemVars s(dir.path());
    s.frameDivisor = 1;
    s.bufferMode = 5;
    s.musicOn = s.soundOn = s.waitVSync = 0;
    s.scrollSpeed = 3;
    s.fasterFade = 1;
    s.fadeEffects = 0;
    s.userName = "Bob";
  }
  std::vector<uint8_t> bytes = readBytes(cfg());
  EXPECT_EQ(bytes, record(6, kOthers, "Bob"));
  // An ASSERT, because the next check steps 33 bytes into the vector and must not do so on a
  // shorter one.
  ASSERT_EQ(bytes.size(), 38u);
  // Offset 33 is 1 version byte plus 8 * 4 bytes of ints, so this slice is the counted name.
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 33, bytes.end()),
            (std::vector<uint8_t>{4, 'B', 'o', 'b', 0}));
  expectValues(*load(), kOthers, "Bob");
}

TEST_F(Settings, OtherVersionsAreIgnoredAndOverwrittenWithVersion6) {
  // Versions on both sides of 6 are tried, along with the smallest and largest value a byte can
  // hold.
  for (int version : {0, 5, 7, 255}) {
    SCOPED_TRACE(version);
    // The rest of the record is valid and differs from the defaults, so getting defaults back
    // shows that the version byte alone rejects the file.
    writeBytes(cfg(), record(version, kOthers, "Bob"));
    { SystemVars s(dir.path()); expectValues(s, kDefaults, "Anonymous"); }
    // The object in the block above kept writeOnExit set, so its destruction has already rewritten
    // the file.
    std::vector<uint8_t> bytes = readBytes(cfg());
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes[0], 6);
  }
}

TEST_F(Settings, EveryTruncationGivesTheDefaults) {
  std::vector<uint8_t> full = record(6, kOthers, "Bob");
  // Runs from an empty file (n = 0) to one lacking just the final zero (n = 37). From n = 33 on
  // all eight ints are present, yet they must not be used: a record is taken whole or not at all.
  for (size_t n = 0; n < full.size(); ++n) {
    SCOPED_TRACE(n);
    writeBytes(cfg(), std::vector<uint8_t>(full.begin(), full.begin() + static_cast<long>(n)));
    expectValues(*load(), kDefaults, "Anonymous");
  }
  // Bytes after the record do not matter.
  std::vector<uint8_t> longer = full;
  longer.insert(longer.end(), {1, 2, 3, 4});
  writeBytes(cfg(), longer);
  expectValues(*load(), kOthers, "Bob");
}

TEST_F(Settings, OutOfRangeValuesFallBackToTheirDefaults) {
  struct Case {
    // A pointer to member lets a row of the table pick the field it changes, in the stored record
    // and in the expected values alike.
    int32_t Ints::*field;
    int32_t stored;
    int32_t expected;  // what the game uses
  };
  // The rows sit around the limits: bufferMode takes 3 and 7 but not 1 or 8, scrollSpeed takes 3
  // but not 1 or 4, frameDivisor takes 1 but not 0 or 3. The on/off fields refuse anything but 0
  // and 1, so -1 and 2 don't count as "on".
  const Case cases[] = {
      {&Ints::frameDivisor, 0, 2},          {&Ints::frameDivisor, -1, 2},
      {&Ints::frameDivisor, 3, 2},          {&Ints::frameDivisor, 9, 2},
      {&Ints::frameDivisor, INT_MIN, 2},    {&Ints::frameDivisor, INT_MAX, 2},
      {&Ints::frameDivisor, 1, 1},          {&Ints::bufferMode, 0, 2},
      {&Ints::bufferMode, 1, 2},            {&Ints::bufferMode, 8, 2},
      {&Ints::bufferMode, INT_MIN, 2},      {&Ints::bufferMode, 7, 7},
      {&Ints::bufferMode, 3, 3},            {&Ints::scrollSpeed, 0, 2},
      {&Ints::scrollSpeed, 1, 2},           {&Ints::scrollSpeed, 4, 2},
      {&Ints::scrollSpeed, 32, 2},          {&Ints::scrollSpeed, -1, 2},
      {&Ints::scrollSpeed, 3, 3},           {&Ints::musicOn, 2, 1},
      {&Ints::soundOn, -1, 1},              {&Ints::waitVSync, INT_MAX, 1},
      {&Ints::fasterFade, 2, 0},            {&Ints::fasterFade, INT_MIN, 0},
      {&Ints::fadeEffects, 9, 1},           {&Ints::musicOn, 0, 0},
  };
  for (const Case& c : cases) {
    // The other fields hold non-default values to show they still count.
    Ints file = kOthers;
    file.*c.field = c.stored;
    Ints expected = kOthers;
    // For musicOn stored as 2, the file is otherwise kOthers and 1 is expected back. The other
    // seven fields and the name must survive, so one bad value neither rejects the file nor resets
    // its neighbours.
    expected.*c.field = c.expected;
    SCOPED_TRACE(testing::Message() << "stored " << c.stored);
    writeBytes(cfg(), record(6, file, "Bob"));
    auto s = load();
    expectValues(*s, expected, "Bob");
  }
}

TEST_F(Settings, UserNameRecord) {
  std::vector<uint8_t> base = record(6, kOthers, "");
  // An empty name gives 35 bytes; cutting to 33 drops its count and zero, so that withName can
  // append a malformed tail instead.
  base.resize(33);  // everything before the counted name
  auto withName = [&](std::vector<uint8_t> tail) {
    std::vector<uint8_t> b = base;
    b.insert(b.end(), tail.begin(), tail.end());
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    // Separate from the name because the two can differ: a 46-byte name is replaced by "Anonymous"
    // while the ints beside it are still used.
    bool accepted;  // the file counts (the ints are read)
    std::string name;
  };
  // 45 is the longest name that is kept, and 46 is the first length beyond it.
  std::string n45(45, 'x'), n46(46, 'y');
  std::vector<uint8_t> r45 = record(6, kOthers, n45), r46 = record(6, kOthers, n46);
  // A count must be at least 1, must fit in the bytes that follow, and must cover a zero. With
  // count 6 over B, o, b, 0, x, y the name ends at the first zero, giving "Bob"; with count 3 over
  // B, o, b no zero is covered and the whole file is refused.
  const Case cases[] = {
      {"count 0", withName({0}), false, "Anonymous"},
      {"count 0 with bytes after", withName({0, 'A', 0}), false, "Anonymous"},
      {"count past the end", withName({10, 'B', 'o', 'b', 0}), false, "Anonymous"},
      {"count 255 past the end", withName({255, 'B', 0}), false, "Anonymous"},
      {"no terminating zero", withName({3, 'B', 'o', 'b'}), false, "Anonymous"},
      {"zero before the count ends", withName({6, 'B', 'o', 'b', 0, 'x', 'y'}), true, "Bob"},
      {"empty name", withName({1, 0}), true, ""},
      {"45 bytes", r45, true, n45},
      {"46 bytes", r46, true, "Anonymous"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeBytes(cfg(), c.bytes);
    auto s = load();
    expectValues(*s, c.accepted ? kOthers : kDefaults, c.name);
  }
}

TEST_F(Settings, ANameTooLongForTheRecordIsSavedAsTheDefault) {
  {
    SystemVars s(dir.path());
    // With its zero this name needs a count of 301, which a byte can't hold; cut to 8 bits it
    // would read as 45, a believable count for the wrong bytes.
    s.userName = std::string(300, 'z');
  }
  EXPECT_EQ(readBytes(cfg()), record(6, kDefaults, "Anonymous"));
}

TEST_F(Settings, FilesThatAreNotRegularAreIgnored) {
  // A plain blocking open of a FIFO waits for a writer, and none ever comes here, so a mistake
  // would show as a hanging test and not as a failed check.
  ASSERT_EQ(::mkfifo(cfg().c_str(), 0600), 0);  // opening it for reading must not block
  expectValues(*load(), kDefaults, "Anonymous");
  // The FIFO has to go first, since the folder takes the same name.
  std::filesystem::remove(cfg());
  std::filesystem::create_directory(cfg());
  expectValues(*load(), kDefaults, "Anonymous");
}

TEST_F(Settings, AFailedWriteKeepsThePreviousFile) {
  std::vector<uint8_t> good = record(6, kOthers, "Bob");
  writeBytes(cfg(), good);
  {
    SystemVars s(dir.path());
    s.userName = "Alice";
    // The record for "Alice" is 40 bytes long, so a limit of 10 stops the save partway through.
    AtomicFile::injectFailureAfter(10);
    EXPECT_FALSE(s.saveSettings());
    // The limit is shared by all AtomicFile objects, so it is lifted before any later save.
    AtomicFile::injectFailureAfter(-1);
    // Otherwise the destructor would now save "Alice" successfully and replace the file under
    // test.
    s.writeOnExit = false;
  }
  EXPECT_EQ(readBytes(cfg()), good);
  // A folder that cannot be written is no error at exit.
  SystemVars gone(dir / "missing");
  // This object keeps writeOnExit set, so its destructor tries the same impossible save again and
  // must get through it quietly.
  EXPECT_FALSE(gone.saveSettings());
}

TEST(ProgramFolder, DataFoldersLeadToTheFolderAbove) {
  struct Case {
    const char* start;
    const char* folder;
  };
  const Case cases[] = {
      {"/games/zab", "/games/zab/"},
      {"/games/zab/", "/games/zab/"},
      {"/games/zab/Sets", "/games/zab/"},
      {"/games/zab/Sets/", "/games/zab/"},
      {"/games/zab/sets", "/games/zab/"},
      {"/games/zab/SETS/", "/games/zab/"},
      {"/games/zab/Styles", "/games/zab/"},
      {"/games/zab/sTyLeS/", "/games/zab/"},
      {"/games/zab/levels", "/games/zab/"},
      {"/games/zab/LEVELS/", "/games/zab/"},
      // Styles or Levels first, then Sets.
      {"/games/zab/Sets/Levels", "/games/zab/"},
      {"/games/zab/Levels/Sets", "/games/zab/Levels/"},
      // Only a whole last component counts.
      {"/games/MySets", "/games/MySets/"},
      {"/games/zab/Sets/x", "/games/zab/Sets/x/"},
      {"/Styles", "/"},
      {"/", "/"},
  };
  // The result ends in a slash whether or not the input does. From "Sets/Levels" the first step
  // removes Levels and the second removes Sets; from "Levels/Sets" the first step finds nothing to
  // remove and the second takes Sets, so Levels stays.
  for (const Case& c : cases) EXPECT_EQ(programFolderFor(c.start), c.folder) << c.start;

  TempDir dir;
  // The test never creates this folder: the rule works on the text of the path. The folder names
  // derived from it use the fixed spelling "Sets", not the one passed in.
  SystemVars s(dir.path() + "/sEtS");
  s.writeOnExit = false;
  EXPECT_EQ(s.programFolder, dir.path() + "/");
  EXPECT_EQ(s.stylesFolder, dir.path() + "/Styles/");
  EXPECT_EQ(s.levelsFolder, dir.path() + "/Levels/");
  EXPECT_EQ(s.setsFolder, dir.path() + "/Sets/");
  EXPECT_EQ(s.scratchText, dir.path() + "/zabrun2.cfg");
}

TEST(ProgramFolder, SettingsAreReadFromTheFolderAbove) {
  TempDir dir;
  std::filesystem::create_directory(dir / "Levels");
  writeBytes(dir / "zabrun2.cfg", record(6, kOthers, "Bob"));
  SystemVars s(dir / "Levels");
  s.writeOnExit = false;
  expectValues(s, kOthers, "Bob");
}

}  // namespace

namespace {

// A link in place of the settings file stays a link; the settings go to the
// file it names only when that is a regular file inside the program folder.
TEST(SettingsLink, IsKeptAndFollowedOnlyToARegularFileInTheProgramFolder) {
  struct Case {
    const char* what;
    const char* linkTo;   // relative to the program folder
    const char* written;  // the file that receives the settings, or null when refused
  };
  const Case cases[] = {
      {"a file beside it", "real.cfg", "real.cfg"},
      {"a file in a data folder", "Sets/real.cfg", "Sets/real.cfg"},
      {"a link to a file beside it", "hop", "real.cfg"},
      {"a file outside", "../outside/real.cfg", nullptr},
      {"a folder inside", "Sets", nullptr},
      {"nothing", "missing.cfg", nullptr},
      {"a link to a file outside", "hop-out", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The program folder lies one level down, so that "../outside" is outside it yet still within
    // the temporary folder.
    TempDir top;
    const std::string folder = top / "game";
    std::filesystem::create_directories(folder + "/Sets");
    std::filesystem::create_directories(top / "outside");
    const std::vector<uint8_t> old{1, 2, 3};
    // All three possible targets start with the same old bytes, so a write to the wrong one shows
    // up in the loop at the end.
    for (const char* f : {"game/real.cfg", "game/Sets/real.cfg", "outside/real.cfg"}) writeBytes(top / f, old);
    std::filesystem::create_symlink("real.cfg", folder + "/hop");
    std::filesystem::create_symlink("../outside/real.cfg", folder + "/hop-out");
    const std::string cfg = folder + "/zabrun2.cfg";
    // The link text is relative and resolves from the folder holding the link, which is why
    // "Sets/real.cfg" needs no prefix.
    std::filesystem::create_symlink(c.linkTo, cfg);

    SystemVars s(folder);
    s.writeOnExit = false;
    s.userName = "Linked";
    EXPECT_EQ(s.saveSettings(), c.written != nullptr);
    EXPECT_TRUE(std::filesystem::is_symlink(cfg));
    EXPECT_EQ(std::filesystem::read_symlink(cfg), c.linkTo);
    for (const char* f : {"game/real.cfg", "game/Sets/real.cfg", "outside/real.cfg"}) {
      // The null test comes first because a null pointer must not be appended to a std::string.
      // For "Sets/real.cfg" the comparison is with "game/Sets/real.cfg".
      const bool target = c.written && std::string("game/") + c.written == f;
      if (target) {
        EXPECT_EQ(readBytes(top / f), s.settingsBytes()) << f;
      } else {
        EXPECT_EQ(readBytes(top / f), old) << f;
      }
    }
    // A dangling link must not bring its target into being.
    EXPECT_FALSE(std::filesystem::exists(folder + "/missing.cfg"));
  }
}

}  // namespace
