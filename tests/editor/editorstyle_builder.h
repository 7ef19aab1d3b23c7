// Test fixtures for the editor's document side: a sandbox program folder and
// a small builder of compiled style files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/page.h"
#include "common/paths.h"
#include "common/zlibx.h"
#include "editor/document/editorenv.h"
#include "editor/document/editorstyle.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/leveldoc.h"
#include "editor/document/setlist.h"

namespace zabtest {

// A compressed image record made of literal spans (one per row).
inline void writeImageRecord(ByteWriter& out, const Page& page, uint16_t key) {
  ByteWriter runs;
  for (int y = 0; y < page.height; ++y) {
    int x0 = 0, x1 = page.width - 1;
    while (x0 <= x1 && page.at(x0, y) == key) ++x0;
    while (x1 >= x0 && page.at(x1, y) == key) --x1;
    if (x0 > x1) continue;
    runs.u8(2);
    runs.u16(static_cast<uint16_t>(y));
    runs.u16(static_cast<uint16_t>(x0));
    runs.u16(static_cast<uint16_t>(x1));
    for (int x = x0; x <= x1; ++x) runs.u16(page.at(x, y));
  }
  runs.u8(0);
  std::vector<uint8_t> packed;
  zCompress(runs.data().data(), runs.size(), packed, 9);
  out.u8(1);
  out.u16(static_cast<uint16_t>(page.width));
  out.u16(static_cast<uint16_t>(page.height));
  out.u16(key);
  out.u32(static_cast<uint32_t>(packed.size()));
  out.u32(static_cast<uint32_t>(runs.size()));
  out.bytes(packed);
}

struct SpriteSpec {
  int left, top, right, bottom;
};

struct ObjectSpec {
  int type;  // 1 handle, 2 window, 3 activate, 4 constant, 20 metal
  int subtype = 0;
  int first = 0, last = 0;
  int area[4] = {0, 0, 0, 0};
  int x = 0, y = 0;
  int sound = 0;
};

struct SheetRecipe {
  Page sheet;
  uint16_t key = 0;
  std::vector<SpriteSpec> sprites;
  std::vector<ObjectSpec> objects;
  int definitions = -1;  // -1: count the definition records
};

// Builds a style file section by section.
class StyleBuilder {
 public:
  StyleBuilder() { out_.u32(0); }

  void text(int entry, const std::string& s) {
    dir_.entry[entry] = pos();
    out_.countedString(s);
  }
  void sheet(int entry, const SheetRecipe& recipe) {
    dir_.entry[entry] = pos();
    out_.u8(1);
    writeImageRecord(out_, recipe.sheet, recipe.key);
    out_.u8(1);
    out_.u16(static_cast<uint16_t>(recipe.sprites.size()));
    for (size_t i = 0; i < recipe.sprites.size(); ++i) {
      const SpriteSpec& s = recipe.sprites[i];
      out_.u16(static_cast<uint16_t>(i));
      out_.u16(static_cast<uint16_t>(s.left));
      out_.u16(static_cast<uint16_t>(s.top));
      out_.u16(static_cast<uint16_t>(s.right));
      out_.u16(static_cast<uint16_t>(s.bottom));
    }
    int defs = 0;
    for (const auto& o : recipe.objects) defs += (o.type >= 2 && o.type <= 4);
    out_.u8(1);
    out_.u16(static_cast<uint16_t>(recipe.objects.size()));
    out_.u16(static_cast<uint16_t>(recipe.definitions >= 0 ? recipe.definitions : defs));
    for (const auto& o : recipe.objects) {
      out_.u8(static_cast<uint8_t>(o.type));
      if (o.type == 3 || o.type == 4) out_.u8(static_cast<uint8_t>(o.subtype));
      out_.u16(static_cast<uint16_t>(o.first));
      out_.u16(static_cast<uint16_t>(o.last));
      if (o.type == 20) continue;
      if (o.type == 3 || o.type == 4)
        for (int a : o.area) out_.s16(static_cast<int16_t>(a));
      out_.s16(static_cast<int16_t>(o.x));
      out_.s16(static_cast<int16_t>(o.y));
      if (o.type == 3 || o.type == 4) out_.u8(static_cast<uint8_t>(o.sound));
    }
  }
  void link(int entry, const std::string& name) {
    dir_.entry[entry] = pos();
    out_.u8(2);
    out_.countedString(name);
  }
  // Music entries: (number, payload bytes) as sound records.
  void musicList(const std::vector<std::pair<int, std::vector<uint8_t>>>& entries) { fileList(10, entries); }
  // A file-list section of sound records: (number, payload bytes).
  void fileList(int entry, const std::vector<std::pair<int, std::vector<uint8_t>>>& entries) {
    dir_.entry[entry] = pos();
    out_.u8(1);
    out_.u8(static_cast<uint8_t>(entries.size()));
    for (const auto& [n, bytes] : entries) {
      out_.u8(static_cast<uint8_t>(n));
      out_.u8(1);
      std::vector<uint8_t> packed;
      zCompress(bytes.data(), bytes.size(), packed, 9);
      out_.u32(static_cast<uint32_t>(packed.size()));
      out_.u32(static_cast<uint32_t>(bytes.size()));
      out_.bytes(packed);
    }
  }
  std::vector<uint8_t> finish() {
    dir_.write(out_);
    return out_.data();
  }
  uint32_t pos() const { return static_cast<uint32_t>(out_.size()); }

