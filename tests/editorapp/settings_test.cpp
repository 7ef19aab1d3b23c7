// zabedit2.cfg: the 57-byte record, its validation and its file; the fatal
// check and the crash log; the program file and the data folders.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "common/bytes.h"
#include "editor/app/fatal.h"
#include "editor/app/folders.h"
#include "editor/app/settings.h"
#include "tests/editor/editorstyle_builder.h"

namespace {

using zabtest::readFile;
using zabtest::writeFile;

// A record with every field given, in file order after the version byte.
std::vector<uint8_t> record(std::vector<int32_t> fields, uint8_t version = 3) {
  // One version byte and fourteen 32-bit fields make 1 + 14 * 4 = 57 bytes. The number of fields
  // is not checked here.
  ByteWriter w;
  w.u8(version);
  for (int32_t v : fields) w.s32(v);
  return w.data();
}

// fullScreen, bits, width, height, toolbar, status bar, grid, in back,
// hilight, sketches, hints, auto metal, grid width, grid height.
const std::vector<int32_t> kChanged = {1, 16, 1024, 768, 0, 0, 1, 1, 1, 0, 0, 0, 8, 16};

TEST(EditorSettings, AValidRecordSetsEveryFieldAndWritesBackTheSameBytes) {
  EditorVars v;
  EditorBars b;
  // Apart from the 16 bits, each value here differs from its default, so a field the parser
  // skipped would show.
  const std::vector<uint8_t> bytes = record(kChanged);
  ASSERT_EQ(bytes.size(), kEditorSettingsSize);
  ASSERT_TRUE(parseEditorSettings(bytes, v, b));
  EXPECT_EQ(v.fullScreen, 1);
  EXPECT_EQ(v.displayBits, 16);
  EXPECT_EQ(v.displayWidth, 1024);
  EXPECT_EQ(v.displayHeight, 768);
  EXPECT_EQ(b.toolbarVisible, 0);
  EXPECT_EQ(b.statusBarVisible, 0);
  EXPECT_EQ(v.gridOn, 1);
  EXPECT_EQ(v.inBack, 1);
  EXPECT_EQ(v.hilightObjects, 1);
  EXPECT_EQ(v.sketchesOn, 0);
  EXPECT_EQ(v.showHints, 0);
  EXPECT_EQ(v.autoMetal, 0);
  EXPECT_EQ(v.gridWidth, 8);
  EXPECT_EQ(v.gridHeight, 16);
  // Writing the parsed values back also proves that reader and writer agree on the order of the
  // fields.
  EXPECT_EQ(editorSettingsBytes(v, b), bytes);
}

TEST(EditorSettings, TheDefaultsAreWrittenInFileOrder) {
  EXPECT_EQ(editorSettingsBytes(EditorVars{}, EditorBars{}),
            record({0, 16, 800, 600, 1, 1, 0, 0, 0, 1, 1, 1, 4, 4}));
}

TEST(EditorSettings, RecordsOfAnotherVersionOrShortOnesChangeNothing) {
  // The cases bracket version 3 from both sides, then try a record one byte short, a right version
  // byte with nothing after it, and no bytes at all.
  std::vector<uint8_t> shortOne = record(kChanged);
  shortOne.pop_back();
  const std::vector<std::vector<uint8_t>> cases = {record(kChanged, 2), record(kChanged, 4), shortOne, {3}, {}};
  for (const auto& bytes : cases) {
    EditorVars v;
    EditorBars b;
    EXPECT_FALSE(parseEditorSettings(bytes, v, b)) << bytes.size();
    // Comparing the written bytes covers all fourteen fields at once, so a record rejected halfway
    // through parsing would be noticed.
    EXPECT_EQ(editorSettingsBytes(v, b), editorSettingsBytes(EditorVars{}, EditorBars{}));
  }
  // Trailing bytes are ignored.
  std::vector<uint8_t> longer = record(kChanged);
  // The 58th byte must not matter: the size is a minimum, not an exact match.
  longer.push_back(7);
  EditorVars v;
  EditorBars b;
  EXPECT_TRUE(parseEditorSettings(longer, v, b));
  EXPECT_EQ(v.gridWidth, 8);
}

TEST(EditorSettings, ValuesOutOfRangeKeepTheirDefaults) {
  struct Case {
    // The index counts from 0 after the version byte, in the order listed above kChanged: 4 is the
    // toolbar, 12 the grid width and 13 the grid height.
    size_t field;
    int32_t value;
  };
  // Each case changes one field of an otherwise valid record of defaults.
  const Case cases[] = {
      {4, 2},  {5, -1}, {6, 7}, {7, INT32_MIN}, {8, 2}, {9, -1}, {10, 100}, {11, INT32_MAX},
      {12, 1}, {12, 17}, {13, 0}, {13, -4},
  };
  const std::vector<int32_t> defaults = {0, 16, 800, 600, 1, 1, 0, 0, 0, 1, 1, 1, 4, 4};
  for (const Case& c : cases) {
    std::vector<int32_t> f = defaults;
    f[c.field] = c.value;
    EditorVars v;
    EditorBars b;
    // A bad value does not reject the record. Parsing still succeeds and only that field falls
    // back.
    ASSERT_TRUE(parseEditorSettings(record(f), v, b));
    // Since the other thirteen fields already hold defaults, the result must equal the full record
    // of defaults.
    EXPECT_EQ(editorSettingsBytes(v, b), record(defaults)) << c.field << " = " << c.value;
  }
}

TEST(EditorSettings, TheDisplayModeStandsOrFallsAsOne) {
  struct Case {
    // These four values are judged together, and kept tells whether the mode survives. Full screen
    // takes only certain sizes, so 1280 x 1024 is refused there, while a window may have 1920 x
    // 1080.
    int32_t full, bits, width, height;
    bool kept;
  };
  const Case cases[] = {
      {1, 16, 1024, 768, true}, {1, 16, 800, 600, true},  {1, 16, 640, 480, true},
      {1, 16, 1280, 1024, false}, {1, 32, 800, 600, false}, {2, 16, 800, 600, false},
      // The desktop window keeps the screen's size.
      {0, 16, 1920, 1080, true}, {0, 16, 0, 600, false},   {0, 16, 20000, 600, false},
      {0, 24, 1920, 1080, false},
  };
  for (const Case& c : cases) {
    EditorVars v;
    v.gridOffsetX = 0;
    EditorBars b;
    // The grid flag is given as 1 against a default of 0, so it shows that the rest of the record
    // was applied even when the mode was refused.
    ASSERT_TRUE(parseEditorSettings(record({c.full, c.bits, c.width, c.height, 1, 1, 1, 0, 0, 1, 1, 1, 4, 4}), v, b));
    SCOPED_TRACE(std::to_string(c.full) + " " + std::to_string(c.width) + "x" + std::to_string(c.height) + "x" +
                 std::to_string(c.bits));
    EXPECT_EQ(v.gridOn, 1);  // the other fields count all the same
    if (c.kept) {
      EXPECT_EQ(v.fullScreen, c.full);
      EXPECT_EQ(v.displayWidth, c.width);
      EXPECT_EQ(v.displayHeight, c.height);
    } else {
      // One bad value resets the whole mode: {1, 32, 800, 600} fails only on its bits, yet full
      // screen goes back to 0 as well.
      EXPECT_EQ(v.fullScreen, 0);
      EXPECT_EQ(v.displayWidth, 800);
      EXPECT_EQ(v.displayHeight, 600);
      EXPECT_EQ(v.displayBits, 16);
    }
  }
}

// Each test gets a temporary folder of its own, so files and permissions left by one cannot affect
// another. TearDown runs even after a failed assertion or a skip.
class SettingsFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/zabcfgXXXXXX";
    root = mkdtemp(tmpl);
    vars.setProgramFolder(root);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::string root;
  EditorVars vars;
};

