// The bundled content (build/content/out/Styles) read back through the game's
// style loader and checked against what the programs need of it; and the
// generator's output is the same on every run.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/zlibx.h"
#include "game/app/systemvars.h"
#include "game/core/world.h"
#include "game/data/sprites.h"
#include "game/data/style.h"
#include "game/media/graphics.h"
#include "game/media/sound.h"
#include "tests/data/style_fixture.h"

namespace fs = std::filesystem;

namespace {

const std::string kOut = std::string(ZAB_BINARY_DIR) + "/content/out/";
const std::vector<std::string> kClassic = {"orig-dirt.sty", "orig-columns.sty", "orig-pink.sty", "orig-fire.sty",
                                           "orig-blue.sty"};

std::vector<uint8_t> readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// One entry of a file-list section, with its record inflated.
struct ListEntry {
  int number;
  std::vector<uint8_t> data;  // whole file (sound records) or empty (images)
  bool image;
};

// Walks a file-list section (entry 10 Music, 11 Sounds, 13 Files) of a style
// file; sound records are inflated. False when the section is unreadable.
bool readFileList(const std::string& path, int entry, std::vector<ListEntry>& out) {
  FileInStream in;
  if (!in.open(path)) return false;
  uint32_t dir = in.u32();
  in.seek(dir + 4u * static_cast<uint32_t>(entry));
  uint32_t at = in.u32();
  if (!in.ok() || at == 0) return false;
  in.seek(at);
  if (in.u8() != 1) return false;
  int count = in.u8();
  for (int i = 0; i < count && in.ok(); ++i) {
    ListEntry e;
    e.number = in.u8();
    e.image = false;
    if (in.u8() != 1) return false;
    uint32_t c = in.u32(), u = in.u32();
    if (!in.ok() || c > in.remaining()) return false;
    std::vector<uint8_t> packed(c);
    in.read(packed.data(), c);
    if (!zInflateExact(packed.data(), packed.size(), u, e.data)) return false;
    out.push_back(std::move(e));
  }
  return in.ok();
}

std::set<int> numbersOf(const std::vector<ListEntry>& list) {
  std::set<int> n;
  for (const auto& e : list) n.insert(e.number);
  return n;
}

bool startsWith(const std::vector<uint8_t>& d, const char* s, size_t at = 0) {
  size_t n = std::char_traits<char>::length(s);
  return d.size() >= at + n && std::equal(s, s + n, d.begin() + static_cast<long>(at));
}

uint16_t le16(const std::vector<uint8_t>& d, size_t at) { return static_cast<uint16_t>(d[at] | (d[at + 1] << 8)); }

// The bundled styles and how many of their first terrain pieces and object
// definitions the bundled levels were built with: those are placed by index,
// so their shapes and geometry must never change. The building kit starts
// right after the old pieces.
struct BundledStyle {
  std::string file;
  int oldPieces, oldObjects;
  uint64_t pieceShapes, objectGeometry;  // fingerprints of those
};
const BundledStyle kBundled[] = {
    {"Default.sty", 27, 19, 16133385261336466523ull, 363631780919663875ull},
    {"orig-dirt.sty", 27, 9, 3798666507380835367ull, 2076795671580023972ull},
    {"orig-columns.sty", 29, 7, 5946003358472719744ull, 18153901429374201297ull},
    {"orig-pink.sty", 27, 8, 105089570139240792ull, 18081807549764856876ull},
    {"orig-fire.sty", 27, 7, 9587669865462985021ull, 4300502487472858263ull},
    {"orig-blue.sty", 27, 6, 8218103886838776198ull, 653343188888173556ull},
};

// Pieces of the kit, counted from its start.
enum Kit : int {
  FILL64x32, FILL64, TOP32, TOP64x32, TOP_LEFT, TOP_RIGHT, LEFT, RIGHT, UNDER, UNDER_LEFT, UNDER_RIGHT, LEDGE64,
  LEDGE_LEFT, LEDGE_RIGHT, WALL, WALL_TOP, SLOPE_UP, SLOPE_DOWN, GENTLE_UP, GENTLE_DOWN, TRIM_TOP, TRIM_UNDER,
  TRIM_LEFT, TRIM_RIGHT,
};
constexpr int kFill32 = 2, kSlab64x12 = 4, kWall16x64 = 9;  // old pieces

struct Fnv {
  uint64_t h = 1469598103934665603ull;
  void add(uint64_t v) {
    for (int i = 0; i < 8; ++i) h = (h ^ ((v >> (8 * i)) & 0xFF)) * 1099511628211ull;
  }
};

// Colour distance of two 5-6-5 pixels, in 8-bit steps summed over the channels.
int distance(uint16_t a, uint16_t b) {
  return std::abs(((a >> 11) & 31) - ((b >> 11) & 31)) * 8 + std::abs(((a >> 5) & 63) - ((b >> 5) & 63)) * 4 +
         std::abs((a & 31) - (b & 31)) * 8;
}

}  // namespace

