#include "editor/document/imageread.h"

#include <algorithm>

#include "common/imagecodec.h"
#include "common/zlibx.h"
#include "editor/document/graphicslayer.h"

bool readImageToPage(GraphicsLayer& gfx, InStream& in, int& page, int& width, int& height,
                     bool fillWithZero, int maxSide) {
  ImageRecordHeader h;
  bool good = readImageRecordHeader(in, h, maxSide);
  width = h.width;
  height = h.height;
  if (page >= 0) {
    gfx.freePage(page);
    page = -1;
  }
  if (!good) return false;
  uint16_t key = gfx.is555() ? convert565to555(h.background) : h.background;

  std::vector<uint8_t> packed(h.compressed);
  if (!in.read(packed.data(), packed.size())) return false;
  std::vector<uint8_t> runs;
  if (!zInflateExact(packed.data(), packed.size(), h.uncompressed, runs)) return false;

  int index = gfx.findFreePage();
  if (index < 0 || !gfx.createPage(index, h.width, h.height)) return false;
  Page& p = *gfx.page(index);
  std::fill(p.pixels.begin(), p.pixels.end(), fillWithZero ? uint16_t{0} : key);
  if (!decodeRunRecords(runs.data(), runs.size(), gfx.is555(), p)) {
    gfx.freePage(index);
    return false;
  }
  page = index;
  return true;
}
