// The terrain map, carving and stamping through sprites, and the map pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "level_builder.h"

namespace {

// Any value except 0 would do as ground, because a pixel of 0 means empty.
constexpr uint16_t kGround = 0x7BEF;

// A 320 x 200 level whose rows from 100 down are terrain, and a sprite sheet.
class TerrainFixture : public ::testing::Test {
 protected:
  // The pixels are copied into the page before setTerrainPage(), which derives the terrain map
  // from the image at that moment. Some tests also call this again to get fresh ground.
  void SetUp() override {
    Page ground = lb::groundPage(320, 200, 100, kGround);
    int page = box.gfx.createPage(320, 200, -2);
    box.gfx.page(page)->pixels = ground.pixels;
    ASSERT_TRUE(level.setTerrainPage(page));
    sheet = box.gfx.createPage(16, 16, -2);
  }

  // A w x h sprite at the sheet's top-left; pixels listed in holes are 0.
  SpriteCl sprite(int w, int h, std::vector<Point> holes = {}, uint16_t colour = 0x1234) {
    // Every sprite is drawn on the one shared sheet, which is wiped first. Making a second sprite
    // therefore replaces the pixels of the first, so a test must finish with one before asking for
    // another.
    Page* p = box.gfx.page(sheet);
    fillPage(*p, nullptr, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p->set(x, y, colour);
    for (Point hole : holes) p->set(hole.x, hole.y, 0);
    SpriteCl s;
    s.setPage(sheet);
    s.setRect(0, 0, w, h);
    return s;
  }

  // Reads the colour image, while terrainAt() reads the map. Carving and stamping have to change
  // both, so many tests check the two side by side.
  uint16_t pixel(int x, int y) { return box.gfx.page(level.terrainPage)->at(x, y); }

  // Declared before level so that it is created first and destroyed last, and the graphics pages
  // outlast the level that refers to them.
  lb::Sandbox box;
  LevelCl level;
  int sheet = -1;
};

TEST_F(TerrainFixture, MapFollowsTheTerrainImage) {
  EXPECT_EQ(level.width(), 320);
  EXPECT_EQ(level.height(), 200);
  EXPECT_EQ(level.terrainAt(0, 99), 0);
  EXPECT_EQ(level.terrainAt(0, 100), TERRAIN_SOLID);
  EXPECT_EQ(level.terrainAt(319, 199), TERRAIN_SOLID);
  // One point past each of the four sides; reads outside the level give 0, meaning air.
  for (Point p : {Point{-1, 150}, Point{320, 150}, Point{10, 200}, Point{10, -1}})
    EXPECT_EQ(level.terrainAt(p.x, p.y), 0) << p.x << "," << p.y;
  // Writers ignore pixels outside the level.
  level.setTerrainBits(320, 150, TERRAIN_METAL);
  // Without a range check, (320, 150) would land on this byte: 150 * 320 + 320 equals 151 * 320 +
  // 0.
  EXPECT_EQ(level.terrainAt(0, 151), TERRAIN_SOLID);
}

// A row span sets its bits on the bytes of the span inside the level and
// nowhere else, the way the same bytes set one by one would.
TEST_F(TerrainFixture, RowSpanSetsTheSameBytesAsSingleWrites) {
  // The spans lie inside the row, cross either edge, miss the level completely, run backwards (5
  // to 4, which is empty), or lie on the first, last or a missing row. For example, -3 to 2 may
  // touch only columns 0 to 2.
  const struct {
    int x0, x1, y;
  } cases[] = {
      {10, 13, 150}, {-3, 2, 150}, {316, 323, 120}, {-5, -1, 150}, {320, 330, 150},
      {5, 4, 150},   {0, 319, 0},  {10, 13, -1},    {10, 13, 200}, {0, 319, 199},
  };
  for (const auto& c : cases) {
    LevelCl single;
    int page = box.gfx.createPage(320, 200, -2);
    // The second level gets its own copy of the image, so both maps start out equal and any
    // difference comes from the writes.
    box.gfx.page(page)->pixels = box.gfx.page(level.terrainPage)->pixels;
    ASSERT_TRUE(single.setTerrainPage(page));
    const std::vector<uint8_t> before(level.terrainMap().begin(), level.terrainMap().end());
    level.setTerrainBitsInRow(c.x0, c.x1, c.y, TERRAIN_TURN_LEFT);
    for (int x = c.x0; x <= c.x1; ++x) single.setTerrainBits(x, c.y, TERRAIN_TURN_LEFT);
    EXPECT_TRUE(std::equal(level.terrainMap().begin(), level.terrainMap().end(), single.terrainMap().begin()))
        << c.x0 << ".." << c.x1 << " row " << c.y;
    // Back to the plain map for the next case.
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x) level.clearTerrainBits(x, y, TERRAIN_TURN_LEFT);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), level.terrainMap().begin()));
  }
}