class ContentTest : public ::testing::Test, public StyleSystems {
 protected:
  void SetUp() override {
    if (!fs::exists(kOut + "Styles/Default.sty"))
      GTEST_SKIP() << "no compiled content in " << kOut << " (the style compiler was not built)";
    startSystems(kOut);
  }

  void TearDown() override {
    set.release();
    style.reset();
    stopSystems();
  }

  void load(const std::string& file, int section, int image = 0) {
    ASSERT_TRUE(style.open(file, 0)) << file;
    ASSERT_TRUE(style.loadSpriteSet(set, section, image)) << file << " section " << section << " image " << image;
  }

  const SpriteCl& spr(int i) const { return set.sprites[static_cast<size_t>(i)]; }
  // Pixel (x, y) of sprite i, relative to its rectangle.
  uint16_t px(int i, int x, int y) const {
    return gfx->page(set.pageIndex)->at(spr(i).left + x, spr(i).top + y);
  }
  // Pixel of stencil i at an offset from the carve point (the hotspot); 0 outside.
  uint16_t at(int i, int dx, int dy) const {
    int x = spr(i).hotX + dx, y = spr(i).hotY + dy;
    if (x < 0 || y < 0 || x >= spr(i).width() || y >= spr(i).height()) return 0;
    return px(i, x, y);
  }

  // The editor's terrain pieces (directory entry 8), read as the game reads
  // its sets; the section's only records are "Metal:" ranges.
  void loadGraphics(const std::string& file, std::set<int>& metal) {
    ASSERT_TRUE(style.open(file, 0)) << file;
    ASSERT_TRUE(style.openStream());
    ASSERT_TRUE(style.readDirectory());
    FileInStream& in = style.stream;
    ASSERT_TRUE(in.seek(style.directory[8]));
    ASSERT_EQ(in.u8(), 1) << file << ": the graphics are not in the file";
    ASSERT_TRUE(set.readImage(in) && set.readSprites(in)) << file;
    ASSERT_EQ(in.u8(), 1);
    int records = in.u16();
    in.u16();
    for (int r = 0; r < records && in.ok(); ++r) {
      ASSERT_EQ(in.u8(), 20) << file << ": a graphics record that is not metal";
      int first = in.u16(), last = in.u16();
      for (int i = first; i <= last; ++i) metal.insert(i);
    }
    ASSERT_TRUE(in.ok()) << file;
    style.closeStream();
  }

