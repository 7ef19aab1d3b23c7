// Compiling and loading a 1024 x 1024 sprite sheet, against zlib alone on the
// same pixel bytes: encodeImage (run records + compress2 level 9) against
// compress2 level 9 of the raw pixels, and decoding the record against
// uncompress of those compressed pixels. The counter "vs_zlib" is the ratio.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "common/bytes.h"
#include "format/imagerecord.h"
#include "common/page.h"
#include "format/imagerecord.h"
#include "format/packedfile.h"
#include "format/spritetable.h"

namespace {

// Animation frames on a key background: 32 x 32 cells, each holding a shaded
// figure with an outline, a few colour bands and a highlight, as drawn sheets are.
const Page& sheet() {
  // Built once on first use and kept, so each benchmark here works on the same pixels and none
  // pays for the drawing inside its timed loop.
  static const Page p = [] {
    Page s(1024, 1024);
    const uint16_t key = rgb565(255, 0, 255);
    std::fill(s.pixels.begin(), s.pixels.end(), key);
    for (int cy = 0; cy < 32; ++cy)
      for (int cx = 0; cx < 32; ++cx) {
        // Cell number 0 to 1023 varies size and colour. rx runs from 8 to 12 and ry from 11 to 13,
        // so around the centre (16, 15) the largest figure covers columns 4 to 28 and rows 2 to
        // 28, or 29 with the shift below, and stays inside its 32 x 32 cell.
        int frame = cy * 32 + cx;
        int rx = 8 + frame % 5, ry = 11 + frame % 3;
        int ox = cx * 32 + 16, oy = cy * 32 + 15;
        // At most 199, which keeps the body colour within a byte: red reaches 239 and blue falls
        // no lower than 101.
        int hue = (frame * 37) % 200;
        for (int y = -ry; y <= ry; ++y)
          for (int x = -rx; x <= rx; ++x) {
            // Distance from the centre scaled to the ellipse, where 1.0 is the edge. The casts to
            // double come before the divisions, which would otherwise cut the fractions off.
            double d = std::sqrt(double(x * x) / (rx * rx) + double(y * y) / (ry * ry));
            if (d > 1.0) continue;
            uint16_t c;
            if (d > 0.85) c = rgb565(20, 20, 30);  // outline
            else if (y < -ry / 2) c = rgb565(230, 180, 140);  // head
            else if (y < ry / 3) c = rgb565(40 + hue, 90, 200 - hue / 2);  // body
            else c = rgb565(60, 160, 60);  // legs
            // Comes after the colour bands because it overrides the head colour for one pixel, at
            // x -2, y -6 when rx is 8 and ry is 11.
            if (x == -rx / 3 && y == -ry / 2 - 1) c = rgb565(255, 255, 255);  // eye
            // Every fourth frame (1, 5, 9 and so on) sits one row lower.
            s.set(ox + x, oy + y + ((frame & 3) == 1 ? 1 : 0), c);
          }
      }
    return s;
  }();
  return p;
}

// Writes the low byte first whatever the machine's byte order, two bytes a pixel: 2097152 bytes
// for the sheet.
std::vector<uint8_t> pixelBytes() {
  const Page& s = sheet();
  std::vector<uint8_t> b(s.pixels.size() * 2);
  for (size_t i = 0; i < s.pixels.size(); ++i) {
    b[2 * i] = static_cast<uint8_t>(s.pixels[i]);
    b[2 * i + 1] = static_cast<uint8_t>(s.pixels[i] >> 8);
  }
  return b;
}

// Times each call on its own and returns the median, so a few disturbed runs do not shift the
// result. With 5 calls that is the sorted entry 2, with 21 entry 10; reps must be at least 1.
template <class F>
double secondsPerCall(F f, int reps) {
  std::vector<double> t;
  for (int i = 0; i < reps; ++i) {
    auto a = std::chrono::steady_clock::now();
    f();
    t.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count());
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

// Measured once and remembered. It does its own timing instead of using BM_ZlibCompressPixels, so
// vs_zlib also works when a filter runs BM_EncodeSheet alone.
double zlibCompressSeconds() {
  static const double s = [] {
    std::vector<uint8_t> raw = pixelBytes();
    std::vector<uint8_t> out(compressBound(raw.size()));
    return secondsPerCall([&] {
      // compress2 reads n as the room available and overwrites it with the packed size, so it has
      // to be reset before each call.
      uLongf n = out.size();
      compress2(out.data(), &n, raw.data(), raw.size(), 9);
      benchmark::DoNotOptimize(n);
    }, 5);
  }();
  return s;
}

double zlibUncompressSeconds() {
  static const double s = [] {
    std::vector<uint8_t> raw = pixelBytes();
    std::vector<uint8_t> packed(compressBound(raw.size()));
    uLongf n = packed.size();
    compress2(packed.data(), &n, raw.data(), raw.size(), 9);
    // Cuts the buffer from the worst-case bound to the real stream length, which is what
    // uncompress is given as input.
    packed.resize(n);
    std::vector<uint8_t> back(raw.size());
    return secondsPerCall([&] {
      uLongf m = back.size();
      uncompress(back.data(), &m, packed.data(), packed.size());
      benchmark::DoNotOptimize(m);
    }, 21);
  }();
  return s;
}

void BM_ZlibCompressPixels(benchmark::State& state) {
  std::vector<uint8_t> raw = pixelBytes();
  std::vector<uint8_t> out(compressBound(raw.size()));
  for (auto _ : state) {
    uLongf n = out.size();
    compress2(out.data(), &n, raw.data(), raw.size(), 9);
    benchmark::DoNotOptimize(n);
    state.counters["bytes_out"] = static_cast<double>(n);
  }
}

void BM_EncodeSheet(benchmark::State& state) {
  const Page& s = sheet();
  // Taken before the loop, so the zlib runs are not counted in the encoder's time.
  const double base = zlibCompressSeconds();
  double mine = 0;
  size_t size = 0;
  for (auto _ : state) {
    auto a = std::chrono::steady_clock::now();
    // A new writer each time makes the growth of its buffer part of the measured cost.
    ByteWriter out;
    encodeImage(out, s, 0);
    size = out.size();
    benchmark::DoNotOptimize(out.data().data());
    mine += std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
  }
  state.counters["bytes_out"] = static_cast<double>(size);
  // Mean seconds per encode over zlib's median: 3.0 s in 10 iterations against a base of 0.2 s
  // gives 1.5.
  state.counters["vs_zlib"] = mine / static_cast<double>(state.iterations()) / base;
}

void BM_ZlibUncompressPixels(benchmark::State& state) {
  std::vector<uint8_t> raw = pixelBytes();
  std::vector<uint8_t> packed(compressBound(raw.size()));
  uLongf n = packed.size();
  compress2(packed.data(), &n, raw.data(), raw.size(), 9);
  packed.resize(n);
  std::vector<uint8_t> back(raw.size());
  for (auto _ : state) {
    uLongf m = back.size();
    uncompress(back.data(), &m, packed.data(), packed.size());
    benchmark::DoNotOptimize(m);
  }
}

void BM_DecodeSheet(benchmark::State& state) {
  ByteWriter rec;
  encodeImage(rec, sheet(), 0);
  const double base = zlibUncompressSeconds();
  double mine = 0;
  for (auto _ : state) {
    auto a = std::chrono::steady_clock::now();
    // Reads rec's bytes in place without copying them; a new stream starts each decode at position
    // 0.
    MemInStream in(rec.data().data(), rec.size());
    Page p;
    bool ok = decodeImageRecord(in, false, p);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(p.pixels.data());
    mine += std::chrono::duration<double>(std::chrono::steady_clock::now() - a).count();
  }
  state.counters["vs_zlib"] = mine / static_cast<double>(state.iterations()) / base;
}

}  // namespace

BENCHMARK(BM_ZlibCompressPixels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeSheet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibUncompressPixels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSheet)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
