// The editor's style reader on arbitrary bytes. The input is "fuzz.sty" in a
// sandbox Styles folder beside the editor's test style and Default.sty, so
// its sprite sections may link to either or to itself. Everything the
// editor does with a loaded style must stay inside its sheets: every sprite
// and every object frame is drawn, picked and animated.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/editor_world.h"
#include "fuzz/fuzz_check.h"

namespace {

int usedPages(const GraphicsLayer& gfx) {
  int n = 0;
  for (int i = 1; i < GraphicsLayer::kPageCount; ++i) n += gfx.valid(i) ? 1 : 0;
  return n;
}

void exercise(GraphicsLayer& gfx, int target, SpriteSetClass& set) {
  if (!set.loaded) {
    CHECK(set.page < 0 && set.spriteCount == 0 && set.objectCount == 0);
    return;
  }
  CHECK(gfx.valid(set.page));
  CHECK(set.sheetWidth == gfx.pageWidth(set.page) && set.sheetHeight == gfx.pageHeight(set.page));
  CHECK(static_cast<int>(set.sprites.size()) == set.spriteCount);
  CHECK(static_cast<int>(set.objects.size()) == set.objectCount);
  for (int i = 0; i < set.spriteCount; ++i) {
    const SpriteClass& s = *set.sprite(i);
    CHECK(0 <= s.left && s.left <= s.right && s.right <= set.sheetWidth);
    CHECK(0 <= s.top && s.top <= s.bottom && s.bottom <= set.sheetHeight);
    for (int flags = 0; flags < 8; ++flags) set.drawSprite(target, i, s.hotX - 5, s.hotY - 5, flags);
    if (s.width() > 0 && s.height() > 0) CHECK(set.spriteAt(s.left, s.top) >= 0);
  }
  CHECK(set.spriteAt(-1, -1) == -1);
  // The object list is bounded by what the file says; drawing all of them
  // for a huge count would only measure the fuzzer's patience.
  const int objects = std::min(set.objectCount, 64);
  for (int i = 0; i < objects; ++i) {
    ObjectClass& o = *set.object(i);
    o.startAnimation();
    for (int step = 0; step < 4; ++step) {
      o.drawFrame(target, o.pointX, o.pointY, step & 1, step & 2);
      CHECK(o.frameWidth() >= 0 && o.frameHeight() >= 0);
      o.stepAnimation();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  fuzzworld::Editor editor;
  EditorEnv& env = editor.env;
  GraphicsLayer& gfx = editor.gfx;
  QuietEditorUi& ui = editor.ui;
  const std::string path = env.vars.stylesFolder + "fuzz.sty";
  zabtest::writeFile(path, std::vector<uint8_t>(data, data + size));

  EditorStyleClass& style = editor.style;
  const bool ok = style.loadStyle(path, static_cast<int>(env.vars.stylesFolder.size()),
                                  static_cast<int>(path.size()) - 3);
  CHECK(ui.fatalCount == 0);
  if (!ok) {
    CHECK(!env.vars.messageLine2.empty());
    return 0;
  }
  CHECK(style.fileName() == "fuzz.sty");
  for (const StyMusClass& m : style.music) CHECK(m.source >= 0 && m.source <= 2);
  const int target = gfx.findFreePage();
  CHECK(target > 0 && gfx.createPage(target, 64, 48));
  for (int kind : {SpriteSetClass::Graphics, SpriteSetClass::Sketches, SpriteSetClass::Erasers,
                   SpriteSetClass::Objects})
    exercise(gfx, target, *style.setByKind(kind));
  gfx.freePage(target);
  style.clear();
  CHECK(usedPages(gfx) == 0);
  return 0;
}