  // Mean colour step from line i of sprite a to line j of sprite b: columns
  // when a lies beside b, rows when a lies above b.
  double step(int a, int i, int b, int j, bool beside) const {
    int n = beside ? std::min(spr(a).height(), spr(b).height()) : std::min(spr(a).width(), spr(b).width());
    long sum = 0;
    for (int k = 0; k < n; ++k) sum += beside ? distance(px(a, i, k), px(b, j, k)) : distance(px(a, k, i), px(b, k, j));
    return double(sum) / std::max(1, n);
  }
  double biggestInnerStep(int a, bool beside) const {
    int lines = beside ? spr(a).width() : spr(a).height();
    double m = 0;
    for (int i = 0; i + 1 < lines; ++i) m = std::max(m, step(a, i, a, i + 1, beside));
    return m;
  }
  // The solid pixels of the sprites first..last with their sizes.
  uint64_t shapes(int first, int last) const {
    Fnv f;
    for (int i = first; i <= last; ++i) {
      f.add(static_cast<uint64_t>(spr(i).width()) << 16 | static_cast<uint64_t>(spr(i).height()));
      for (int y = 0; y < spr(i).height(); ++y)
        for (int x = 0; x < spr(i).width(); ++x) f.add(px(i, x, y) != 0);
    }
    return f.h;
  }

  StyleCl style;
  SpriteSetCl set;
};

TEST_F(ContentTest, EveryStyleHasItsStandardsAndPibbetsInFull) {
  std::vector<std::string> all = kClassic;
  all.push_back("Default.sty");
  for (const auto& file : all) {
    SCOPED_TRACE(file);
    load(file, STY_STANDARDS);
    EXPECT_EQ(set.spriteCount, 96);
    load(file, STY_PIBBETS);
    EXPECT_EQ(set.spriteCount, 222);
    style.reset();
  }
}

TEST_F(ContentTest, StandardSpritesHaveTheSizesAndHotspotsTheScreensNeed) {
  load("Default.sty", STY_STANDARDS);
  ASSERT_EQ(set.spriteCount, 96);
  struct Range {
    int first, last, maxW, maxH;
    bool handle;  // needs a hotspot other than (0, 0)
  };
  const Range ranges[] = {
      {0, 42, 14, 18, false},   // font
      {43, 52, 6, 16, false},   // small digits
      {53, 57, 16, 16, true},   // countdown digits, above the head
      {60, 67, 32, 32, true},   // stencils, anchored at the feet
      {68, 71, 34, 50, false},  // skill highlight
      {76, 78, 32, 32, true},   // pointers and the filter arrow
      {79, 90, 16, 8, false},   // bricks
      {91, 94, 24, 24, true},   // selection markers
  };
  for (const auto& r : ranges)
    for (int i = r.first; i <= r.last; ++i) {
      SCOPED_TRACE("sprite " + std::to_string(i));
      EXPECT_GT(spr(i).width(), 0);
      EXPECT_LE(spr(i).width(), r.maxW);
      EXPECT_LE(spr(i).height(), r.maxH);
      EXPECT_EQ(spr(i).hotX != 0 || spr(i).hotY != 0, r.handle);
    }
  for (int i = 72; i <= 75; ++i) {
    EXPECT_EQ(spr(i).width(), 66);
    EXPECT_EQ(spr(i).height(), 42);
  }
  EXPECT_EQ(spr(95).width(), 640);
  EXPECT_EQ(spr(95).height(), 80);
  // Pointers share one hot point; the highlight frames cover the same pixels.
  EXPECT_EQ(spr(76).hotX, spr(77).hotX);
  EXPECT_EQ(spr(76).hotY, spr(77).hotY);
  for (int f = 69; f <= 71; ++f)
    for (int y = 0; y < spr(68).height(); ++y)
      for (int x = 0; x < spr(68).width(); ++x)
        ASSERT_EQ(px(68, x, y) != 0, px(f, x, y) != 0) << "highlight " << f << " at " << x << "," << y;
  // The panel has no pure black, so drawing it transparent changes nothing.
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_NE(px(95, x, y), 0) << x << "," << y;
}

