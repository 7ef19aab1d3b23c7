// A template using every section and entry kind compiles into a style that
// the game's own readers load back as written.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/app/globals.h"
#include "game/app/systemvars.h"
#include "game/data/sprites.h"
#include "game/data/style.h"
#include "game/media/graphics.h"
#include "game/media/sound.h"
#include "editor/compilers/stylecompiler.h"
#include "tests/editor/compiler_sandbox.h"

using namespace fixtures;

namespace {

const std::string H = "Header: \"Frugon Mimblet Level Editor\"\n";

// 15 sprites of 4x3 pixels in a grid of 5 x 3.
std::vector<std::vector<int>> gridRects() {
  // The cells are 6 pixels wide and 5 high, so a gap of two pixels separates neighbours. Row 1,
  // column 2 gives {13, 6, 17, 9}, with right and bottom exclusive. The last sprite ends at 29,
  // 14, inside the 31 x 16 sheet.
  std::vector<std::vector<int>> r;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 5; ++col) r.push_back({1 + col * 6, 1 + row * 5, 5 + col * 6, 4 + row * 5});
  return r;
}

class CompilerRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override {
    sys = std::make_unique<SystemVars>(box.root());
    sys->writeOnExit = false;
    // Compiled styles land in the sandbox folder, and the game must look there to open full.sty
    // and to follow the link to BASE.STY.
    sys->stylesFolder = box.dir() + "/";
    G.sys = sys.get();
    gfx = std::make_unique<GraphicSystem>();
    ASSERT_TRUE(gfx->init(30));
    G.gfx = gfx.get();
    sound = std::make_unique<SoundSystem>();
    sound->init(64);
    G.sound = sound.get();
  }
  // The globals are cleared while the objects still exist; the fixture frees them only afterwards,
  // so no global is left pointing at freed memory.
  void TearDown() override {
    G.sound = nullptr;
    G.gfx = nullptr;
    G.sys = nullptr;
  }

  struct Sheet {
    std::string file;
    Rgb img;
    BmpKind kind;
  };
  // A failed assertion leaves only this helper, and the test itself goes on.
  void addSheet(const Sheet& s) { ASSERT_TRUE(box.write(s.file, makeBmp(s.img, s.kind))); }

  // Writes the template and compiles it in place. The compiler's two message lines are reported
  // here, so callers need only assert the result.
  bool compile(const std::string& name, const std::string& text) {
    box.write(name, text);
    MessageLines msg;
    bool ok = compileTemplate(box.path(name), msg);
    EXPECT_TRUE(ok) << msg.line1 << " / " << msg.line2;
    return ok;
  }

  // The sheet's page equals the bitmap, and its sprite table equals the
  // game's own sprite detection on that page.
  void expectSheet(SpriteSetCl& set, const Sheet& s, const char* what) {
    ASSERT_EQ(set.loaded, 1) << what;
    const Page* page = gfx->page(set.pageIndex);
    ASSERT_NE(page, nullptr) << what;
    EXPECT_EQ(page->width, s.img.width) << what;
    EXPECT_EQ(page->height, s.img.height) << what;
    EXPECT_EQ(page->pixels, expectedPage(s.img, s.kind).pixels) << what;

    std::vector<Rect> compiled;
    // The compiled rectangles are copied first, because detection below overwrites the sprite
    // table of the set.
    for (const SpriteCl& sp : set.sprites) compiled.push_back({sp.left, sp.top, sp.right, sp.bottom});
    std::vector<SpriteCl> keep = set.sprites;
    std::vector<StyObjCl> keepObjects = set.objects;
    int n = set.spriteCount, objectCount = set.objectCount;
    // Asking for three sprites more than the style lists reveals any the compiler missed: surplus
    // entries must come back with a right edge of 0.
    ASSERT_TRUE(set.detectSprites(n + 3)) << what;
    for (int i = 0; i < n; ++i) {
      const SpriteCl& d = set.sprites[static_cast<size_t>(i)];
      EXPECT_EQ((Rect{d.left, d.top, d.right, d.bottom}), compiled[static_cast<size_t>(i)]) << what << " sprite " << i;
    }
    for (int i = n; i < n + 3; ++i)
      EXPECT_EQ(set.sprites[static_cast<size_t>(i)].right, 0) << what << ": detection finds no further sprite";
    // Detection has replaced the table, and the callers check hotspots and object definitions
    // after this call, so the loaded data is put back.
    set.sprites = keep;
    set.spriteCount = n;
    set.objects = keepObjects;
    set.objectCount = objectCount;
  }

  // Sections only the editor reads, through the game's set readers.
  bool readEditorSection(StyleCl& style, int entry, SpriteSetCl& set) {
    if (!style.openStream() || !style.readDirectory()) return false;
    style.stream.seek(style.directory[static_cast<size_t>(entry)]);
    // The section starts with a version byte of 1, followed by image, sprites and objects. They
    // must be read in this order, and a failed step skips the rest.
    bool ok = style.stream.u8() == 1 && set.readImage(style.stream) && set.readSprites(style.stream) &&
              set.readObjects(style.stream);
    style.closeStream();
    return ok;
  }

  // Members are destroyed from the last to the first, so sound, graphics and system variables are
  // gone before the sandbox.
  Sandbox box;
  std::unique_ptr<SystemVars> sys;
  std::unique_ptr<GraphicSystem> gfx;
  std::unique_ptr<SoundSystem> sound;
};

}  // namespace

