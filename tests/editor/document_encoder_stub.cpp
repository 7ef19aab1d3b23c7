// Stand-in for the style compiler's image encoder while it is not part of the
// build: literal spans only, which every decoder reads.
#include "editor/editorstyle_builder.h"

bool encodeImage(ByteWriter& out, const Page& page, int zeroKey, bool is555) {
  Page copy = page;
  if (is555)
    for (auto& c : copy.pixels)
      c = static_cast<uint16_t>(((c & 0x7C00) << 1) | ((c & 0x03E0) << 1) | (c & 0x001F));
  uint16_t key = zeroKey ? 0 : copy.at(0, 0);
  zabtest::writeImageRecord(out, copy, key);
  return true;
}
