// The game's style loader on arbitrary bytes. The input becomes both
// "Default.sty" and "Level.sty" in a sandbox Styles folder, next to a fixed
// "Cycle.sty" whose sprite sections link back to "Level.sty".
#include <stdlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "common/bytes.h"
#include "game/app/systemvars.h"
#include "game/core/world.h"
#include "game/data/sprites.h"
#include "game/data/style.h"
#include "game/media/graphics.h"
#include "game/media/sound.h"

namespace {

bool writeFile(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // A zero size counts as written without calling fwrite, so an empty input still leaves an empty
  // file.
  bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
  // fclose comes first in the test so that the file is closed after a short write too, and a
  // failed flush counts as a failure.
  return std::fclose(f) == 0 && ok;
}

// The leading u32 is a placeholder, patched with the directory's position once the sections are
// written. Each of the three sections is a byte 2 and the name of the linked file; the first
// starts at offset 4, right after the placeholder. Entry 9 holds the directory's own position, and
// the other entries stay 0.
std::vector<uint8_t> cycleStyle() {
  ByteWriter w;
  w.u32(0);
  std::array<uint32_t, 14> dir{};
  for (int entry : {3, 6, 7}) {
    dir[static_cast<size_t>(entry)] = static_cast<uint32_t>(w.size());
    w.u8(2);
    w.countedString("Level.sty");
  }
  dir[9] = static_cast<uint32_t>(w.size());
  w.patchU32(0, dir[9]);
  for (uint32_t o : dir) w.u32(o);
  return w.data();
}

struct Sandbox {
  Sandbox() {
    char tmpl[] = "/tmp/zab_fuzz_style_XXXXXX";
    if (!::mkdtemp(tmpl)) std::abort();
    folder = std::string(tmpl) + "/";
    std::filesystem::create_directory(folder + "Styles");
    std::vector<uint8_t> cycle = cycleStyle();
    if (!writeFile(folder + "Styles/Cycle.sty", cycle.data(), cycle.size())) std::abort();
    sys = std::make_unique<SystemVars>(folder);
    sys->writeOnExit = false;
    G.sys = sys.get();
    if (!gfx.init(30) || !gfx.setDisplayMode(640, 480, 16) || !gfx.createPrimary(2))
      std::abort();
    gfx.setActive(true);
    G.gfx = &gfx;
    sound.init(64);
    G.sound = &sound;
  }
  // The globals point into this object, so they are cleared before its members go. The error code
  // keeps remove_all from throwing inside a destructor.
  ~Sandbox() {
    G.sound = nullptr;
    G.gfx = nullptr;
    G.sys = nullptr;
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::string folder;
  std::unique_ptr<SystemVars> sys;
  GraphicSystem gfx;
  SoundSystem sound;
};

// Built on the first input and kept for the rest, so only the two input files change between runs.
Sandbox& sandbox() {
  static Sandbox box;
  return box;
}

// Every stored sprite must lie on its own sheet.
void checkSet(const SpriteSetCl& set) {
  for (int i = 0; i < set.spriteCount; ++i) {
    const SpriteCl* s = set.sprite(i);
    // A sprite with a negative page has no sheet to be measured against.
    if (s->pageIndex < 0) continue;
    // Right and bottom are exclusive: a sprite may end exactly at the sheet's width or height, and
    // an empty one passes.
    if (s->pageIndex != set.pageIndex || s->left < 0 || s->top < 0 || s->left > s->right ||
        s->top > s->bottom || s->right > set.sheetWidth || s->bottom > set.sheetHeight)
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Sandbox& box = sandbox();
  const std::string styles = box.folder + "Styles/";
  if (!writeFile(styles + "Default.sty", data, size) || !writeFile(styles + "Level.sty", data, size))
    return 0;

  // Both styles collect into the same tables, so the level's pass meets whatever the default's
  // pass left there.
  std::array<EffectCl*, 41> effects{};
  std::array<MusicCl*, 41> music{};
  {
    StyleCl def;
    if (def.open("Default.sty", 0)) {
      def.loadMedia();
      def.headerText();
      const int slots[] = {6, 9, 11};
      for (int n = 1; n <= 8; ++n) {
        SpriteSetCl image;
        if (!def.loadSpriteSet(image, STY_IMAGES, n)) continue;
        checkSet(image);
        // Detection may replace the sprites just checked, so they are checked again. The slot
        // cycles with the image number: 1 gives 9, 2 gives 11, 3 gives 6.
        if (image.detectSprites(slots[n % 3])) checkSet(image);
        image.drawSprite(2, 0, {320, 240}, SPR_MIRROR_LR | SPR_TRANSPARENT);
      }
      def.collectEffects(effects);
      def.collectMusic(music);
    }

    StyleCl level;
    // The stream stays open across the three set loads and is closed before the effects and music
    // are collected.
    if (level.open("Level.sty", 0) && level.openStream()) {
      SpriteSetCl sets[3];
      const int types[] = {STY_STANDARDS, STY_PIBBETS, STY_OBJECTS};
      for (int i = 0; i < 3; ++i) {
        if (!level.loadSpriteSet(sets[i], types[i])) continue;
        checkSet(sets[i]);
        // Sixty-four sprites bound the time, and the low four bits of k run through 16 flag
        // combinations: sprite 17 is drawn at x 153 with flags 1.
        for (int k = 0; k < sets[i].spriteCount && k < 64; ++k)
          sets[i].drawSprite(2, k, {k * 9, 100}, k & 15);
      }
      level.loadMedia();
      level.styleName();
      level.authorName();
      level.closeStream();
      level.collectEffects(effects);
      level.collectMusic(music);
    }
  }
  return 0;
}
