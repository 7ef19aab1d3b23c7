// Test scaffolding: builds level, set and style files in memory, and a sandbox
// program folder with the game objects the loaders use. Header-only so that
// fuzz targets and benchmarks can share it.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/bytes.h"
#include "common/page.h"
#include "common/rect.h"
#include "common/zlibx.h"
#include "game/app/globals.h"
#include "game/app/systemvars.h"
#include "game/data/level.h"
#include "game/data/set.h"
#include "game/data/style.h"
#include "game/media/graphics.h"
#include "game/media/sound.h"
#include "game/process/playing.h"

namespace lb {

// ---- compressed image records ----------------------------------------------

// One literal span per row, from the first to the last pixel that is not key.
inline std::vector<uint8_t> imageRecord(const Page& page, uint16_t key = 0) {
  ByteWriter runs;
  for (int y = 0; y < page.height; ++y) {
    const uint16_t* row = page.row(y);
    int first = 0, last = page.width - 1;
    while (first < page.width && row[first] == key) ++first;
    if (first == page.width) continue;
    while (row[last] == key) --last;
    runs.u8(2);
    runs.u16(static_cast<uint16_t>(y));
    runs.u16(static_cast<uint16_t>(first));
    runs.u16(static_cast<uint16_t>(last));
    for (int x = first; x <= last; ++x) runs.u16(row[x]);
  }
  runs.u8(0);
  std::vector<uint8_t> packed;
  zCompress(runs.data().data(), runs.size(), packed, 9);
  ByteWriter w;
  w.u8(1);
  w.u16(static_cast<uint16_t>(page.width));
  w.u16(static_cast<uint16_t>(page.height));
  w.u16(key);
  w.u32(static_cast<uint32_t>(packed.size()));
  w.u32(static_cast<uint32_t>(runs.size()));
  w.bytes(packed);
  return w.data();
}

// A page of the given size: empty above groundY, terrain colour below it.
inline Page groundPage(int width, int height, int groundY, uint16_t colour = 0x7BEF) {
  Page p(width, height);
  for (int y = groundY; y < height; ++y)
    for (int x = 0; x < width; ++x) p.set(x, y, static_cast<uint16_t>(colour + ((x * 7 + y * 3) & 15)));
  return p;
}

// ---- levels ---------------------------------------------------------------

struct ObjRecipe {
  int cls = 1;
  int definition = 0;
  int x = 0, y = 0;
  int flipLR = 0, flipUD = 0, fake = 0, back = 0;
  int data = 0;
  int boxType = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
};

inline ObjRecipe styleObject(int definition, int x, int y, int data = 0) {
  ObjRecipe o;
  o.definition = definition;
  o.x = x;
  o.y = y;
  o.data = data;
  return o;
}

inline ObjRecipe box(int type, int left, int top, int right, int bottom) {
  ObjRecipe o;
  o.cls = 2;
  o.boxType = type;
  o.left = left;
  o.top = top;
  o.right = right;
  o.bottom = bottom;
  return o;
}

struct LevelRecipe {
  std::string header = kIdentificationText;
  // Version byte of each section, by directory entry (entry 1 unused).
  std::array<int, 8> versions{1, 1, 1, 1, 1, 1, 1, 1};
  std::string style = "Test.sty";
  std::string name = "Untitled";
  std::string author = "Anonymous";
  uint32_t colour = 0;
  int width = 320, height = 200;
  int pibbets = 40, toSave = 20, rate = 50, minutes = 5, seconds = 0;
  int viewX = 0, viewY = 0, music = 0;
  std::string intro, hints;
  std::vector<std::pair<int, int>> tools{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}};
  std::vector<ObjRecipe> objects;
  bool objectsEnd = true;
  // Empty pages are made from the size: the terrain with ground at 3/4 of the
  // height, the map a fifth of the level.
  Page map;
  Page terrain;
  // When set, written as the terrain image record instead of terrain.
  std::vector<uint8_t> terrainRecord;
};

