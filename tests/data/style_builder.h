// Test scaffolding: builds compiled style files byte by byte, so tests and the
// fuzz seed writer can make exactly the records they need (also broken ones).
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/bytes.h"
#include "common/zlibx.h"

namespace stytest {

using Bytes = std::vector<uint8_t>;

// A sheet or image in 5-6-5 pixels.
struct Image {
  Image(int w, int h, uint16_t background) : width(w), height(h), key(background),
                                             pixels(static_cast<size_t>(w) * h, background) {}
  void fill(int l, int t, int r, int b, uint16_t c) {
    for (int y = t; y < b; ++y)
      for (int x = l; x < r; ++x) pixels[static_cast<size_t>(y) * width + x] = c;
  }
  uint16_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  int width, height;
  uint16_t key;
  std::vector<uint16_t> pixels;
};

// A compressed image record: one literal span per row that is not all key.
inline Bytes imageRecord(const Image& img, uint8_t version = 1) {
  ByteWriter runs;
  for (int y = 0; y < img.height; ++y) {
    bool plain = true;
    for (int x = 0; x < img.width; ++x) plain = plain && img.at(x, y) == img.key;
    if (plain) continue;
    runs.u8(2);
    runs.u16(static_cast<uint16_t>(y));
    runs.u16(0);
    runs.u16(static_cast<uint16_t>(img.width - 1));
    for (int x = 0; x < img.width; ++x) runs.u16(img.at(x, y));
  }
  runs.u8(0);
  Bytes packed;
  zCompress(runs.data().data(), runs.size(), packed);
  ByteWriter w;
  w.u8(version);
  w.u16(static_cast<uint16_t>(img.width));
  w.u16(static_cast<uint16_t>(img.height));
  w.u16(img.key);
  w.u32(static_cast<uint32_t>(packed.size()));
  w.u32(static_cast<uint32_t>(runs.size()));
  w.bytes(packed);
  return w.data();
}

// A sound record holding a whole file.
inline Bytes soundRecord(const Bytes& content, uint8_t version = 1) {
  Bytes packed;
  zCompress(content.data(), content.size(), packed);
  ByteWriter w;
  w.u8(version);
  w.u32(static_cast<uint32_t>(packed.size()));
  w.u32(static_cast<uint32_t>(content.size()));
  w.bytes(packed);
  return w.data();
}

// A small 8-bit mono PCM WAVE file.
inline Bytes waveFile(int samples = 64) {
  ByteWriter w;
  auto tag = [&](const char* t) { w.bytes(t, 4); };
  tag("RIFF");
  w.u32(static_cast<uint32_t>(36 + samples));
  tag("WAVE");
  tag("fmt ");
  w.u32(16);
  w.u16(1);      // PCM
  w.u16(1);      // mono
  w.u32(11025);  // rate
  w.u32(11025);  // bytes per second
  w.u16(1);      // block align
  w.u16(8);      // bits
  tag("data");
  w.u32(static_cast<uint32_t>(samples));
  for (int i = 0; i < samples; ++i) w.u8(static_cast<uint8_t>(128 + (i % 16) * 4));
  return w.data();
}

// A minimal standard MIDI file header (music data is only located, not played).
inline Bytes midiFile() {
  ByteWriter w;
  w.bytes("MThd", 4);
  w.u32(0x06000000);  // length 6, big-endian
  for (uint8_t b : {0, 0, 0, 1, 0, 96}) w.u8(b);
  w.bytes("MTrk", 4);
  for (uint8_t b : {0, 0, 0, 4, 0, 0xFF, 0x2F, 0}) w.u8(b);
  return w.data();
}

struct SpriteEntry {
  int index, left, top, right, bottom;
};

inline Bytes spriteTable(const std::vector<SpriteEntry>& entries, int count = -1,
                         uint8_t version = 1) {
  ByteWriter w;
  w.u8(version);
  w.u16(static_cast<uint16_t>(count < 0 ? entries.size() : static_cast<size_t>(count)));
  for (const SpriteEntry& e : entries)
    for (int v : {e.index, e.left, e.top, e.right, e.bottom}) w.u16(static_cast<uint16_t>(v));
  return w.data();
}

// Sprites 0..n-1 side by side, each w x h, starting at (0, 0).
inline std::vector<SpriteEntry> spriteRow(int n, int w, int h) {
  std::vector<SpriteEntry> v;
  for (int i = 0; i < n; ++i) v.push_back({i, i * w, 0, (i + 1) * w, h});
  return v;
}

class ObjectTable {
 public:
  ObjectTable& handle(int first, int last, int x, int y) { return pair(1, first, last, x, y); }
  ObjectTable& window(int first, int last, int x, int y) {
    ++definitions_;
    return pair(2, first, last, x, y);
  }
  // kind 3 (Activate) or 4 (Constant).
  ObjectTable& trigger(int kind, int subtype, int first, int last, std::array<int, 4> area, int x,
                       int y, int sound) {
    ++records_;
    ++definitions_;
    body_.u8(static_cast<uint8_t>(kind));
    body_.u8(static_cast<uint8_t>(subtype));
    body_.u16(static_cast<uint16_t>(first));
    body_.u16(static_cast<uint16_t>(last));
    for (int v : area) body_.s16(static_cast<int16_t>(v));
    body_.s16(static_cast<int16_t>(x));
    body_.s16(static_cast<int16_t>(y));
    body_.u8(static_cast<uint8_t>(sound));
    return *this;
  }
  ObjectTable& metal(int first, int last) {
    ++records_;
    body_.u8(20);
    body_.u16(static_cast<uint16_t>(first));
    body_.u16(static_cast<uint16_t>(last));
    return *this;
  }
  ObjectTable& rawRecord(const Bytes& b) {
    ++records_;
    body_.bytes(b);
    return *this;
  }
  // The table with its counted R and D, or with the given D.
  Bytes bytes(int definitions = -1, uint8_t version = 1) const {
    ByteWriter w;
    w.u8(version);
    w.u16(static_cast<uint16_t>(records_));
    w.u16(static_cast<uint16_t>(definitions < 0 ? definitions_ : definitions));
    w.bytes(body_.data());
    return w.data();
  }

