// Writes the seed corpora of the editor's fuzz targets with the editor's own
// writers when ZAB_WRITE_CORPUS names the fuzz/corpus folder; otherwise it
// checks that the committed seeds still read.
#include <gtest/gtest.h>

#include <cstdlib>

#include "editor/document/imagewrite.h"
#include "editor/editorstyle_builder.h"

using namespace zabtest;

namespace {

// Fills the sandbox level for one seed. A plain level has only a strip of ground; a rich one adds
// texts, style objects and boxes, so the seeds reach every object branch used here.
void buildSeedLevel(DocSandbox& box, int w, int h, bool rich) {
  LevelDocClass& d = box.level;
  d.resetToNew();
  d.resize(w, h);
  d.name = rich ? "Seed level" : "Plain";
  d.hints = rich ? "First\r\n\r\nSecond" : "";
  d.intro = rich ? "Go!" : "";
  d.skillCounts[3] = 5;
  // The view is 320 wide, so this is its rightmost start: 640 for a width of 960, and 0 for 320.
  d.startX = w - 320;
  paint(*box.gfx.page(d.terrainPage), 0, h - 30, w, h, rgb565(160, 96, 32));
  if (!rich) return;
  // Definitions 0 to 3 at x 20, 60, 100 and 140, with one object in the back and one mirrored.
  for (int def = 0; def < 4; ++def) {
    auto* o = new StyleObjClass(box.env);
    o->definitionIndex = def;
    o->x = 20 + 40 * def;
    o->y = h - 40;
    o->inBack = def == 1;
    o->flipLeftRight = def == 2;
    o->dataNumber = def;
    d.appendObject(o);
  }
  for (int type : {20, 21, 22}) {
    auto* b = new BoxObjClass(box.env);
    b->boxType = type;
    // Types 20 to 22 give left edges 200, 210 and 220, each box 9 columns wide, so they do not
    // overlap and fit even the 330-wide level.
    b->left = 10 * type;
    b->top = h - 30;
    b->right = 10 * type + 8;
    b->bottom = h - 1;
    d.appendObject(b);
  }
}

TEST(DocumentCorpus, SeedsAreWrittenByTheEditorsWriters) {
  if (!levelImageEncoderAvailable()) GTEST_SKIP() << "no image encoder linked";
  DocSandbox box;
  ASSERT_TRUE(box.loadTestStyle());
  // Without the variable the files go to the sandbox, and the same writing and reading is still
  // tested.
  const char* out = std::getenv("ZAB_WRITE_CORPUS");
  std::string levels = out ? std::string(out) + "/fuzz_level_editor/" : box.root + "/";
  std::string lists = out ? std::string(out) + "/fuzz_setlist/" : box.root + "/";
  struct Seed {
    const char* file;
    int w, h;
    bool rich;
  } seeds[] = {{"plain320.lev", 320, 200, false}, {"rich960.lev", 960, 200, true}, {"tall.lev", 330, 400, true}};
  for (const Seed& s : seeds) {
    buildSeedLevel(box, s.w, s.h, s.rich);
    std::string p = levels + s.file;
    // The last argument is where the four-character extension starts in the path.
    ASSERT_TRUE(box.level.saveLevel(p, 0, static_cast<int>(p.size()) - 4)) << box.env.vars.messageLine2;
    // The list is emptied so that the objects read back come from the file alone.
    box.level.removeAllObjects();
    FileInStream in;
    ASSERT_TRUE(in.open(p));
    ASSERT_TRUE(box.level.readLevel(in)) << s.file;
  }
  SetListClass& list = box.list;
  list.setName = "Seed set";
  list.addLevelFile("a.lev");
  list.addLevelFile("..\\Levels\\B.lev");
  ASSERT_TRUE(list.saveList(lists + "two.lst", 0, 0));
  // Clears the first list's two entries, which would otherwise end up in the second file too.
  list.resetList();
  list.setName = "Bad names";
  list.addLevelFile("a.lev");
  list.addLevelFile("missing.lev");
  ASSERT_TRUE(list.saveList(lists + "missing.lst", 0, 0));
}

// Needs only the reader, so it also runs when no image encoder is linked.
TEST(DocumentCorpus, CommittedLevelSeedsRead) {
  DocSandbox box;
  ASSERT_TRUE(box.loadTestStyle());
  for (const char* f : {"plain320.lev", "rich960.lev", "tall.lev"}) {
    FileInStream in;
    ASSERT_TRUE(in.open(std::string(ZAB_SOURCE_DIR) + "/fuzz/corpus/fuzz_level_editor/" + f)) << f;
    // The same box serves all three files, so the objects of the previous one are dropped first.
    box.level.removeAllObjects();
    EXPECT_TRUE(box.level.readLevel(in)) << f << ": " << box.env.vars.messageLine2;
  }
}

}  // namespace