TEST_F(CompilerRoundTrip, EverySectionLoadsBackAsWritten) {
  const uint32_t key = kSheetKey;
  // Each of the six sheets uses a different bitmap kind, and the background colours vary as well,
  // so every section also tests another way of converting pixels.
  Sheet standards{"standards.bmp", makeSheet(40, 30, key, sheetRects()), BmpKind::Rgb24};
  Sheet sketches{"sketches.bmp", makeSheet(20, 12, 0x000000, {{1, 1, 6, 6}, {8, 2, 19, 11}}), BmpKind::Pal8};
  Sheet erasers{"erasers.bmp", makeSheet(16, 9, 0xFFFFFF, {{0, 1, 7, 8}, {9, 0, 16, 3}}), BmpKind::Rgb555};
  Sheet objects{"objects.bmp", makeSheet(31, 16, key, gridRects()), BmpKind::Rgb32Alpha};
  Sheet graphics{"graphics.bmp", makeSheet(24, 20, 0x0000F8, {{2, 2, 22, 5}, {4, 8, 9, 19}}), BmpKind::Rgb24TopDown};
  Sheet pibbets{"pibbets.bmp", makeSheet(30, 10, key, {{0, 1, 4, 9}, {6, 1, 10, 9}, {12, 1, 16, 9}}), BmpKind::Rgb565Fields};
  Rgb title = makeSheet(8, 6, 0x000000, {{1, 1, 7, 5}});
  Rgb other = makeSheet(5, 5, 0x808080, {{0, 0, 2, 2}});
  for (const Sheet* s : {&standards, &sketches, &erasers, &objects, &graphics, &pibbets}) addSheet(*s);
  box.write("title.bmp", makeBmp(title, BmpKind::Rgb24));
  box.write("other.bmp", makeBmp(other, BmpKind::Pal8));
  box.write("tune.mid", makeMidi());
  box.write("splat.wav", makeWav(300));
  box.write("readme.txt", std::string("notes\n"));

  // This style must be compiled first, because the full template links to it. All three of its
  // sprites get the hotspot 2, 8.
  ASSERT_TRUE(compile("base.stt", H + "Pibbets: pibbets.bmp\nHandle: Frame: 0 thru 2 Point: 2 8 Done\nEND\nTheEnd\n"));
  // Some lines are there for their edge cases: a Handle range reaching past the last sprite, a
  // Handle on a linked section, and a second Images entry with number 1 that names no file.
  ASSERT_TRUE(compile("full.stt", H +
      "C: \"every section and entry kind\"\n"
      "Style: \"Round Trip\"\nAuthor: Tester\n"
      "Standards: standards.bmp\n  Handle: Frame: 1 only Point: -3 4 Done\nEND\n"
      "Sketches: sketches.bmp END\nErasers: erasers.bmp END\n"
      "Pibbets: BASE.STY\n  Handle: Frame: 0 only Point: 9 9 Done\nEND\n"
      "Objects: objects.bmp\n"
      "  Handle: Frame: 10 thru 20 Point: 7 8 Done\n"
      "  Metal: Frame: 3 thru 4 Done\n"
      "  Window: Frame: 0 thru 1 Point: 12 -2 Done\n"
      "  Activate: Frame: 2 thru 4 Rect: -5 -6 7 8 Type: TwoWayTele Sound: 30 Point: 1 2 Done\n"
      "  Constant: Frame: 5 only Circle: 3 4 5 Type: Fire Done\n"
      "  Activate: Frame: 6 thru 7 Type: Exit Done\n"
      "END\n"
      "Graphics: graphics.bmp END\n"
      "Music: Number: 2 File: tune.mid Done END\n"
      "Sounds: Number: 8 File: splat.wav Done END\n"
      "Images: Number: 1 File: title.bmp Done Number: 6 File: other.bmp Done Number: 1 Done END\n"
      "Files: File: readme.txt Done END\n"
      "TheEnd\n"));

  StyleCl style;
  ASSERT_TRUE(style.open("full.sty", 0));
  EXPECT_EQ(style.headerText(), "Frugon Mimblet Level Editor");
  EXPECT_EQ(style.styleName(), "Round Trip");
  EXPECT_EQ(style.authorName(), "Tester");

  // One set serves all the loads, so the checks for a section must come before the next load
  // replaces its content.
  SpriteSetCl set;
  ASSERT_TRUE(style.loadSpriteSet(set, STY_STANDARDS));
  expectSheet(set, standards, "standards");
  EXPECT_EQ(set.spriteCount, 5);
  for (int i = 0; i < set.spriteCount; ++i) {
    const SpriteCl& s = set.sprites[static_cast<size_t>(i)];
    // Only frame 1 is named by the Handle line; the other sprites keep 0, 0.
    EXPECT_EQ(std::pair(s.hotX, s.hotY), i == 1 ? std::pair(-3, 4) : std::pair(0, 0)) << i;
  }

  ASSERT_TRUE(style.loadSpriteSet(set, STY_PIBBETS)) << "the link is followed";
  expectSheet(set, pibbets, "pibbets");
  // The full template asks for 9, 9 on frame 0, but the linked section brings its own values for
  // every sprite.
  for (const SpriteCl& s : set.sprites) EXPECT_EQ(std::pair(s.hotX, s.hotY), std::pair(2, 8)) << "the linked style's own hotspots";

  ASSERT_TRUE(style.loadSpriteSet(set, STY_OBJECTS));
  expectSheet(set, objects, "objects");
  ASSERT_EQ(set.spriteCount, 15);
  for (int i = 0; i < 15; ++i) {
    const SpriteCl& s = set.sprites[static_cast<size_t>(i)];
    // The range 10 thru 20 is cut at the last sprite, so sprites 10 to 14 get 7, 8 and nothing is
    // written beyond them.
    EXPECT_EQ(std::pair(s.hotX, s.hotY), i >= 10 ? std::pair(7, 8) : std::pair(0, 0)) << "handle beyond the count, sprite " << i;
  }
  // The Metal line adds no definition, which leaves the Window, the two Activate lines and the
  // Constant.
  ASSERT_EQ(set.objectCount, 4);
  struct Def {
    int kind, subtype, first, last;
    std::vector<int> area, point;
    int sound;
  };
  // Values left out of the template have defaults: area and point become zeros, and a sound is
  // filled in even where none is named, such as 6 for the Window. A circle has only three numbers,
  // so the fourth slot of its area holds -9999.
  std::vector<Def> want = {
      {2, 0, 0, 1, {0, 0, 0, 0}, {12, -2}, 6},
      {3, 8, 2, 4, {-5, -6, 7, 8}, {1, 2}, 30},
      {4, 3, 5, 5, {3, 4, 5, -9999}, {0, 0}, 18},
      {3, 1, 6, 7, {0, 0, 0, 0}, {0, 0}, 2},
  };
  for (size_t i = 0; i < want.size(); ++i) {
    const StyObjCl& o = set.objects[i];
    EXPECT_EQ(o.kind, want[i].kind) << i;
    EXPECT_EQ(o.subtype, want[i].subtype) << i;
    EXPECT_EQ(o.firstFrame, want[i].first) << i;
    EXPECT_EQ(o.lastFrame, want[i].last) << i;
    EXPECT_EQ(std::vector<int>(o.area, o.area + 4), want[i].area) << i;
    EXPECT_EQ(std::vector<int>(o.point, o.point + 2), want[i].point) << i;
    EXPECT_EQ(o.sound, want[i].sound) << i;
  }

  // These sections are addressed by their directory index: 4 for the sketches, 5 for the erasers
  // and 8 for the graphics.
  ASSERT_TRUE(readEditorSection(style, 4, set));
  expectSheet(set, sketches, "sketches");
  ASSERT_TRUE(readEditorSection(style, 5, set));
  expectSheet(set, erasers, "erasers");
  ASSERT_TRUE(readEditorSection(style, 8, set));
  expectSheet(set, graphics, "graphics");

  ASSERT_TRUE(style.loadSpriteSet(set, STY_IMAGES, 1));
  EXPECT_EQ(gfx->page(set.pageIndex)->pixels, expectedPage(title, BmpKind::Rgb24).pixels) << "the first entry numbered 1";
  ASSERT_TRUE(style.loadSpriteSet(set, STY_IMAGES, 6));
  EXPECT_EQ(gfx->page(set.pageIndex)->pixels, expectedPage(other, BmpKind::Pal8).pixels);
  // No image has number 3, and the load must say so instead of returning a neighbouring entry.
  EXPECT_FALSE(style.loadSpriteSet(set, STY_IMAGES, 3));

  ASSERT_TRUE(style.loadMedia());
  EXPECT_EQ(style.music[2].loaded, 1);
  EXPECT_EQ(style.effects[8].loaded, 1);
  // Only the tune's own number may be filled, so an entry stored under a wrong number is noticed.
  for (int n = 0; n <= 40; ++n)
    if (n != 2) {
      EXPECT_EQ(style.music[static_cast<size_t>(n)].loaded, 0) << n;
    }
  set.release();
}
