// Small writers of the files a style template names: bitmaps of every common
// kind, WAVE and MIDI files, and plain files. Used by the compiler tests, the
// zabtool tests and the fuzz targets, so nothing binary is committed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "common/page.h"

namespace fixtures {

inline void put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
inline void put32(std::vector<uint8_t>& v, uint32_t x) {
  put16(v, x & 0xFFFF);
  put16(v, x >> 16);
}

inline bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}
inline bool writeFile(const std::string& path, const std::string& text) {
  return writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}
inline std::vector<uint8_t> readFile(const std::string& path) {
  std::vector<uint8_t> v;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) v.insert(v.end(), buf, buf + n);
    std::fclose(f);
  }
  return v;
}

// An image as 0xRRGGBB values, row-major, top row first.
struct Rgb {
  int width = 0, height = 0;
  std::vector<uint32_t> px;
  uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
};

enum class BmpKind { Rgb24, Rgb24TopDown, Rgb32Alpha, Pal8, Pal8TopDown, Rgb555, Rgb565Fields };
inline const char* bmpKindName(BmpKind k) {
  switch (k) {
    case BmpKind::Rgb24: return "24-bit";
    case BmpKind::Rgb24TopDown: return "24-bit top-down";
    case BmpKind::Rgb32Alpha: return "32-bit with alpha";
    case BmpKind::Pal8: return "8-bit palette";
    case BmpKind::Pal8TopDown: return "8-bit palette top-down";
    case BmpKind::Rgb555: return "16-bit 5-5-5";
    case BmpKind::Rgb565Fields: return "16-bit 5-6-5 bit fields";
  }
  return "?";
}
inline constexpr BmpKind kAllBmpKinds[] = {BmpKind::Rgb24,   BmpKind::Rgb24TopDown, BmpKind::Rgb32Alpha,
                                           BmpKind::Pal8,    BmpKind::Pal8TopDown,  BmpKind::Rgb555,
                                           BmpKind::Rgb565Fields};

// A BMP file of the image (palette kinds need at most 256 colours).
inline std::vector<uint8_t> makeBmp(const Rgb& img, BmpKind kind) {
  const int w = img.width, h = img.height;
  const bool topDown = kind == BmpKind::Rgb24TopDown || kind == BmpKind::Pal8TopDown;
  const bool pal = kind == BmpKind::Pal8 || kind == BmpKind::Pal8TopDown;
  int bpp = pal ? 8 : kind == BmpKind::Rgb32Alpha ? 32 : (kind == BmpKind::Rgb555 || kind == BmpKind::Rgb565Fields) ? 16 : 24;
  std::map<uint32_t, uint8_t> index;
  std::vector<uint32_t> palette;
  if (pal)
    for (uint32_t c : img.px)
      if (index.emplace(c, static_cast<uint8_t>(palette.size())).second) palette.push_back(c);
  const uint32_t rowBytes = (static_cast<uint32_t>(w) * bpp / 8 + 3) & ~3u;
  const uint32_t fields = kind == BmpKind::Rgb565Fields ? 12 : 0;
  const uint32_t offset = 14 + 40 + fields + 4 * static_cast<uint32_t>(palette.size());
  std::vector<uint8_t> v;
  v.push_back('B');
  v.push_back('M');
  put32(v, offset + rowBytes * h);
  put32(v, 0);
  put32(v, offset);
  put32(v, 40);
  put32(v, static_cast<uint32_t>(w));
  put32(v, static_cast<uint32_t>(topDown ? -h : h));
  put16(v, 1);
  put16(v, static_cast<uint32_t>(bpp));
  put32(v, fields ? 3 : 0);
  put32(v, rowBytes * h);
  put32(v, 2835);
  put32(v, 2835);
  put32(v, static_cast<uint32_t>(palette.size()));
  put32(v, 0);
  if (fields) {
    put32(v, 0xF800);
    put32(v, 0x07E0);
    put32(v, 0x001F);
  }
  for (uint32_t c : palette) put32(v, c);
  for (int r = 0; r < h; ++r) {
    int y = topDown ? r : h - 1 - r;
    size_t start = v.size();
    for (int x = 0; x < w; ++x) {
      uint32_t c = img.at(x, y);
      uint32_t R = c >> 16 & 0xFF, G = c >> 8 & 0xFF, B = c & 0xFF;
      switch (kind) {
        case BmpKind::Pal8:
        case BmpKind::Pal8TopDown: v.push_back(index[c]); break;
        case BmpKind::Rgb32Alpha: put32(v, c | static_cast<uint32_t>((x * 37 + y) & 0xFF) << 24); break;
        case BmpKind::Rgb555: put16(v, (R >> 3) << 10 | (G >> 3) << 5 | B >> 3); break;
        case BmpKind::Rgb565Fields: put16(v, (R >> 3) << 11 | (G >> 2) << 5 | B >> 3); break;
        default:
          v.push_back(static_cast<uint8_t>(B));
          v.push_back(static_cast<uint8_t>(G));
          v.push_back(static_cast<uint8_t>(R));
      }
    }
    while (v.size() - start < rowBytes) v.push_back(0);
  }
  return v;
}