 private:
  ByteWriter out_;
  StylePosClass dir_;
};

inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

inline std::vector<uint8_t> readFile(const std::string& path) {
  std::vector<uint8_t> v;
  readWholeFile(path, v);
  return v;
}

// A page of one colour with coloured rectangles drawn on it.
inline Page solidPage(int w, int h, uint16_t colour) {
  Page p(w, h);
  std::fill(p.pixels.begin(), p.pixels.end(), colour);
  return p;
}

inline void paint(Page& p, int l, int t, int r, int b, uint16_t c) {
  Rect rect{l, t, r, b};
  fillPage(p, &rect, c);
}

// The sheet of the standard test style's Objects section: definition 0 is a
// window (frames 0..1, 10 x 8), 1 a constant water (frames 2..3, 6 x 4),
// 2 a hint (frame 4, 5 x 5), 3 an activate exit (frames 5..7, 4 x 4).
inline SheetRecipe testObjectsSheet() {
  SheetRecipe s;
  s.sheet = solidPage(64, 16, 0);
  paint(s.sheet, 0, 0, 10, 8, rgb565(255, 0, 0));
  paint(s.sheet, 10, 0, 20, 8, rgb565(200, 0, 0));
  paint(s.sheet, 20, 0, 26, 4, rgb565(0, 0, 255));
  paint(s.sheet, 26, 0, 32, 4, rgb565(0, 0, 200));
  paint(s.sheet, 32, 0, 37, 5, rgb565(255, 255, 255));
  paint(s.sheet, 40, 0, 44, 4, rgb565(0, 255, 0));
  paint(s.sheet, 44, 0, 48, 4, rgb565(0, 200, 0));
  paint(s.sheet, 48, 0, 52, 4, rgb565(0, 150, 0));
  s.sprites = {{0, 0, 10, 8}, {10, 0, 20, 8}, {20, 0, 26, 4}, {26, 0, 32, 4},
               {32, 0, 37, 5}, {40, 0, 44, 4}, {44, 0, 48, 4}, {48, 0, 52, 4}};
  s.objects = {{2, 0, 0, 1, {}, 3, 4, 0},
               {4, 2, 2, 3, {0, 0, 6, 4}, 0, 0, 0},
               {4, 11, 4, 4, {0, 0, 5, 5}, 0, 0, 0},
               {3, 1, 5, 7, {0, 0, 4, 4}, 2, 2, 0}};
  return s;
}

// Terrain pieces: sprite 0 a 20 x 10 brown block, sprite 1 a 6 x 6 grey
// metal block, sprite 2 an 8 x 4 piece with a hole.
inline SheetRecipe testGraphicsSheet() {
  SheetRecipe s;
  s.sheet = solidPage(48, 12, 0);
  paint(s.sheet, 0, 0, 20, 10, rgb565(160, 96, 32));
  paint(s.sheet, 24, 0, 30, 6, rgb565(128, 128, 128));
  paint(s.sheet, 32, 0, 40, 4, rgb565(40, 200, 40));
  paint(s.sheet, 34, 1, 36, 3, 0);
  s.sprites = {{0, 0, 20, 10}, {24, 0, 30, 6}, {32, 0, 40, 4}};
  s.objects = {{20, 0, 1, 1}};
  return s;
}

// Erasers: sprite 0 a black 4 x 4 square on a white sheet.
inline SheetRecipe testErasersSheet() {
  SheetRecipe s;
  s.sheet = solidPage(8, 8, rgb565(255, 255, 255));
  s.key = rgb565(255, 255, 255);
  paint(s.sheet, 0, 0, 4, 4, 0);
  s.sprites = {{0, 0, 4, 4}};
  return s;
}

inline std::vector<uint8_t> testStyleBytes(const std::string& name = "Test") {
  StyleBuilder b;
  b.text(0, kIdentificationText);
  b.text(1, name);
  b.text(2, "Tester");
  b.sheet(5, testErasersSheet());
  b.sheet(7, testObjectsSheet());
  b.sheet(8, testGraphicsSheet());
  return b.finish();
}

inline std::vector<uint8_t> defaultStyleBytes() {
  StyleBuilder b;
  b.text(0, kIdentificationText);
  b.text(1, "Default");
  return b.finish();
}

// A sandbox program folder with Styles, Levels and Sets, and the editor's
// document objects over it.
class Sandbox {
 public:
  Sandbox() {
    char tmpl[] = "/tmp/zabedXXXXXX";
    root = mkdtemp(tmpl);
    for (const char* d : {"Styles", "Levels", "Sets"}) std::filesystem::create_directory(root + "/" + d);
    env.vars.setProgramFolder(root);
    env.ui = &ui;
    env.gfx = &gfx;
    gfx.setUi(&ui);
  }
  ~Sandbox() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  std::string styles(const std::string& n) const { return env.vars.stylesFolder + n; }
  std::string levels(const std::string& n) const { return env.vars.levelsFolder + n; }
  std::string sets(const std::string& n) const { return env.vars.setsFolder + n; }
  // Writes Default.sty and the test style "Test.sty".
  void installStyles() {
    writeFile(styles("Default.sty"), defaultStyleBytes());
    writeFile(styles("Test.sty"), testStyleBytes());
  }

  std::string root;
  QuietEditorUi ui;
  GraphicsLayer gfx;
  EditorEnv env;
};

// A sandbox with the editor style and the level document created.
class DocSandbox : public Sandbox {
 public:
  DocSandbox() : style(env), level(env), list(env) {
    env.style = &style;
    env.level = &level;
    env.setList = &list;
    level.resetToNew();
  }
  bool loadTestStyle() {
    installStyles();
    std::string p = styles("Test.sty");
    return style.loadStyle(p, static_cast<int>(env.vars.stylesFolder.size()), static_cast<int>(p.size()) - 3);
  }

  EditorStyleClass style;
  LevelDocClass level;
  SetListClass list;
};

}  // namespace zabtest
