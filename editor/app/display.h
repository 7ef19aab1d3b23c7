// The editor's display modes: the desktop window or a full-screen window of
// 1024x768, 800x600 or 640x480, always 16 bits a pixel.
#pragma once

#include "common/rect.h"
#include "editor/document/editorenv.h"

// The display fields a Display Mode command sets (10049 desktop window:
// only fullScreen 0). False for another command.
bool applyDisplayCommand(EditorVars& vars, int commandId);

// After a mode change: a desktop of another depth than 16 bits makes the
// editor take the full-screen 640x480x16 mode (true then). The desktop
// window takes the screen's size into the display fields; every mode is 16 bits.
bool checkDepth(EditorVars& vars, int desktopDepth, int screenWidth, int screenHeight);

// The desktop window: 8/10 of the display size, centred on the screen.
Rect desktopWindowRect(const EditorVars& vars, int screenWidth, int screenHeight);
