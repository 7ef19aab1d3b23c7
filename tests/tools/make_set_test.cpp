// zabtool make-set on the built program.
#include <gtest/gtest.h>

#include "build_level_tool.h"
#include "tests/data/level_builder.h"

using namespace zabtest;
using tooltest::zabtool;

namespace {

// Packs two levels of known size into a set with zabtool make-set and checks the layout of the
// result, then the failures. The fixture writes the style, both levels and the list before each
// test, and keeps the level bytes in a and b, so they can still be compared or cut short after the
// files change. A failed run must exit with 1 and leave an earlier set as it was; wrong arguments
// exit with 2.
class MakeSetTool : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile(box.styles("Test.sty"), lb::buildStyle(lb::testStyle()));
    a = lb::paddedLevel("A", 300);
    b = lb::paddedLevel("B", 500);
    writeFile(box.levels("a.lev"), a);
    writeFile(box.levels("b.lev"), b);
    box.list.setName = "Tool Set";
    // One level is named relative to the list's folder, the next by its sandbox path; both must be
    // found.
    box.list.addLevelFile("../Levels/a.lev");
    box.list.addLevelFile(box.levels("b.lev"));
    ASSERT_TRUE(box.list.saveList(box.sets("pack.lst"), 0, 0));
  }
  // There is no bounds check: at + 4 must not pass the end, which the size assertion ahead of the
  // calls ensures.
  static uint32_t u32At(const std::vector<uint8_t>& v, size_t at) { return loadU32(v.data() + at); }
  DocSandbox box;
  std::vector<uint8_t> a, b;
};

TEST_F(MakeSetTool, WritesTheSetBesideTheList) {
  tooltest::Run r = zabtool(box.root, {"make-set", box.sets("pack.lst")});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "copying level 1 of 2\ncopying level 2 of 2\n");
  std::vector<uint8_t> set = readFile(box.sets("pack.set"));
  // Leading offset, two levels, name length and text, two more bytes, then two 4-byte offsets: 824
  // bytes in all.
  ASSERT_EQ(set.size(), 4 + 300 + 500 + 1 + 9 + 2 + 8u);
  EXPECT_EQ(u32At(set, 0), 804u);
  EXPECT_TRUE(std::equal(a.begin(), a.end(), set.begin() + 4));
  EXPECT_TRUE(std::equal(b.begin(), b.end(), set.begin() + 304));
  EXPECT_EQ(set[804], 9);  // "Tool Set" as a counted string
  // The level offsets start at 804 + 1 + 9 + 2 = 816: level 1 follows the leading 4 bytes, level 2
  // lies at 4 + 300 = 304.
  EXPECT_EQ(u32At(set, 804 + 1 + 9 + 2), 4u);
  EXPECT_EQ(u32At(set, 804 + 1 + 9 + 6), 304u);

  r = zabtool(box.root, {"make-set", box.sets("pack.lst"), box.root + "/other.set", "--quiet"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(readFile(box.root + "/other.set"), set);
}

TEST_F(MakeSetTool, FailuresKeepAnOldSet) {
  // Two bytes are too short for a packed set, so an overwrite would show.
  writeFile(box.sets("pack.set"), {5, 5});
  std::remove(box.levels("b.lev").c_str());
  tooltest::Run r = zabtool(box.root, {"make-set", box.sets("pack.lst"), "--quiet"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "Error Saving File.\nPossible missing level file: " + box.levels("b.lev") + "\n");
  EXPECT_EQ(readFile(box.sets("pack.set")), (std::vector<uint8_t>{5, 5}));

  // A level the game cannot load is not packed.
  for (const std::vector<uint8_t>& broken : {std::vector<uint8_t>{}, std::vector<uint8_t>(b.begin(), b.begin() + 100)}) {
    writeFile(box.levels("b.lev"), broken);
    r = zabtool(box.root, {"make-set", box.sets("pack.lst"), "--quiet"});
    EXPECT_EQ(r.code, 1) << broken.size();
    EXPECT_EQ(r.err, "Error Saving File.\n" + box.levels("b.lev") + ": not a readable set or level file\n")
        << broken.size();
    EXPECT_EQ(readFile(box.sets("pack.set")), (std::vector<uint8_t>{5, 5}));
  }

  writeFile(box.sets("bad.lst"), {1, 1, 0});
  r = zabtool(box.root, {"make-set", box.sets("bad.lst")});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "Unable to load file.\nInvalid saved format.\n");
  EXPECT_FALSE(isRegularFile(box.sets("bad.set")));

  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {"make-set"}, {"make-set", box.sets("pack.lst"), "x.lev"}, {"make-set", "a", "b.set", "c"}}) {
    EXPECT_EQ(zabtool(box.root, args).code, 2) << args.size();
  }
}

}  // namespace
