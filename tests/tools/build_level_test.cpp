// zabtool build-level on the built program.
#include <gtest/gtest.h>

#include "build_level_tool.h"

using namespace zabtest;
using tooltest::zabtool;

namespace {

// The tests rely on these values: the width, the pibbet and digger counts, the name and the
// position of the piece are all read back from the built level.
const char* kSource = R"(# test level
name "From text"
style "Test.sty"
size 400 200
pibbets 25
save 10
skills digger 3
hint "Dig"
piece 0 at 0 190
object entrance at 10 10
box metal 0 190 19 199
)";

class BuildLevelTool : public ::testing::Test {
 protected:
  void SetUp() override { box.installStyles(); }
  // Reads a level file with the editor's reader.
  bool readBack(const std::string& path) {
    // The same level object serves several reads in one test, so the objects of the previous one
    // are removed first.
    box.level.removeAllObjects();
    FileInStream in;
    return in.open(path) && box.level.readLevel(in);
  }
  DocSandbox box;
};

TEST_F(BuildLevelTool, BuildsBesideTheSourceOrWhereAsked) {
  std::string src = box.levels("castle.txt");
  tooltest::writeText(src, kSource);
  // With no output named, the result goes beside the source with its extension replaced:
  // castle.txt becomes castle.lev.
  tooltest::Run r = zabtool(box.root, {"build-level", src});
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_TRUE(readBack(box.levels("castle.lev"))) << box.env.vars.messageLine2;
  EXPECT_EQ(box.level.name, "From text");
  EXPECT_EQ(box.level.width, 400);
  EXPECT_EQ(box.level.pibbetCount, 25);
  // Digger is the last of the eight skills, counted from 0.
  EXPECT_EQ(box.level.skillCounts[7], 3);
  EXPECT_EQ(box.level.objectCount(), 2);
  // The piece is placed at 0, 190, so this pixel lies 5 across and 5 down inside it.
  EXPECT_EQ(box.gfx.page(box.level.terrainPage)->at(5, 195), rgb565(160, 96, 32));

  // A source outside the program folder names it with --folder.
  std::string elsewhere = box.root + "/work";
  std::filesystem::create_directory(elsewhere);
  tooltest::writeText(elsewhere + "/x.src", kSource);
  // The explicit output also shows that an upper-case extension is accepted; the check below makes
  // sure no second file appears beside the source.
  r = zabtool(box.root, {"build-level", elsewhere + "/x.src", box.levels("Out.LEV"), "--folder", box.root});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(readBack(box.levels("Out.LEV")));
  EXPECT_FALSE(isRegularFile(elsewhere + "/x.lev"));
}

TEST_F(BuildLevelTool, ErrorsNameTheFileAndLineAndWriteNothing) {
  std::string src = box.levels("bad.txt");
  std::string out = box.levels("bad.lev");
  // An output that exists beforehand shows that a failed build neither overwrites nor removes it.
  writeFile(out, {1, 2, 3});
  struct Case {
    std::string source;
    std::string err;
  } cases[] = {
      {"style \"Test.sty\"\n\nskill pilot 2\n",
       src + ": line 3: unknown skill \"pilot\" (climber, floater, bomber, blocker, builder, basher, miner, digger)\n"},
      {"name \"No style\"\n", src + ": the source names no style\n"},
      {"style \"Other.sty\"\n", src + ": line 1: cannot load the style \"Other.sty\": Missing Style File!\n"},
  };
  for (const Case& c : cases) {
    tooltest::writeText(src, c.source);
    tooltest::Run r = zabtool(box.root, {"build-level", src});
    EXPECT_EQ(r.code, 1) << c.source;
    EXPECT_EQ(r.err, c.err) << c.source;
    EXPECT_EQ(readFile(out), (std::vector<uint8_t>{1, 2, 3})) << c.source;
  }
  tooltest::Run missing = zabtool(box.root, {"build-level", box.levels("none.txt")});
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err, box.levels("none.txt") + ": cannot read the file\n");
}

TEST_F(BuildLevelTool, UsageErrors) {
  tooltest::writeText(box.levels("a.txt"), kSource);
  // In order: no source, one name too many, an output that does not end in .lev, and an unknown
  // option. Usage errors exit with 2, errors in the source with 1.
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"build-level"}, {"build-level", "a", "b.lev", "c"}, {"build-level", box.levels("a.txt"), "out.txt"},
           {"build-level", box.levels("a.txt"), "--bogus"}}) {
    tooltest::Run r = zabtool(box.root, args);
    EXPECT_EQ(r.code, 2) << args.size();
    EXPECT_FALSE(r.err.empty());
  }
}

}  // namespace
