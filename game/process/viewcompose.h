// Fast forms of the three page operations that dominate a play frame: the
// fill of the view page, the transparent copy of the terrain onto it, and its
// doubled copy to the back page. Each gives exactly the pixels blitPage and
// fillPage give; the blit forms answer false, drawing nothing, when their
// rectangles need clipping, stretching other than by two, or come from the
// page they draw on, so the caller can use the general blit instead.
#pragma once

#include <cstdint>

#include "common/page.h"
#include "common/rect.h"

namespace viewcompose {

void fill(Page& page, uint16_t colour);
// Same-size copy; source pixels in the source page's key range are skipped.
bool copyKeyed(Page& dst, const Rect& dstRect, const Page& src, const Rect& srcRect);
// Copy to a destination twice as wide and twice as high, without flags.
bool copyDoubled(Page& dst, const Rect& dstRect, const Page& src, const Rect& srcRect);

}  // namespace viewcompose