// The 5-6-5 page a reader that truncates 8-bit channels makes of the BMP.
// 5-bit channels of 16-bit files widen to 8 bits by repeating their top bits.
inline Page expectedPage(const Rgb& img, BmpKind kind) {
  Page p(img.width, img.height);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      uint32_t c = img.at(x, y);
      int r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
      auto wide5 = [](int v) { return (v & 0xF8) | (v >> 5); };
      if (kind == BmpKind::Rgb555) {
        r = wide5(r);
        g = wide5(g);
        b = wide5(b);
      } else if (kind == BmpKind::Rgb565Fields) {
        r = wide5(r);
        b = wide5(b);
      }
      p.set(x, y, rgb565(r, g, b));
    }
  return p;
}

// A sprite sheet: a key background with filled rectangles of a few colours.
// Each rectangle is (left, top, right, bottom) and gets its own colour pattern.
inline Rgb makeSheet(int w, int h, uint32_t key, const std::vector<std::vector<int>>& rects) {
  Rgb img{w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, key)};
  static const uint32_t colours[] = {0xF80000, 0x00FC00, 0x0000F8, 0xF8FC00, 0x808080, 0x20C4F8};
  for (size_t i = 0; i < rects.size(); ++i)
    for (int y = rects[i][1]; y < rects[i][3]; ++y)
      for (int x = rects[i][0]; x < rects[i][2]; ++x)
        img.px[static_cast<size_t>(y) * w + x] = ((x + y) % 5 == 0) ? colours[(i + 1) % 6] : colours[i % 6];
  return img;
}

// A RIFF WAVE file: 8-bit mono PCM of n samples.
inline std::vector<uint8_t> makeWav(int samples, int rate = 11025) {
  std::vector<uint8_t> v;
  v.reserve(44 + static_cast<size_t>(samples));
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(t[i]));
  };
  tag("RIFF");
  put32(v, 36 + static_cast<uint32_t>(samples));
  tag("WAVE");
  tag("fmt ");
  put32(v, 16);
  put16(v, 1);
  put16(v, 1);
  put32(v, static_cast<uint32_t>(rate));
  put32(v, static_cast<uint32_t>(rate));
  put16(v, 1);
  put16(v, 8);
  tag("data");
  put32(v, static_cast<uint32_t>(samples));
  for (int i = 0; i < samples; ++i) v.push_back(static_cast<uint8_t>(128 + ((i / 8) % 2 ? 60 : -60)));
  return v;
}

// A standard MIDI file of format 0 playing a few notes.
inline std::vector<uint8_t> makeMidi(int notes = 4) {
  std::vector<uint8_t> v = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 0x60, 'M', 'T', 'r', 'k'};
  const uint32_t length = static_cast<uint32_t>(notes) * 8 + 4;
  for (int shift = 24; shift >= 0; shift -= 8) v.push_back(static_cast<uint8_t>(length >> shift));
  auto add = [&v](std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) v.push_back(b);
  };
  for (int i = 0; i < notes; ++i) {
    uint8_t key = static_cast<uint8_t>(60 + i);
    add({0x00, 0x90, key, 0x64, 0x60, 0x80, key, 0x40});
  }
  add({0x00, 0xFF, 0x2F, 0x00});
  return v;
}

}  // namespace fixtures

inline bool writeWholeFileForTest(const std::string& path, const std::vector<uint8_t>& bytes) {
  return fixtures::writeFile(path, bytes);
}
