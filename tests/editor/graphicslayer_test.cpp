/*
 * Checks the numbered pages the editor draws on: creating, locking and freeing them, drawing
 * outlines and lines in numbered styles, copying with a colour key, and loading bitmaps. Most
 * tests set up a GraphicsLayer of their own, draw on a page and read its pixels back. Bitmap tests
 * use the sandbox's layer, which gives them a folder for files and a count of fatal errors. New
 * pages are all zero, and many checks rely on that to tell drawn pixels from untouched ones.
 */
#include <gtest/gtest.h>

#include "editor/document/editorenv.h"
#include "editor/document/graphicslayer.h"
#include "editor/editorstyle_builder.h"

namespace {

// Counts the pixels that are not zero. On a fresh page that is the number drawn, provided the
// drawing colour is not black.
int countSet(const Page& p) {
  int n = 0;
  for (uint16_t c : p.pixels) n += c != 0;
  return n;
}

TEST(GraphicsLayer, FindFreePageNeverHandsOutTheScreenPage) {
  GraphicsLayer g;
  ASSERT_TRUE(g.createPage(0, 640, 480));
  EXPECT_EQ(g.findFreePage(), 1);
  // With every page taken the search gives -1, and freeing 17 then leaves it as the only possible
  // answer.
  for (int i = 1; i < GraphicsLayer::kPageCount; ++i) ASSERT_TRUE(g.createPage(i, 4, 4));
  EXPECT_EQ(g.findFreePage(), -1);
  g.freePage(17);
  EXPECT_EQ(g.findFreePage(), 17);
}

TEST(GraphicsLayer, CreatePageFillsWithZeroAndKeysBlack) {
  GraphicsLayer g;
  ASSERT_TRUE(g.createPage(3, 5, 7));
  g.fill(3, 0x1234);
  g.setColorKey(3, 0x1234);
  // Creating over a used index replaces the page, so the size, the pixels and the colour key set
  // above must all be gone.
  ASSERT_TRUE(g.createPage(3, 6, 2));
  const Page& p = *g.page(3);
  EXPECT_EQ(p.width, 6);
  EXPECT_EQ(p.height, 2);
  EXPECT_EQ(countSet(p), 0);
  EXPECT_EQ(p.keyLow, 0);
  EXPECT_EQ(p.keyHigh, 0);
}

TEST(GraphicsLayer, BadIndicesAndSizesAreRefusedQuietly) {
  GraphicsLayer g;
  QuietEditorUi ui;
  g.setUi(&ui);
  EXPECT_FALSE(g.createPage(30, 4, 4));
  EXPECT_FALSE(g.createPage(-1, 4, 4));
  EXPECT_FALSE(g.createPage(2, 0, 4));
  EXPECT_FALSE(g.createPage(2, GraphicsLayer::kMaxSide + 1, 4));
  EXPECT_FALSE(g.valid(2));
  // From here on the calls name pages that do not exist. They have to return without effect and
  // without a fatal message, which the attached ui would count.
  g.fill(40, 1);
  g.blit(1, nullptr, 2, nullptr, 0);
  g.outlineRect(9, 0, 0, 3, 3, 0, false);
  g.freePage(99);
  EXPECT_FALSE(g.lock(5));
  EXPECT_EQ(ui.fatalCount, 0);
}

TEST(GraphicsLayer, OneLockAtATime) {
  GraphicsLayer g;
  g.createPage(1, 2, 2);
  g.createPage(2, 3, 3);
  ASSERT_TRUE(g.lock(1));
  EXPECT_FALSE(g.lock(1));
  // Locking the same page twice is refused, while locking another page moves the lock there.
  ASSERT_TRUE(g.lock(2));
  EXPECT_EQ(g.lockedPage(), 2);
  // The pitch counts pixels, not bytes: page 2 is three pixels wide and gives 3.
  EXPECT_EQ(g.lockedPitch(), 3);
  g.unlock();
  EXPECT_EQ(g.lockedPixels(), nullptr);
}

TEST(GraphicsLayer, StyleSevenOutlineSetsEveryFourthBorderPixel) {
  GraphicsLayer g;
  g.createPage(1, 20, 20);
  g.outlineRect(1, 0, 0, 9, 9, 7, false);
  const Page& p = *g.page(1);
  uint16_t c = g.rgb(0, 200, 200);
  std::vector<std::pair<int, int>> expected;
  // Columns 0, 4 and 8 on the top and bottom give six pixels, rows 4 and 8 on the sides four more.
  // The rows start at 4 because the corner is already listed, and a duplicate would spoil the
  // count of 10 below.
  for (int x = 0; x <= 9; x += 4) expected.push_back({x, 0}), expected.push_back({x, 9});
  for (int y = 4; y < 9; y += 4) expected.push_back({0, y}), expected.push_back({9, y});
  for (auto [x, y] : expected) EXPECT_EQ(p.at(x, y), c) << x << "," << y;
  EXPECT_EQ(countSet(p), static_cast<int>(expected.size()));
}

TEST(GraphicsLayer, OutlineBeyondThePageRunsAlongItsEdge) {
  GraphicsLayer g;
  g.createPage(1, 10, 6);
  // Both corners lie off the 10 by 6 page and are pulled in to 0, 0 and 9, 5, so the border is
  // moved to the edge and not clipped away.
  g.outlineRect(1, 12, 8, -5, -3, 0, false);  // corners in either order
  const Page& p = *g.page(1);
  uint16_t grey = g.rgb(127, 127, 127);
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(p.at(x, 0), grey);
    EXPECT_EQ(p.at(x, 5), grey);
  }
  for (int y = 0; y < 6; ++y) {
    EXPECT_EQ(p.at(0, y), grey);
    EXPECT_EQ(p.at(9, y), grey);
  }
  EXPECT_EQ(p.at(4, 3), 0);
}