inline std::vector<uint8_t> buildLevel(const LevelRecipe& s) {
  ByteWriter w;
  std::array<uint32_t, 8> dir{};
  w.u32(0);
  dir[0] = static_cast<uint32_t>(w.size());
  w.u8(static_cast<uint8_t>(s.versions[0]));
  w.countedString(s.header);

  dir[3] = static_cast<uint32_t>(w.size());
  w.u8(static_cast<uint8_t>(s.versions[3]));
  w.countedString(s.style);
  w.u16(0);
  w.u16(0);

  dir[2] = static_cast<uint32_t>(w.size());
  w.u8(static_cast<uint8_t>(s.versions[2]));
  w.countedString(s.name);
  w.countedString(s.author);
  w.u32(s.colour);
  w.u16(static_cast<uint16_t>(s.width));
  w.u16(static_cast<uint16_t>(s.height));
  w.u8(static_cast<uint8_t>(s.pibbets));
  w.u8(static_cast<uint8_t>(s.toSave));
  w.u8(static_cast<uint8_t>(s.rate));
  w.u8(static_cast<uint8_t>(s.minutes));
  w.u8(static_cast<uint8_t>(s.seconds));
  w.u16(static_cast<uint16_t>(s.viewX));
  w.u16(static_cast<uint16_t>(s.viewY));
  w.u8(static_cast<uint8_t>(s.music));
  w.countedString(s.intro);
  w.countedString(s.hints);

  dir[4] = static_cast<uint32_t>(w.size());
  w.u8(static_cast<uint8_t>(s.versions[4]));
  w.u8(static_cast<uint8_t>(s.tools.size()));
  for (auto [skill, uses] : s.tools) {
    w.u8(static_cast<uint8_t>(skill));
    w.u8(static_cast<uint8_t>(uses));
  }

  dir[5] = static_cast<uint32_t>(w.size());
  w.u8(static_cast<uint8_t>(s.versions[5]));
  w.bytes(imageRecord(s.map.width ? s.map : groundPage(s.width / 5, s.height / 5, s.height * 3 / 20)));

  dir[6] = static_cast<uint32_t>(w.size());
  w.u8(static_cast<uint8_t>(s.versions[6]));
  for (const ObjRecipe& o : s.objects) {
    w.u16(static_cast<uint16_t>(o.cls));
    if (o.cls == 1) {
      w.u16(static_cast<uint16_t>(o.definition));
      w.s16(static_cast<int16_t>(o.x));
      w.s16(static_cast<int16_t>(o.y));
      w.u8(static_cast<uint8_t>(o.flipLR));
      w.u8(static_cast<uint8_t>(o.flipUD));
      w.u8(static_cast<uint8_t>(o.fake));
      w.u8(static_cast<uint8_t>(o.back));
      w.u16(static_cast<uint16_t>(o.data));
    } else if (o.cls == 2) {
      w.u16(static_cast<uint16_t>(o.boxType));
      w.s16(static_cast<int16_t>(o.left));
      w.s16(static_cast<int16_t>(o.top));
      w.s16(static_cast<int16_t>(o.right));
      w.s16(static_cast<int16_t>(o.bottom));
    }
  }
  if (s.objectsEnd) w.u16(0);

  dir[7] = static_cast<uint32_t>(w.size());
  w.u8(static_cast<uint8_t>(s.versions[7]));
  if (!s.terrainRecord.empty())
    w.bytes(s.terrainRecord);
  else
    w.bytes(imageRecord(s.terrain.width ? s.terrain : groundPage(s.width, s.height, s.height * 3 / 4)));

  dir[1] = static_cast<uint32_t>(w.size());
  w.patchU32(0, dir[1]);
  for (uint32_t e : dir) w.u32(e);
  return w.data();
}

// A level the game loads (style "Test.sty", no terrain) named `name`, with
// zero bytes after it up to `size` bytes when it is shorter.
inline std::vector<uint8_t> paddedLevel(const std::string& name, size_t size) {
  LevelRecipe r;
  r.name = name;
  r.terrain = Page(r.width, r.height);
  r.map = Page(r.width / 5, r.height / 5);
  std::vector<uint8_t> bytes = buildLevel(r);
  if (bytes.size() < size) bytes.resize(size, 0);
  return bytes;
}

// A set file: the levels one after another (padding zero bytes after the
// first), then the title, the count and the level positions.
inline std::vector<uint8_t> buildSet(const std::string& title, const std::vector<std::vector<uint8_t>>& levels,
                                     size_t padAfterFirst = 0) {
  ByteWriter w;
  w.u32(0);
  std::vector<uint32_t> positions;
  for (size_t i = 0; i < levels.size(); ++i) {
    positions.push_back(static_cast<uint32_t>(w.size()));
    w.bytes(levels[i]);
    if (i == 0)
      for (size_t k = 0; k < padAfterFirst; ++k) w.u8(0);
  }
  w.patchU32(0, static_cast<uint32_t>(w.size()));
  w.countedString(title);
  w.u16(static_cast<uint16_t>(levels.size()));
  for (uint32_t p : positions) w.u32(p);
  return w.data();
}