TEST_F(ContentTest, StencilsCarveWhatTheDiggingSkillsNeed) {
  load("Default.sty", STY_STANDARDS);
  ASSERT_EQ(set.spriteCount, 96);
  // Nothing below the feet row: diggers, bashers and their floors stay put.
  for (int s : {60, 61, 62, 63, 64})
    for (int dy = 1; dy <= 16; ++dy)
      for (int dx = -16; dx <= 16; ++dx) EXPECT_EQ(at(s, dx, dy), 0) << "stencil " << s << " at " << dx << "," << dy;
  // The digger clears the seven columns its solidity test looks at.
  for (int dx = -3; dx <= 3; ++dx) EXPECT_NE(at(60, dx, 0), 0) << dx;
  // Basher: the first stroke leaves the far chest pixels for the stop test,
  // no stroke reaches x + 11 at the chest, and together they clear the way.
  EXPECT_EQ(at(61, 6, -4), 0);
  for (int s : {61, 62, 63, 64}) EXPECT_EQ(at(s, 11, -4), 0) << s;
  for (int dy = -8; dy <= 0; ++dy)
    for (int dx = 1; dx <= 5; ++dx) {
      bool any = false;
      for (int s : {61, 62, 63, 64}) any = any || at(s, dx, dy) != 0;
      EXPECT_TRUE(any) << "tunnel at " << dx << "," << dy;
    }
  // Miner: the floor line survives and the next feet position is cleared.
  for (int s : {65, 66})
    for (int dy = -16; dy <= 16; ++dy)
      for (int dx = -16; dx <= 16; ++dx)
        if (2 * dy >= 2 + dx) {
          EXPECT_EQ(at(s, dx, dy), 0) << "miner " << s << " at " << dx << "," << dy;
        }
  EXPECT_TRUE(at(65, 4, 2) != 0 || at(66, 4, 2) != 0);
  // The crater reaches the map's nine cleared points around the feet.
  for (int dy : {-5, 0, 5})
    for (int dx : {-5, 0, 5}) EXPECT_NE(at(67, dx, dy), 0) << dx << "," << dy;
  // Bricks: the top row is the feet row and covers three pixels forward.
  for (int b = 79; b <= 90; ++b) {
    EXPECT_EQ(spr(b).hotX, 0);
    EXPECT_EQ(spr(b).hotY, 0);
    for (int x = 0; x < 3; ++x) EXPECT_NE(px(b, x, 0), 0) << "brick " << b;
  }
}

TEST_F(ContentTest, PibbetFramesStandOnTheirFeet) {
  load("Default.sty", STY_PIBBETS);
  ASSERT_EQ(set.spriteCount, 222);
  for (int i = 0; i < 222; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    const SpriteCl& s = spr(i);
    ASSERT_GT(s.width(), 0);
    // The hotspot lies in the frame and everything drawn stays within the
    // game's +-16 pixel cull margin of the feet.
    EXPECT_GE(s.hotX, 0);
    EXPECT_LT(s.hotX, s.width());
    EXPECT_GE(s.hotY, 0);
    EXPECT_LT(s.hotY, s.height());
    EXPECT_LE(s.hotX, 16);
    EXPECT_LE(s.width() - s.hotX, 17);
    EXPECT_LE(s.hotY, 16);
    bool drawn = false;
    for (int y = 0; y < s.height() && !drawn; ++y)
      for (int x = 0; x < s.width() && !drawn; ++x) drawn = px(i, x, y) != 0;
    EXPECT_TRUE(drawn);
  }
  // Frames meant to move must differ from their neighbours: walker, climber,
  // blocker, digger, basher and miner.
  for (auto [first, last] :
       std::vector<std::pair<int, int>>{{0, 7}, {12, 19}, {72, 87}, {150, 165}, {166, 197}, {198, 221}}) {
    int changes = 0;
    for (int i = first; i < last; ++i) {
      bool same = spr(i).width() == spr(i + 1).width() && spr(i).height() == spr(i + 1).height();
      for (int y = 0; same && y < spr(i).height(); ++y)
        for (int x = 0; same && x < spr(i).width(); ++x) same = px(i, x, y) == px(i + 1, x, y);
      changes += same ? 0 : 1;
    }
    EXPECT_GE(changes, (last - first) / 2) << "frames " << first << ".." << last;
  }
}

