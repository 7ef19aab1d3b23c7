// The numbered page table both programs draw through: slots, the one lock,
// and drawing by number.
#include "common/pagetable.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Covers the slots themselves. An empty slot reports size 0 x 0, and a refused call must not
// disturb a page that is already there.
TEST(PageTable, SlotsHoldPagesAndRefuseWhatLiesOutside) {
  PageTable t(4);
  EXPECT_EQ(t.pageCount(), 4);
  EXPECT_EQ(t.firstFree(0), 0);
  ASSERT_TRUE(t.makePage(1, 3, 2));
  ASSERT_TRUE(t.makePage(0, 1, 1));
  EXPECT_EQ(t.firstFree(0), 2);
  // A start below zero searches from slot 0.
  EXPECT_EQ(t.firstFree(-5), 2);
  int w = -1, h = -1;
  t.pageSize(1, w, h);
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 2);
  // w and h still hold 3 and 2, so the zeros show that an empty slot overwrites both.
  t.pageSize(2, w, h);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);

  // Out of range or no size: nothing changes, the old page stays.
  struct Case {
    int index, width, height;
  } refused[] = {{-1, 2, 2}, {4, 2, 2}, {1, 0, 2}, {1, 2, -1}};
  for (const Case& c : refused) EXPECT_FALSE(t.makePage(c.index, c.width, c.height)) << c.index;
  EXPECT_EQ(t.pageWidth(1), 3);
  EXPECT_FALSE(t.freePage(9));
  EXPECT_EQ(t.page(9), nullptr);

  EXPECT_TRUE(t.freePage(1));
  EXPECT_FALSE(t.freePage(1));
  t.put(3, std::make_unique<Page>(5, 5));
  EXPECT_EQ(t.pageWidth(3), 5);
  // Resizing also drops the pages: slot 0 held one until now.
  t.reset(2);
  EXPECT_EQ(t.pageCount(), 2);
  EXPECT_FALSE(t.valid(0));
}

TEST(PageTable, OneLockAndWhatEndsIt) {
  PageTable t(4);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(t.makePage(i, 2 + i, 2));
  EXPECT_FALSE(t.lock(3));  // an empty slot
  ASSERT_TRUE(t.lock(1));
  // Locking the same page twice is refused, whereas locking another page further down simply moves
  // the lock there.
  EXPECT_FALSE(t.lock(1));
  // The pitch counts pixels, not bytes: page 1 was made 2 + 1 = 3 wide.
  EXPECT_EQ(t.lockedPitch(), 3);
  EXPECT_EQ(t.lockedPixels(), t.page(1)->pixels.data());
  ASSERT_TRUE(t.lock(2));
  EXPECT_EQ(t.lockedPage(), 2);
  t.unlock();

  // Whatever takes the locked page away unlocks it.
  struct Case {
    const char* what;
    void (*end)(PageTable&);
  } cases[] = {
      {"free", [](PageTable& p) { p.freePage(2); }},
      {"replace", [](PageTable& p) { p.makePage(2, 7, 7); }},
      {"put", [](PageTable& p) { p.put(2, std::make_unique<Page>(1, 1)); }},
      {"free all", [](PageTable& p) { p.freeAll(); }},
  };
  for (const Case& c : cases) {
    // Freeing leaves slot 2 empty for the next round, while replacing and put leave a page in it.
    if (!t.valid(2)) {
      ASSERT_TRUE(t.makePage(2, 4, 2));
    }
    ASSERT_TRUE(t.lock(2)) << c.what;
    c.end(t);
    EXPECT_EQ(t.lockedPage(), -1) << c.what;
    EXPECT_EQ(t.lockedPixels(), nullptr) << c.what;
    EXPECT_EQ(t.lockedPitch(), 0) << c.what;
  }
}

TEST(PageTable, DrawsByNumberAndSkipsMissingPages) {
  PageTable t(3);
  ASSERT_TRUE(t.makePage(0, 4, 4));
  ASSERT_TRUE(t.makePage(1, 2, 2));
  t.fill(1, nullptr, 0x7BEF);
  // Both rectangles are null, so the 2 x 2 page is stretched over all of the 4 x 4 page and
  // reaches its far corner (3,3).
  t.blit(0, nullptr, 1, nullptr, 0);
  EXPECT_EQ(t.page(0)->at(3, 3), 0x7BEF);
  t.blit(0, nullptr, 2, nullptr, 0);
  t.fill(2, nullptr, 1);
  t.darken(2, 1, nullptr);
  // 31 is the full range of a five-bit channel, so any colour becomes black.
  t.darken(1, 31, nullptr);
  EXPECT_EQ(t.page(1)->at(0, 0), 0);

  // The colour key range: high below low counts as low.
  ASSERT_TRUE(t.setColorKey(1, 9, 3));
  EXPECT_EQ(t.page(1)->keyLow, 9);
  EXPECT_EQ(t.page(1)->keyHigh, 9);
  EXPECT_FALSE(t.setColorKey(2, 1, 1));

  EXPECT_EQ(t.rgb(255, 255, 255), 0xFFFF);
  // The format belongs to the table and changes how rgb() packs the same colour from here on.
  t.setFormat555(true);
  EXPECT_EQ(t.rgb(255, 255, 255), 0x7FFF);
}

}  // namespace