// ---- styles ---------------------------------------------------------------

// An object definition record: type 2 Window, 3 Activate, 4 Constant.
struct DefRecipe {
  int type = 2;
  int subtype = 0;
  int first = 0, last = 0;
  std::array<int, 4> area{0, 0, 7, 7};
  int x = 0, y = 0;
  int sound = 0;
};

struct SheetRecipe {
  Page sheet;
  std::vector<Rect> sprites;
  std::vector<DefRecipe> defs;
  std::string link;  // when set, a form-2 link to this style instead
};

// A sheet of count sprites of w x h side by side (one pixel apart), each
// filled with a colour that is not 0 except for its last column.
inline SheetRecipe spriteRow(int count, int w, int h) {
  SheetRecipe s;
  s.sheet = Page(count * (w + 1) + 1, h + 2);
  for (int i = 0; i < count; ++i) {
    Rect r{1 + i * (w + 1), 1, 1 + i * (w + 1) + w, 1 + h};
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) s.sheet.set(x, y, x == r.right - 1 ? 0 : static_cast<uint16_t>(0xF800 + i));
    s.sprites.push_back(r);
  }
  return s;
}

// A minimal RIFF WAVE file: 8-bit mono, a few samples.
inline std::vector<uint8_t> tinyWave() {
  ByteWriter w;
  w.bytes("RIFF", 4);
  w.u32(36 + 8);
  w.bytes("WAVEfmt ", 8);
  w.u32(16);
  w.u16(1);
  w.u16(1);
  w.u32(11025);
  w.u32(11025);
  w.u16(1);
  w.u16(8);
  w.bytes("data", 4);
  w.u32(8);
  for (int i = 0; i < 8; ++i) w.u8(static_cast<uint8_t>(128 + i));
  return w.data();
}

struct StyleRecipe {
  std::string name = "Test";
  SheetRecipe standards, pibbets, objects;
  std::vector<int> music;   // numbers of (dummy) MIDI entries
  std::vector<int> sounds;  // numbers of tiny WAVE entries
};

inline void soundRecord(ByteWriter& w, const std::vector<uint8_t>& file) {
  std::vector<uint8_t> packed;
  zCompress(file.data(), file.size(), packed, 9);
  w.u8(1);
  w.u32(static_cast<uint32_t>(packed.size()));
  w.u32(static_cast<uint32_t>(file.size()));
  w.bytes(packed);
}

inline void spriteSetSection(ByteWriter& w, const SheetRecipe& s) {
  if (!s.link.empty()) {
    w.u8(2);
    w.countedString(s.link);
    return;
  }
  w.u8(1);
  w.bytes(imageRecord(s.sheet, 0));
  w.u8(1);
  w.u16(static_cast<uint16_t>(s.sprites.size()));
  for (size_t i = 0; i < s.sprites.size(); ++i) {
    w.u16(static_cast<uint16_t>(i));
    w.u16(static_cast<uint16_t>(s.sprites[i].left));
    w.u16(static_cast<uint16_t>(s.sprites[i].top));
    w.u16(static_cast<uint16_t>(s.sprites[i].right));
    w.u16(static_cast<uint16_t>(s.sprites[i].bottom));
  }
  w.u8(1);
  w.u16(static_cast<uint16_t>(s.defs.size()));
  w.u16(static_cast<uint16_t>(s.defs.size()));
  for (const DefRecipe& d : s.defs) {
    w.u8(static_cast<uint8_t>(d.type));
    if (d.type == 2) {
      w.u16(static_cast<uint16_t>(d.first));
      w.u16(static_cast<uint16_t>(d.last));
      w.s16(static_cast<int16_t>(d.x));
      w.s16(static_cast<int16_t>(d.y));
    } else {
      w.u8(static_cast<uint8_t>(d.subtype));
      w.u16(static_cast<uint16_t>(d.first));
      w.u16(static_cast<uint16_t>(d.last));
      for (int v : d.area) w.s16(static_cast<int16_t>(v));
      w.s16(static_cast<int16_t>(d.x));
      w.s16(static_cast<int16_t>(d.y));
      w.u8(static_cast<uint8_t>(d.sound));
    }
  }
}

