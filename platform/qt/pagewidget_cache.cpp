/*
 * Turns 16-bit frames into a scaled 32-bit picture and reconverts only what differs from the
 * pixels it kept. Control enters through update(), which drops the cache for input it cannot show,
 * hands a new size or format to rebuild(), and otherwise compares tiles and passes each changed
 * run to convert(). convert() reads shown_ and not the frame, so new pixels must be copied there
 * first. It also relies on the maps and colour table that rebuild() sets up.
 */
#include "platform/qt/pagewidget_cache.h"

#include <algorithm>
#include <cstring>

namespace {

// Repeats the top bits in the low ones so that full intensity stays full: 5-bit 31 gives 248 | 7 =
// 255, and 6-bit 63 gives 252 | 3 = 255.
uint32_t widen(unsigned v, int bits) {
  return bits == 5 ? (v << 3) | (v >> 2) : (v << 2) | (v >> 4);
}

// Nearest neighbour as the mouse mapping has it: picture pixel d shows logical
// pixel floor(d * logical / picture).
void buildMaps(int logical, int picture, std::vector<int>& map, std::vector<int>& start) {
  // With logical 4 and picture 10, map is 0 0 0 1 1 2 2 2 3 3 and start is 0 3 5 8 10. With
  // picture 2, map is 0 2 and start is 0 1 1 2 2, so logical pixel 1 covers the empty range 1 to
  // 1.
  map.resize(static_cast<size_t>(picture));
  for (int d = 0; d < picture; ++d) map[static_cast<size_t>(d)] = static_cast<int>(int64_t{d} * logical / picture);
  start.assign(static_cast<size_t>(logical) + 1, picture);
  // Going downwards, the last write for a logical pixel is its smallest picture pixel.
  for (int d = picture - 1; d >= 0; --d) start[static_cast<size_t>(map[static_cast<size_t>(d)])] = d;
  // Logical pixels no picture pixel shows (a picture smaller than the frame)
  // start where the next shown one does.
  for (int s = logical - 1; s >= 0; --s)
    start[static_cast<size_t>(s)] = std::min(start[static_cast<size_t>(s)], start[static_cast<size_t>(s) + 1]);
}

}  // namespace

void ScaledFrameCache::invalidate() {
  // format_ and lut_ stay, so the next rebuild with the same format skips filling the table.
  scaled_ = QImage();
  shown_.clear();
}

