#include "editor/document/imagewrite.h"

// The style compiler's encoder (editor/compilers). Declared weak until it is
// part of the build.
bool encodeImage(ByteWriter& out, const Page& page, int zeroKey, bool is555) __attribute__((weak));

bool levelImageEncoderAvailable() { return &encodeImage != nullptr; }

bool encodeLevelImage(ByteWriter& out, const Page& page, bool is555) {
  if (!levelImageEncoderAvailable()) return false;
  return encodeImage(out, page, 1, is555);
}
