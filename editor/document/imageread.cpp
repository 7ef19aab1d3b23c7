#include "editor/document/imageread.h"

#include <algorithm>

#include "common/imagecodec.h"
#include "common/zlibx.h"
#include "editor/document/graphicslayer.h"

bool readImageToPage(GraphicsLayer& gfx, InStream& in, int& page, int& width, int& height,
                     bool fillWithZero, int maxSide) {
  ImageRecordHeader h;
  h.version = in.u8();
  h.width = in.u16();
  h.height = in.u16();
  h.background = in.u16();
  h.compressed = in.u32();
  h.uncompressed = in.u32();
  width = h.width;
  height = h.height;
  if (page >= 0) {
    gfx.freePage(page);
    page = -1;
  }
  if (!in.ok() || h.version != 1) return false;
  if (h.width < 1 || h.height < 1 || h.width > maxSide || h.height > maxSide) return false;
  if (h.compressed > in.remaining()) return false;
  if (h.uncompressed > maxRunDataSize(h.width, h.height)) return false;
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
