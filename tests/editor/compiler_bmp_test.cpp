// The bitmap reader: every common kind, and files it must refuse.
#include <gtest/gtest.h>

#include <vector>

#include "editor/compilers/bmpreader.h"
#include "tests/editor/compiler_fixtures.h"

using namespace fixtures;

TEST(BitmapReader, ReadsEveryCommonKind) {
  Rgb img = makeSheet(9, 5, 0xF800F8, {{1, 1, 4, 4}, {5, 0, 9, 2}});
  img.px[3] = 0xFFFFFF;
  img.px[40] = 0x070307;  // low bits that truncation drops
  for (BmpKind kind : kAllBmpKinds) {
    std::vector<uint8_t> bmp = makeBmp(img, kind);
    Page p;
    ASSERT_TRUE(decodeBitmap(bmp.data(), bmp.size(), p)) << bmpKindName(kind);
    EXPECT_EQ(p.width, 9);
    EXPECT_EQ(p.height, 5);
    EXPECT_EQ(p.pixels, expectedPage(img, kind).pixels) << bmpKindName(kind);
  }
}

TEST(BitmapReader, RefusesBadFiles) {
  Rgb img = makeSheet(4, 4, 0x000000, {{1, 1, 2, 2}});
  std::vector<uint8_t> good = makeBmp(img, BmpKind::Rgb24);
  auto with = [&](auto edit) {
    std::vector<uint8_t> v = good;
    edit(v);
    return v;
  };
  auto set32 = [](std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (size_t i = 0; i < 4; ++i) v.at(at + i) = static_cast<uint8_t>(x >> (8 * i));
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int maxSide;
  };
  std::vector<Case> cases = {
      {"truncated pixels", with([](auto& v) { v.resize(v.size() - 10); }), 4096},
      {"truncated header", with([](auto& v) { v.resize(20); }), 4096},
      {"width 0", with([&](auto& v) { set32(v, 18, 0); }), 4096},
      {"height 0", with([&](auto& v) { set32(v, 22, 0); }), 4096},
      {"huge size, refused before decoding", with([&](auto& v) { set32(v, 18, 60000); set32(v, 22, 60000); }), 4096},
      {"larger than the limit", good, 3},
      {"palette index beyond the palette", [] {
         Rgb two{2, 1, {0x000000, 0xFFFFFF}};
         std::vector<uint8_t> v = makeBmp(two, BmpKind::Pal8);
         v[v.size() - 4] = 7;  // the first pixel of the only row
         return v;
       }(), 4096},
      {"RLE compression", with([&](auto& v) { set32(v, 30, 1); }), 4096},
      {"not a bitmap", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13}, 4096},
      {"empty", {}, 4096},
  };
  for (const Case& c : cases) {
    Page p(2, 2);
    p.set(0, 0, 77);
    EXPECT_FALSE(decodeBitmap(c.bytes.data(), c.bytes.size(), p, c.maxSide)) << c.name;
    EXPECT_EQ(p.at(0, 0), 77) << c.name << ": the page is untouched";
  }
}
