// The editor's level reader on arbitrary bytes: read, validate, compose the
// map, save, and read the saved file again, which must give the same level.
#include <cstdio>
#include <string>

#include "common/text.h"
#include "editor/document/imagewrite.h"
#include "editor/document/leveldoc.h"
#include "fuzz/editor_world.h"

namespace {

using fuzzworld::Editor;

// Loads the bytes into one editor, saves the level from there, and loads the result into a second
// editor with its own graphics and environment. The two documents are then compared field by field
// and object by object, and the first difference is named and aborts. Input that the first reader
// refuses ends the run quietly, but the saved file has to read.
void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "round trip differs: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Editor a;  // no pages yet: reading makes the three it needs
  MemInStream in(data, size);
  if (!a.level.readLevel(in)) return 0;
  // Validation comes before saving, so the comparison below uses the validated level and not the
  // raw input.
  a.level.validate();
  check(a.ui.fatalCount == 0, "fatal while reading");
  std::vector<uint8_t> saved;
  // Without an image encoder, or when the level cannot be built, there is no file to compare.
  if (!levelImageEncoderAvailable() || !a.level.buildLevelFile(saved)) return 0;

  Editor b;
  MemInStream again(saved);
  check(b.level.readLevel(again), "saved file does not read");
  LevelDocClass& x = a.level;
  LevelDocClass& y = b.level;
  check(x.name == y.name && x.author == y.author, "names");
  // Texts come back with CR LF line ends, so the first side is converted before comparing: "a\nb"
  // must match "a\r\nb".
  check(toCrLf(x.intro) == y.intro && toCrLf(x.hints) == y.hints, "texts");
  check(x.width == y.width && x.height == y.height, "size");
  check(x.background == y.background && x.music == y.music, "background, music");
  check(x.pibbetCount == y.pibbetCount && x.toSave == y.toSave && x.releaseRate == y.releaseRate, "counts");
  check(x.minutes == y.minutes && x.seconds == y.seconds, "time");
  check(x.startX == y.startX && x.startY == y.startY, "start view");
  for (int i = 0; i < 8; ++i) check(x.skillCounts[i] == y.skillCounts[i], "skills");
  // A page number counts only within its own editor's graphics, so the pixels are compared, not
  // the numbers.
  check(a.gfx.page(x.terrainPage)->pixels == b.gfx.page(y.terrainPage)->pixels, "terrain");
  BaseObjClass* p = x.firstObject();
  BaseObjClass* q = y.firstObject();
  // Both lists are walked in step and the loop stops at the end of the shorter one.
  for (; p && q; p = x.nextObject(p), q = y.nextObject(q)) {
    // The category is compared first because the casts of q below are used without a null test.
    check(p->category() == q->category() && p->bounds() == q->bounds(), "object");
    if (auto* s = dynamic_cast<StyleObjClass*>(p)) {
      auto* t = dynamic_cast<StyleObjClass*>(q);
      check(s->definitionIndex == t->definitionIndex && s->flipLeftRight == t->flipLeftRight &&
                s->flipUpDown == t->flipUpDown && s->fake == t->fake && s->inBack == t->inBack &&
                s->dataNumber == t->dataNumber,
            "style object");
    } else if (auto* bx = dynamic_cast<BoxObjClass*>(p)) {
      check(bx->boxType == dynamic_cast<BoxObjClass*>(q)->boxType, "box type");
    }
  }
  // Both walks must end together: 3 objects against 2 leave p set here.
  check(!p && !q, "object count");
  return 0;
}