inline std::vector<uint8_t> buildStyle(const StyleRecipe& s) {
  ByteWriter w;
  std::array<uint32_t, 14> dir{};
  w.u32(0);
  dir[0] = static_cast<uint32_t>(w.size());
  w.countedString(kIdentificationText);
  dir[1] = static_cast<uint32_t>(w.size());
  w.countedString(s.name);
  dir[2] = static_cast<uint32_t>(w.size());
  w.countedString("Tester");
  dir[3] = static_cast<uint32_t>(w.size());
  spriteSetSection(w, s.standards);
  dir[6] = static_cast<uint32_t>(w.size());
  spriteSetSection(w, s.pibbets);
  dir[7] = static_cast<uint32_t>(w.size());
  spriteSetSection(w, s.objects);
  if (!s.music.empty()) {
    dir[10] = static_cast<uint32_t>(w.size());
    w.u8(1);
    w.u8(static_cast<uint8_t>(s.music.size()));
    for (int n : s.music) {
      w.u8(static_cast<uint8_t>(n));
      soundRecord(w, {'M', 'T', 'h', 'd', static_cast<uint8_t>(n)});
    }
  }
  if (!s.sounds.empty()) {
    dir[11] = static_cast<uint32_t>(w.size());
    w.u8(1);
    w.u8(static_cast<uint8_t>(s.sounds.size()));
    for (int n : s.sounds) {
      w.u8(static_cast<uint8_t>(n));
      soundRecord(w, tinyWave());
    }
  }
  dir[9] = static_cast<uint32_t>(w.size());
  w.patchU32(0, dir[9]);
  for (uint32_t e : dir) w.u32(e);
  return w.data();
}

// Object definitions of the test style, by index.
enum : int {
  DEF_WINDOW = 0,
  DEF_EXIT = 1,       // Activate 1
  DEF_TRAP = 2,       // Activate 5
  DEF_TELEPORT = 3,   // Activate 6
  DEF_WATER = 4,      // Constant 2
  DEF_HINT = 5,       // Constant 11
  DEF_ACT_WATER = 6,  // Activate 2: no such object class
  DEF_CON_TELE = 7,   // Constant 6: no such object class
  DEF_COUNT = 8,
};

// A style with 70 standard sprites (the stencils and arrows lie among them),
// 8 pibbet frames and 8 object frames with the definitions above.
inline StyleRecipe testStyle(const std::string& name = "Test") {
  StyleRecipe s;
  s.name = name;
  s.standards = spriteRow(70, 6, 6);
  s.pibbets = spriteRow(8, 8, 10);
  s.objects = spriteRow(8, 16, 12);
  auto def = [](int type, int subtype, int frame) {
    DefRecipe d;
    d.type = type;
    d.subtype = subtype;
    d.first = frame;
    d.last = frame;
    return d;
  };
  s.objects.defs = {def(2, 0, 0), def(3, 1, 1), def(3, 5, 2), def(3, 6, 3),
                    def(4, 2, 4), def(4, 11, 5), def(3, 2, 6), def(4, 6, 7)};
  return s;
}

// ---- sandbox ----------------------------------------------------------------

// A program folder in a fresh temporary directory with Styles, Levels and
// Sets, and the global objects the loaders use. Only one exists at a time.
class Sandbox {
 public:
  Sandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zablevXXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data())) root = buf.data();
    for (const char* f : {"Styles", "Levels", "Sets"}) std::filesystem::create_directories(root + "/" + f);
    sys = std::make_unique<SystemVars>(root);
    sys->writeOnExit = false;
    gfx.init(30);
    gfx.setActive(true);
    G.sys = sys.get();
    G.gfx = &gfx;
    G.counter = &counter;
    defaultStyle = std::make_unique<StyleCl>();
    G.defaultStyle = defaultStyle.get();
  }
  ~Sandbox() {
    defaultStyle.reset();
    G.defaultStyle = nullptr;
    G.counter = nullptr;
    G.gfx = nullptr;
    G.sys = nullptr;
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
  }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // Writes bytes to folder/name ("Styles", "Levels" or "Sets").
  bool write(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::FILE* f = std::fopen((root + "/" + folder + "/" + name).c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
  }

  std::string root;
  std::unique_ptr<SystemVars> sys;
  GraphicSystem gfx;
  CounterCl counter;
  std::unique_ptr<StyleCl> defaultStyle;
};

}  // namespace lb
