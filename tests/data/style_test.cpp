// The game's style loader: binding, directory, sprite-set sections and links,
// images, media, and the sprite-set readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "game/data/sprites.h"
#include "game/data/style.h"
#include "tests/data/style_fixture.h"

using namespace stytest;

namespace {

// Background of the sheets. No spriteColour value for the sprite counts used here equals it, so a
// background pixel can't pass for a sprite.
constexpr uint16_t kKey = 0xF81F;

// Counts from i + 1 so that sprite 0 is not black: sprite 0 gets 0x0841 and sprite 3 gets 0x2104.
// The values stay distinct and fit 16 bits for i up to 30; the largest sheet here has 15 sprites.
uint16_t spriteColour(int i) { return static_cast<uint16_t>(0x0841 * (i + 1)); }

// n sprites of w x h side by side, each in its own colour.
Image spriteSheet(int n, int w, int h) {
  Image img(n * w, h, kKey);
  // The right and bottom edges of fill are exclusive, so neighbouring sprites touch and no
  // background shows between them.
  for (int i = 0; i < n; ++i) img.fill(i * w, 0, (i + 1) * w, h, spriteColour(i));
  return img;
}

// The sheet and the sprite table come from the same n, w and h, so each table rectangle covers
// exactly one colour. Tests rely on this to tell from a single pixel which sprite they got.
Bytes simpleSet(int n, int w, int h, const ObjectTable& objects = ObjectTable()) {
  return inlineSet(imageRecord(spriteSheet(n, w, h)), spriteTable(spriteRow(n, w, h)),
                   objects.bytes());
}

// A style with distinct sheets in its three game sections.
Bytes leafStyle() {
  // The sheets are 40, 20 and 18 pixels wide, so a test can tell from the width alone which
  // section was loaded. Change these sizes together with the expected numbers in the tests.
  return StyleFile()
      .texts()
      .section(3, simpleSet(4, 10, 10))
      .section(6, simpleSet(2, 10, 5))
      .section(7, simpleSet(3, 6, 6, ObjectTable().window(0, 2, 3, 4)))
      .build();
}

// The section at the given entry is just a link. The loader looks up the same entry in the target,
// so entry 3 serves STY_STANDARDS and entry 6 serves STY_PIBBETS.
Bytes linkStyle(const std::string& target, int entry = 3) {
  return StyleFile().texts().section(entry, linkSet(target)).build();
}

// Whether effects can be decoded in this build (the mixer may not be present).
bool effectsAvailable() {
  // Tries a real load of a small wave rather than asking for a build option. The effect is
  // released whether or not the load worked, so the probe holds nothing when the test proper
  // starts.
  MemInStream in(soundRecord(waveFile()));
  EffectCl e;
  bool ok = e.load(in, "probe");
  e.release();
  return ok;
}

}  // namespace

class StyleTest : public StyleEnv {
 protected:
  // Gives back the sheet page held by the set and the media held by the style. Tests that create a
  // local StyleCl still load into this shared set, so its page has to be released here too.
  void cleanup() override {
    set.release();
    style.reset();
  }

  // Reads an image record from memory into the set.
  void loadSheet(const Image& img) {
    // Call this before readSprites, which clamps to the sheet's size and stores its page index. A
    // failed assertion leaves only this helper; the calling test goes on.
    MemInStream in(imageRecord(img));
    ASSERT_TRUE(set.readImage(in));
  }

  // Shared by the tests below. Loops over cases mostly bind a StyleCl of their own, so that no
  // case starts with the directory or media of the one before.
  SpriteSetCl set;
  StyleCl style;
};

// ---- binding --------------------------------------------------------------