TEST_F(ContentTest, EveryStyleDefinesEveryObjectKindItsThemeAllows) {
  const std::set<std::pair<int, int>> every = {
      {2, 0},  {3, 1},  {3, 4},  {3, 5},  {3, 6},  {3, 7},  {3, 8},  {3, 9},  {3, 10}, {3, 12},
      {4, 1},  {4, 2},  {4, 3},  {4, 4},  {4, 9},  {4, 10}, {4, 11}, {4, 13}, {4, 14}};
  const std::map<std::string, std::set<std::pair<int, int>>> notHere = {{"orig-blue.sty", {{4, 3}}}};  // no fire on ice
  for (const auto& st : kBundled) {
    SCOPED_TRACE(st.file);
    load(st.file, STY_OBJECTS);
    std::set<std::pair<int, int>> kinds;
    for (int d = 0; d < set.objectCount; ++d) {
      const StyObjCl& o = set.objects[static_cast<size_t>(d)];
      SCOPED_TRACE("definition " + std::to_string(d));
      kinds.insert({o.kind, o.subtype});
      ASSERT_GE(o.firstFrame, 0);
      ASSERT_LT(o.lastFrame, set.spriteCount);
      ASSERT_LE(o.firstFrame, o.lastFrame);
      for (int f = o.firstFrame; f <= o.lastFrame; ++f) {
        EXPECT_EQ(spr(f).width(), spr(o.firstFrame).width());
        EXPECT_EQ(spr(f).height(), spr(o.firstFrame).height());
        EXPECT_EQ(spr(f).hotX, 0);
        EXPECT_EQ(spr(f).hotY, 0);
      }
      if (o.kind == OBJ_KIND_WINDOW) {
        EXPECT_LE(o.lastFrame - o.firstFrame + 1, 12);
      }
    }
    std::set<std::pair<int, int>> needed = every;
    if (notHere.count(st.file))
      for (const auto& k : notHere.at(st.file)) needed.erase(k);
    for (const auto& k : needed) EXPECT_TRUE(kinds.count(k)) << "kind " << k.first << " subtype " << k.second;
    style.reset();
  }
}

TEST_F(ContentTest, ObjectsLevelsAlreadyUseKeepTheirGeometry) {
  // Kind, frames, size, trigger area and point of each old definition: a
  // change would move where pibbets are caught, sent or saved.
  for (const auto& st : kBundled) {
    SCOPED_TRACE(st.file);
    load(st.file, STY_OBJECTS);
    ASSERT_GE(set.objectCount, st.oldObjects);
    Fnv f;
    for (int d = 0; d < st.oldObjects; ++d) {
      const StyObjCl& o = set.objects[static_cast<size_t>(d)];
      for (int v : {o.kind, o.subtype, o.lastFrame - o.firstFrame, spr(o.firstFrame).width(), spr(o.firstFrame).height(),
                    o.area[0], o.area[1], o.area[2], o.area[3], o.point[0], o.point[1]})
        f.add(static_cast<uint64_t>(static_cast<int64_t>(v)));
    }
    EXPECT_EQ(f.h, st.objectGeometry);
    style.reset();
  }
}

TEST_F(ContentTest, TerrainPiecesOfEveryStyle) {
  for (const auto& st : kBundled) {
    SCOPED_TRACE(st.file);
    std::set<int> metal;
    loadGraphics(st.file, metal);
    EXPECT_GE(set.spriteCount, 40);
    // Levels place the old pieces by index: their solid pixels are fixed.
    ASSERT_GT(set.spriteCount, st.oldPieces);
    EXPECT_EQ(shapes(0, st.oldPieces - 1), st.pieceShapes);
    // The old steel (the last four old pieces) stays metal; metal pieces are
    // solid rectangles, since their boxes cover the whole rectangle.
    for (int i = st.oldPieces - 4; i < st.oldPieces; ++i) EXPECT_TRUE(metal.count(i)) << "piece " << i;
    for (int i : metal) {
      ASSERT_LT(i, set.spriteCount);
      for (int y = 0; y < spr(i).height(); ++y)
        for (int x = 0; x < spr(i).width(); ++x) ASSERT_NE(px(i, x, y), 0) << "metal piece " << i << " at " << x << "," << y;
    }
    bool setPiece = false;
    for (int i = 0; i < set.spriteCount; ++i) setPiece = setPiece || std::max(spr(i).width(), spr(i).height()) > 100;
    EXPECT_TRUE(setPiece) << "no piece over 100 pixels";
    style.reset();
  }
}

