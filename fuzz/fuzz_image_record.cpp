// Feeds bytes as one compressed image record to the game's decoder, once on a
// 5-6-5 display and once on a forced 5-5-5 one, and to the editor's decoder
// in both layouts. Besides surviving, the loads must agree: the same success,
// the size the header gives, the stream left right after the record, every
// 5-5-5 pixel the conversion of the 5-6-5 one, and the editor's page equal to
// the game's.
//
// Mutations rarely get through zlib's checksum, so the same bytes are also
// walked as inflated run records (after four bytes giving a page size), which
// is where records that run past the data or address pixels off the page live.
#include <cstdint>
#include <cstdlib>

#include "common/bytes.h"
#include "format/imagerecord.h"
#include "common/page.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/imageread.h"
#include "game/media/graphics.h"

namespace {

GraphicsLayer& editorGraphics() {
  static GraphicsLayer g;
  return g;
}

GraphicSystem& graphics() {
  static GraphicSystem g;
  static bool ready = g.init(30);
  if (!ready) std::abort();
  return g;
}

void check(bool condition) {
  if (!condition) std::abort();
}

void walkRunRecords(const uint8_t* data, size_t size) {
  if (size < 4) return;
  int w = 1 + loadU16(data) % 64, h = 1 + loadU16(data + 2) % 64;
  Page p565(w, h), p555(w, h);
  bool ok565 = decodeRunRecords(data + 4, size - 4, false, p565);
  bool ok555 = decodeRunRecords(data + 4, size - 4, true, p555);
  check(ok565 == ok555);
  check(p565.width == w && p565.height == h && p565.pixels.size() == size_t(w) * h);
  for (size_t i = 0; i < p565.pixels.size(); ++i) check(p555.pixels[i] == convert565to555(p565.pixels[i]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  walkRunRecords(data, size);
  GraphicSystem& g = graphics();
  int pages[2] = {-1, -1};
  uint64_t ends[2] = {0, 0};
  for (int f = 0; f < 2; ++f) {
    g.forceFormat555(f == 1);
    MemInStream in(data, size);
    pages[f] = g.loadImage(in);
    ends[f] = in.tell();
  }
  g.forceFormat555(false);
  check((pages[0] < 0) == (pages[1] < 0));

  GraphicsLayer& e = editorGraphics();
  for (int f = 0; f < 2; ++f) {
    e.setFormat555(f == 1);
    MemInStream in(data, size);
    int page = -1, w = 0, h = 0;
    bool ok = readImageToPage(e, in, page, w, h, false);
    check(ok == (pages[f] >= 0));
    if (!ok) continue;
    check(in.tell() == ends[f]);
    const Page* mine = e.page(page);
    check(mine && mine->width == w && mine->height == h && mine->pixels == g.page(pages[f])->pixels);
    e.freePage(page);
  }
  e.setFormat555(false);
  if (pages[0] < 0) return 0;

  const Page* a = g.page(pages[0]);
  const Page* b = g.page(pages[1]);
  check(a && b && size >= 15);
  check(a->width == loadU16(data + 1) && a->height == loadU16(data + 3));
  check(b->width == a->width && b->height == a->height);
  check(ends[0] == 15 + uint64_t{loadU32(data + 7)} && ends[1] == ends[0]);
  check(a->keyLow == 0 && a->keyHigh == 0);
  for (size_t i = 0; i < a->pixels.size(); ++i) check(b->pixels[i] == convert565to555(a->pixels[i]));
  g.freePage(pages[0]);
  g.freePage(pages[1]);
  return 0;
}