TEST_F(StyleTest, OpenResolvesNamesOnlyInsideTheStylesFolder) {
  write("Plain.sty", leafStyle());
  write("Mixed.STY", leafStyle());
  write("sub/Deep.sty", leafStyle());
  // This file really exists one level above Styles, so the names that lead to it are refused
  // because of where they point and not because nothing is there. Folder.sty likewise exists, but
  // as a directory.
  ASSERT_TRUE(writeFileAtomic(folder + "Outside.sty", leafStyle()));
  std::filesystem::create_directory(styles() + "Folder.sty");

  struct Case {
    std::string name;
    bool ok;
    std::string bound;  // relative to Styles/
  } cases[] = {
      {"Plain.sty", true, "Plain.sty"},
      {"plain.STY", true, "Plain.sty"},
      {"mixed.sty", true, "Mixed.STY"},
      {"sub\\deep.sty", true, "sub/Deep.sty"},
      {"sub/./Deep.sty", true, "sub/Deep.sty"},
      {"../Outside.sty", false, ""},
      {"sub/../../Outside.sty", false, ""},
      {"..\\Outside.sty", false, ""},
      {folder + "Outside.sty", false, ""},
      {styles() + "Plain.sty", false, ""},
      {"Missing.sty", false, ""},
      {"Folder.sty", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StyleCl s;
    EXPECT_EQ(s.open(c.name, 0), c.ok);
    EXPECT_EQ(s.valid, c.ok ? 1 : 0);
    // The bound path carries the spelling found on disk, not the one asked for: "mixed.sty" binds
    // Styles/Mixed.STY, and "sub/./Deep.sty" loses its dot step. A refused name leaves the path
    // empty.
    EXPECT_EQ(s.path, c.ok ? styles() + c.bound : "");
    EXPECT_EQ(s.streamOpen, 0);
  }
}

TEST_F(StyleTest, OpenChecksTheExpectedSize) {
  Bytes file = leafStyle();
  write("Default.sty", file);
  // The size must match exactly: one byte more or less is refused. An expected size of 0 switches
  // the check off.
  EXPECT_FALSE(style.open("Default.sty", file.size() + 1));
  EXPECT_EQ(style.valid, 0);
  EXPECT_FALSE(style.open("Default.sty", file.size() - 1));
  EXPECT_TRUE(style.open("Default.sty", file.size()));
  EXPECT_TRUE(style.open("Default.sty", 0));
  EXPECT_EQ(style.valid, 1);
}

TEST_F(StyleTest, OpenWithoutSettingsFails) {
  write("Plain.sty", leafStyle());
  // Without the settings the style can't be bound. The pointer is put back afterwards because G is
  // global; the check between is an EXPECT, so a failure can't skip the restore.
  G.sys = nullptr;
  EXPECT_FALSE(style.open("Plain.sty", 0));
  G.sys = sys.get();
}

TEST_F(StyleTest, FailedOpenUnbindsAndOpeningAnotherStyleResets) {
  // Section 10 shows up as directory[9]. A.sty has that section and B.sty lacks it, so this one
  // entry tells whose directory is held.
  write("A.sty", StyleFile().section(10, fileList({{3, soundRecord(midiFile())}})).build());
  write("B.sty", leafStyle());
  ASSERT_TRUE(style.open("A.sty", 0));
  ASSERT_TRUE(style.loadMedia());
  ASSERT_EQ(style.music[3].loaded, 1);
  ASSERT_NE(style.directory[9], 0u);

  // The same file again changes nothing.
  EXPECT_TRUE(style.open("A.sty", 0));
  EXPECT_EQ(style.music[3].loaded, 1);
  EXPECT_NE(style.directory[9], 0u);

  // Binding a different file drops the media and the directory of the old one. Music 3 is
  // therefore unloaded although nobody released it by hand.
  EXPECT_TRUE(style.open("B.sty", 0));
  EXPECT_EQ(style.music[3].loaded, 0);
  EXPECT_EQ(style.directory[9], 0u);

  EXPECT_FALSE(style.open("Gone.sty", 0));
  EXPECT_EQ(style.valid, 0);
  EXPECT_EQ(style.path, "");
  // After the failed open there is no fallback to B.sty, which was bound until then and does have
  // this section.
  EXPECT_FALSE(style.loadSpriteSet(set, STY_STANDARDS));
}

TEST_F(StyleTest, OpeningTheSameStyleTwiceKeepsLoadedEffects) {
  if (!effectsAvailable()) GTEST_SKIP() << "effect decoding is not built in";
  write("A.sty", StyleFile().section(11, fileList({{4, soundRecord(waveFile())}})).build());
  ASSERT_TRUE(style.open("A.sty", 0));
  ASSERT_TRUE(style.loadMedia());
  ASSERT_EQ(style.effects[4].loaded, 1);
  // Comparing the slot as well as the flag shows that the effect was left alone, and not released
  // and decoded again into another slot.
  int slot = style.effects[4].slot;
  EXPECT_TRUE(style.open("A.sty", 0));
  EXPECT_EQ(style.effects[4].loaded, 1);
  EXPECT_EQ(style.effects[4].slot, slot);
}

// ---- directory and texts --------------------------------------------------

TEST_F(StyleTest, TextsOfTheFirstThreeEntries) {
  write("A.sty", StyleFile().texts("Frugon Mimblet Level Editor", "Dirt", "Someone").build());
  ASSERT_TRUE(style.open("A.sty", 0));
  EXPECT_EQ(style.headerText(), "Frugon Mimblet Level Editor");
  EXPECT_EQ(style.styleName(), "Dirt");
  EXPECT_EQ(style.authorName(), "Someone");
  EXPECT_EQ(style.streamOpen, 0);
}

TEST_F(StyleTest, TextsReportErrors) {
  StyleCl unbound;
  EXPECT_EQ(unbound.headerText(), "ERROR!");

  // No author entry; a style name whose counted string runs past the file.
  Bytes file = StyleFile().section(0, textSection("H")).section(1, textSection("Name")).build();
  // Entry 1 now points at the last byte of the file, and the next line turns that byte into a
  // count of 40 with nothing behind it. Entry 2 was given no section, so the author fails for a
  // different reason than the name.
  StyleFile::setEntry(file, 1, static_cast<uint32_t>(file.size() - 1));
  file.back() = 40;
  write("A.sty", file);
  ASSERT_TRUE(style.open("A.sty", 0));
  EXPECT_EQ(style.headerText(), "H");
  EXPECT_EQ(style.styleName(), "ERROR!");
  EXPECT_EQ(style.authorName(), "ERROR!");

  // The file disappears after binding: the stream cannot be opened.
  std::filesystem::remove(styles() + "A.sty");
  StyleCl late;
  write("B.sty", file);
  // The file has to exist while it is being bound, so it is removed only after this. The text is
  // read through a stream opened later, and that is the step that fails.
  ASSERT_TRUE(late.open("B.sty", 0));
  std::filesystem::remove(styles() + "B.sty");
  EXPECT_EQ(late.headerText(), "ERROR!");
}

TEST_F(StyleTest, DirectoryOutsideTheFileFailsEveryLoad) {
  Bytes file = leafStyle();
  file[0] = 0xF0;  // directory position far past the end
  write("A.sty", file);
  // Binding succeeds because open doesn't reject a bad directory position. The damage shows when
  // something needs the directory, and from then on texts and sprite sets fail.
  ASSERT_TRUE(style.open("A.sty", 0));
  EXPECT_FALSE(style.readDirectory());
  EXPECT_EQ(style.directory[9], 0u);
  EXPECT_FALSE(style.loadSpriteSet(set, STY_STANDARDS));
  EXPECT_FALSE(style.loadSpriteSet(set, STY_IMAGES, 1));
  EXPECT_EQ(style.headerText(), "ERROR!");
  // Media have nothing to offer, which only leaves every entry empty.
  EXPECT_TRUE(style.loadMedia());
  for (const MusicCl& m : style.music) EXPECT_EQ(m.loaded, 0);
}

// ---- sprite-set sections --------------------------------------------------

TEST_F(StyleTest, InlineSectionsOfTheThreeGameSets) {
  write("A.sty", leafStyle());
  ASSERT_TRUE(style.open("A.sty", 0));
  // The expected sizes follow from leafStyle: 4 sprites of 10 pixels make a width of 40, 2 of 10
  // make 20, and 3 of 6 make 18. Just the last set has an object, its window.
  struct Case {
    int type, width, height, sprites, objects;
  } cases[] = {{STY_STANDARDS, 40, 10, 4, 0}, {STY_PIBBETS, 20, 5, 2, 0}, {STY_OBJECTS, 18, 6, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ASSERT_TRUE(style.loadSpriteSet(set, c.type));
    EXPECT_EQ(set.loaded, 1);
    EXPECT_EQ(set.sheetWidth, c.width);
    EXPECT_EQ(set.sheetHeight, c.height);
    ASSERT_EQ(set.spriteCount, c.sprites);
    EXPECT_EQ(set.objectCount, c.objects);
    // Checking the last sprite covers the whole row: it must end at the sheet's right edge and
    // show its own colour. For STY_STANDARDS it starts at column 30 and has colour 0x2104.
    const SpriteCl* last = set.sprite(c.sprites - 1);
    EXPECT_EQ(last->pageIndex, set.pageIndex);
    EXPECT_EQ(last->right, c.width);
    EXPECT_EQ(pixel(set.pageIndex, last->left, last->top), spriteColour(c.sprites - 1));
  }
  EXPECT_EQ(style.streamOpen, 0);
  // Each load released the previous sheet.
  EXPECT_EQ(usedPages(), 1);
}

TEST_F(StyleTest, SectionsOnlyTheEditorReadsFail) {
  Bytes set4 = simpleSet(1, 4, 4);
  write("A.sty", StyleFile().section(4, set4).section(5, set4).section(8, set4).build());
  ASSERT_TRUE(style.open("A.sty", 0));
  // Types 1, 2, 5, 7 and -1 are refused as such. The STY_ types are valid, but they fail here
  // because the file has no section at their entries.
  for (int type : std::initializer_list<int>{1, 2, 5, 7, -1, STY_STANDARDS, STY_PIBBETS, STY_OBJECTS, STY_IMAGES}) {
    SCOPED_TRACE(type);
    EXPECT_FALSE(style.loadSpriteSet(set, type, 1));
  }
}

TEST_F(StyleTest, UnknownFormAndBrokenPartsFail) {
  Bytes good = simpleSet(2, 4, 4);
  // The section holds image, sprite table and object table in that order. Here the image is fine
  // and the table counts zero sprites, so the failure comes after a page has already been made for
  // the sheet.
  Bytes badSprites =
      inlineSet(imageRecord(spriteSheet(2, 4, 4)), spriteTable({}, 0), ObjectTable().bytes());
  Bytes badObjects = inlineSet(imageRecord(spriteSheet(2, 4, 4)), spriteTable(spriteRow(2, 4, 4)),
                               ObjectTable().rawRecord({9}).bytes());
  Bytes badImage = inlineSet(imageRecord(spriteSheet(2, 4, 4), 2), spriteTable(spriteRow(2, 4, 4)),
                             ObjectTable().bytes());
  Bytes form3 = good;
  // The first byte of a section selects its form, and 3 is not a form the loader knows. The rest
  // of the section stays valid, so this byte alone causes the refusal.
  form3[0] = 3;
  for (const Bytes& section : {form3, badSprites, badObjects, badImage}) {
    write("A.sty", StyleFile().section(3, section).build());
    StyleCl s;
    ASSERT_TRUE(s.open("A.sty", 0));
    EXPECT_FALSE(s.loadSpriteSet(set, STY_STANDARDS));
  }
  // The failed loads above broke off at different stages. With the set released no page may be
  // left over, or a part that failed midway would have leaked its sheet.
  set.release();
  EXPECT_EQ(usedPages(), 0);
}

TEST_F(StyleTest, StreamStaysOpenOnlyWhenTheCallerOpenedIt) {
  write("A.sty", leafStyle());
  ASSERT_TRUE(style.open("A.sty", 0));
  // Whoever opens the stream closes it. The loads below, including the failing one for type 1,
  // find it open and leave it so; without this call each of them would open and close it on its
  // own.
  ASSERT_TRUE(style.openStream());
  EXPECT_TRUE(style.loadSpriteSet(set, STY_STANDARDS));
  EXPECT_EQ(style.streamOpen, 1);
  EXPECT_FALSE(style.loadSpriteSet(set, 1));
  EXPECT_TRUE(style.loadSpriteSet(set, STY_PIBBETS));
  EXPECT_TRUE(style.loadMedia());
  EXPECT_EQ(style.styleName(), "Test Style");
  EXPECT_EQ(style.streamOpen, 1);
  style.closeStream();
  EXPECT_EQ(style.streamOpen, 0);
}

// ---- links ------------------------------------------------------------------

TEST_F(StyleTest, LinksAreFollowedInsideTheStylesFolderWithoutCycles) {
  struct Case {
    const char* what;
    // Each case lists the files it needs in Styles. They are written before the load and removed
    // after it, so a link can't succeed by way of a file left over from an earlier case.
    std::map<std::string, Bytes> files;  // "A.sty" is loaded
    int type;
    bool ok;
  };
  const std::string outside = "../Leaf.sty";
  Case cases[] = {
      {"one link", {{"A.sty", linkStyle("Leaf.sty")}, {"Leaf.sty", leafStyle()}}, STY_STANDARDS, true},
      {"a link to a link",
       {{"A.sty", linkStyle("B.sty")}, {"B.sty", linkStyle("Leaf.sty")}, {"Leaf.sty", leafStyle()}},
       STY_STANDARDS, true},
      {"same entry in the target", {{"A.sty", linkStyle("Leaf.sty", 6)}, {"Leaf.sty", leafStyle()}},
       STY_PIBBETS, true},
      {"wrong case", {{"A.sty", linkStyle("LEAF.STY")}, {"Leaf.sty", leafStyle()}}, STY_STANDARDS, true},
      {"subfolder, backslash",
       {{"A.sty", linkStyle("sub\\Leaf.sty")}, {"sub/Leaf.sty", leafStyle()}}, STY_STANDARDS, true},
      {"self link", {{"A.sty", linkStyle("A.sty")}}, STY_STANDARDS, false},
      {"self link, other case", {{"A.sty", linkStyle("a.STY")}}, STY_STANDARDS, false},
      {"two-file cycle", {{"A.sty", linkStyle("B.sty")}, {"B.sty", linkStyle("A.sty")}}, STY_STANDARDS,
       false},
      {"cycle behind the start",
       {{"A.sty", linkStyle("B.sty")}, {"B.sty", linkStyle("C.sty")}, {"C.sty", linkStyle("B.sty")}},
       STY_STANDARDS, false},
      {"parent folder", {{"A.sty", linkStyle(outside)}}, STY_STANDARDS, false},
      {"absolute name", {{"A.sty", linkStyle("/Leaf.sty")}}, STY_STANDARDS, false},
      {"missing target", {{"A.sty", linkStyle("Nope.sty")}}, STY_STANDARDS, false},
      {"target lacks the entry", {{"A.sty", linkStyle("B.sty")}, {"B.sty", StyleFile().texts().build()}},
       STY_STANDARDS, false},
      {"name runs past the file", {{"A.sty", StyleFile().section(3, {2, 200, 'L'}).build()}},
       STY_STANDARDS, false},
  };
  // Gives the "parent folder" case a valid style to reach. Without it that link would fail as a
  // missing file and prove nothing about the folder limit.
  ASSERT_TRUE(writeFileAtomic(folder + "Leaf.sty", leafStyle()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& [name, bytes] : c.files) write(name, bytes);
    StyleCl s;
    ASSERT_TRUE(s.open("A.sty", 0));
    EXPECT_EQ(s.loadSpriteSet(set, c.type), c.ok);
    if (c.ok) {
      // The width proves that the target was read at the entry of the requested type. The case
      // with entry 6 has to give the 20 pixel sheet of section 6, not the 40 pixel one of section
      // 3.
      EXPECT_EQ(set.sheetWidth, c.type == STY_STANDARDS ? 40 : 20);
      EXPECT_EQ(set.spriteCount, c.type == STY_STANDARDS ? 4 : 2);
    }
    EXPECT_EQ(s.streamOpen, 0);
    set.release();
    for (const auto& [name, bytes] : c.files) std::filesystem::remove(styles() + name);
  }
  // The absolute name of a file inside the folder is refused as well.
  write("Leaf.sty", leafStyle());
  // The target exists inside Styles and would load under its relative name, so it is the absolute
  // form of the name that is refused.
  write("A.sty", linkStyle(styles() + "Leaf.sty"));
  ASSERT_TRUE(style.open("A.sty", 0));
  EXPECT_FALSE(style.loadSpriteSet(set, STY_STANDARDS));
  EXPECT_EQ(usedPages(), 0);
}

TEST_F(StyleTest, LinkChainsEndAtEightLinks) {
  auto name = [](int i) {
    std::string n = "L";
    n += std::to_string(i);
    return n + ".sty";
  };
  for (int links : {8, 9}) {
    SCOPED_TRACE(links);
    // With 8 links, L0 to L7 are links and L8 holds the sheets. In the second round L8 is
    // overwritten with a link and L9 holds the sheets, one step beyond the limit.
    for (int i = 0; i < links; ++i) write(name(i), linkStyle(name(i + 1)));
    write(name(links), leafStyle());
    StyleCl s;
    ASSERT_TRUE(s.open("L0.sty", 0));
    EXPECT_EQ(s.loadSpriteSet(set, STY_STANDARDS), links <= StyleCl::kMaxLinks);
  }
}

// ---- images -----------------------------------------------------------------

TEST_F(StyleTest, ImagesByNumberFirstMatchWins) {
  // The three widths differ, so the width tells which record was taken. Number 1 is listed twice
  // and must give the 10 pixel image, not the 14 pixel one.
  Image one(10, 4, 0), six(12, 4, 0), again(14, 4, 0);
  one.fill(0, 0, 10, 4, 0x1111);
  six.fill(0, 0, 12, 4, 0x2222);
  again.fill(0, 0, 14, 4, 0x3333);
  write("A.sty", StyleFile()
                     .section(12, fileList({{1, imageRecord(one)},
                                            {6, imageRecord(six)},
                                            {1, imageRecord(again)}}))
                     .build());
  ASSERT_TRUE(style.open("A.sty", 0));
  ASSERT_TRUE(style.loadSpriteSet(set, STY_IMAGES, 1));
  EXPECT_EQ(set.sheetWidth, 10);
  EXPECT_EQ(pixel(set.pageIndex, 9, 3), 0x1111);
  ASSERT_TRUE(style.loadSpriteSet(set, STY_IMAGES, 6));
  EXPECT_EQ(set.sheetWidth, 12);
  EXPECT_EQ(set.spriteCount, 0);
  for (int missing : {0, 2, 7, 300, -1}) {
    SCOPED_TRACE(missing);
    EXPECT_FALSE(style.loadSpriteSet(set, STY_IMAGES, missing));
    // A failed load leaves the set empty instead of keeping the sheet loaded before it, which is
    // why no page is in use at the end of the test.
    EXPECT_EQ(set.loaded, 0);
  }
  EXPECT_EQ(usedPages(), 0);
}

TEST_F(StyleTest, BrokenImagesSectionsFail) {
  Image img(4, 4, 0);
  img.fill(0, 0, 2, 2, 0x1234);
  Bytes list = fileList({{1, imageRecord(img)}, {2, imageRecord(img)}});
  Bytes version2 = list;
  version2[0] = 2;
  // The count claims more entries than there are.
  Bytes overCount = list;
  // Byte 1 of a list is its entry count. The two real images are still intact, so image 3 is
  // requested below, which makes the search run through both and on past the data.
  overCount[1] = 40;
  // The first record's compressed length runs past the file.
  Bytes longSkip = list;
  // The index passes the two header bytes and the number byte, then lands inside the first image
  // record. Image 2 is requested for this section because reaching it means skipping the damaged
  // record.
  longSkip[2 + 1 + 7 + 3] = 0x7F;
  for (const Bytes& section : {version2, overCount, longSkip}) {
    write("A.sty", StyleFile().section(12, section).build());
    StyleCl s;
    ASSERT_TRUE(s.open("A.sty", 0));
    EXPECT_FALSE(s.loadSpriteSet(set, STY_IMAGES, section == overCount ? 3 : 2));
  }
}

// ---- sprite table -------------------------------------------------------------

TEST_F(StyleTest, SpritesListedInAnyOrderGiveTheSameSet) {
  loadSheet(spriteSheet(5, 8, 8));
  std::vector<SpriteEntry> ordered = spriteRow(5, 8, 8);
  // Each entry carries its own sprite index, so reversing the list changes the order of reading
  // but not the numbers of the sprites.
  std::vector<SpriteEntry> reversed(ordered.rbegin(), ordered.rend());
  MemInStream a(spriteTable(ordered));
  ASSERT_TRUE(set.readSprites(a));
  // Has to be a copy, as the second readSprites replaces the contents of set.sprites.
  std::vector<SpriteCl> first = set.sprites;
  MemInStream b(spriteTable(reversed));
  ASSERT_TRUE(set.readSprites(b));
  ASSERT_EQ(set.spriteCount, 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const SpriteCl& s = set.sprites[static_cast<size_t>(i)];
    EXPECT_EQ(s.left, first[static_cast<size_t>(i)].left);
    EXPECT_EQ(s.left, i * 8);
    EXPECT_EQ(s.right, i * 8 + 8);
    EXPECT_EQ(s.pageIndex, set.pageIndex);
  }
}

TEST_F(StyleTest, SpriteTablesThatAreRefused) {
  loadSheet(spriteSheet(3, 4, 4));
  struct Case {
    const char* what;
    Bytes table;
  } cases[] = {
      {"no sprites", spriteTable({}, 0)},
      {"version 2", spriteTable(spriteRow(3, 4, 4), -1, 2)},
      {"index equal to the count", spriteTable({{0, 0, 0, 4, 4}, {3, 4, 0, 8, 4}, {1, 0, 0, 1, 1}})},
      {"fewer entries than counted", spriteTable(spriteRow(3, 4, 4), 4)},
      {"huge count", spriteTable(spriteRow(3, 4, 4), 65535)},
      {"truncated header", {1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemInStream ok(spriteTable(spriteRow(3, 4, 4)));
    // Loads three good sprites before each bad table. The count of 0 afterwards then shows that a
    // refusal empties the set, and not merely that nothing was ever read.
    ASSERT_TRUE(set.readSprites(ok));
    MemInStream in(c.table);
    EXPECT_FALSE(set.readSprites(in));
    EXPECT_EQ(set.spriteCount, 0);
    EXPECT_EQ(set.sprite(0), nullptr);
  }
}

TEST_F(StyleTest, SpriteRectanglesAreClampedToTheSheet) {
  loadSheet(spriteSheet(4, 10, 10));  // 40 x 10
  // Coordinates are limited to the sheet first, and an inverted edge is then raised to its
  // opposite. Sprite 2 has right 5 below left 10, so right becomes 10 and the sprite is 0 wide;
  // its bottom drops from 20 to 10.
  MemInStream in(spriteTable({{0, 30, 0, 50, 10},      // runs off the right
                              {1, 45, 2, 60, 8},       // wholly off the sheet
                              {2, 10, 8, 5, 20},       // inverted and too low
                              {3, 65535, 65535, 65535, 65535}}));
  ASSERT_TRUE(set.readSprites(in));
  auto rect = [&](int i) {
    const SpriteCl* s = set.sprite(i);
    return Rect{s->left, s->top, s->right, s->bottom};
  };
  EXPECT_EQ(rect(0), (Rect{30, 0, 40, 10}));
  EXPECT_EQ(rect(1), (Rect{40, 2, 40, 8}));
  EXPECT_EQ(rect(2), (Rect{10, 8, 10, 10}));
  EXPECT_EQ(rect(3), (Rect{40, 10, 40, 10}));
  // Empty sprites draw nothing.
  gfx->fill(2, nullptr, 0);
  set.drawSprite(2, 1, {100, 100}, 0);
  set.drawSprite(2, 3, {100, 100}, SPR_MIRROR_LR);
  for (uint16_t p : gfx->page(2)->pixels) ASSERT_EQ(p, 0);
}

// ---- object table ---------------------------------------------------------------

TEST_F(StyleTest, DefinitionsBeyondTheCountAreReadAndDropped) {
  loadSheet(spriteSheet(3, 4, 4));
  MemInStream sprites(spriteTable(spriteRow(3, 4, 4)));
  ASSERT_TRUE(set.readSprites(sprites));
  // The header announces two objects but three windows follow. The last one is still parsed,
  // because its bytes must be consumed for the stream to end up right behind the table, where the
  // marker byte 0xAB is checked.
  Bytes table = ObjectTable().window(0, 1, 5, 6).window(2, 2, 7, 8).window(1, 1, 9, 9).bytes(2);
  table.push_back(0xAB);  // the next byte of the stream
  MemInStream in(table);
  ASSERT_TRUE(set.readObjects(in));
  EXPECT_EQ(in.u8(), 0xAB);
  ASSERT_EQ(set.objectCount, 2);
  const StyObjCl* second = set.object(1);
  EXPECT_EQ(second->kind, OBJ_KIND_WINDOW);
  EXPECT_EQ(second->firstFrame, 2);
  EXPECT_EQ(second->point[0], 7);
  EXPECT_EQ(second->sound, 6);
  EXPECT_EQ(set.object(2), nullptr);
}

TEST_F(StyleTest, HandleRangesApplyToExistingSpritesOnly) {
  loadSheet(spriteSheet(15, 2, 2));
  MemInStream sprites(spriteTable(spriteRow(15, 2, 2)));
  ASSERT_TRUE(set.readSprites(sprites));
  // Sprites have to be read before this, since handle records write into them. Range 10 to 20 is
  // cut to sprites 10 to 14, and range 9 to 8 is inverted and touches none.
  MemInStream in(ObjectTable().handle(10, 20, -3, 4).handle(9, 8, 50, 50).bytes());
  ASSERT_TRUE(set.readObjects(in));
  for (int i = 0; i < 15; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(set.sprite(i)->hotX, i >= 10 ? -3 : 0);
    EXPECT_EQ(set.sprite(i)->hotY, i >= 10 ? 4 : 0);
  }
  // Handle records change sprites and are not counted as objects.
  EXPECT_EQ(set.objectCount, 0);
}

TEST_F(StyleTest, TriggerDefinitionsKeepTheirFields) {
  // No sprites are loaded, and the table is still accepted. The metal record adds no object, so
  // the three triggers are numbered 0 to 2 without a gap.
  MemInStream in(ObjectTable()
                     .trigger(OBJ_KIND_ACTIVATE, 6, 3, 9, {10, 20, 30, 40}, -5, -6, 0)
                     .metal(0, 65535)
                     .trigger(OBJ_KIND_CONSTANT, 2, 1, 1, {5, 6, 7, -9999}, 1, 2, 30)
                     .trigger(OBJ_KIND_CONSTANT, 6, 0, 0, {0, 0, 1, 1}, 0, 0, 0)
                     .bytes());
  ASSERT_TRUE(set.readObjects(in));
  ASSERT_EQ(set.objectCount, 3);
  const StyObjCl& tele = set.objects[0];
  EXPECT_EQ(tele.kind, OBJ_KIND_ACTIVATE);
  EXPECT_EQ(tele.subtype, 6);
  EXPECT_EQ(tele.firstFrame, 3);
  EXPECT_EQ(tele.lastFrame, 9);
  EXPECT_EQ(tele.area[3], 40);
  EXPECT_FALSE(tele.isCircle());
  EXPECT_EQ(tele.point[0], -5);
  EXPECT_EQ(tele.point[1], -6);
  EXPECT_EQ(tele.sound, 25);  // the kind's default
  const StyObjCl& water = set.objects[1];
  EXPECT_EQ(water.kind, OBJ_KIND_CONSTANT);
  // A fourth area value of -9999 marks a circle, and the third value, 7 here, is kept as it is.
  EXPECT_TRUE(water.isCircle());
  EXPECT_EQ(water.area[2], 7);
  EXPECT_EQ(water.sound, 30);  // from the file
  // A sound of 0 in the file asks for a default. The Activate object got 25 that way, while the
  // sound of 30 above was taken over unchanged.
  EXPECT_EQ(set.objects[2].sound, 0);  // subtype 6 of a Constant has no default
}

TEST_F(StyleTest, ObjectTablesThatAreRefused) {
  Bytes window = ObjectTable().window(0, 0, 1, 1).bytes();
  struct Case {
    const char* what;
    Bytes table;
  } cases[] = {
      {"unknown record type", ObjectTable().window(0, 0, 1, 1).rawRecord({7, 0, 0}).bytes()},
      {"version 2", ObjectTable().window(0, 0, 1, 1).bytes(-1, 2)},
      {"truncated record", Bytes(window.begin(), window.end() - 1)},
      {"more records than bytes", ObjectTable().window(0, 0, 1, 1).rawRecord({}).bytes()},
      {"truncated header", {1, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemInStream good(window);
    // As with the sprites, a good table goes first, so that the refusal has an object to clear.
    ASSERT_TRUE(set.readObjects(good));
    MemInStream in(c.table);
    EXPECT_FALSE(set.readObjects(in));
    EXPECT_EQ(set.objectCount, 0);
    EXPECT_EQ(set.object(0), nullptr);
  }
}

// ---- detecting sprites ------------------------------------------------------------

TEST_F(StyleTest, DetectSpritesScansRowsAndErasesWhatItFinds) {
  Image img(12, 7, 0x0000);
  img.fill(8, 0, 10, 3, 0x1111);  // found first: it starts on row 0
  img.fill(2, 1, 6, 2, 0x2222);   // top row of an L shape
  img.fill(2, 1, 3, 5, 0x2222);   // its left column
  // A find spans right along its first row and down along its left column. From (2, 1) that gives
  // columns 2 to 5 and rows 1 to 4, which also erases pixel (5, 4) of this bar; the rest, pixel
  // (6, 4), is found later as a sprite of its own.
  img.fill(5, 4, 7, 5, 0x2222);   // a part outside the spanned rectangle's left column
  img.fill(1, 6, 3, 7, 0x3333);
  write("A.sty", StyleFile().section(12, fileList({{2, imageRecord(img)}})).build());
  ASSERT_TRUE(style.open("A.sty", 0));

  struct Case {
    int slots;
    std::vector<Rect> stored;
  } cases[] = {
      {6, {{8, 0, 10, 3}, {2, 1, 6, 5}, {6, 4, 7, 5}, {1, 6, 3, 7}}},
      {2, {{8, 0, 10, 3}, {2, 1, 6, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slots);
    ASSERT_TRUE(style.loadSpriteSet(set, STY_IMAGES, 2));
    std::vector<uint16_t> before = gfx->page(set.pageIndex)->pixels;
    // Taken after the load, so it includes the sheet itself. The comparison below then catches a
    // working copy that was not given back.
    int pages = usedPages();
    ASSERT_TRUE(set.detectSprites(c.slots));
    ASSERT_EQ(set.spriteCount, c.slots);
    for (int i = 0; i < c.slots; ++i) {
      SCOPED_TRACE(i);
      const SpriteCl* s = set.sprite(i);
      if (static_cast<size_t>(i) < c.stored.size()) {
        EXPECT_EQ((Rect{s->left, s->top, s->right, s->bottom}), c.stored[static_cast<size_t>(i)]);
        EXPECT_EQ(s->pageIndex, set.pageIndex);
      } else {
        EXPECT_EQ(s->pageIndex, -1);
        EXPECT_EQ(s->right, 0);
      }
    }
    // The scan works on a copy: the sheet is unchanged and the copy is gone.
    EXPECT_EQ(gfx->page(set.pageIndex)->pixels, before);
    EXPECT_EQ(usedPages(), pages);
  }
}

TEST_F(StyleTest, DetectSpritesTakesTheKeyFromTheTopLeftPixel) {
  Image img(8, 6, 0x0000);
  img.fill(0, 0, 3, 3, 0x4444);  // a sprite in the corner becomes the key
  int page = gfx->createPage(8, 6, -2);
  ASSERT_GE(page, 0);
  // Copies straight into the page, which works because page and image have the same 8 x 6 size.
  // The set then gets the page through wrapPage instead of an image record.
  std::copy(img.pixels.begin(), img.pixels.end(), gfx->page(page)->pixels.begin());
  set.wrapPage(page, 0);
  ASSERT_TRUE(set.detectSprites(4));
  // The background around it is found instead, and the corner sprite never.
  EXPECT_EQ((Rect{set.sprite(0)->left, set.sprite(0)->top, set.sprite(0)->right, set.sprite(0)->bottom}),
            (Rect{3, 0, 8, 6}));
  // The first find was erased with the key colour. The row from (0, 3) therefore stops at column
  // 3; had the pixels stayed, it would have run on to 8.
  EXPECT_EQ((Rect{set.sprite(1)->left, set.sprite(1)->top, set.sprite(1)->right, set.sprite(1)->bottom}),
            (Rect{0, 3, 3, 6}));
  EXPECT_EQ(set.sprite(2)->pageIndex, -1);
}

TEST_F(StyleTest, DetectSpritesNeedsAPage) {
  // The set has no sheet here, so there is nothing to scan, and the six requested slots are not
  // created either.
  EXPECT_FALSE(set.detectSprites(6));
  EXPECT_EQ(set.spriteCount, 0);
}

// ---- drawing ------------------------------------------------------------------------

TEST_F(StyleTest, SpritePlacementForEachFlag) {
  SpriteCl s;
  s.setRect(0, 0, 10, 6);
  s.setHotspot(3, 2);
  struct Case {
    int flags;
    Rect r;
  } cases[] = {
      {0, {97, 48, 107, 54}},
      {SPR_MIRROR_LR, {94, 48, 104, 54}},
      {SPR_MIRROR_UD, {97, 47, 107, 53}},
      {SPR_PLACE_UD, {97, 47, 107, 53}},
      {SPR_MIRROR_LR | SPR_MIRROR_UD, {94, 47, 104, 53}},
      {SPR_TRANSPARENT, {97, 48, 107, 54}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    EXPECT_EQ(s.placement({100, 50}, c.flags), c.r);
  }
}

TEST_F(StyleTest, DrawnSpritesMirrorAroundTheirHotspot) {
  // Sprite 0: 10 x 2, left column 0x1111, the rest 0x2222, top row marked 0x3333 at x 1.
  Image img(10, 2, kKey);
  // The fills overlap, so their order matters: the left column and then the mark are painted over
  // the base colour. The picture is asymmetric in both directions, which makes either mirroring
  // visible.
  img.fill(0, 0, 10, 2, 0x2222);
  img.fill(0, 0, 1, 2, 0x1111);
  img.fill(1, 0, 2, 1, 0x3333);
  loadSheet(img);
  MemInStream in(spriteTable({{0, 0, 0, 10, 2}}));
  ASSERT_TRUE(set.readSprites(in));
  const Point p{50, 20};

  struct Case {
    int flags;
    int firstColumn;      // leftmost destination column
    uint16_t leftColour;  // colour of that column's lower row
    int markRow;          // row of the 0x3333 mark
  } cases[] = {
      {0, 50, 0x1111, 20},
      {SPR_MIRROR_LR, 41, 0x2222, 20},
      {SPR_PLACE_UD, 50, 0x1111, 19},   // moved up, not mirrored
      {SPR_MIRROR_UD, 50, 0x1111, 20},  // moved up and mirrored: the mark is on the lower row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    gfx->fill(2, nullptr, 0);
    set.drawSprite(2, 0, p, c.flags);
    // Both up-down flags move the two-row sprite up by its height minus one, so it covers rows 19
    // and 20 instead of 20 and 21.
    int top = (c.flags & (SPR_MIRROR_UD | SPR_PLACE_UD)) ? p.y - 1 : p.y;
    EXPECT_EQ(pixel(2, c.firstColumn - 1, top), 0);
    EXPECT_EQ(pixel(2, c.firstColumn + 10, top), 0);
    EXPECT_EQ(pixel(2, c.firstColumn, top + 1), c.flags & SPR_MIRROR_UD ? 0x1111 : c.leftColour);
    // The mark is in picture column 1. Mirrored left-right it lands one pixel left of the point,
    // at 49, and otherwise one pixel right of it, at 51.
    int markX = (c.flags & SPR_MIRROR_LR) ? p.x - 1 : p.x + 1;
    EXPECT_EQ(pixel(2, markX, c.markRow), 0x3333);
  }
  // Mirrored left-right with hotspot (0, 0): columns p.x - 9 .. p.x, the left
  // column of the picture landing on p.x.
  gfx->fill(2, nullptr, 0);
  set.drawSprite(2, 0, p, SPR_MIRROR_LR);
  EXPECT_EQ(pixel(2, p.x, p.y), 0x1111);
  EXPECT_EQ(pixel(2, p.x - 9, p.y), 0x2222);
  EXPECT_EQ(pixel(2, p.x + 1, p.y), 0);
  EXPECT_EQ(pixel(2, p.x - 10, p.y), 0);
  // Indices outside the set draw nothing.
  gfx->fill(2, nullptr, 0);
  set.drawSprite(2, 1, p, 0);
  set.drawSprite(2, -1, p, 0);
  for (uint16_t px : gfx->page(2)->pixels) ASSERT_EQ(px, 0);
}

// ---- media ----------------------------------------------------------------------------

TEST_F(StyleTest, MusicEntriesGetPathAndPosition) {
  Bytes midi = soundRecord(midiFile());
  StyleFile f;
  f.section(10, fileList({{3, midi}, {45, midi}, {7, midi}, {40, midi}}));
  write("A.sty", f.build());
  ASSERT_TRUE(style.open("A.sty", 0));
  ASSERT_TRUE(style.loadMedia());
  // Skips the version and count bytes of the list and the number byte of the first entry, so the
  // position is that of the sound record itself.
  uint64_t first = f.offset(10) + 2 + 1;
  uint64_t step = 1 + midi.size();
  for (int n = 0; n <= 40; ++n) {
    SCOPED_TRACE(n);
    bool expected = n == 3 || n == 7 || n == 40;
    EXPECT_EQ(style.music[static_cast<size_t>(n)].loaded, expected ? 1 : 0);
  }
  EXPECT_EQ(style.music[3].fileName, style.path);
  EXPECT_EQ(style.music[3].fileOffset, first);
  // Music 7 is the third entry. Number 45 before it is not kept, but its bytes still have to be
  // stepped over, hence two steps.
  EXPECT_EQ(style.music[7].fileOffset, first + 2 * step);
  EXPECT_EQ(style.music[40].fileOffset, first + 3 * step);

  MusicCl sentinel;
  std::array<MusicCl*, 41> table;
  // Filling the table with a marker shows that collectMusic writes just the slots whose music is
  // loaded. Entries already in the table for other numbers survive the call.
  table.fill(&sentinel);
  style.collectMusic(table);
  for (int n = 0; n <= 40; ++n) {
    bool expected = n == 3 || n == 7 || n == 40;
    EXPECT_EQ(table[static_cast<size_t>(n)], expected ? &style.music[static_cast<size_t>(n)] : &sentinel);
  }
  std::array<EffectCl*, 41> effects{};
  style.collectEffects(effects);
  for (EffectCl* e : effects) EXPECT_EQ(e, nullptr);
}

TEST_F(StyleTest, BrokenMusicSectionsLoadWhatTheyCan) {
  Bytes midi = soundRecord(midiFile());
  Bytes version2 = fileList({{3, midi}});
  version2[0] = 2;
  // The second record's compressed length runs past the end of the file.
  Bytes pastEnd = fileList({{3, midi}, {4, midi}});
  // The index passes the list header, the whole first entry (number byte and record) and the
  // second entry's number byte, and then lands in the second record. The first entry stays valid
  // and must still load.
  pastEnd[2 + (1 + midi.size()) + 1 + 1 + 2] = 0x01;
  struct Case {
    const char* what;
    Bytes section;
    std::vector<int> loaded;
  } cases[] = {
      {"version 2", version2, {}},
      {"second record past the end", pastEnd, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes file = StyleFile().section(10, c.section).build();
    write("A.sty", file);
    StyleCl s;
    ASSERT_TRUE(s.open("A.sty", 0));
    // A broken section is not reported through the return value; the loaded flags tell what was
    // read. The unbound style at the end of the test is what makes loadMedia return false.
    EXPECT_TRUE(s.loadMedia());
    for (int n = 0; n <= 40; ++n) {
      bool expected = std::find(c.loaded.begin(), c.loaded.end(), n) != c.loaded.end();
      EXPECT_EQ(s.music[static_cast<size_t>(n)].loaded, expected ? 1 : 0) << n;
    }
  }
  StyleCl unbound;
  EXPECT_FALSE(unbound.loadMedia());
}

TEST_F(StyleTest, EffectsLoadAtOnceAndFailedOnesAreReleased) {
  if (!effectsAvailable()) GTEST_SKIP() << "effect decoding is not built in";
  Bytes wave = soundRecord(waveFile());
  Bytes notWave = soundRecord(Bytes(40, 7));
  Bytes badVersion = soundRecord(waveFile(), 2);
  // Number 50 is outside 0 to 40, and entries 5 and 6 fail in different ways. Effect 9 comes last
  // on purpose in this list: it loads only if the failures before it don't end the loop.
  write("A.sty", StyleFile()
                     .section(11, fileList({{2, wave}, {50, wave}, {5, notWave}, {6, badVersion}, {9, wave}}))
                     .build());
  ASSERT_TRUE(style.open("A.sty", 0));
  ASSERT_TRUE(style.loadMedia());
  for (int n = 0; n <= 40; ++n)
    EXPECT_EQ(style.effects[static_cast<size_t>(n)].loaded, n == 2 || n == 9 ? 1 : 0) << n;
  // The failed effect must not keep a mixer slot.
  EXPECT_EQ(style.effects[5].slot, -1);

  EffectCl sentinel;
  std::array<EffectCl*, 41> table;
  table.fill(&sentinel);
  style.collectEffects(table);
  for (int n = 0; n <= 40; ++n)
    EXPECT_EQ(table[static_cast<size_t>(n)],
              n == 2 || n == 9 ? &style.effects[static_cast<size_t>(n)] : &sentinel);
  style.reset();
  EXPECT_EQ(style.effects[2].loaded, 0);
}

// ---- damaged files ------------------------------------------------------------------------

namespace {

// Holds one of each part the damage test walks through, with a link in section 6. Keep it small:
// that test runs a full round of loads for each length and three more for each byte.
Bytes fullStyle() {
  Image img(6, 4, 0);
  img.fill(1, 1, 3, 3, 0x1234);
  return StyleFile()
      .texts()
      .section(3, simpleSet(3, 4, 4, ObjectTable().handle(0, 2, 1, 1)))
      .section(6, linkSet("Leaf.sty"))
      .section(7, simpleSet(2, 5, 3,
                            ObjectTable().window(0, 1, 2, 2).trigger(3, 1, 1, 1, {0, 0, 4, 4}, 1, 1, 0)))
      .section(10, fileList({{1, soundRecord(midiFile())}}))
      .section(11, fileList({{1, soundRecord(waveFile(8))}}))
      .section(12, fileList({{1, imageRecord(img)}, {2, imageRecord(img)}}))
      .build();
}

}  // namespace

TEST_F(StyleTest, DamagedFilesFailWithoutHarm) {
  // The link target is never damaged, so STY_PIBBETS loads whenever A.sty's directory and link are
  // still readable.
  write("Leaf.sty", leafStyle());
  Bytes good = fullStyle();
  // Every loaded sprite must lie on its sheet.
  auto checkSet = [&](const SpriteSetCl& s) {
    for (int i = 0; i < s.spriteCount; ++i) {
      const SpriteCl* sp = s.sprite(i);
      // Slots that detectSprites left unused have page index -1 and lie on no sheet, so they are
      // passed over.
      if (sp->pageIndex < 0) continue;
      ASSERT_EQ(sp->pageIndex, s.pageIndex);
      ASSERT_TRUE(sp->left >= 0 && sp->left <= sp->right && sp->right <= s.sheetWidth);
      ASSERT_TRUE(sp->top >= 0 && sp->top <= sp->bottom && sp->bottom <= s.sheetHeight);
    }
  };
  // Returns how many loads worked. It returns a value, and the ASSERT macros need a void function,
  // so the sprite checks are kept in checkSet.
  auto exercise = [&](const Bytes& file) {
    write("A.sty", file);
    StyleCl s;
    if (!s.open("A.sty", 0)) return 0;
    int loaded = 0;
    for (int type : std::initializer_list<int>{STY_STANDARDS, STY_PIBBETS, STY_OBJECTS}) {
      if (s.loadSpriteSet(set, type)) {
        ++loaded;
        checkSet(set);
      }
    }
    // Counts down so that image 1 is tried last and, when intact, is still in the set for
    // detectSprites below. In the undamaged file image 3 doesn't exist, so images add 2 to the 3
    // sprite sets and make the 5 expected below.
    for (int n = 3; n >= 1; --n) loaded += s.loadSpriteSet(set, STY_IMAGES, n) ? 1 : 0;
    if (set.loaded && set.detectSprites(6)) checkSet(set);
    s.loadMedia();
    s.headerText();
    set.release();
    return loaded;
  };
  ASSERT_EQ(exercise(good), 5);
  // Cut short anywhere, the directory is lost and nothing loads.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(exercise(Bytes(good.begin(), good.begin() + static_cast<long>(cut))), 0);
  }
  // Single damaged bytes may break any part, but never reach outside the data.
  for (size_t at = 0; at < good.size(); ++at) {
    SCOPED_TRACE(at);
    for (uint8_t mask : {0x01, 0x80, 0xFF}) {
      Bytes bad = good;
      bad[at] ^= mask;
      // The result is ignored, because a flipped byte may hit a pixel or a text and leave the file
      // loadable. What counts is that checkSet holds and that the run gets through.
      exercise(bad);
    }
  }
  // Covers all the runs above: exercise releases the set each time, so a page still in use would
  // come from a load or a scan that broke off midway.
  EXPECT_EQ(usedPages(), 0);
}