TEST_F(SettingsFolder, SavedSettingsLoadBackAndAMissingFileIsNotCreated) {
  EditorBars bars;
  // Loading must cope with a missing file and must not write one as a side effect.
  loadEditorSettings(vars, bars);
  EXPECT_FALSE(std::filesystem::exists(root + "/zabedit2.cfg"));
  // The three values saved here all differ from their defaults (0, 4 and 1), so a load that did
  // nothing could not pass.
  vars.gridOn = 1;
  vars.gridWidth = 6;
  bars.toolbarVisible = 0;
  ASSERT_TRUE(saveEditorSettings(vars, bars));
  EXPECT_EQ(readFile(root + "/zabedit2.cfg").size(), kEditorSettingsSize);
  EditorVars again;
  // The settings file is found through the program folder, so the fresh variables need it before
  // loading.
  again.setProgramFolder(root);
  EditorBars againBars;
  loadEditorSettings(again, againBars);
  EXPECT_EQ(again.gridOn, 1);
  EXPECT_EQ(again.gridWidth, 6);
  EXPECT_EQ(againBars.toolbarVisible, 0);
}

TEST_F(SettingsFolder, ASettingsFileThatCannotBeReplacedKeepsItsBytes) {
  writeFile(root + "/zabedit2.cfg", record(kChanged));
  // Mode 0500 stops files from being created or renamed in the folder, but the existing file
  // itself stays writable. A save that overwrote it in place would therefore succeed and fail this
  // test.
  ASSERT_EQ(::chmod(root.c_str(), 0500), 0);
  // The result is kept and checked later, so that the permissions are restored first whatever
  // happens. Otherwise TearDown could not delete the file.
  const bool saved = saveEditorSettings(vars, EditorBars{});
  ::chmod(root.c_str(), 0700);
  // Root is not bound by permission bits, so the save would succeed and prove nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
  EXPECT_FALSE(saved);
  EXPECT_EQ(readFile(root + "/zabedit2.cfg"), record(kChanged));
}