TEST(GraphicsLayer, HighlightDrawsSolidYellowWithMarks) {
  GraphicsLayer g;
  g.createPage(1, 12, 12);
  // The last argument asks for the highlight, which replaces the style's own colour and dots with
  // solid yellow and adds the mark of style 5.
  g.outlineRect(1, 0, 0, 10, 10, 5, true);
  const Page& p = *g.page(1);
  uint16_t yellow = g.rgb(255, 255, 0);
  for (int x = 0; x <= 10; ++x) EXPECT_EQ(p.at(x, 0), yellow);
  // The cross is drawn solid too: both diagonals of the inner rectangle.
  for (int i = 1; i <= 9; ++i) {
    EXPECT_EQ(p.at(i, i), yellow);
    EXPECT_EQ(p.at(i, 10 - i), yellow);
  }
}

TEST(GraphicsLayer, DottedLineLeavesOutItsFirstPixel) {
  GraphicsLayer g;
  g.createPage(1, 10, 3);
  // Seven pixels at step 2 with the start left out: columns 1, 3 and 5 are set.
  g.drawLine(1, 0, 1, 6, 1, 2, false);  // style 2 marks: step 2
  const Page& p = *g.page(1);
  uint16_t red = g.rgb(175, 0, 0);
  for (int x = 0; x <= 6; ++x) EXPECT_EQ(p.at(x, 1), x % 2 == 1 ? red : 0) << x;
  // Wipes the dots, so that the solid line has to set every pixel itself, the first included.
  g.fill(1, 0);
  g.drawLine(1, 0, 1, 6, 1, 2, true);
  for (int x = 0; x <= 6; ++x) EXPECT_NE(p.at(x, 1), 0) << x;
}

TEST(GraphicsLayer, ArrowMarksPointTheirWay) {
  GraphicsLayer g;
  g.createPage(1, 30, 30);
  // The mark lies one pixel inside the outline, in columns 1 to 19 and rows 1 to 9 with 5 as the
  // middle row, so the points checked below are clear of the border.
  g.outlineRect(1, 0, 0, 20, 10, 2, true);
  g.createPage(2, 30, 30);
  g.outlineRect(2, 0, 0, 20, 10, 3, true);
  // A left arrow meets in the middle of its left side, a right arrow in the
  // middle of its right side.
  EXPECT_NE(g.page(1)->at(1, 5), 0);
  EXPECT_NE(g.page(1)->at(19, 1), 0);
  EXPECT_NE(g.page(2)->at(19, 5), 0);
  EXPECT_NE(g.page(2)->at(1, 1), 0);
}

TEST(GraphicsLayer, DrawingKeepsAnOuterLock) {
  GraphicsLayer g;
  g.createPage(1, 8, 8);
  g.createPage(2, 8, 8);
  ASSERT_TRUE(g.lock(1));
  // Page 1 is already locked by the caller, so drawing on it leaves that lock alone.
  g.outlineRect(1, 0, 0, 7, 7, 0, false);
  EXPECT_EQ(g.lockedPage(), 1);
  g.drawLine(2, 0, 0, 7, 7, 0, false);  // locks page 2 and unlocks it again
  // Drawing on page 2 had to move the lock, and the one on page 1 is not restored. A caller that
  // draws elsewhere must lock its page again.
  EXPECT_EQ(g.lockedPage(), -1);
}

TEST(GraphicsLayer, TransparentBlitSkipsTheSourceKey) {
  GraphicsLayer g;
  g.createPage(1, 4, 1);
  g.createPage(2, 4, 1);
  Page& src = *g.page(1);
  src.set(1, 0, 0x00F0);
  src.set(2, 0, 0x0F00);
  g.fill(2, 0x7777);
  // Replaces the default black key on the source. Black pixels are therefore copied, and only the
  // pixel equal to 0x0F00 leaves the target as it was.
  g.setColorKey(1, 0x0F00);
  g.blit(2, nullptr, 1, nullptr, BLIT_TRANSPARENT);
  const Page& d = *g.page(2);
  EXPECT_EQ(d.at(0, 0), 0);
  EXPECT_EQ(d.at(1, 0), 0x00F0);
  EXPECT_EQ(d.at(2, 0), 0x7777);
}

