// Reads the input as a bitmap (size-limited), encodes it as an image record and
// a sprite table, and decodes both with the game's readers. Oracle: the
// decoded page equals the read page, and the sprite table equals the game's
// sprite detection on the decoded page.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "common/bytes.h"
#include "format/imagerecord.h"
#include "editor/compilers/bmpreader.h"
#include "format/imagerecord.h"
#include "format/packedfile.h"
#include "format/spritetable.h"
#include "fuzz/fuzz_check.h"
#include "game/app/globals.h"
#include "game/data/sprites.h"
#include "game/media/graphics.h"

namespace {

GraphicSystem& graphics() {
  static GraphicSystem* g = [] {
    auto* gfx = new GraphicSystem;
    gfx->init(30);
    G.gfx = gfx;
    return gfx;
  }();
  return *g;
}

Page decodeRecord(const ByteWriter& out) {
  MemInStream in(out.data().data(), out.size());
  Page p;
  CHECK(decodeImageRecord(in, false, p));
  CHECK(in.remaining() == 0);
  return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GraphicSystem& gfx = graphics();
  Page page;
  if (!decodeBitmap(data, size, page, 512)) return 0;
  CHECK(page.width >= 1 && page.height >= 1 && page.width <= 512 && page.height <= 512);

  for (int zeroKey : {0, 1}) {
    ByteWriter rec;
    CHECK(encodeImage(rec, page, zeroKey));
    Page back = decodeRecord(rec);
    CHECK(back.width == page.width && back.height == page.height);
    CHECK(back.pixels == page.pixels);
  }

  Page scratch = page;
  ByteWriter table;
  bool tooMany = false;
  int count = writeSpriteTable(table, scratch, &tooMany);
  CHECK(!tooMany);  // 512 x 512 holds at most 65536 / 4 separate sprites
  for (uint16_t c : scratch.pixels) CHECK(c == page.at(0, 0));

  int index = gfx.createPage(page.width, page.height, -2);
  CHECK(index >= 0);
  gfx.page(index)->pixels = page.pixels;
  SpriteSetCl set;
  set.wrapPage(index, 0);
  if (count == 0) {
    CHECK(table.size() == 0);
    CHECK(set.detectSprites(1));
    CHECK(set.sprites[0].right == 0 && set.sprites[0].bottom == 0);
    return 0;
  }
  MemInStream in(table.data().data(), table.size());
  CHECK(set.readSprites(in));
  CHECK(set.spriteCount == count);
  std::vector<SpriteCl> compiled = set.sprites;
  CHECK(set.detectSprites(count + 1));
  for (int i = 0; i < count; ++i) {
    const SpriteCl& a = compiled[static_cast<size_t>(i)];
    const SpriteCl& d = set.sprites[static_cast<size_t>(i)];
    CHECK(a.left == d.left && a.top == d.top && a.right == d.right && a.bottom == d.bottom);
  }
  CHECK(set.sprites[static_cast<size_t>(count)].right == 0);
  return 0;
}
