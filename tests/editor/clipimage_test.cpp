// Terrain as clipboard pictures: the copied box, the widening of 16-bit
// pixels, and pictures becoming pages in the display's format.
#include <gtest/gtest.h>

#include "editor/document/clipimage.h"
#include "editor/editorstyle_builder.h"

using namespace zabtest;

namespace {

TEST(ClipboardRect, CornersInAnyOrderCutToTheLevel) {
  const struct {
    const char* what;
    int x1, y1, x2, y2;
    std::optional<Rect> rect;
  } cases[] = {
      {"dragged down and right", 10, 20, 50, 60, Rect{10, 20, 50, 60}},
      {"dragged up and left", 50, 60, 10, 20, Rect{10, 20, 50, 60}},
      {"mixed corners", 50, 20, 10, 60, Rect{10, 20, 50, 60}},
      {"partly left and above", -30, -5, 40, 10, Rect{0, 0, 40, 10}},
      {"partly right and below", 900, 190, 1200, 400, Rect{900, 190, 960, 200}},
      {"whole level and more", -1, -1, 5000, 5000, Rect{0, 0, 960, 200}},
      {"right of the level", 960, 0, 1000, 100, std::nullopt},
      {"below the level", 0, 200, 100, 300, std::nullopt},
      {"left of the level", -50, 0, -1, 100, std::nullopt},
      {"above the level", 0, -50, 100, -2, std::nullopt},
      {"no width", 30, 10, 30, 90, std::nullopt},
      {"no height", 30, 10, 90, 10, std::nullopt},
      {"ends at the left edge", -10, 0, 0, 10, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(clipboardRect(c.x1, c.y1, c.x2, c.y2, 960, 200), c.rect) << c.what;
}

TEST(ClipboardPicture, WidensByBitReplication) {
  const struct {
    uint16_t pixel;
    bool is555;
    uint32_t argb;
  } cases[] = {
      {0x0000, false, 0xFF000000}, {0xFFFF, false, 0xFFFFFFFF}, {0xF800, false, 0xFFFF0000},
      {0x07E0, false, 0xFF00FF00}, {0x001F, false, 0xFF0000FF}, {0x0821, false, 0xFF080408},
      {0x7C00, true, 0xFFFF0000},  {0x03E0, true, 0xFF00FF00},  {0x0421, true, 0xFF080808},
      {0x7FFF, true, 0xFFFFFFFF},
  };
  for (const auto& c : cases) {
    Page p(1, 1);
    p.set(0, 0, c.pixel);
    ClipPicture pic = pagePicture(p, {0, 0, 1, 1}, c.is555);
    ASSERT_EQ(pic.pixels.size(), 1u);
    EXPECT_EQ(pic.pixels[0], c.argb) << std::hex << c.pixel;
  }
}

TEST(ClipboardPicture, EveryPixelComesBackUnchanged) {
  for (bool is555 : {false, true}) {
    GraphicsLayer gfx;
    gfx.setFormat555(is555);
    Page all(256, 256);
    for (int i = 0; i < 65536; ++i) all.pixels[static_cast<size_t>(i)] = static_cast<uint16_t>(is555 ? i & 0x7FFF : i);
    ClipPicture pic = pagePicture(all, all.bounds(), is555);
    ASSERT_EQ(pic.width, 256);
    int page = pictureToNewPage(gfx, pic.pixels.data(), pic.width, pic.height, static_cast<size_t>(pic.width));
    ASSERT_GT(page, 0);
    EXPECT_EQ(gfx.page(page)->pixels, all.pixels) << (is555 ? "5-5-5" : "5-6-5");
  }
}

TEST(ClipboardPicture, TakesOnlyTheRectangle) {
  Page p(8, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) p.set(x, y, static_cast<uint16_t>(0x0821 * (y * 8 + x)));
  ClipPicture pic = pagePicture(p, {2, 1, 5, 4}, false);
  ASSERT_EQ(pic.width, 3);
  ASSERT_EQ(pic.height, 3);
  GraphicsLayer gfx;
  int page = pictureToNewPage(gfx, pic.pixels.data(), 3, 3, 3);
  ASSERT_GE(page, 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(gfx.page(page)->at(x, y), p.at(x + 2, y + 1));
}

TEST(PictureToPage, ConvertsTruncatingAndIgnoresAlpha) {
  GraphicsLayer gfx;
  // Two rows with one pixel of padding at the end of each.
  const uint32_t pixels[] = {0xFF0F0F0F, 0x00FF0000, 0xDEADBEEF, 0x80123456, 0xFFFFFFFF, 0xDEADBEEF};
  int page = pictureToNewPage(gfx, pixels, 2, 2, 3);
  ASSERT_GE(page, 1);
  const Page& p = *gfx.page(page);
  EXPECT_EQ(p.width, 2);
  EXPECT_EQ(p.at(0, 0), rgb565(0x0F, 0x0F, 0x0F));
  EXPECT_EQ(p.at(1, 0), rgb565(0xFF, 0, 0));
  EXPECT_EQ(p.at(0, 1), rgb565(0x12, 0x34, 0x56));
  EXPECT_EQ(p.at(1, 1), 0xFFFF);
  gfx.setFormat555(true);
  int again = pictureToNewPage(gfx, pixels, 2, 2, 3);
  EXPECT_EQ(gfx.page(again)->at(1, 1), 0x7FFF);
}

TEST(PictureToPage, RefusesWhatCannotBeAPastePage) {
  GraphicsLayer gfx;
  std::vector<uint32_t> big(static_cast<size_t>(kMaxPasteSide + 1) * 2, 0xFFFFFFFF);
  const struct {
    const char* what;
    const uint32_t* pixels;
    int w, h;
    size_t stride;
  } cases[] = {
      {"no pixels", nullptr, 1, 1, 1},
      {"no width", big.data(), 0, 1, 1},
      {"no height", big.data(), 1, 0, 1},
      {"too wide", big.data(), kMaxPasteSide + 1, 1, static_cast<size_t>(kMaxPasteSide + 1)},
      {"too tall", big.data(), 1, kMaxPasteSide + 1, 1},
      {"rows overlap", big.data(), 4, 2, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(pictureToNewPage(gfx, c.pixels, c.w, c.h, c.stride), -1) << c.what;
  EXPECT_EQ(gfx.findFreePage(), 1);

  // The largest picture fits; with every page taken nothing does.
  std::vector<uint32_t> largest(static_cast<size_t>(kMaxPasteSide) * kMaxPasteSide, 0xFF00FF00);
  EXPECT_EQ(pictureToNewPage(gfx, largest.data(), kMaxPasteSide, kMaxPasteSide, kMaxPasteSide), 1);
  for (int i = 2; i < GraphicsLayer::kPageCount; ++i) gfx.createPage(i, 1, 1);
  EXPECT_EQ(pictureToNewPage(gfx, largest.data(), 1, 1, 1), -1);
}

}  // namespace