void ScaledFrameCache::rebuild(const QImage& frame, QSize size) {
  if (frame.format() != format_ || lut_.empty()) {
    format_ = frame.format();
    lut_.resize(65536);
    const bool is555 = format_ == QImage::Format_RGB555;
    for (uint32_t p = 0; p < 65536; ++p) {
      const uint32_t r = is555 ? widen((p >> 10) & 0x1F, 5) : widen(p >> 11, 5);
      const uint32_t g = is555 ? widen((p >> 5) & 0x1F, 5) : widen((p >> 5) & 0x3F, 6);
      const uint32_t b = widen(p & 0x1F, 5);
      lut_[p] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
  }
  logical_ = frame.size();
  scaled_ = QImage(size, QImage::Format_RGB32);
  buildMaps(logical_.width(), size.width(), colMap_, colStart_);
  buildMaps(logical_.height(), size.height(), rowMap_, rowStart_);
  shown_.resize(static_cast<size_t>(logical_.width()) * static_cast<size_t>(logical_.height()));
  // Row by row, because frame rows may be padded while shown_ is packed without gaps.
  for (int y = 0; y < logical_.height(); ++y)
    std::memcpy(&shown_[static_cast<size_t>(y) * static_cast<size_t>(logical_.width())],
                frame.constBits() + frame.bytesPerLine() * y, static_cast<size_t>(logical_.width()) * 2);
  convert(QRect(QPoint(0, 0), logical_));
}

QRect ScaledFrameCache::convert(const QRect& r) {
  // The end is the start of the next logical column, which is why the start tables hold one entry
  // more than the size.
  const int x0 = colStart_[static_cast<size_t>(r.left())], x1 = colStart_[static_cast<size_t>(r.right()) + 1];
  const int y0 = rowStart_[static_cast<size_t>(r.top())], y1 = rowStart_[static_cast<size_t>(r.bottom()) + 1];
  const size_t w = static_cast<size_t>(logical_.width());
  uchar* bits = scaled_.bits();
  const qsizetype pitch = scaled_.bytesPerLine();
  for (int dy = y0; dy < y1; ++dy) {
    auto* out = reinterpret_cast<uint32_t*>(bits + pitch * dy);
    const int sy = rowMap_[static_cast<size_t>(dy)];
    // When enlarging, several picture rows show one logical row; the repeats copy the row just
    // converted instead of looking up each pixel again.
    if (dy > y0 && sy == rowMap_[static_cast<size_t>(dy) - 1]) {
      std::memcpy(out + x0, reinterpret_cast<const uint32_t*>(bits + pitch * (dy - 1)) + x0,
                  static_cast<size_t>(x1 - x0) * 4);
      continue;
    }
    const uint16_t* src = &shown_[static_cast<size_t>(sy) * w];
    for (int dx = x0; dx < x1; ++dx) out[dx] = lut_[src[colMap_[static_cast<size_t>(dx)]]];
  }
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

QRegion ScaledFrameCache::update(const QImage& frame, QSize size) {
  const bool sixteen = frame.format() == QImage::Format_RGB16 || frame.format() == QImage::Format_RGB555;
  if (frame.isNull() || !sixteen || size.isEmpty()) {
    invalidate();
    return {};
  }
  if (!valid() || frame.size() != logical_ || frame.format() != format_ || scaled_.size() != size) {
    rebuild(frame, size);
    return QRegion(scaled_.rect());
  }
  const int w = logical_.width(), h = logical_.height();
  const uchar* bits = frame.constBits();
  const qsizetype pitch = frame.bytesPerLine();
  auto frameRow = [&](int y) { return reinterpret_cast<const uint16_t*>(bits + pitch * y); };
  auto shownRow = [&](int y) { return &shown_[static_cast<size_t>(y) * static_cast<size_t>(w)]; };
  // Rounded up, so a width of 100 gives 7 tiles, the last one 4 pixels wide.
  const int tilesX = (w + kTile - 1) / kTile;
  std::vector<uint8_t> differs(static_cast<size_t>(tilesX) + 1);
  QRegion changed;
  for (int ty = 0; ty < h; ty += kTile) {
    const int th = std::min(kTile, h - ty);
    std::fill(differs.begin(), differs.end(), 0);
    bool any = false;
    // Whole rows first: most of them are unchanged from one frame to the next.
    for (int y = ty; y < ty + th; ++y) {
      const uint16_t* now = frameRow(y);
      const uint16_t* before = shownRow(y);
      if (std::memcmp(now, before, static_cast<size_t>(w) * 2) == 0) continue;
      any = true;
      for (int t = 0; t < tilesX; ++t) {
        if (differs[static_cast<size_t>(t)]) continue;
        const int x0 = t * kTile, n = std::min(kTile, w - x0);
        differs[static_cast<size_t>(t)] = std::memcmp(now + x0, before + x0, static_cast<size_t>(n) * 2) != 0;
      }
    }
    if (!any) continue;
    // Each run of changed tiles in this band: keep its pixels, convert it.
    for (int t = 0; t < tilesX;) {
      if (!differs[static_cast<size_t>(t)]) {
        ++t;
        continue;
      }
      int end = t;
      while (end < tilesX && differs[static_cast<size_t>(end)]) ++end;
      const int x0 = t * kTile, x1 = std::min(end * kTile, w);
      // Has to come before convert(), which takes its pixels from shown_; it also makes the next
      // comparison see these tiles as unchanged.
      for (int y = ty; y < ty + th; ++y)
        std::memcpy(shownRow(y) + x0, frameRow(y) + x0, static_cast<size_t>(x1 - x0) * 2);
      changed += convert(QRect(x0, ty, x1 - x0, th));
      t = end;
    }
  }
  return changed;
}