// A rectangle sets, and clears, the bytes of its rows inside the level and
// nowhere else, the way the same bytes one by one would.
TEST_F(TerrainFixture, RectangleSetsAndClearsTheSameBytesAsSingleWrites) {
  // Includes rectangles with reversed columns or rows, which must do nothing, and one from -9 to
  // 330 by -9 to 250 that overlaps the whole level on every side.
  const struct {
    int x0, x1, y0, y1;
  } cases[] = {
      {10, 13, 140, 152}, {-3, 2, -5, 3},   {316, 323, 190, 205}, {-5, -1, 150, 160}, {10, 13, 200, 210},
      {5, 4, 150, 160},   {10, 13, 12, 11}, {0, 319, 0, 199},     {-9, 330, -9, 250},
  };
  LevelCl single;
  int page = box.gfx.createPage(320, 200, -2);
  box.gfx.page(page)->pixels = box.gfx.page(level.terrainPage)->pixels;
  ASSERT_TRUE(single.setTerrainPage(page));
  // Field bits everywhere first, so clearing shows.
  level.setTerrainBitsInRect(0, 319, 0, 199, TERRAIN_TURN_LEFT);
  single.setTerrainBitsInRect(0, 319, 0, 199, TERRAIN_TURN_LEFT);
  auto same = [&] { return std::equal(level.terrainMap().begin(), level.terrainMap().end(), single.terrainMap().begin()); };
  for (const auto& c : cases) {
    // Clearing comes before setting, and with different bits, so both operations leave a trace.
    // The maps are not restored between cases; both levels carry the same changes forward.
    level.clearTerrainBitsInRect(c.x0, c.x1, c.y0, c.y1, TERRAIN_TURN_LEFT | TERRAIN_SOLID);
    level.setTerrainBitsInRect(c.x0, c.x1, c.y0, c.y1, TERRAIN_TURN_RIGHT);
    for (int y = c.y0; y <= c.y1; ++y)
      for (int x = c.x0; x <= c.x1; ++x) {
        single.clearTerrainBits(x, y, TERRAIN_TURN_LEFT | TERRAIN_SOLID);
        single.setTerrainBits(x, y, TERRAIN_TURN_RIGHT);
      }
    EXPECT_TRUE(same()) << c.x0 << ".." << c.x1 << " rows " << c.y0 << ".." << c.y1;
  }
}

TEST_F(TerrainFixture, MapMarksEveryNonZeroPixel) {
  // An odd size and scattered empty pixels.
  int page = box.gfx.createPage(333, 201, -2);
  Page& p = *box.gfx.page(page);
  // The product rule leaves row 0, column 0 and every product divisible by 3 empty. Elsewhere the
  // colour is x + y + 1, which is at least 1 and so cannot be mistaken for empty: (1, 2) gets 4,
  // while (3, 1) gets 0.
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) p.set(x, y, (x * y) % 3 ? static_cast<uint16_t>(x + y + 1) : 0);
  // The last pixel gets a colour whose low byte is zero, so a conversion that looked at only half
  // of the value, or stopped short of the end, would miss it.
  p.set(332, 200, 0x8000);
  ASSERT_TRUE(level.setTerrainPage(page));
  ASSERT_EQ(level.terrainMap().size(), 333u * 201u);
  // Mismatches are counted and checked once, instead of running an expectation for each of the
  // 66933 pixels.
  int wrong = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) wrong += level.terrainAt(x, y) != (p.at(x, y) != 0 ? TERRAIN_SOLID : 0);
  EXPECT_EQ(wrong, 0);
}

TEST_F(TerrainFixture, CarveRemovesTerrainUnderNonZeroPixels) {
  // The hole at (1, 1) falls on level pixel (11, 151), which must survive in both the map and the
  // image.
  SpriteCl s = sprite(4, 4, {{1, 1}});
  EXPECT_EQ(level.carve(s, {10, 150}, 0), 0);
  for (int y = 150; y < 154; ++y)
    for (int x = 10; x < 14; ++x) {
      const bool hole = x == 11 && y == 151;
      EXPECT_EQ(level.terrainAt(x, y), hole ? TERRAIN_SOLID : 0) << x << "," << y;
      EXPECT_EQ(pixel(x, y) != 0, hole) << x << "," << y;
    }
  EXPECT_EQ(level.terrainAt(14, 150), TERRAIN_SOLID);
}