TEST_F(ContentTest, TerrainJoinsWithoutASeam) {
  // Each pair is laid side by side (or one above the other); the step in
  // colour across the join is no bigger than the biggest step between
  // neighbouring lines inside either piece, give or take a third: the tile
  // edge may be where a texture changes most, and masonry has joints there.
  // A surface drawn on a closed border steps half as much again or more.
  struct Join {
    int a, b;
    bool beside;
    bool kitA, kitB;  // index counted from the start of the kit
  };
  const Join joins[] = {
      {kFill32, kFill32, true, false, false},   {kFill32, kFill32, false, false, false},
      {kSlab64x12, kSlab64x12, true, false, false}, {kWall16x64, kWall16x64, false, false, false},
      {FILL64x32, FILL64x32, true, true, true}, {FILL64, FILL64, false, true, true},
      {FILL64x32, kFill32, true, true, false},  {TOP32, TOP32, true, true, true},
      {TOP64x32, TOP32, true, true, true},      {TOP32, kFill32, false, true, false},
      {TOP_LEFT, TOP32, true, true, true},      {TOP32, TOP_RIGHT, true, true, true},
      {TOP_LEFT, LEFT, false, true, true},      {LEFT, kFill32, true, true, false},
      {kFill32, RIGHT, true, false, true},      {LEFT, LEFT, false, true, true},
      {kFill32, UNDER, false, false, true},     {UNDER_LEFT, UNDER, true, true, true},
      {UNDER, UNDER_RIGHT, true, true, true},   {LEDGE_LEFT, LEDGE64, true, true, true},
      {LEDGE64, LEDGE64, true, true, true},     {LEDGE64, LEDGE_RIGHT, true, true, true},
      {WALL_TOP, WALL, false, true, true},      {WALL, WALL, false, true, true},
      {SLOPE_UP, TOP32, true, true, true},      {TOP32, SLOPE_DOWN, true, true, true},
      {SLOPE_UP, kFill32, false, true, false},  {GENTLE_UP, FILL64x32, false, true, true},
  };
  for (const auto& st : kBundled) {
    SCOPED_TRACE(st.file);
    std::set<int> metal;
    loadGraphics(st.file, metal);
    for (const Join& j : joins) {
      int a = j.a + (j.kitA ? st.oldPieces : 0), b = j.b + (j.kitB ? st.oldPieces : 0);
      SCOPED_TRACE("pieces " + std::to_string(a) + (j.beside ? " beside " : " above ") + std::to_string(b));
      ASSERT_LT(std::max(a, b), set.spriteCount);
      int last = (j.beside ? spr(a).width() : spr(a).height()) - 1;
      double across = step(a, last, b, 0, j.beside);
      EXPECT_LE(across, 1.35 * std::max(biggestInnerStep(a, j.beside), biggestInnerStep(b, j.beside)));
    }
    // A trim laid over fill gives it exactly the surface of the surfaced piece.
    struct Trim {
      int trim, surfaced, x0, y0;
    };
    for (const Trim& t : {Trim{TRIM_TOP, TOP32, 0, 0}, Trim{TRIM_UNDER, UNDER, 0, 26}, Trim{TRIM_LEFT, LEFT, 0, 0},
                          Trim{TRIM_RIGHT, RIGHT, 28, 0}}) {
      int trim = t.trim + st.oldPieces, surfaced = t.surfaced + st.oldPieces;
      for (int y = 0; y < spr(trim).height(); ++y)
        for (int x = 0; x < spr(trim).width(); ++x)
          ASSERT_EQ(px(trim, x, y), px(surfaced, t.x0 + x, t.y0 + y)) << "trim " << trim << " at " << x << "," << y;
    }
    style.reset();
  }
}

