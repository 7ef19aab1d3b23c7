// zabtool render on the built program: a level made with build-level from the
// bundled default style, drawn at a tick, read back from the PNG.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "build_level_tool.h"
#include "common/png.h"
#include "game/app/systemvars.h"
#include "game/core/world.h"
#include "game/data/sprites.h"
#include "game/data/style.h"
#include "game/media/graphics.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace fs = std::filesystem;
using tooltest::zabtool;

namespace {

const std::string kDefaultStyle = std::string(ZAB_BINARY_DIR) + "/content/out/Styles/Default.sty";

const char* kSource = R"(name "Render"
style "Default.sty"
size 640 200
pibbets 10
save 5
rate 90
time 2:00
background 40 60 120
skills builder 12 digger 7
piece 1 at 0 170
piece 1 at 32 170
piece 1 at 64 170
piece 1 at 96 170
piece 1 at 128 170
object entrance at 40 110
)";

struct Picture {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  Rgb8 at(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
    return {p[0], p[1], p[2]};
  }
};

bool readPng(const std::string& path, Picture& out) {
  int n = 0;
  stbi_uc* data = stbi_load(path.c_str(), &out.w, &out.h, &n, 3);
  if (!data) return false;
  out.rgb.assign(data, data + static_cast<size_t>(out.w) * out.h * 3);
  stbi_image_free(data);
  return true;
}

class RenderTool : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kDefaultStyle)) GTEST_SKIP() << "no compiled content (" << kDefaultStyle << ")";
    root = (fs::temp_directory_path() / ("zabrender-" + std::to_string(::getpid()))).string();
    fs::create_directories(root + "/Styles");
    fs::create_directories(root + "/Levels");
    fs::copy_file(kDefaultStyle, root + "/Styles/Default.sty", fs::copy_options::overwrite_existing);
    tooltest::writeText(root + "/Levels/render.txt", kSource);
    tooltest::Run r = zabtool(root, {"build-level", root + "/Levels/render.txt"});
    ASSERT_EQ(r.code, 0) << r.err;
    level = root + "/Levels/render.lev";
  }
  void TearDown() override {
    std::error_code ec;
    if (!root.empty()) fs::remove_all(root, ec);
  }
  // Renders with the extra arguments and reads the picture back.
  void render(const std::vector<std::string>& extra, Picture& pic) {
    std::vector<std::string> args{"render", level, "--png", root + "/out.png"};
    args.insert(args.end(), extra.begin(), extra.end());
    tooltest::Run r = zabtool(root, args);
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(readPng(root + "/out.png", pic));
  }
  std::string root, level;
};

// The standard sprites of the bundled style, loaded through the game's loader.
class StandardSprites {
 public:
  StandardSprites() {
    sys = std::make_unique<SystemVars>(fs::path(kDefaultStyle).parent_path().parent_path().string());
    sys->writeOnExit = false;
    G.sys = sys.get();
    gfx.init(30);
    gfx.setActive(true);
    G.gfx = &gfx;
    ok = style.open("Default.sty", 0) && style.loadSpriteSet(set, STY_STANDARDS, 0);
  }
  ~StandardSprites() {
    set.release();
    style.reset();
    G.gfx = nullptr;
    G.sys = nullptr;
  }
  // Pixel (x, y) of sprite i, relative to its rectangle.
  uint16_t px(int i, int x, int y) const {
    const SpriteCl& s = set.sprites[static_cast<size_t>(i)];
    return gfx.page(set.pageIndex)->at(s.left + x, s.top + y);
  }
  std::unique_ptr<SystemVars> sys;
  GraphicSystem gfx;
  StyleCl style;
  SpriteSetCl set;
  bool ok = false;
};

TEST_F(RenderTool, DrawsTheWholeFrameWithTheDefaultStyle) {
  Picture pic;
  // Over the Digger button: its name is the status text.
  const int mouseX = 1 + 32 * 9 + 10, mouseY = 440;
  render({"--tick", "400", "--mouse", std::to_string(mouseX) + "," + std::to_string(mouseY)}, pic);
  ASSERT_EQ(pic.w, 640);
  ASSERT_EQ(pic.h, 480);

  // Sky: the level's background colour; every level pixel is a 2 x 2 block.
  EXPECT_EQ(pic.at(600, 20), expandPixel(rgb565(40, 60, 120), false));
  int blocks = 0;
  for (int y = 0; y < 400; y += 2)
    for (int x = 0; x < 640; x += 2) {
      const Rgb8 c = pic.at(x, y);
      blocks += c == pic.at(x + 1, y) && c == pic.at(x, y + 1) && c == pic.at(x + 1, y + 1);
    }
  EXPECT_EQ(blocks, 320 * 200);

  StandardSprites sprites;
  ASSERT_TRUE(sprites.ok);
  auto panel = [&](int x, int y) { return expandPixel(sprites.px(95, x, y - 400), false); };
  // A glyph drawn over the panel picture at (x0, y0): its own pixels where not black.
  auto glyphOver = [&](int glyph, int x0, int y0, int dx, int dy) {
    const uint16_t g = sprites.px(glyph, dx, dy);
    return g ? expandPixel(g, false) : panel(x0 + dx, y0 + dy);
  };
  // The free part of the panel shows the picture unchanged.
  for (int y = 432; y < 478; y += 5)
    for (int x = 420; x < 484; x += 7) EXPECT_EQ(pic.at(x, y), panel(x, y)) << x << "," << y;
  // "Digger" at the status text's corner, the saved count 000, builder count 12.
  for (int dy = 0; dy < 18; dy += 3)
    for (int dx = 0; dx < 14; dx += 2) {
      EXPECT_EQ(pic.at(2 + dx, 410 + dy), glyphOver('D' - 'A', 2, 410, dx, dy)) << dx << "," << dy;
      EXPECT_EQ(pic.at(430 + dx, 410 + dy), glyphOver(26, 430, 410, dx, dy)) << dx << "," << dy;
    }
  for (int dy = 0; dy < 9; ++dy)
    for (int dx = 0; dx < 6; ++dx) {
      EXPECT_EQ(pic.at(74 + 32 * 4 + dx, 434 + dy), glyphOver(43 + 1, 74 + 32 * 4, 434, dx, dy));
      EXPECT_EQ(pic.at(82 + 32 * 4 + dx, 434 + dy), glyphOver(43 + 2, 82 + 32 * 4, 434, dx, dy));
    }
}

TEST_F(RenderTool, RefusesBadArguments) {
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  const Case cases[] = {
      {{"render", "x.lev"}, 2},  // no --png
      {{"render", "LEVEL", "--png", "OUT", "--mouse", "640,10"}, 2},
      {{"render", "LEVEL", "--png", "OUT", "--mouse", "10"}, 2},
      {{"render", "LEVEL", "--png", "OUT", "--tick", "-1"}, 2},
      {{"render", "LEVEL", "--png", "OUT", "--level", "2"}, 1},
      {{"render", "missing.lev", "--png", "OUT"}, 1},
      {{"render", "LEVEL", "--png", "/nonexistent/folder/out.png"}, 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    for (std::string& a : args) {
      if (a == "LEVEL") a = level;
      if (a == "OUT") a = root + "/bad.png";
    }
    EXPECT_EQ(zabtool(root, args).code, c.code) << args.back();
  }
  EXPECT_FALSE(fs::exists(root + "/bad.png"));
}

}  // namespace