// The two pixels sit side by side under one carve. The metal one stays solid and sets the return
// flag, yet its neighbour is still removed, losing only its solid bit and keeping its object and
// turn bits.
TEST_F(TerrainFixture, CarveKeepsMetalAndFieldBits) {
  level.setTerrainBits(10, 150, TERRAIN_METAL);
  level.setTerrainBits(11, 150, TERRAIN_OBJECT | TERRAIN_TURN_RIGHT);
  SpriteCl s = sprite(2, 1);
  EXPECT_EQ(level.carve(s, {10, 150}, 0), CARVE_HIT_METAL);
  EXPECT_EQ(level.terrainAt(10, 150), TERRAIN_SOLID | TERRAIN_METAL);
  EXPECT_NE(pixel(10, 150), 0);
  EXPECT_EQ(level.terrainAt(11, 150), TERRAIN_OBJECT | TERRAIN_TURN_RIGHT);
  EXPECT_EQ(pixel(11, 150), 0);
}

// A one-way bit, the carve flags tried against it, and whether the pixel is expected to go.
struct OneWayCase {
  uint8_t bit;
  int flags;
  bool removed;
};

class OneWayCarve : public TerrainFixture, public ::testing::WithParamInterface<OneWayCase> {};

TEST_P(OneWayCarve, NeedsItsPermission) {
  const OneWayCase c = GetParam();
  level.setTerrainBits(20, 150, c.bit);
  SpriteCl s = sprite(1, 1);
  EXPECT_EQ(level.carve(s, {20, 150}, c.flags), c.removed ? 0 : CARVE_HIT_ONEWAY);
  EXPECT_EQ((level.terrainAt(20, 150) & TERRAIN_SOLID) != 0, !c.removed);
  EXPECT_EQ(pixel(20, 150) != 0, !c.removed);
  if (c.removed) {
    // The one-way bit disappears together with the solid bit, unlike the field bits, which outlive
    // the terrain.
    EXPECT_EQ(level.terrainAt(20, 150), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, OneWayCarve,
                         ::testing::Values(OneWayCase{TERRAIN_ONEWAY_RIGHT, 0, false},
                                           OneWayCase{TERRAIN_ONEWAY_RIGHT, CARVE_PASS_RIGHT, true},
                                           OneWayCase{TERRAIN_ONEWAY_RIGHT, CARVE_PASS_LEFT, false},
                                           OneWayCase{TERRAIN_ONEWAY_LEFT, 0, false},
                                           OneWayCase{TERRAIN_ONEWAY_LEFT, CARVE_PASS_LEFT, true},
                                           OneWayCase{TERRAIN_ONEWAY_LEFT, CARVE_PASS_RIGHT, false}));

TEST_F(TerrainFixture, CarvePlacesMirroredSprites) {
  // The removed point is where the sprite's single pixel must land. Unmirrored, the hotspot puts
  // the top-left at (20 - 1, 150 - 1) = (19, 149). Mirrored vertically, hotspot row 1 of 2 becomes
  // row 0, so the sprite covers rows 150 and 151 and its pixel lands on 151.
  struct Case {
    int flags;
    Point removed;
  };
  // Flag 8 moves drawn sprites but does not mirror a carve.
  for (Case c : {Case{0, {19, 149}}, Case{CARVE_MIRROR_LR, {21, 149}}, Case{CARVE_MIRROR_UD, {19, 151}},
                 Case{CARVE_MIRROR_LR | CARVE_MIRROR_UD, {21, 151}}, Case{SPR_PLACE_UD, {19, 149}}}) {
    // Rebuilds the ground and the sheet for each case; otherwise holes from earlier cases would
    // add to the count below.
    SetUp();
    // A 3 x 2 sprite with hotspot (1, 1) whose only pixel is its top-left.
    SpriteCl s = sprite(3, 2, {{1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}});
    s.setHotspot(1, 1);
    level.carve(s, {20, 150}, c.flags);
    int holes = 0;
    // The window lies entirely in solid ground and is larger than any of the placements, so a
    // count of 1 also shows that nothing was removed beside the expected pixel.
    for (int y = 148; y < 154; ++y)
      for (int x = 16; x < 24; ++x) holes += level.terrainAt(x, y) == 0;
    EXPECT_EQ(holes, 1) << "flags " << c.flags;
    EXPECT_EQ(level.terrainAt(c.removed.x, c.removed.y), 0) << "flags " << c.flags;
    box.gfx.freePage(sheet);
  }
}

struct Offer {
  int x, y;
  Point position;
  uint16_t colour;
};

class RecordingListener : public TerrainRemovalListener {
 public:
  // Stores each call unchanged, so a test can check both how many pixels were offered and what
  // came with them.
  void pixelRemoved(int x, int y, Point position, uint16_t colour) override {
    offers.push_back({x, y, position, colour});
  }
  std::vector<Offer> offers;
};

TEST_F(TerrainFixture, ListenersAreOfferedTheNonSolidPixelsOfTheRectangle) {
  RecordingListener digger, miner;
  level.setRemovalListener(REMOVAL_DIGGER, &digger);
  level.setRemovalListener(REMOVAL_MINER, &miner);
  level.setTerrainBits(31, 100, TERRAIN_METAL);
  // A 2 x 2 sprite over the surface: row 99 is air, row 100 terrain.
  SpriteCl s = sprite(2, 2);
  level.carve(s, {30, 99}, 0);
  // The rectangle covers four pixels: two of air in row 99, one of plain terrain at (30, 100) and
  // the metal one at (31, 100). Metal stays solid and is not offered, which leaves three.
  ASSERT_EQ(digger.offers.size(), 3u);
  EXPECT_EQ(miner.offers.size(), 3u);
  int coloured = 0;
  for (const Offer& o : digger.offers) {
    EXPECT_FALSE(o.x == 31 && o.y == 100) << "metal pixel offered";
    // The position passed along is the point given to carve(), the same for all pixels of one
    // call.
    EXPECT_EQ(o.position, (Point{30, 99}));
    if (o.y == 100) {
      EXPECT_NE(o.colour, 0);
      ++coloured;
    } else {
      EXPECT_EQ(o.colour, 0);
    }
  }
  EXPECT_EQ(coloured, 1);
  level.setRemovalListener(REMOVAL_DIGGER, nullptr);
  level.setRemovalListener(REMOVAL_SLOTS, &digger);  // no such slot
  level.carve(s, {40, 99}, 0);
  EXPECT_EQ(digger.offers.size(), 3u);
  // The second carve meets no metal, so all four pixels are offered: 3 + 4 = 7. The digger stays
  // at 3, because its slot was emptied and the out-of-range slot was ignored.
  EXPECT_EQ(miner.offers.size(), 7u);
}

TEST_F(TerrainFixture, CarveAndStampStayInsideTheLevel) {
  SpriteCl s = sprite(6, 6);
  // The points push the 6 x 6 sprite over the top-left corner, the right edge and the bottom, and
  // completely outside on two sides.
  for (Point p : {Point{-3, -3}, Point{317, 2}, Point{-100, 50}, Point{400, 400}, Point{100, 197}}) {
    level.carve(s, p, 0);
    level.stamp(s, p, SPR_TRANSPARENT);
  }
  EXPECT_EQ(level.terrainAt(0, 0), TERRAIN_SOLID);
  EXPECT_EQ(level.terrainAt(319, 2), TERRAIN_SOLID);
  // A stamp reaching past the right edge does not wrap into the next row.
  EXPECT_EQ(level.terrainAt(0, 5), 0);
  // Stamped at (317, 2), the sprite reaches columns 320 to 322, and (320, 4) would share its index
  // with (0, 5). The corner stamp only reaches row 2, so a mark here could come only from
  // wrapping.
  EXPECT_EQ(box.gfx.page(level.terrainPage)->at(0, 5), 0);
}

TEST_F(TerrainFixture, StampMarksAndDrawsOnlyNonZeroPixels) {
  SpriteCl s = sprite(3, 3, {{1, 1}}, 0x0FF0);
  // Reaching below the last row: only rows 198 and 199 exist.
  level.carve(s, {50, 197}, 0);
  // The sprite's hole now falls on (51, 199), which the carve has just emptied, so anything found
  // there would have come from the stamp. Its third row would be 200 and is cut off.
  level.stamp(s, {50, 198}, SPR_TRANSPARENT);
  EXPECT_EQ(level.terrainAt(50, 198), TERRAIN_SOLID);
  EXPECT_EQ(pixel(50, 198), 0x0FF0);
  EXPECT_EQ(level.terrainAt(51, 199), 0) << "a zero sprite pixel marked terrain";
  EXPECT_EQ(pixel(51, 199), 0);
  EXPECT_EQ(level.terrainAt(50, 197), 0);
  EXPECT_EQ(level.terrainMap().size(), 320u * 200u);
}

TEST_F(TerrainFixture, SpriteIndexOutsideTheSetDoesNothing) {
  SpriteSetCl set;
  set.sprites.push_back(sprite(2, 2));
  set.spriteCount = 1;
  // With one sprite in the set, 1 is the first index past the end; the stamp below tries the other
  // side with -1.
  EXPECT_EQ(level.carve(set, 1, {10, 150}, 0), 0);
  level.stamp(set, -1, {10, 50}, 0);
  EXPECT_EQ(level.terrainAt(10, 150), TERRAIN_SOLID);
  EXPECT_EQ(level.terrainAt(10, 50), 0);
  // The same call with a valid index does carve, so the earlier calls did nothing because of their
  // index and not because of the set or the position.
  level.carve(set, 0, {10, 150}, 0);
  EXPECT_EQ(level.terrainAt(10, 150), 0);
  set.sprites.clear();
  set.spriteCount = 0;
}

// A map pixel stands for 5 x 5 level pixels, so coordinates are divided by 5: (49, 49) goes to (9,
// 9), the last pixel of the small thumbnail, and x = 300 goes to 60, outside it.
TEST_F(TerrainFixture, PlotMapWritesOnlyTheLockedMapInsideItsPage) {
  // A thumbnail smaller than a fifth of the level.
  level.map.mapPage = box.gfx.createPage(10, 10, -2);
  level.map.liveMapPage = box.gfx.createPage(64, 40, -2);
  const Page& thumb = *box.gfx.page(level.map.mapPage);
  const Page& live = *box.gfx.page(level.map.liveMapPage);

  level.plotMap(0, 0, 0x1111);  // nothing locked
  EXPECT_EQ(thumb.at(0, 0), 0);

  ASSERT_TRUE(level.lockMap());
  level.plotMap(49, 49, 0x2222);
  level.plotMap(300, 100, 0x2222);  // inside the level, outside the page
  level.plotMap(-1, 0, 0x2222);
  box.gfx.unlock();
  EXPECT_EQ(thumb.at(9, 9), 0x2222);

  ASSERT_TRUE(level.lockLiveMap());
  // The far corner of the level: 319 / 5 = 63 and 199 / 5 = 39, the last pixel of a 64 x 40 map.
  level.plotMap(319, 199, 0x3333);
  level.plotMap(320, 199, 0x4444);  // outside the level
  box.gfx.unlock();
  EXPECT_EQ(live.at(63, 39), 0x3333);
  // Still the value from the first lock, so plotting on the live map left the thumbnail alone.
  EXPECT_EQ(thumb.at(9, 9), 0x2222);

  // Holding a lock is not enough; the locked page must be one of the two maps, so this plot must
  // not reach the terrain image.
  box.gfx.lock(level.terrainPage);  // another page
  level.plotMap(0, 0, 0x5555);
  box.gfx.unlock();
  EXPECT_EQ(pixel(0, 0), 0);
}

TEST_F(TerrainFixture, ClearReleasesPagesAndKeepsStats) {
  level.stats.name = "Kept";
  level.map.mapPage = box.gfx.createPage(10, 10, -2);
  // Remembered here because clear() resets terrainPage to -1, and the old number is needed to
  // check that the page was released.
  const int terrain = level.terrainPage;
  level.setSpritesLoaded(1);
  level.setTitle = "Set";
  level.levelNumber = 3;
  level.clear();
  EXPECT_FALSE(box.gfx.valid(terrain));
  EXPECT_EQ(level.terrainPage, -1);
  EXPECT_EQ(level.map.mapPage, -1);
  EXPECT_FALSE(level.hasTerrain());
  EXPECT_EQ(level.spritesLoaded(), 0);
  EXPECT_EQ(level.setTitle, "Untitled");
  EXPECT_EQ(level.levelNumber, 0);
  EXPECT_EQ(level.stats.name, "Kept");
  // This point was solid before; with the map gone, a read gives 0 as it does outside the level.
  EXPECT_EQ(level.terrainAt(0, 150), 0);
}

}  // namespace
