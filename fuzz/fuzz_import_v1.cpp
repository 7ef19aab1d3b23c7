// The version-1 import on arbitrary bytes, with the five standard styles and a
// default style holding the old palette. An imported level must be a valid
// document that saves and reads back with the same terrain and objects.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/document/importv1.h"
#include "fuzz/editor_world.h"
#include "fuzz/fuzz_check.h"
#include "tests/editor/v1_builder.h"

namespace {

const std::string& importFolder() {
  static const std::string& folder = *new std::string([] {
    char tmpl[] = "/tmp/zabfuzzv1XXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    std::string root = tmpl;
    std::filesystem::create_directories(root + "/Styles");
    zabtest::writeFile(root + "/Styles/Default.sty",
                       v1test::defaultStyleWithFiles({{0, v1test::Bytes(40, 7)}, {1, v1test::oldPalette()}}));
    for (int set = 1; set <= 5; ++set)
      zabtest::writeFile(root + "/Styles/" + version1StyleName(set), zabtest::testStyleBytes(version1StyleName(set)));
    std::atexit([] { std::filesystem::remove_all(importFolder()); });
    return root;
  }());
  return folder;
}

struct Importer : fuzzworld::Editor {
  Importer() { env.vars.setProgramFolder(importFolder()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Importer a;
  a.level.resetToNew();
  MemInStream in(data, size);
  if (!importVersion1(a.level, in)) return 0;
  CHECK(a.ui.fatalCount == 0);
  LevelDocClass& x = a.level;
  CHECK(x.width == 960 && x.height == 200);
  CHECK(x.startX >= 0 && x.startX <= 640 && x.startY == 0);
  for (BaseObjClass* o = x.firstObject(); o; o = x.nextObject(o)) {
    ObjRect b = o->bounds();
    CHECK(b.right >= 2 && b.bottom >= 2 && b.left < 958 && b.top < 198);
  }
  std::vector<uint8_t> saved;
  CHECK(x.buildLevelFile(saved));

  Importer b;
  MemInStream again(saved);
  CHECK(b.level.readLevel(again));
  CHECK(b.level.name == x.name && b.level.objectCount() == x.objectCount());
  CHECK(b.gfx.page(b.level.terrainPage)->pixels == a.gfx.page(x.terrainPage)->pixels);
  return 0;
}
