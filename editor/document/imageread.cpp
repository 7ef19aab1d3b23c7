/*
 * Turns an image record into a graphics page by reading its header, inflating the body and drawing
 * it.
 */
#include "editor/document/imageread.h"

#include "editor/document/graphicslayer.h"
#include "format/imagerecord.h"

bool readImageToPage(GraphicsLayer& gfx, InStream& in, int& page, int& width, int& height,
                     bool fillWithZero, int maxSide) {
  ImageRecordHeader h;
  bool good = readImageRecordHeader(in, h, maxSide);
  width = h.width;
  height = h.height;
  // Freed before the search for a slot, so a reload works even when the table is full.
  if (page >= 0) {
    gfx.freePage(page);
    page = -1;
  }
  if (!good) return false;
  ImageRecordDecoder decoder;
  if (!decoder.inflateBody(in, h)) return false;
  int index = gfx.findFreePage();
  if (index < 0 || !gfx.createPage(index, h.width, h.height)) return false;
  // A half-drawn page is given back, and page stays -1.
  if (!decoder.drawBody(h, gfx.is555(), *gfx.page(index), fillWithZero)) {
    gfx.freePage(index);
    return false;
  }
  page = index;
  return true;
}