TEST_F(ContentTest, ClassicStylesHaveTheDefinitionsTheOldImportPlaces) {
  const std::map<std::string, int> needed = {{"orig-dirt.sty", 6}, {"orig-columns.sty", 4}, {"orig-pink.sty", 5},
                                             {"orig-fire.sty", 5}, {"orig-blue.sty", 3}};
  for (const auto& [file, count] : needed) {
    SCOPED_TRACE(file);
    load(file, STY_OBJECTS);
    ASSERT_GE(set.objectCount, count);
    EXPECT_EQ(set.objects[0].kind, OBJ_KIND_WINDOW);
    for (int d = 1; d < set.objectCount; ++d) EXPECT_NE(set.objects[static_cast<size_t>(d)].kind, OBJ_KIND_WINDOW);
    for (int d = 0; d < set.objectCount; ++d) EXPECT_LT(set.objects[static_cast<size_t>(d)].lastFrame, set.spriteCount);
    style.reset();
  }
}

TEST_F(ContentTest, ScreensFindTheirImagesAndAnimations) {
  for (int n : {1, 2, 3, 4}) {
    load("Default.sty", STY_IMAGES, n);
    EXPECT_GT(set.sheetWidth, 0) << n;
  }
  load("Default.sty", STY_IMAGES, 1);
  EXPECT_EQ(set.sheetWidth, 640);
  EXPECT_EQ(set.sheetHeight, 480);
  for (auto [n, slots] : std::vector<std::pair<int, int>>{{6, 6}, {7, 9}, {8, 11}}) {
    SCOPED_TRACE("image " + std::to_string(n));
    load("Default.sty", STY_IMAGES, n);
    // One slot more than the screen asks for stays empty: the count is exact.
    ASSERT_TRUE(set.detectSprites(slots + 1));
    for (int i = 0; i < slots; ++i) EXPECT_GT(spr(i).width(), 0) << i;
    EXPECT_EQ(spr(slots).width(), 0);
  }
}

TEST_F(ContentTest, DefaultStyleCarriesEverySoundTuneAndThePalette) {
  const std::string path = kOut + "Styles/Default.sty";
  std::vector<ListEntry> sounds, music, files;
  ASSERT_TRUE(readFileList(path, 11, sounds));
  ASSERT_TRUE(readFileList(path, 10, music));
  ASSERT_TRUE(readFileList(path, 13, files));
  // Every number a program plays, within the effect slots of two styles.
  std::set<int> played = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 18, 21, 25, 26};
  std::set<int> have = numbersOf(sounds);
  for (int n : played) EXPECT_TRUE(have.count(n)) << "sound " << n;
  EXPECT_LE(sounds.size(), 20u);
  for (const auto& e : sounds) {
    SCOPED_TRACE("sound " + std::to_string(e.number));
    ASSERT_TRUE(startsWith(e.data, "RIFF") && startsWith(e.data, "WAVE", 8) && startsWith(e.data, "fmt ", 12));
    EXPECT_EQ(le16(e.data, 20), 1);  // PCM
  }
  std::set<int> tunes = numbersOf(music);
  EXPECT_TRUE(tunes.count(1));
  EXPECT_GE(tunes.size(), 5u);
  for (const auto& e : music) EXPECT_TRUE(startsWith(e.data, "MThd")) << "tune " << e.number;
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].number, 1);
  ASSERT_EQ(files[0].data.size(), 778u);
  EXPECT_TRUE(startsWith(files[0].data, "<PAL>"));
  // Palette colour 0 is empty terrain; no other colour quantises to empty.
  for (int c = 1; c < 256; ++c) {
    int r = files[0].data[10 + 3 * c] * 4 + 3, g = files[0].data[11 + 3 * c] * 4 + 3, b = files[0].data[12 + 3 * c] * 4 + 3;
    EXPECT_FALSE(r < 8 && g < 8 && b < 8) << "colour " << c;
  }
  // The game's own media loader registers every tune and, where effects can
  // be decoded here, every sound.
  ASSERT_TRUE(style.open("Default.sty", 0));
  ASSERT_TRUE(style.loadMedia());
  for (int n : tunes) EXPECT_TRUE(style.music[static_cast<size_t>(n)].loaded) << "tune " << n;
  bool decoding = false;
  for (const auto& e : style.effects) decoding = decoding || e.loaded;
  if (decoding) {
    for (int n : played) EXPECT_TRUE(style.effects[static_cast<size_t>(n)].loaded) << "effect " << n;
  }
}

