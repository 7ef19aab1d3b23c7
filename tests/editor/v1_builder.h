// Test fixtures for version-1 levels: a writer of the old file layout, the
// old palette, and a sandbox with the five standard styles.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "editor/document/importv1.h"
#include "editorstyle_builder.h"

namespace v1test {

using Bytes = std::vector<uint8_t>;

// Palette colour i of the test palette, as 6-bit channels.
inline uint8_t paletteChannel(int i, int k) { return static_cast<uint8_t>((i * (k + 3) + 7 * k) % 64); }

// The old palette file: "<PAL>", five further header bytes, 256 colours.
inline Bytes oldPalette() {
  Bytes v = {'<', 'P', 'A', 'L', '>', 1, 0, 1, 0, 0};
  for (int i = 0; i < 256; ++i)
    for (int k = 0; k < 3; ++k) v.push_back(i == 0 ? 0 : paletteChannel(i, k));
  return v;
}

// The 5-6-5 pixel a palette index becomes.
inline uint16_t palettePixel(int i) {
  if (i == 0) return rgb565(3, 3, 3);
  return rgb565(4 * paletteChannel(i, 0) + 3, 4 * paletteChannel(i, 1) + 3, 4 * paletteChannel(i, 2) + 3);
}

// "Default.sty" whose Files section holds the given entries.
inline Bytes defaultStyleWithFiles(const std::vector<std::pair<int, Bytes>>& files) {
  zabtest::StyleBuilder b;
  b.text(0, kIdentificationText);
  b.text(1, "Default");
  b.fileList(13, files);
  return b.finish();
}

// Default.sty with the palette as Files entry 1 (after an unrelated entry),
// and the five standard styles, each a copy of the editor's test style.
inline void installStandardStyles(zabtest::Sandbox& box) {
  zabtest::writeFile(box.styles("Default.sty"), defaultStyleWithFiles({{0, Bytes(40, 7)}, {1, oldPalette()}}));
  for (int set = 1; set <= 5; ++set)
    zabtest::writeFile(box.styles(version1StyleName(set)), zabtest::testStyleBytes(version1StyleName(set)));
}

// Three decimal digit bytes.
inline Bytes digits(int v) {
  return {static_cast<uint8_t>(v / 100), static_cast<uint8_t>(v / 10 % 10), static_cast<uint8_t>(v % 10)};
}

inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Object records, type byte included.
inline Bytes placeRecord(int type, int x, int y, std::initializer_list<uint8_t> rest) {
  return cat({{static_cast<uint8_t>(type)}, digits(x), digits(y), Bytes(rest)});
}
inline Bytes boxRecord(int type, int left, int top, int right, int bottom) {
  return cat({{static_cast<uint8_t>(type)}, digits(left), digits(top), digits(right), digits(bottom), {9}});
}

// Column records.
inline Bytes literalColumn(int y, const Bytes& indices) { return cat({{static_cast<uint8_t>(y), 0}, indices, {1}}); }
inline Bytes runColumn(int y, const std::vector<std::pair<int, int>>& runs) {
  Bytes c = {static_cast<uint8_t>(y)};
  for (auto [length, index] : runs) {
    c.push_back(static_cast<uint8_t>(length));
    c.push_back(static_cast<uint8_t>(index));
  }
  c.push_back(255);
  return c;
}

// A version-1 level, written section by section in the old layout. Every
// field can be set to what a test needs, the tags included.
struct V1Level {
  std::string fileTag = "<L>", statsTag = "<1>", mapTag = "<2>", objectsTag = "<3>", terrainTag = "<4>";
  int version = 1;
  int set = 1;
  std::string name = "Old Times";
  int nameLength = -1;  // -1: the name's length
  uint8_t minutes = 4, seconds = 30, pibbets = 50, toSave = 25, rate = 60;
  uint8_t skills[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  uint8_t start = 10;
  std::vector<Bytes> objects;
  int objectCount = -1;  // -1: the number of records
  // Columns by x; the others are empty literal columns.
  std::vector<std::pair<int, Bytes>> columns;

  Bytes bytes() const {
    Bytes f;
    auto text = [&f](const std::string& s) { f.insert(f.end(), s.begin(), s.end()); };
    text(fileTag);
    f.push_back(static_cast<uint8_t>(version));
    text(statsTag);
    f.push_back(static_cast<uint8_t>(set));
    f.push_back(static_cast<uint8_t>(nameLength >= 0 ? nameLength : static_cast<int>(name.size())));
    text(name);
    f.push_back(0);
    for (uint8_t v : {minutes, seconds, pibbets, toSave, rate}) f.push_back(v);
    f.insert(f.end(), std::begin(skills), std::end(skills));
    f.push_back(start);
    text(mapTag);
    f.insert(f.end(), 1922, 0xEE);
    text(objectsTag);
    f.push_back(static_cast<uint8_t>(objectCount >= 0 ? objectCount : static_cast<int>(objects.size())));
    for (const Bytes& o : objects) f.insert(f.end(), o.begin(), o.end());
    text(terrainTag);
    for (int x = 0; x < 960; ++x) {
      Bytes column = literalColumn(0, {});
      for (const auto& [cx, c] : columns)
        if (cx == x) column = c;
      f.insert(f.end(), column.begin(), column.end());
    }
    return f;
  }
};

}  // namespace v1test