 private:
  ObjectTable& pair(int type, int first, int last, int x, int y) {
    ++records_;
    body_.u8(static_cast<uint8_t>(type));
    body_.u16(static_cast<uint16_t>(first));
    body_.u16(static_cast<uint16_t>(last));
    body_.s16(static_cast<int16_t>(x));
    body_.s16(static_cast<int16_t>(y));
    return *this;
  }
  ByteWriter body_;
  int records_ = 0;
  int definitions_ = 0;
};

inline Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline Bytes textSection(const std::string& text) {
  ByteWriter w;
  w.countedString(text);
  return w.data();
}

inline Bytes inlineSet(const Bytes& image, const Bytes& sprites, const Bytes& objects) {
  return concat({Bytes{1}, image, sprites, objects});
}

// A link section, with the object table the compiler writes behind the name.
inline Bytes linkSet(const std::string& name) {
  ByteWriter w;
  w.u8(2);
  w.countedString(name);
  w.bytes(ObjectTable().bytes());
  return w.data();
}

// A file-list section of (number, record) entries.
inline Bytes fileList(const std::vector<std::pair<int, Bytes>>& entries, uint8_t version = 1) {
  ByteWriter w;
  w.u8(version);
  w.u8(static_cast<uint8_t>(entries.size()));
  for (const auto& [n, record] : entries) {
    w.u8(static_cast<uint8_t>(n));
    w.bytes(record);
  }
  return w.data();
}

// A whole style file: sections by directory entry, written in entry order.
class StyleFile {
 public:
  StyleFile& section(int entry, Bytes b) {
    sections_[entry] = std::move(b);
    return *this;
  }
  StyleFile& texts(const std::string& header = "Frugon Mimblet Level Editor",
                   const std::string& style = "Test Style", const std::string& author = "Tester") {
    section(0, textSection(header));
    section(1, textSection(style));
    return section(2, textSection(author));
  }
  // Rewrites directory entry `entry` of a built file.
  static void setEntry(Bytes& file, int entry, uint32_t value) {
    uint32_t dir = loadU32(file.data());
    size_t at = dir + 4 * static_cast<size_t>(entry);
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(value >> (8 * i));
  }
  // Offsets of the sections in the last build.
  uint32_t offset(int entry) const { return offsets_[static_cast<size_t>(entry)]; }

  Bytes build() {
    ByteWriter w;
    w.u32(0);
    offsets_.fill(0);
    for (auto& [entry, b] : sections_) {
      offsets_[static_cast<size_t>(entry)] = static_cast<uint32_t>(w.size());
      w.bytes(b);
    }
    uint32_t dir = static_cast<uint32_t>(w.size());
    w.patchU32(0, dir);
    offsets_[9] = dir;
    for (uint32_t o : offsets_) w.u32(o);
    return w.data();
  }

 private:
  std::map<int, Bytes> sections_;
  std::array<uint32_t, 14> offsets_{};
};

}  // namespace stytest