// A minimal 24-bit BMP.
std::vector<uint8_t> bmp24(int w, int h, const std::vector<uint32_t>& rgbTopDown) {
  // BMP rows are padded to a multiple of four bytes: three pixels take 9 bytes, stored as 12.
  int rowBytes = (w * 3 + 3) & ~3;
  ByteWriter b;
  b.u8('B');
  b.u8('M');
  // 54 is the 14-byte file header plus the 40-byte info header.
  b.u32(static_cast<uint32_t>(54 + rowBytes * h));
  b.u32(0);
  b.u32(54);
  b.u32(40);
  b.s32(w);
  b.s32(h);
  b.u16(1);
  b.u16(24);
  b.u32(0);
  b.u32(static_cast<uint32_t>(rowBytes * h));
  b.u32(2835);
  b.u32(2835);
  b.u32(0);
  b.u32(0);
  // A positive height means the bottom row is stored first, so the top-down input is walked
  // backwards. Each pixel goes out as blue, green, red.
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      uint32_t c = rgbTopDown[static_cast<size_t>(y * w + x)];
      b.u8(c & 0xFF);
      b.u8((c >> 8) & 0xFF);
      b.u8((c >> 16) & 0xFF);
    }
    for (int k = w * 3; k < rowBytes; ++k) b.u8(0);
  }
  return b.data();
}

TEST(GraphicsLayer, LoadBitmapTruncatesToSixteenBits) {
  zabtest::Sandbox box;
  std::string file = box.root + "/pic.bmp";
  zabtest::writeFile(file, bmp24(3, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x0F0F0F, 0xFFFFFF, 0x070707}));
  GraphicsLayer& g = box.gfx;
  ASSERT_TRUE(g.loadBitmap(4, file, true));
  const Page& p = *g.page(4);
  ASSERT_EQ(p.width, 3);
  ASSERT_EQ(p.height, 2);
  EXPECT_EQ(p.at(0, 0), 0xF800);
  EXPECT_EQ(p.at(1, 0), 0x07E0);
  EXPECT_EQ(p.at(2, 0), 0x001F);
  EXPECT_EQ(p.at(0, 1), rgb565(0x0F, 0x0F, 0x0F));
  EXPECT_EQ(p.at(2, 1), 0x0020);  // 7 >> 3 is 0 for red and blue, 7 >> 2 is 1 for green

  // Into an existing smaller page only the top-left part is copied.
  g.createPage(5, 2, 1);
  ASSERT_TRUE(g.loadBitmap(5, file, false));
  EXPECT_EQ(g.page(5)->at(1, 0), 0x07E0);

  g.setFormat555(true);
  ASSERT_TRUE(g.loadBitmap(6, file, true));
  // In 555 green has five bits: 0xFF >> 3 is 31, and 31 << 5 is 0x03E0.
  EXPECT_EQ(g.page(6)->at(1, 0), 0x03E0);
}

TEST(GraphicsLayer, ResourcesComeBeforeFiles) {
  zabtest::Sandbox box;
  auto bytes = bmp24(1, 1, {0xFF0000});
  box.gfx.setResourceLoader([&](const std::string& name, std::vector<uint8_t>& out) {
    // The loader answers to this one name and returns false for others. The name is no file, so
    // the load can only succeed through the loader.
    if (name != "TOOLBAR1") return false;
    out = bytes;
    return true;
  });
  ASSERT_TRUE(box.gfx.loadBitmap(1, "TOOLBAR1", true));
  EXPECT_EQ(box.gfx.page(1)->at(0, 0), 0xF800);
}

TEST(GraphicsLayer, UnloadableBitmapsAreFatal) {
  zabtest::Sandbox box;
  std::string bad = box.root + "/bad.bmp";
  zabtest::writeFile(bad, {'B', 'M', 1, 2, 3});
  std::string png = box.root + "/x.png";
  // Only the PNG signature, to show that an image format other than BMP is turned down as well.
  zabtest::writeFile(png, {0x89, 'P', 'N', 'G', 13, 10, 26, 10});
  for (const std::string& name : {box.root + "/missing.bmp", bad, png}) {
    box.ui.fatalCount = 0;
    EXPECT_FALSE(box.gfx.loadBitmap(1, name, true)) << name;
    EXPECT_EQ(box.ui.fatalCount, 1);
    EXPECT_EQ(box.ui.lastFatal, "Cannot Load Bitmap");
  }
  // Without create the page must exist; nothing happens otherwise.
  box.ui.fatalCount = 0;
  // Page 2 was never created, so the call fails without reporting the bad file.
  EXPECT_FALSE(box.gfx.loadBitmap(2, bad, false));
  EXPECT_EQ(box.ui.fatalCount, 0);
}

}  // namespace
