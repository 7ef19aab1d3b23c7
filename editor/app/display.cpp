/*
 * Turns a mode command into display fields, corrects them against the real desktop and derives the
 * desktop window from them. The desktop command leaves the old width and height standing, so
 * checkDepth() has to run before desktopWindowRect() to bring in the screen's size.
 */
#include "editor/app/display.h"

#include "editor/app/commands.h"

bool applyDisplayCommand(EditorVars& v, int id) {
  struct Mode {
    int id, width, height;
  };
  static constexpr Mode kModes[] = {{CMD_DISPLAY_1024, 1024, 768}, {CMD_DISPLAY_800, 800, 600}, {CMD_DISPLAY_640, 640, 480}};
  if (id == CMD_DISPLAY_DESKTOP) {
    v.fullScreen = 0;
    return true;
  }
  for (const Mode& m : kModes) {
    if (m.id != id) continue;
    v.fullScreen = 1;
    v.displayWidth = m.width;
    v.displayHeight = m.height;
    v.displayBits = 16;
    return true;
  }
  return false;
}

bool checkDepth(EditorVars& v, int desktopDepth, int screenWidth, int screenHeight) {
  bool switched = false;
  if (!v.fullScreen && desktopDepth != 16) {
    v.fullScreen = 1;
    v.displayWidth = 640;
    v.displayHeight = 480;
    switched = true;
  }
  // Tests fullScreen again because the step above may have set it: after a forced switch the
  // 640x480 stays and the screen's size is not taken.
  if (!v.fullScreen && screenWidth > 0 && screenHeight > 0) {
    v.displayWidth = screenWidth;
    v.displayHeight = screenHeight;
  }
  v.displayBits = 16;
  return switched;
}

Rect desktopWindowRect(const EditorVars& v, int screenWidth, int screenHeight) {
  // Multiplies before dividing to keep the integer precision: 1024x768 gives 819x614, which on a
  // screen of that size starts at (102, 77).
  const int w = v.displayWidth * 8 / 10, h = v.displayHeight * 8 / 10;
  const int x = (screenWidth - w) / 2, y = (screenHeight - h) / 2;
  return {x, y, x + w, y + h};
}
