/*
 * Checks the list of level files in a set: how nodes are added, named, moved and removed, how the
 * list is saved and loaded, and how a level path is resolved. Two builders produce the bytes of
 * level and list files, the tests write them into the sandbox's folders, and the list reads them
 * back. Results are judged by the file names in order, the level name shown for a node, and the
 * count and text of the last message in the sandbox's user interface. Every test starts with a
 * fresh sandbox, but a table of cases shares one list, so its loop has to undo what the previous
 * case left.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "common/atomicfile.h"
#include "editor/editorstyle_builder.h"

using namespace zabtest;

namespace {

// A minimal level file: directory and a Stats section with the name.
std::vector<uint8_t> tinyLevel(const std::string& name, size_t padTo = 0) {
  ByteWriter w;
  // These four bytes put the Stats section at offset 4, which makes byte 4 of the file the
  // section's version.
  w.u32(0);
  LevelPosClass dir;
  // The offset must be taken before the section's first byte is written, and the directory can
  // only follow once it is known.
  dir.entry[LEV_STATS] = static_cast<uint32_t>(w.size());
  w.u8(1);
  w.countedString(name);
  while (w.size() + 32 < padTo) w.u8(0xAA);
  dir.write(w);
  return w.data();
}

// Writes version 2, the set name, then a tag byte 1 before each file name and a closing tag. The
// parameter end replaces the closing 0 with another tag, and a negative value leaves it out, which
// gives the damaged files of the load test.
std::vector<uint8_t> lstBytes(const std::string& setName, const std::vector<std::string>& names, int end = 0) {
  ByteWriter w;
  w.u8(2);
  w.countedString(setName);
  for (const auto& n : names) {
    w.u8(1);
    w.countedString(n);
  }
  if (end >= 0) w.u8(static_cast<uint8_t>(end));
  return w.data();
}

class SetListTest : public ::testing::Test {
 protected:
  SetListClass& list() { return box.list; }
  std::vector<std::string> names() {
    std::vector<std::string> out;
    // Positions start at 1, and the null that nodeAt gives past the last node ends the loop.
    for (int i = 1; SetNodeClass* n = list().nodeAt(i); ++i) out.push_back(n->fileName);
    return out;
  }
  DocSandbox box;
};

// Paths are compared with their case, the extension without it: A.lev is a second node beside
// a.lev, and b.LEV is accepted. Files that do not exist are added without a message too.
TEST_F(SetListTest, AddingKeepsOneNodePerExactPath) {
  std::string a = box.levels("a.lev");
  writeFile(a, tinyLevel("Level A"));
  EXPECT_TRUE(list().addLevelFile(a));
  EXPECT_TRUE(list().addLevelFile(a));
  EXPECT_EQ(list().count(), 1);
  EXPECT_TRUE(list().addLevelFile(box.levels("A.lev")));  // another case: another node
  EXPECT_TRUE(list().addLevelFile(box.levels("b.LEV")));
  EXPECT_EQ(list().count(), 3);
  EXPECT_EQ(box.ui.messageCount, 0);
  EXPECT_FALSE(list().addLevelFile(box.levels("c.txt")));
  EXPECT_EQ(box.ui.lastLine1, "Invalid Filename.");
  EXPECT_EQ(box.ui.lastLine2, "Must be an *.LEV file");
  EXPECT_EQ(list().count(), 3);
}

TEST_F(SetListTest, NodesShowTheLevelNameOrWhyNot) {
  writeFile(box.levels("good.lev"), tinyLevel("Nice Level"));
  std::vector<uint8_t> cut = tinyLevel("Cut Level");
  cut.resize(cut.size() - 40);
  writeFile(box.levels("cut.lev"), cut);
  std::vector<uint8_t> v9 = tinyLevel("Other");
  // Byte 4 is the version of the Stats section, right after the four leading bytes.
  v9[4] = 9;
  writeFile(box.levels("v9.lev"), v9);
  mkdir(box.levels("dir.lev").c_str(), 0755);
  // Opening a pipe for reading blocks until a writer appears, so a reader that simply opened this
  // path would hang the test.
  mkfifo(box.levels("fifo.lev").c_str(), 0644);
  struct Case {
    const char* file;
    const char* name;
  } cases[] = {{"good.lev", "Nice Level"},   {"cut.lev", "Invalid File!"},      {"v9.lev", "Invalid Filename!"},
               {"gone.lev", "Invalid Filename!"}, {"dir.lev", "Invalid Filename!"}, {"fifo.lev", "Invalid Filename!"}};
  for (const Case& c : cases) {
    // Without the reset the node of the first case would stay at position 1 and be checked again.
    list().resetList();
    list().addLevelFile(box.levels(c.file));
    EXPECT_EQ(list().nodeAt(1)->levelName, c.name) << c.file;
  }
}

TEST_F(SetListTest, RemoveAndMoveWithinTheList) {
  for (const char* n : {"1.lev", "2.lev", "3.lev"}) list().addLevelFile(n);
  // Valid positions are 1 to 3. Positions outside them, the first node moving up and the last
  // moving down are refused and leave the order as it was.
  EXPECT_FALSE(list().removeAt(0));
  EXPECT_FALSE(list().removeAt(4));
  EXPECT_FALSE(list().moveUp(1));
  EXPECT_FALSE(list().moveDown(3));
  EXPECT_EQ(names(), (std::vector<std::string>{"1.lev", "2.lev", "3.lev"}));
  EXPECT_TRUE(list().moveUp(3));
  EXPECT_EQ(names(), (std::vector<std::string>{"1.lev", "3.lev", "2.lev"}));
  EXPECT_TRUE(list().moveDown(1));
  EXPECT_EQ(names(), (std::vector<std::string>{"3.lev", "1.lev", "2.lev"}));
  EXPECT_TRUE(list().removeAt(2));
  EXPECT_EQ(names(), (std::vector<std::string>{"3.lev", "2.lev"}));
  // Rewinding places the cursor before the first node, so there is no current name until next has
  // been called once.
  list().rewind();
  std::string f;
  EXPECT_FALSE(list().currentFileName(f));
  ASSERT_TRUE(list().next());
  ASSERT_TRUE(list().currentFileName(f));
  EXPECT_EQ(f, "3.lev");
  ASSERT_TRUE(list().next());
  EXPECT_FALSE(list().next());
}

TEST_F(SetListTest, SaveAndLoadKeepNamesAndOrder) {
  writeFile(box.levels("one.lev"), tinyLevel("One"));
  list().setName = "My Set";
  list().addLevelFile(box.levels("one.lev"));
  list().addLevelFile("rel/two.lev");
  std::string p = box.sets("my.LST");
  ASSERT_TRUE(list().saveList(p, 3, 4));
  EXPECT_EQ(list().hasFile, 1);
  EXPECT_EQ(list().filePath, p);
  // Separators are written as backslashes.
  std::vector<uint8_t> bytes = readFile(p);
  std::string expectedFirst = box.levels("one.lev");
  std::replace(expectedFirst.begin(), expectedFirst.end(), '/', '\\');
  // The exact bytes pin the format: backslashes in the file, while loading below turns them back
  // into forward slashes.
  EXPECT_EQ(bytes, lstBytes("My Set", {expectedFirst, "rel\\two.lev"}));

  list().resetList();
  ASSERT_TRUE(list().loadList(p, 3, 4));
  EXPECT_EQ(list().setName, "My Set");
  EXPECT_EQ(names(), (std::vector<std::string>{box.levels("one.lev"), "rel/two.lev"}));
  // The list file holds only paths, so this name must have been read from the level file again
  // during loading.
  EXPECT_EQ(list().nodeAt(1)->levelName, "One");
  EXPECT_EQ(list().hasFile, 1);
  EXPECT_EQ(list().nameOffset, 3);
  EXPECT_EQ(list().extOffset, 4);
}

TEST_F(SetListTest, LoadMessagesAndWhatTheyLeave) {
  std::string old = box.sets("old.lst");
  // Writes the file and returns its path, so all the damaged lists exist once the table is built.
  auto put = [&](const std::string& name, const std::vector<uint8_t>& b) {
    writeFile(box.sets(name), b);
    return box.sets(name);
  };
  std::vector<uint8_t> v1 = lstBytes("x", {"a.lev"});
  v1[0] = 1;
  struct Case {
    const char* what;
    std::string path;
    const char* line1;
    const char* line2;
    int messages;
    bool loaded;
    // A wrong extension, a missing file or a bad version is noticed before the old list is
    // touched, so keep.lev stays. A bad tag or a missing end shows up only after the old list is
    // gone, and the list ends up empty.
    std::vector<std::string> after;  // the list afterwards
  } cases[] = {
      {"extension", box.sets("x.txt"), "Invalid Filename.", "Must be an *.LST file.", 1, false, {"keep.lev"}},
      {"missing", box.sets("none.lst"), "Unable to open file", "for input. Missing?", 1, false, {"keep.lev"}},
      {"version 1", put("v1.lst", v1), "Unable to load file.", "Invalid saved format.", 1, false, {"keep.lev"}},
      {"empty file", put("e.lst", {}), "Unable to load file.", "Invalid saved format.", 1, false, {"keep.lev"}},
      {"tag 2", put("t2.lst", lstBytes("x", {"a.lev"}, 2)), "Unable to load file.", "Invalid saved format.", 1,
       false, {}},
      {"tag 255", put("t255.lst", lstBytes("x", {"a.lev"}, 255)), "Unable to load file.", "Invalid saved format.",
       1, false, {}},
      {"no end", put("ne.lst", lstBytes("x", {"a.lev"}, -1)), "Unable to load file.", "Invalid saved format.", 1,
       false, {}},
      {"non-level names", put("nl.lst", lstBytes("x", {"a.txt", "b.lev", "c.doc", "b.lev"})), "Invalid Filename.",
       "Must be an *.LEV file", 2, true, {"b.lev"}},
      {"windows names", put("w.lst", lstBytes("x", {"C:\\Games\\Levels\\w.lev"})), "", "", 0, true,
       {"C:/Games/Levels/w.lev"}},
  };
  for (const Case& c : cases) {
    list().resetList();
    list().addLevelFile("keep.lev");
    list().setName = "Kept";
    // The counters are cleared after the list is set up, so that only messages of loadList are
    // counted.
    box.ui.messageCount = 0;
    box.ui.lastLine1.clear();
    box.ui.lastLine2.clear();
    EXPECT_EQ(list().loadList(c.path, 0, 0), c.loaded) << c.what;
    EXPECT_EQ(box.ui.messageCount, c.messages) << c.what;
    EXPECT_EQ(box.ui.lastLine1, c.line1) << c.what;
    EXPECT_EQ(box.ui.lastLine2, c.line2) << c.what;
    EXPECT_EQ(names(), c.after) << c.what;
    EXPECT_EQ(list().hasFile, c.loaded ? 1 : 0) << c.what;
    // A load that fails halfway drops the set name along with the nodes.
    if (!c.loaded && c.after.empty()) {
      EXPECT_EQ(list().setName, "Untitled") << c.what;
    }
  }
}

TEST_F(SetListTest, SaveRefusesWhatTheFormatCannotHold) {
  std::string p = box.sets("s.lst");
  list().setName = "Good";
  list().addLevelFile("a.lev");
  // This file is the reference: each refused save below must leave its bytes unchanged.
  ASSERT_TRUE(list().saveList(p, 0, 0));
  std::vector<uint8_t> good = readFile(p);
  struct Case {
    const char* what;
    std::string setName;
    // 251 characters and the extension make 255, one more than a name may have.
    std::string level;
    std::string path;
    const char* line1;
    const char* line2;
  } cases[] = {
      {"extension", "Good", "", box.sets("s.set"), "Invalid Filename.", "Must be an *.LST file."},
      {"set name 255", std::string(255, 'n'), "", p, "Unable to save file.", "The set name is too long."},
      {"path 255", "Good", std::string(251, 'p') + ".lev", p, "Unable to save file.",
       "A level file name is too long."},
      {"folder missing", "Good", "", box.root + "/no/s.lst", "Unable to open file", "for output. Bad Man!"},
  };
  for (const Case& c : cases) {
    list().setName = c.setName;
    if (!c.level.empty()) list().addLevelFile(c.level);
    EXPECT_FALSE(list().saveList(c.path, 0, 0)) << c.what;
    EXPECT_EQ(box.ui.lastLine1, c.line1) << c.what;
    EXPECT_EQ(box.ui.lastLine2, c.line2) << c.what;
    EXPECT_EQ(readFile(p), good) << c.what;
    // The added level sits last, and unless it is removed the next case would be refused for the
    // long path.
    if (!c.level.empty()) list().removeAt(list().count());
  }
  // 254 bytes fit.
  list().setName = std::string(254, 'n');
  list().addLevelFile(std::string(250, 'p') + ".lev");
  ASSERT_TRUE(list().saveList(p, 0, 0));
  list().resetList();
  ASSERT_TRUE(list().loadList(p, 0, 0));
  EXPECT_EQ(list().setName.size(), 254u);
  // The long path is the second node, behind a.lev.
  EXPECT_EQ(list().nodeAt(2)->fileName.size(), 254u);
}

TEST_F(SetListTest, AnInterruptedSaveKeepsTheOldList) {
  std::string p = box.sets("s.lst");
  list().addLevelFile("a.lev");
  ASSERT_TRUE(list().saveList(p, 0, 0));
  std::vector<uint8_t> good = readFile(p);
  list().addLevelFile("b.lev");
  AtomicFile::injectFailureAfter(3);
  EXPECT_FALSE(list().saveList(p, 0, 0));
  // The failure is set on the class and not on this list, so it has to be switched off or later
  // saves would fail too.
  AtomicFile::injectFailureAfter(-1);
  EXPECT_EQ(box.ui.lastLine2, "Unable to write the file");
  EXPECT_EQ(readFile(p), good);
  // The first save had succeeded, yet the changed list no longer counts as saved.
  EXPECT_EQ(list().hasFile, 0);
}

// A relative path is tried in the folder of the sets first, with backslashes turned into slashes
// and the dots kept. If the path as given leads nowhere, the bare file name is looked up in Levels
// without regard to case, so HERE.LEV finds Here.lev.
TEST_F(SetListTest, LevelPathsResolveAgainstTheSetsFolderThenLevels) {
  writeFile(box.levels("Here.lev"), tinyLevel("Here"));
  writeFile(box.sets("near.lev"), tinyLevel("Near"));
  EXPECT_EQ(list().resolveLevelPath("near.lev"), box.sets("near.lev"));
  EXPECT_EQ(list().resolveLevelPath("..\\Levels\\Here.lev"), box.sets("../Levels/Here.lev"));
  EXPECT_EQ(list().resolveLevelPath("D:\\old\\HERE.LEV"), box.levels("Here.lev"));
  EXPECT_EQ(list().resolveLevelPath(box.levels("Here.lev")), box.levels("Here.lev"));
}

}  // namespace
