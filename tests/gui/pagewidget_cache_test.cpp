// The window's scaled copy of the game picture: the pixels Qt's nearest
// scaling gives, and only changed tiles converted and reported again.
#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>

#include "platform/qt/pagewidget_cache.h"

namespace {

QImage noiseFrame(QImage::Format format, uint32_t seed) {
  QImage f(640, 480, format);
  for (int y = 0; y < f.height(); ++y) {
    auto* row = reinterpret_cast<uint16_t*>(f.scanLine(y));
    for (int x = 0; x < f.width(); ++x) {
      seed = seed * 1103515245u + 12345u;
      row[x] = static_cast<uint16_t>(seed >> 16);
    }
  }
  return f;
}

// Picture pixels that differ from the frame pixel they should show (nearest
// neighbour, floor mapping as the mouse uses); at most a few are reported.
int wrongPixels(const QImage& picture, const QImage& frame) {
  int wrong = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb want = frame.pixel(static_cast<int>(int64_t{x} * frame.width() / picture.width()),
                                    static_cast<int>(int64_t{y} * frame.height() / picture.height()));
      if (picture.pixel(x, y) != want && ++wrong <= 3) ADD_FAILURE() << "picture pixel " << x << "," << y;
    }
  return wrong;
}

TEST(ScaledFrameCache, ShowsTheFrameScaledByNearestNeighbour) {
  struct Case {
    QImage::Format format;
    QSize size;
  };
  for (const Case& c : {Case{QImage::Format_RGB16, {1280, 960}}, Case{QImage::Format_RGB16, {1000, 750}},
                        Case{QImage::Format_RGB555, {640, 480}}, Case{QImage::Format_RGB16, {320, 240}}}) {
    ScaledFrameCache cache;
    const QImage frame = noiseFrame(c.format, 7);
    const QRegion changed = cache.update(frame, c.size);
    ASSERT_TRUE(cache.valid());
    EXPECT_EQ(changed, QRegion(0, 0, c.size.width(), c.size.height()));
    EXPECT_EQ(cache.image().size(), c.size);
    EXPECT_EQ(wrongPixels(cache.image(), frame), 0) << c.size.width();
  }
}

TEST(ScaledFrameCache, ReportsAndConvertsOnlyTheChangedTiles) {
  ScaledFrameCache cache;
  QImage frame = noiseFrame(QImage::Format_RGB16, 3);
  cache.update(frame, {1280, 960});
  EXPECT_TRUE(cache.update(frame, {1280, 960}).isEmpty());

  // One pixel in tile (1, 0), two neighbouring tiles of the last tile row.
  frame.setPixel(20, 5, qRgb(255, 255, 255));
  frame.setPixel(639, 479, qRgb(0, 0, 0));
  frame.setPixel(620, 470, qRgb(255, 0, 0));
  const QRegion changed = cache.update(frame, {1280, 960});
  EXPECT_EQ(changed, QRegion(32, 0, 32, 32) + QRegion(1216, 928, 64, 32));
  EXPECT_EQ(wrongPixels(cache.image(), frame), 0);
}

TEST(ScaledFrameCache, StartsAgainAfterASizeOrFormatChangeAndRefusesOtherFormats) {
  ScaledFrameCache cache;
  cache.update(noiseFrame(QImage::Format_RGB16, 1), {1280, 960});
  EXPECT_EQ(cache.update(noiseFrame(QImage::Format_RGB16, 1), {800, 600}), QRegion(0, 0, 800, 600));
  const QImage other = noiseFrame(QImage::Format_RGB555, 1);
  EXPECT_EQ(cache.update(other, {800, 600}), QRegion(0, 0, 800, 600));
  EXPECT_EQ(wrongPixels(cache.image(), other), 0);

  EXPECT_TRUE(cache.update(QImage(640, 480, QImage::Format_RGB32), {800, 600}).isEmpty());
  EXPECT_FALSE(cache.valid());
  cache.update(other, {800, 600});
  EXPECT_TRUE(cache.update(QImage(), {800, 600}).isEmpty());
  EXPECT_FALSE(cache.valid());
}

}  // namespace
