// The screens with the bundled default style: each one opens without a fatal
// error and shows its picture. With ZAB_SCREENS_PNG_DIR set, the frames are
// also written there as PNG files to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "game/media/graphics.h"
#include "game/screens/endscreens.h"
#include "game/screens/intro.h"
#include "game/screens/title.h"
#include "screen_fixture.h"

namespace {

using scrtest::Bytes;
using scrtest::ScreenTest;

// Copies the built style into the test's own folders, opens every screen with it and samples the
// back page at chosen moments. A picture counts as shown when it has more than 8 distinct colours,
// which a flat fill or a black page can't reach. The title needs only the default style, while the
// intro and result screens need a level, so that is loaded in between. Without the built file the
// tests are skipped.
const std::string kBundledStyle = std::string(ZAB_BINARY_DIR) + "/content/out/Styles/Default.sty";

void writePng(const Page& page, const std::string& path) {
  std::vector<uint8_t> rgb;
  rgb.reserve(page.pixels.size() * 3);
  for (uint16_t p : page.pixels) {
    // Widens the 5-6-5 channels to 8 bits so that full stays full: 31 * 255 / 31 = 255, and 16
    // becomes 131.
    rgb.push_back(static_cast<uint8_t>(((p >> 11) & 31) * 255 / 31));
    rgb.push_back(static_cast<uint8_t>(((p >> 5) & 63) * 255 / 63));
    rgb.push_back(static_cast<uint8_t>((p & 31) * 255 / 31));
  }
  stbi_write_png(path.c_str(), page.width, page.height, 3, rgb.data(), page.width * 3);
}

// Distinct colours on the back page: a picture rather than a flat fill.
int distinctColours(const Page& page) {
  // One flag for each possible 16-bit colour, so a pixel value can be used as the index directly.
  std::vector<bool> seen(65536);
  int n = 0;
  for (uint16_t p : page.pixels) n += !seen[p], seen[p] = true;
  return n;
}

class RenderTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A skip in SetUp also keeps the test body from running.
    if (!std::filesystem::exists(kBundledStyle)) GTEST_SKIP() << "bundled content not built";
    std::ifstream in(kBundledStyle, std::ios::binary);
    const Bytes style((std::istreambuf_iterator<char>(in)), {});
    ASSERT_TRUE(box.write("Styles", "Default.sty", style));
    ASSERT_TRUE(box.defaultStyle->open("Default.sty", 0));
    // The same bytes under a second name let the level have a style of its own next to the default
    // one.
    ASSERT_TRUE(box.write("Styles", "Bundled.sty", style));
    if (const char* dir = std::getenv("ZAB_SCREENS_PNG_DIR")) outDir = dir;
  }
  // The PNG directory has to exist already, as stbi_write_png doesn't create it.
  void shoot(const std::string& name) {
    EXPECT_GT(distinctColours(*box.gfx.page(2)), 8) << name;
    if (!outDir.empty()) writePng(*box.gfx.page(2), outDir + "/" + name + ".png");
  }
  void loadBundledLevel() {
    lb::LevelRecipe recipe;
    recipe.style = "Bundled.sty";
    recipe.name = "Over the Hill";
    recipe.author = "The Team";
    recipe.width = 500;
    recipe.height = 200;
    recipe.intro = "Build a bridge over the gap,\r\nthen dig down to the exit.";
    std::vector<Bytes> levels{lb::buildLevel(recipe), lb::buildLevel(recipe)};
    ASSERT_TRUE(box.write("Sets", "Hills.set", lb::buildSet("Hills", levels)));
    ASSERT_TRUE(set.openSet("Hills.set"));
    ASSERT_TRUE(loadLevelForPlay(set, 1, level, levelStyle, *playing));
  }
  std::string outDir;
};

TEST_F(RenderTest, EveryScreenOpensWithTheBundledStyle) {
  {
    TitleProcCl title(1);
    // Run 20 draws size 8 + 19 * 4 = 84, so this catches the opening midway; 60 more runs take it
    // well past its 49 frames.
    runTimes(title, 20);
    shoot("title-opening");
    runTimes(title, 60);
    shoot("title");
  }
  loadBundledLevel();
  {
    IntroProcCl intro(1);
    // Long enough for the idle animation, which chooses its extra picture after 241 runs at
    // divisor 1.
    runTimes(intro, 300);
    EXPECT_NE(intro.extraFrame, 0);
    shoot("intro");
  }
  playing->saved = 25;
  {
    GoodEndProcCl won;
    runTimes(won, 90);
    shoot("won");
  }
  playing->saved = 3;
  {
    BadEndProcCl lost;
    runTimes(lost, 60);
    shoot("lost");
  }
  EXPECT_TRUE(ui.boxes.empty());
}

}  // namespace