// The samples of a 16-bit PCM WAVE file; empty when it is not one.
std::vector<int16_t> pcm16(const std::vector<uint8_t>& wav) {
  std::vector<int16_t> out;
  size_t at = 12;
  bool sixteen = false;
  while (at + 8 <= wav.size()) {
    const uint32_t n = wav[at + 4] | wav[at + 5] << 8 | wav[at + 6] << 16 | static_cast<uint32_t>(wav[at + 7]) << 24;
    if (n > wav.size() - at - 8) break;
    if (startsWith(wav, "fmt ", at) && n >= 16) sixteen = le16(wav, at + 8 + 14) == 16;
    if (startsWith(wav, "data", at) && sixteen) {
      for (size_t i = 0; i + 1 < n; i += 2) out.push_back(static_cast<int16_t>(le16(wav, at + 8 + i)));
      break;
    }
    at += 8 + n + (n & 1);
  }
  return out;
}

// Effects play over each other and over the music: they share one level (no
// effect startles or gets lost), never reach full scale, carry no offset that
// thumps when they start and stop, and begin and end in silence (no click).
TEST_F(ContentTest, EffectsShareOneLevelWithoutClipsOffsetOrClicks) {
  std::vector<ListEntry> sounds;
  ASSERT_TRUE(readFileList(kOut + "Styles/Default.sty", 11, sounds));
  ASSERT_FALSE(sounds.empty());
  for (const auto& e : sounds) {
    SCOPED_TRACE("sound " + std::to_string(e.number));
    const std::vector<int16_t> s = pcm16(e.data);
    ASSERT_GT(s.size(), 100u);
    double peak = 0, sum = 0;
    bool fullScale = false;
    for (int16_t v : s) {
      peak = std::max(peak, std::abs(v) / 32768.0);
      sum += v / 32768.0;
      fullScale = fullScale || v == 32767 || v == -32768;
    }
    EXPECT_GE(peak, 0.65);
    EXPECT_LE(peak, 0.85);
    EXPECT_FALSE(fullScale);
    EXPECT_LT(std::abs(sum / static_cast<double>(s.size())), 0.004) << "offset";
    EXPECT_LT(std::abs(s.front()), 330) << "click at the start";
    EXPECT_LT(std::abs(s.back()), 330) << "click at the end";
  }
}

TEST(ContentGenerator, SameSourcesGiveTheSameBytes) {
  const std::string gen = std::string(ZAB_PROGRAM_DIR) + "/zabcontent";
  if (!fs::exists(gen)) GTEST_SKIP() << "zabcontent not built";
  char tmpl[] = "/tmp/zab_content_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string root = tmpl;
  const std::string src = std::string(ZAB_SOURCE_DIR) + "/content";
  for (const char* run : {"/a", "/b"})
    ASSERT_EQ(std::system((gen + " " + src + " " + root + run + " >/dev/null").c_str()), 0);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(root + "/a")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  size_t countB = static_cast<size_t>(std::distance(fs::directory_iterator(root + "/b"), fs::directory_iterator()));
  EXPECT_EQ(names.size(), countB);
  EXPECT_GT(names.size(), 30u);
  for (const auto& n : names) EXPECT_EQ(readAll(root + "/a/" + n), readAll(root + "/b/" + n)) << n;
  std::error_code ec;
  fs::remove_all(root, ec);
}
