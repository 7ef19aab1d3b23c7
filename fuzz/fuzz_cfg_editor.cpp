// Settings file bytes of the editor: the parser never reads outside the
// input, every value the editor then uses is in range (the grid snap and the
// arrow keys divide and wrap by the grid spacing), and what the writer makes
// of them reads back unchanged.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "editor/app/editorcore.h"
#include "editor/app/settings.h"
#include "editor/document/leveldoc.h"
#include "editor/view/viewinput.h"
#include "editor/view/views.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

bool flag(int v) { return v == 0 || v == 1; }

class NoWindow : public ViewWindow {
 public:
  int clientWidth() const override { return 640; }
  int clientHeight() const override { return 400; }
  bool holdsCapture() const override { return false; }
  void setCapture(bool) override {}
  void setScrollBars(int, int, int, int, int, int) override {}
  void repaint() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  EditorVars v;
  EditorBars bars;
  parseEditorSettings(std::vector<uint8_t>(data, data + size), v, bars);
  require(flag(v.gridOn) && flag(v.inBack) && flag(v.hilightObjects) && flag(v.sketchesOn) && flag(v.showHints) &&
          flag(v.autoMetal) && flag(v.fullScreen) && flag(bars.toolbarVisible) && flag(bars.statusBarVisible));
  require(v.gridWidth >= 2 && v.gridWidth <= 16 && v.gridHeight >= 2 && v.gridHeight <= 16);
  require(v.displayBits == 16 && v.displayWidth >= 1 && v.displayWidth <= 16384 && v.displayHeight >= 1 &&
          v.displayHeight <= 16384);
  require(!v.fullScreen || isFullScreenMode(v.displayWidth, v.displayHeight, v.displayBits));

  EditorVars back;
  EditorBars backBars;
  require(parseEditorSettings(editorSettingsBytes(v, bars), back, backBars));
  require(editorSettingsBytes(back, backBars) == editorSettingsBytes(v, bars));

  // The grid in use: snapped points and the origin stay on the grid.
  QuietEditorUi ui;
  NoWindow window;
  EditorCore core;
  core.env.ui = &ui;
  core.env.vars = v;
  if (!core.createObjects()) return 0;
  core.viewWindow = &window;
  core.level->resetToNew();
  core.switchView(VIEW_LEVEL);
  for (int key : {VIEW_KEY_LEFT, VIEW_KEY_UP, VIEW_KEY_RIGHT, VIEW_KEY_DOWN}) {
    for (int i = 0; i < 20; ++i) viewKey(core, key, false);
    require(core.env.vars.gridOffsetX >= 0 && core.env.vars.gridOffsetX < core.env.vars.gridWidth);
    require(core.env.vars.gridOffsetY >= 0 && core.env.vars.gridOffsetY < core.env.vars.gridHeight);
  }
  const Point p = core.view()->clientToLevel(333, 77, true);
  require((p.x - core.env.vars.gridOffsetX) % core.env.vars.gridWidth == 0);
  require((p.y - core.env.vars.gridOffsetY) % core.env.vars.gridHeight == 0);
  return 0;
}
