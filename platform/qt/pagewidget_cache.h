// The page widget's change cache: the picture as the widget shows it, a copy
// scaled by nearest neighbour
// to the picture rectangle, in the 32-bit format windows paint without
// conversion. Only tiles whose pixels changed since the last update are
// converted again, and only they need repainting.
#pragma once

#include <cstdint>
#include <vector>

#include <QImage>
#include <QRegion>
#include <QSize>

class ScaledFrameCache {
 public:
  // Side of the square tiles compared, in logical pixels.
  static constexpr int kTile = 16;

  // Brings the copy up to date with frame (RGB16 or RGB555) shown at size.
  // Returns the changed part in picture coordinates: everything after a
  // change of size or format, nothing when no pixel changed. A frame of any
  // other format, or an empty one, leaves the cache invalid.
  QRegion update(const QImage& frame, QSize size);
  bool valid() const { return !scaled_.isNull(); }
  void invalidate();
  // The scaled picture (Format_RGB32); null while invalid.
  const QImage& image() const { return scaled_; }

 private:
  void rebuild(const QImage& frame, QSize size);
  // Converts logical rectangle r of the kept frame into the scaled picture;
  // returns the picture rectangle it covers.
  QRect convert(const QRect& r);

  QImage scaled_;
  QImage::Format format_ = QImage::Format_Invalid;
  QSize logical_;
  std::vector<uint16_t> shown_;  // the frame's pixels as last converted
  std::vector<uint32_t> lut_;    // 16-bit pixel -> RGB32
  std::vector<int> colMap_, rowMap_;      // picture column / row -> logical one
  std::vector<int> colStart_, rowStart_;  // logical column / row -> first picture one (size + 1 entries)
};
