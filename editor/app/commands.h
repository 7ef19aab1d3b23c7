// The editor's command table: every menu command with its id, menu, text,
// accelerator and status-bar help, the toolbar's buttons, and the rules that
// enable and check commands. The commands that need no window run here too.
#pragma once

#include <optional>
#include <string>
#include <vector>

class EditorCore;

enum CommandId : int {
  CMD_EXIT = 10000,
  CMD_SET_NEW = 10013,
  CMD_SET_OPEN = 10014,
  CMD_SET_SAVE = 10015,
  CMD_SET_SAVE_AS = 10016,
  CMD_SET_MANAGER = 10017,
  CMD_SET_CREATE = 10018,
  CMD_LEVEL_NEW = 10019,
  CMD_LEVEL_OPEN = 10020,
  CMD_LEVEL_SAVE = 10021,
  CMD_LEVEL_SAVE_AS = 10022,
  CMD_LEVEL_TOOLS = 10023,
  CMD_LEVEL_STATS = 10024,
  CMD_LEVEL_MUSIC = 10025,
  CMD_GRID_ON = 10028,
  CMD_IN_BACK = 10029,
  CMD_OBJECT_ADD = 10030,
  CMD_OBJECT_DELETE = 10031,
  CMD_OBJECT_EDIT = 10032,
  CMD_GRAPHIC_ADD = 10033,
  CMD_GRAPHIC_ERASE = 10034,
  CMD_GRAPHIC_SKETCH = 10035,
  CMD_HILIGHT = 10036,
  CMD_ABOUT = 10037,
  CMD_CLEAR_SKETCHES = 10045,
  CMD_DISPLAY_DESKTOP = 10049,
  CMD_DISPLAY_1024 = 10050,
  CMD_DISPLAY_800 = 10051,
  CMD_DISPLAY_640 = 10052,
  CMD_SKETCHES_ON = 10053,
  CMD_ZOOM_IN = 10054,
  CMD_ZOOM_OUT = 10059,
  CMD_FLIP_LR = 10093,
  CMD_FLIP_UD = 10094,
  CMD_CROP = 10102,
  CMD_SHIFT = 10103,
  CMD_GENERATE_STYLE = 10123,
  CMD_CUT = 10135,
  CMD_COPY = 10136,
  CMD_PASTE = 10137,
  CMD_VIEW_LEVEL = 10145,
  CMD_INITIAL_VIEW = 10146,
  CMD_TOOLBAR = 10147,
  CMD_STATUS_BAR = 10148,
  CMD_AUTO_METAL = 10149,
  CMD_ADD_CURRENT_LEVEL = 10155,
  CMD_REGISTER = 10156,
  CMD_UNREGISTER = 10157,
  CMD_GRID_SPACING = 10164,
  CMD_ACTIVATE = 10165,
  CMD_HINTS = 10168,
  CMD_INTRO = 10169,
  CMD_SHOW_HINTS = 10170,
  CMD_UNDO = 10171,
  CMD_REDO = 10172,
};

// The popup a command sits in ("&File", "&Display Mode" inside it, ...).
enum class EditorMenu { File, DisplayMode, Edit, View, Set, Level, Graphic, Object, Help };

struct EditorCommandSt {
  int id;
  EditorMenu menu;
  const char* text;      // with its & mnemonic, without the key
  const char* shortcut;  // QKeySequence text, "" for none
  const char* status;    // "status line\ntool tip", "" for none
  bool separatorAfter;
};

// Every command in menu order.
const std::vector<EditorCommandSt>& editorCommands();
const EditorCommandSt* findEditorCommand(int id);
// The popups in menu-bar order, with their titles.
const std::vector<std::pair<EditorMenu, const char*>>& editorMenus();
// Further keys of a command (Ctrl+Shift+Z for Redo).
std::vector<std::string> extraShortcuts(int id);

// Toolbar positions: command ids, 0 for a separator.
const std::vector<int>& toolbarLayout();

// Whether the command can run now.
bool commandEnabled(const EditorCore& core, int id);
// The check mark of a toggle command; empty for commands without one.
std::optional<bool> commandChecked(const EditorCore& core, int id);

// Runs a command that needs no window (toggles, views, pickers, tools, flips,
// zoom, Clear Sketches, Crop, undo); false for the others, which the main
// window runs.
bool runCoreCommand(EditorCore& core, int id);

// The mouse wheel: deltas add up; at +120 or more the result is Zoom In, at
// -120 or less Zoom Out (and the sum starts again from 0); otherwise 0.
struct WheelAccumulator {
  int sum = 0;
  int add(int delta);
};

// Texts of the string table the window classes use: 2392 "Ready" and the
// messages for windows and dialogs that cannot be made (4000..4005, each
// followed by the resource's name in a box titled "The Level Editor").
const char* editorString(int id);
