// zabtool import-v1: a version-1 level written from the old layout, imported
// with the bundled standard styles into a level file that the editor reads
// back and the game plays; failures print the import's message and write
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "build_level_tool.h"
#include "editor/v1_builder.h"

namespace fs = std::filesystem;
using namespace v1test;

namespace {

const fs::path kStyles = fs::path(ZAB_BINARY_DIR) / "content/out/Styles";

// Each test gets its own sandbox with copies of the six style files, so a test may delete or add
// files there without touching the built content.
class ImportV1Tool : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"Default.sty", "orig-dirt.sty", "orig-columns.sty", "orig-pink.sty", "orig-fire.sty",
                          "orig-blue.sty"}) {
      // A missing style fails the test here instead of skipping it, and the fatal assertion keeps
      // the test body from running.
      ASSERT_TRUE(fs::exists(kStyles / f)) << f;
      fs::copy_file(kStyles / f, box.styles(f));
    }
  }
  // Calls that leave the name at its default all target the same path, so a test that needs two
  // old levels at once must name the second.
  std::string write(const V1Level& old, const std::string& file = "Homemade.001") {
    std::string path = box.levels(file);
    zabtest::writeFile(path, old.bytes());
    return path;
  }
  tooltest::Run zabtool(const std::vector<std::string>& args) { return tooltest::zabtool(box.root, args); }

  // A walk from an entrance hatch to an exit over a floor.
  static V1Level walk() {
    V1Level old;
    old.set = 1;
    old.name = "Stroll";
    old.minutes = 2;
    old.seconds = 0;
    old.pibbets = 3;
    old.toSave = 2;
    old.rate = 90;
    old.start = 0;
    // The walk runs from x 40 to the exit at x 300; the box from 600 to 640 lies beyond it and is
    // there to be imported, not to be met.
    old.objects = {placeRecord(1, 40, 40, {1, 1}), placeRecord(2, 300, 92, {1, 1}), boxRecord(4, 600, 100, 640, 130)};
    // Every one of the 960 columns gets the same two runs of 20 rows in different colours, which
    // makes a flat floor without gaps.
    for (int x = 0; x < 960; ++x) old.columns.push_back({x, runColumn(120, {{20, 100}, {20, 120}})});
    return old;
  }

  zabtest::DocSandbox box;
};

TEST_F(ImportV1Tool, ImportsALevelThatTheEditorReadsAndTheGamePlays) {
  std::string old = write(walk());
  std::string out = box.levels("stroll.lev");
  tooltest::Run r = zabtool({"import-v1", old, out});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");

  // The two offsets are the length of the levels folder and the path length less the four
  // characters of ".lev", which leaves the bare name "stroll" between them.
  ASSERT_TRUE(box.level.openLevel(out, static_cast<int>(box.env.vars.levelsFolder.size()),
                                  static_cast<int>(out.size()) - 4))
      << box.env.vars.messageLine2;
  EXPECT_EQ(box.level.name, "Stroll");
  EXPECT_EQ(box.level.pibbetCount, 3);
  EXPECT_EQ(box.level.toSave, 2);
  EXPECT_EQ(box.style.fileName(), "orig-dirt.sty");
  EXPECT_EQ(box.level.objectCount(), 3);
  const Page& terrain = *box.gfx.page(box.level.terrainPage);
  // The floor written at 120 is expected 40 rows lower: 159 is still empty, 160 is the first solid
  // row, and the first run of 20 rows ends at 179.
  EXPECT_EQ(terrain.at(500, 159), 0);
  EXPECT_NE(terrain.at(500, 160), 0);
  EXPECT_NE(terrain.at(500, 180), terrain.at(500, 179));  // the second run's colour

  r = zabtool({"play", out, "--json", "--seed", "3"});
  ASSERT_EQ(r.code, 0) << r.err;
  // Two saved would be enough to win, so asking for all three also catches a single pibbet lost on
  // the way.
  for (const char* want : {"\"released\": 3", "\"saved\": 3", "\"ended\": true", "\"won\": true"})
    EXPECT_NE(r.out.find(want), std::string::npos) << want << "\n" << r.out;
}

TEST_F(ImportV1Tool, FailuresPrintTheMessageAndWriteNothing) {
  // Each case spoils one field of an otherwise good level, so the message can only come from that
  // field. The text is compared whole, line breaks included.
  const struct {
    const char* what;
    std::function<void(V1Level&)> change;
    const char* err;
  } cases[] = {
      {"file tag", [](V1Level& l) { l.fileTag = "<X>"; }, "Error in loading level\nInvalid old level file\n"},
      {"set number", [](V1Level& l) { l.set = 9; }, "Error in loading level\nInvalid set# in old file\n"},
      {"object type", [](V1Level& l) { l.objects = {Bytes{15}}; },
       "Invalid Object! A used Object\nis not included in new style.\n"},
      {"terrain tag", [](V1Level& l) { l.terrainTag = "<>>"; }, "Error in loading level\nInvalid level in old file\n"},
  };
  const std::string out = box.levels("kept.lev");
  const std::vector<uint8_t> before = {1, 2, 3};
  // The output exists beforehand with known bytes, so an import that truncates or replaces it
  // before failing is noticed.
  zabtest::writeFile(out, before);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh level for each case keeps one case's damage out of the next.
    V1Level old = walk();
    c.change(old);
    tooltest::Run r = zabtool({"import-v1", write(old), out});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(zabtest::readFile(out), before);
  }
  tooltest::Run r = zabtool({"import-v1", box.levels("missing.001"), box.levels("new.lev")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "Error in loading level\nUnable to open file\n");
  r = zabtool({"import-v1", write(walk()), box.levels("new.txt")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "Cannot save level\nMust be an *.LEV file.\n");
  // This comes after the other failing imports because the style stays gone for the rest of the
  // test. The level uses set 1, whose style is still present, so Default.sty is required as well.
  fs::remove(box.styles("Default.sty"));
  r = zabtool({"import-v1", write(walk()), box.levels("new.lev")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "Error in loading level\nMissing standard style file\n");
  for (const char* f : {"new.lev", "new.txt"}) EXPECT_FALSE(fs::exists(box.levels(f))) << f;
  // Wrong usage returns 2, distinct from the 1 of an import that was tried and failed.
  EXPECT_EQ(zabtool({"import-v1", "only-one"}).code, 2);
}

TEST_F(ImportV1Tool, TheProgramFolderCanBeNamed) {
  std::string old = write(walk());
  fs::create_directory(box.root + "/other");
  std::string out = box.root + "/other/elsewhere.lev";
  // The same level and output path are used twice, so the folder option alone turns the failure
  // into a success.
  EXPECT_EQ(zabtool({"import-v1", old, out}).code, 1);  // no Styles folder beside it
  tooltest::Run r = zabtool({"import-v1", old, out, "--folder", box.root});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(fs::exists(out));
}

}  // namespace
