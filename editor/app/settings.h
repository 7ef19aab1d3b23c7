// The editor's settings file "zabedit2.cfg" in the program folder: 57 bytes,
// version 3, the display mode, the bars' visibility, the view flags and the
// grid spacing. Reading validates every field; writing replaces the file
// atomically.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "editor/document/editorenv.h"

// What the main window keeps of the settings file besides EditorVars.
struct EditorBars {
  int toolbarVisible = 1;
  int statusBarVisible = 1;
};

constexpr uint8_t kEditorSettingsVersion = 3;
constexpr size_t kEditorSettingsSize = 57;
constexpr const char* kEditorSettingsName = "zabedit2.cfg";

// Reads a settings record into vars and bars. A record that is short or of
// another version changes nothing (false). Values out of range keep their
// defaults: flags must be 0 or 1, the grid spacing 2..16, and the display
// mode one of the full-screen modes (or, for the desktop window, a size of
// 1..16384 at 16 bits); the four display values stand or fall together.
bool parseEditorSettings(const std::vector<uint8_t>& bytes, EditorVars& vars, EditorBars& bars);
std::vector<uint8_t> editorSettingsBytes(const EditorVars& vars, const EditorBars& bars);

// The file in vars.programFolder. Loading a missing or bad file changes nothing.
void loadEditorSettings(EditorVars& vars, EditorBars& bars);
bool saveEditorSettings(const EditorVars& vars, const EditorBars& bars);

// The full-screen display modes of the Display Mode menu.
struct DisplayMode {
  int width, height, bits;
};
inline constexpr DisplayMode kFullScreenModes[] = {{1024, 768, 16}, {800, 600, 16}, {640, 480, 16}};
bool isFullScreenMode(int width, int height, int bits);
