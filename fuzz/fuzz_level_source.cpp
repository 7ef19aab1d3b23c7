// The level source text of `zabtool build-level` on arbitrary bytes, in a
// sandbox program folder with the editor's test style. A refused source names
// its line; a built level lies within the editor's limits, and saving it
// gives a level file the editor reads back as the same level.
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/document/imagewrite.h"
#include "editor/document/leveldoc.h"
#include "editor/document/levelsource.h"
#include "fuzz/editor_world.h"
#include "fuzz/fuzz_check.h"

namespace {

using fuzzworld::Editor;

int objectCount(LevelDocClass& level) {
  int n = 0;
  for (BaseObjClass* o = level.firstObject(); o; o = level.nextObject(o)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  Editor a;
  std::string error;
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  const bool ok = buildLevelFromSource(a.env, a.level, source, error);
  CHECK(a.ui.fatalCount == 0);
  if (!ok) {
    CHECK(!error.empty());
    return 0;
  }
  LevelDocClass& x = a.level;
  CHECK(x.width >= LevelDocClass::kMinWidth && x.width <= LevelDocClass::kMaxWidth);
  CHECK(x.height >= LevelDocClass::kMinHeight && x.height <= LevelDocClass::kMaxHeight);
  CHECK(x.toSave <= x.pibbetCount);
  CHECK(x.name.size() <= LevelDocClass::kMaxText && x.author.size() <= LevelDocClass::kMaxText);
  CHECK(x.intro.size() <= LevelDocClass::kMaxText && x.hints.size() <= LevelDocClass::kMaxText);
  CHECK(a.gfx.pageWidth(x.terrainPage) == x.width && a.gfx.pageHeight(x.terrainPage) == x.height);

  std::vector<uint8_t> saved;
  if (!levelImageEncoderAvailable()) return 0;
  CHECK(x.buildLevelFile(saved));
  Editor b;
  b.style.path = b.env.vars.stylesFolder + "Test.sty";
  MemInStream in(saved);
  CHECK(b.level.readLevel(in));
  LevelDocClass& y = b.level;
  CHECK(x.name == y.name && x.author == y.author);
  CHECK(x.width == y.width && x.height == y.height);
  CHECK(x.pibbetCount == y.pibbetCount && x.toSave == y.toSave && x.releaseRate == y.releaseRate);
  CHECK(x.minutes == y.minutes && x.seconds == y.seconds && x.music == y.music);
  for (int i = 0; i < 8; ++i) CHECK(x.skillCounts[i] == y.skillCounts[i]);
  CHECK(a.gfx.page(x.terrainPage)->pixels == b.gfx.page(y.terrainPage)->pixels);
  CHECK(objectCount(x) == objectCount(y));
  return 0;
}