TEST_F(SettingsFolder, TheCrashLogHoldsTitleMessageAndAnEmptyLine) {
  writeEditorCrashLog(vars.programFolder, "Out of Pages");
  const std::vector<uint8_t> log = readFile(root + "/zabedit2-error.txt");
  EXPECT_EQ(std::string(log.begin(), log.end()), "Level Editor Crash Info:\nOut of Pages\n\n");
  // Replaced, not appended to.
  writeEditorCrashLog(vars.programFolder, "Unable to set timer");
  const std::vector<uint8_t> again = readFile(root + "/zabedit2-error.txt");
  EXPECT_EQ(std::string(again.begin(), again.end()), "Level Editor Crash Info:\nUnable to set timer\n\n");
}

TEST(FatalCheck, FailsOnTheForbiddenValueInMode1AndOnAnyOtherInMode0) {
  struct Case {
    // The value is pointer-sized, so one check serves numbers and pointers alike. The last case, 0
    // against 0 in mode 1, is the form that catches a null result.
    intptr_t value, reference;
    int mode;
    bool fails;
  };
  const Case cases[] = {{5, 5, 1, true}, {5, 5, 0, false}, {4, 5, 1, false}, {4, 5, 0, true}, {0, 0, 1, true}};
  for (const Case& c : cases) {
    // A new ui for each case keeps fatalCount at 0 or 1.
    QuietEditorUi ui;
    EditorEnv env;
    env.ui = &ui;
    EXPECT_EQ(fatalCheck(env, "Message", c.value, c.reference, c.mode), c.fails) << c.value << " " << c.mode;
    EXPECT_EQ(ui.fatalCount, c.fails ? 1 : 0);
    if (c.fails) {
      EXPECT_EQ(ui.lastFatal, "Message");
    }
  }
}

TEST_F(SettingsFolder, TheProgramFileAndTheDataFolders) {
  EXPECT_FALSE(programFilePresent(vars.programFolder, "zabedit2"));
  writeFile(root + "/zabedit2", {1});
  EXPECT_TRUE(programFilePresent(vars.programFolder, "zabedit2"));
  EXPECT_FALSE(programFilePresent(vars.programFolder, ""));
  // One folder exists beforehand, so makeDataFolders must accept it and still create the other
  // two.
  std::filesystem::create_directory(root + "/Levels");
  ASSERT_TRUE(makeDataFolders(vars.programFolder));
  for (const char* d : {"Styles", "Levels", "Sets"}) EXPECT_TRUE(std::filesystem::is_directory(root + "/" + d)) << d;
  // A file where a folder belongs.
  std::filesystem::remove(root + "/Sets");
  // The name is taken by a plain file, so merely checking that the path exists would wrongly
  // report success.
  writeFile(root + "/Sets", {1});
  EXPECT_FALSE(makeDataFolders(vars.programFolder));
}

}  // namespace
