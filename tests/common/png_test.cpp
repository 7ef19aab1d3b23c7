// PNG pictures of pages, read back with an independent decoder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "common/png.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace {

TEST(Png, ChannelsWidenByRepeatingTheirTopBits) {
  // Five-bit 16 widens to 0x84: shifted left by 3 it is 0x80, and its top three bits add 4.
  // Six-bit green 32 gives 0x80 plus 2, hence 0x82. Repeating the bits makes full intensity
  // exactly 255.
  struct Case {
    uint16_t pixel;
    bool is555;
    Rgb8 rgb;
  };
  const Case cases[] = {
      {0x0000, false, {0, 0, 0}},         {0xFFFF, false, {255, 255, 255}},
      {0xF800, false, {255, 0, 0}},       {0x07E0, false, {0, 255, 0}},
      {0x001F, false, {0, 0, 255}},       {0x8410, false, {0x84, 0x82, 0x84}},
      {0x7FFF, true, {255, 255, 255}},    {0x7C00, true, {255, 0, 0}},
      {0x03E0, true, {0, 255, 0}},        {0x4210, true, {0x84, 0x84, 0x84}},
  };
  for (const Case& c : cases) EXPECT_EQ(expandPixel(c.pixel, c.is555), c.rgb) << std::hex << c.pixel;
}

TEST(Png, DecodesToThePagePixelsInBothFormats) {
  Page page(37, 5);
  // The products run past 16 bits and wrap in the cast, which spreads the pixels over all
  // channels, bit 15 included.
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) page.set(x, y, static_cast<uint16_t>(x * 1771 + y * 40503));
  for (bool is555 : {false, true}) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(encodePng(page, is555, bytes));
    int w = 0, h = 0, n = 0;
    // The final 3 asks for RGB output, while n reports the channels stored in the picture itself,
    // so checking n shows there is no alpha.
    stbi_uc* rgb = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 3);
    ASSERT_NE(rgb, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(n, 3);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The decoder returns rows from the top without padding, three bytes per pixel.
        const stbi_uc* p = rgb + (y * w + x) * 3;
        EXPECT_EQ((Rgb8{p[0], p[1], p[2]}), expandPixel(page.at(x, y), is555)) << is555 << " " << x << "," << y;
      }
    stbi_image_free(rgb);
  }
}

TEST(Png, EmptyPageIsRefusedAndLeavesNoFile) {
  const std::string path = (std::filesystem::temp_directory_path() / "zab-png-empty.png").string();
  // A file left by an earlier run would make the last check fail.
  std::filesystem::remove(path);
  // Filled beforehand, so the empty vector shows that a refused page also clears the output.
  std::vector<uint8_t> bytes{1, 2, 3};
  EXPECT_FALSE(encodePng(Page(), false, bytes));
  EXPECT_TRUE(bytes.empty());
  EXPECT_FALSE(writePng(path, Page(), false));
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
