/*
 * Converts the display, bar and view settings to and from a fixed record and reads or writes it as
 * a file. The record is one version byte and fourteen 32-bit values, 1 + 14 * 4 = 57 bytes. Values
 * are known by position alone, so the reader's indexes and the writer's list must stay in the same
 * order.
 */
#include "editor/app/settings.h"

#include "common/atomicfile.h"
#include "common/bytes.h"

bool isFullScreenMode(int width, int height, int bits) {
  for (const DisplayMode& m : kFullScreenModes)
    if (m.width == width && m.height == height && m.bits == bits) return true;
  return false;
}

bool parseEditorSettings(const std::vector<uint8_t>& b, EditorVars& vars, EditorBars& bars) {
  if (b.size() < kEditorSettingsSize || b[0] != kEditorSettingsVersion) return false;
  // Index 13, the last one, reads bytes 53 to 56, which the size test above guarantees to exist.
  auto i32 = [&](size_t index) { return static_cast<int32_t>(loadU32(&b[1 + 4 * index])); };
  // Any value but 0 and 1 leaves the field as it was, so one bad flag does not spoil the others.
  auto flag = [](int v, int& field) {
    if (v == 0 || v == 1) field = v;
  };
  const int full = i32(0), bits = i32(1), width = i32(2), height = i32(3);
  // A full-screen 800x500 at 16 bits is refused because no such mode is listed, while the same
  // size is accepted for the desktop window.
  const bool fullGood = (full == 1 && isFullScreenMode(width, height, bits)) ||
                        (full == 0 && bits == 16 && width >= 1 && width <= 16384 && height >= 1 &&
                         height <= 16384);
  if (fullGood) {
    vars.fullScreen = full;
    vars.displayBits = bits;
    vars.displayWidth = width;
    vars.displayHeight = height;
  }
  flag(i32(4), bars.toolbarVisible);
  flag(i32(5), bars.statusBarVisible);
  flag(i32(6), vars.gridOn);
  flag(i32(7), vars.inBack);
  flag(i32(8), vars.hilightObjects);
  flag(i32(9), vars.sketchesOn);
  flag(i32(10), vars.showHints);
  flag(i32(11), vars.autoMetal);
  const int gw = i32(12), gh = i32(13);
  // Width and height are judged separately, so one can change while the other keeps its value. An
  // offset of 6 no longer fits a new spacing of 4 and becomes 0 below.
  if (gw >= 2 && gw <= 16) vars.gridWidth = gw;
  if (gh >= 2 && gh <= 16) vars.gridHeight = gh;
  // The grid origin is not stored; it must stay inside the spacing.
  if (vars.gridOffsetX >= vars.gridWidth) vars.gridOffsetX = 0;
  if (vars.gridOffsetY >= vars.gridHeight) vars.gridOffsetY = 0;
  return true;
}

std::vector<uint8_t> editorSettingsBytes(const EditorVars& v, const EditorBars& bars) {
  ByteWriter w;
  w.u8(kEditorSettingsVersion);
  // The order matches indexes 0 to 13 in parseEditorSettings(); a field inserted in the middle
  // would shift all later ones.
  for (int x : {v.fullScreen, v.displayBits, v.displayWidth, v.displayHeight, bars.toolbarVisible,
                bars.statusBarVisible, v.gridOn, v.inBack, v.hilightObjects, v.sketchesOn, v.showHints,
                v.autoMetal, v.gridWidth, v.gridHeight})
    w.s32(x);
  return w.data();
}

void loadEditorSettings(EditorVars& vars, EditorBars& bars) {
  std::vector<uint8_t> bytes;
  // programFolder must be set beforehand. The parse result is ignored because a refused record
  // leaves the present values in place.
  if (readWholeFile(vars.programFolder + kEditorSettingsName, bytes, 4096)) parseEditorSettings(bytes, vars, bars);
}

bool saveEditorSettings(const EditorVars& vars, const EditorBars& bars) {
  return writeFileAtomic(vars.programFolder + kEditorSettingsName, editorSettingsBytes(vars, bars));
}
