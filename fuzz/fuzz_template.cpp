// Compiles the input as a style template in a sandbox style folder holding a
// few small bitmaps, sounds, music and a style to link to. Oracle: a failure
// reports two lines, leaves the previous output as it was and nothing new in
// the folder; a success writes a style whose sections the game's readers load.
#include <dirent.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "format/imagerecord.h"
#include "format/imagerecord.h"
#include "format/packedfile.h"
#include "format/spritetable.h"
#include "editor/compilers/stylecompiler.h"
#include "fuzz/fuzz_check.h"
#include "game/app/globals.h"
#include "game/app/ui.h"
#include "game/app/systemvars.h"
#include "game/data/sprites.h"
#include "game/data/style.h"
#include "game/media/graphics.h"
#include "game/media/sound.h"
#include "tests/editor/compiler_fixtures.h"

namespace {

struct Sandbox {
  std::string root, styles;
  std::vector<uint8_t> previous;  // what t.sty holds before each run
  std::unique_ptr<SystemVars> sys;
  std::unique_ptr<GraphicSystem> gfx;
  HeadlessUi ui;
};

// Names starting with a dot are left out, "." and ".." among them. The order of readdir is
// unspecified, so the names are sorted to make two listings comparable. A folder that cannot be
// opened gives an empty list.
std::vector<std::string> listFolder(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    ::closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Declared early because sandbox() registers it as the exit handler and it calls sandbox() in
// turn.
void removeSandbox();

Sandbox& sandbox() {
  // Held by a pointer that is never deleted: the exit handler still needs the paths, and G keeps
  // pointers to the members.
  static Sandbox* s = [] {
    auto* b = new Sandbox;
    std::atexit(removeSandbox);
    char tmpl[] = "/tmp/zab_fuzz_template_XXXXXX";
    if (!::mkdtemp(tmpl)) std::abort();
    b->root = tmpl;
    b->styles = b->root + "/Styles/";
    ::mkdir(b->styles.c_str(), 0755);
    using namespace fixtures;
    // The bitmaps differ in size, background and pixel format (24-bit, palette, 555), and
    // blank.bmp has no rectangles at all.
    writeFile(b->styles + "sheet.bmp", makeBmp(makeSheet(24, 16, 0xF800F8, {{1, 1, 6, 6}, {8, 2, 12, 14}, {14, 1, 23, 3}}), BmpKind::Rgb24));
    writeFile(b->styles + "pal.bmp", makeBmp(makeSheet(9, 7, 0x000000, {{1, 1, 4, 6}}), BmpKind::Pal8));
    writeFile(b->styles + "hi.bmp", makeBmp(makeSheet(7, 5, 0xFFFFFF, {{0, 1, 3, 4}}), BmpKind::Rgb555));
    writeFile(b->styles + "blank.bmp", makeBmp(makeSheet(4, 4, 0x000000, {}), BmpKind::Rgb24));
    writeFile(b->styles + "a.wav", makeWav(64));
    writeFile(b->styles + "m.mid", makeMidi(2));
    writeFile(b->styles + "notes.txt", std::string("notes\n"));
    // A minimal template with one image for each of the three sprite sections. Its compiled style
    // is both a file that inputs can link to and the earlier content of t.sty.
    writeFile(b->styles + "base.stt", std::string("Header: \"Frugon Mimblet Level Editor\"\nStandards: sheet.bmp END\n"
                                                  "Pibbets: pal.bmp END\nObjects: hi.bmp END\nTheEnd\n"));
    MessageLines msg;
    if (!compileTemplate(b->styles + "base.stt", msg)) std::abort();
    b->previous = readFile(b->styles + "base.sty");
    b->sys = std::make_unique<SystemVars>(b->root);
    b->sys->writeOnExit = false;
    b->sys->stylesFolder = b->styles;
    b->gfx = std::make_unique<GraphicSystem>();
    b->gfx->init(30);
    b->ui.quiet = true;
    G.sys = b->sys.get();
    G.gfx = b->gfx.get();
    G.sound = nullptr;  // effects are not decoded: no audio device here
    G.ui = &b->ui;
    return b;
  }();
  return *s;
}

// rmdir removes only empty folders, so the files go first, then Styles, then the root.
void removeSandbox() {
  Sandbox& b = sandbox();
  for (const std::string& n : listFolder(b.styles)) ::unlink((b.styles + n).c_str());
  ::unlink((b.root + "/zabrun2.cfg").c_str());
  ::rmdir(b.styles.c_str());
  ::rmdir(b.root.c_str());
}

// Counts the valid pages from 3 upwards. The target expects 0 both after compiling and after
// loading, so a page that is not given back shows up here.
int usedPages(const GraphicSystem& gfx) {
  int n = 0;
  for (int i = 3; i < gfx.pageCount(); ++i) n += gfx.valid(i) ? 1 : 0;
  return n;
}

// Walks a file list; images must decode, other entries must inflate.
void checkList(StyleCl& style, int entry) {
  // An earlier failed read may have left the error flag set, which would spoil the checks below.
  style.stream.clearError();
  style.stream.seek(style.directory[static_cast<size_t>(entry)]);
  // A list is a form byte 1, a count of at most 40, then for each item a number of at most 40 and
  // its record.
  CHECK(style.stream.u8() == 1);
  int count = style.stream.u8();
  CHECK(style.stream.ok() && count <= 40);
  std::vector<int> images;
  for (int i = 0; i < count; ++i) {
    int number = style.stream.u8();
    CHECK(number <= 40);
    // A failed image decode leaves the stream somewhere inside the record, so its start is kept
    // for the second try as packed data.
    uint64_t at = style.stream.tell();
    Page page;
    // Music and sound records are never tried as images. Entry 13 may mix both kinds, so each of
    // its records is tried as an image first.
    if (entry != STY_DIR_MUSIC && entry != STY_DIR_SOUNDS && decodeImageRecord(style.stream, false, page)) {
      images.push_back(number);
      continue;
    }
    // Reaching this point in the image list means that a record failed to decode, which is an
    // error there.
    CHECK(entry != STY_DIR_IMAGES);
    style.stream.clearError();
    style.stream.seek(at);
    std::vector<uint8_t> file;
    CHECK(readPackedRecord(style.stream, file));
  }
  CHECK(style.stream.ok());
  if (entry == STY_DIR_IMAGES) {
    // The list was walked by hand above; now each number found must also load through the style's
    // own lookup.
    for (int n : images) {
      SpriteSetCl set;
      CHECK(style.loadSpriteSet(set, STY_IMAGES, n));
    }
  }
}

// Reads the compiled style back with the game's classes. A directory entry of 0 means that the
// section is absent, and is skipped throughout.
void checkLoads(const std::string& name) {
  StyleCl style;
  CHECK(style.open(name, 0));
  CHECK(style.openStream());
  CHECK(style.readDirectory());
  // Entries 0 to 2 are plain counted strings.
  for (int t = 0; t < 3; ++t) {
    if (style.directory[static_cast<size_t>(t)] == 0) continue;
    style.stream.seek(style.directory[static_cast<size_t>(t)]);
    style.stream.countedString();
    CHECK(style.stream.ok());
  }
  if (style.directory[0]) CHECK(style.headerText() == kIdentificationText);
  // Each pair is a sprite set type and the directory entry where its section lies.
  const int sets[3][2] = {{STY_STANDARDS, 3}, {STY_PIBBETS, 6}, {STY_OBJECTS, 7}};
  for (const auto& s : sets) {
    if (style.directory[static_cast<size_t>(s[1])] == 0) continue;
    SpriteSetCl set;
    style.stream.seek(style.directory[static_cast<size_t>(s[1])]);
    // The form byte is read before loading, because a link (2) may fail to load while a set stored
    // in the file itself must succeed.
    bool link = style.stream.u8() == 2;
    // Links name files of the folder; the compiler only writes those that exist.
    CHECK(style.loadSpriteSet(set, s[0]) || link);
  }
  // These sections are parsed directly from the stream: image, sprites and objects, in stored
  // order. For a link only the form byte is checked.
  for (int e : {4, 5, 8}) {
    if (style.directory[static_cast<size_t>(e)] == 0) continue;
    style.stream.clearError();
    style.stream.seek(style.directory[static_cast<size_t>(e)]);
    int form = style.stream.u8();
    CHECK(form == 1 || form == 2);
    if (form == 1) {
      SpriteSetCl set;
      CHECK(set.readImage(style.stream) && set.readSprites(style.stream) && set.readObjects(style.stream));
    }
  }
  for (int e : {int{STY_DIR_MUSIC}, int{STY_DIR_SOUNDS}, int{STY_DIR_IMAGES}, 13})
    if (style.directory[static_cast<size_t>(e)] != 0) checkList(style, e);
  CHECK(style.loadMedia());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  Sandbox& b = sandbox();
  const std::string tmpl = b.styles + "t.stt", out = b.styles + "t.sty";
  // Each run starts from the same earlier output, so a style left by the previous input cannot
  // pass for this one's.
  fixtures::writeFile(out, b.previous);
  fixtures::writeFile(tmpl, std::vector<uint8_t>(data, data + size));
  // Taken after both t files are written, so a successful run adds no name either, and a leftover
  // temporary file is noticed.
  const std::vector<std::string> before = listFolder(b.styles);

  MessageLines msg;
  bool ok = compileTemplate(tmpl, msg);
  if (std::getenv("ZAB_FUZZ_VERBOSE"))
    std::fprintf(stderr, "%s\n", ok ? "compiled" : (msg.line1 + " / " + msg.line2).c_str());
  // These two checks stand before the branch because they hold for refused templates as well as
  // compiled ones.
  CHECK(usedPages(*b.gfx) == 0);
  CHECK(listFolder(b.styles) == before);
  if (!ok) {
    CHECK(!msg.line1.empty());
    CHECK(fixtures::readFile(out) == b.previous);
    return 0;
  }
  checkLoads("t.sty");
  // The style and its sets were destroyed when checkLoads returned, so their pages must be free
  // again.
  CHECK(usedPages(*b.gfx) == 0);
  return 0;
}
