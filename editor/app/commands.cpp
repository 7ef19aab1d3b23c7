/*
 * Holds the editor's commands as data and runs those that need no window. The menus, toolbar and
 * shortcuts are read from the tables, while commandEnabled and commandChecked compute a command's
 * state from the core on each call. A chosen id goes to runCoreCommand, which acts on the core's
 * tools, views, flags or undo history, and returns false for ids it leaves to the main window. A
 * new command needs a row in the command table, since commandEnabled refuses ids without one, and
 * then a case here or handling in the window.
 */
#include "editor/app/commands.h"

#include "editor/app/editorcore.h"
#include "editor/dialogs/levelcommands.h"
#include "editor/document/editorstyle.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/leveldoc.h"
#include "editor/document/undo.h"
#include "editor/view/tools.h"
#include "editor/view/views.h"

namespace {

using M = EditorMenu;

// clang-format off
const std::vector<EditorCommandSt> kCommands = {
    {CMD_DISPLAY_DESKTOP, M::DisplayMode, "&Desktop Window", "", "Uses Windows desktop (16-bit color or higher only)\nDesktop Window", false},
    {CMD_DISPLAY_1024, M::DisplayMode, "&1024x768x16", "", "Uses full-screen 1024x768x16bit color mode\n1024x768x16", false},
    {CMD_DISPLAY_800, M::DisplayMode, "&800x600x16", "", "Uses full-screen 800x600x16bit color mode\n800x600x16", false},
    {CMD_DISPLAY_640, M::DisplayMode, "&640x480x16", "", "Uses full-screen 640x480x16bit color mode\n640x480x16", false},
    {CMD_REGISTER, M::File, "&Register Extensions", "", "Creates icons and associations for all file types\nRegister Files", false},
    {CMD_UNREGISTER, M::File, "&Unregister Extensions", "", "Deletes icons and associations for all file types\nUnregister Files", true},
    {CMD_EXIT, M::File, "E&xit", "", "Exits the program\nExit", false},
    {CMD_UNDO, M::Edit, "&Undo", "Ctrl+Z", "Undoes the last change to the level\nUndo", false},
    {CMD_REDO, M::Edit, "&Redo", "Ctrl+Y", "Redoes the last change that was undone\nRedo", true},
    {CMD_CUT, M::Edit, "Cu&t", "Ctrl+X", "Cuts out a rectangle for pasting\nCut Area", false},
    {CMD_COPY, M::Edit, "&Copy", "Ctrl+C", "Select a rectangle to copy\nCopy Area", false},
    {CMD_PASTE, M::Edit, "&Paste", "Ctrl+V", "Pastes a previously copied or cut area\nPaste Area", false},
    {CMD_VIEW_LEVEL, M::View, "&Level", "Shift+L", "", false},
    {CMD_ZOOM_IN, M::View, "&Zoom In", "Ctrl+Up", "Zooms in to the level view\nZoom in", false},
    {CMD_ZOOM_OUT, M::View, "Zoom &Out", "Ctrl+Down", "Zooms out from the level view\nZoom Out", false},
    {CMD_GRID_SPACING, M::View, "G&rid Spacing...", "Shift+G", "Changes the spacing of the grid\nGrid Spacing", true},
    {CMD_GRID_ON, M::View, "&Grid On", "Ctrl+G", "Toggles the grid on or off\nToggle Grid", false},
    {CMD_IN_BACK, M::View, "&In Back", "Ctrl+B", "Toggles whether graphics are drawn in back or front\nFront or Back Draw", false},
    {CMD_HILIGHT, M::View, "&Hilight Objects", "Ctrl+H", "Toggles whether all objects have a visible bounding box\nToggle Hilight", false},
    {CMD_SKETCHES_ON, M::View, "&Sketches On", "Ctrl+K", "Toggles whether sketches are visible or not\nToggle Sketches", false},
    {CMD_SHOW_HINTS, M::View, "Sho&w Hints", "Ctrl+W", "Toggles hints on or off\nToggle Hints", true},
    {CMD_TOOLBAR, M::View, "&Toolbar", "", "Toggle visibility of Toolbar\nToolbar", false},
    {CMD_STATUS_BAR, M::View, "St&atus Bar", "", "Toggles visibility of Status Bar\nStatus Bar", false},
    {CMD_SET_NEW, M::Set, "&New", "", "Clears the contents of the current level set list for set creation\nNew Set", false},
    {CMD_SET_OPEN, M::Set, "&Open...", "", "Opens a previously saved set list\nOpen Set", false},
    {CMD_SET_SAVE, M::Set, "&Save", "", "Saves the current set list using it's current filename\nSave Set", false},
    {CMD_SET_SAVE_AS, M::Set, "Save &As...", "", "Saves the current level set list under a new filename\nSave Set As", true},
    {CMD_SET_MANAGER, M::Set, "&Manager...", "Ctrl+E", "Manages the list of level files in the current set list\nManage Set", false},
    {CMD_ADD_CURRENT_LEVEL, M::Set, "A&dd Current Level", "", "Adds the current level to the end of the set list\nAdd Current Level", false},
    {CMD_SET_CREATE, M::Set, "&Create", "", "Saves all levels in the list as one set file for distribution\nCreate Set", true},
    {CMD_GENERATE_STYLE, M::Set, "&Generate Style...", "", "Creates a style file from a template text file\nCreate Style", false},
    {CMD_LEVEL_NEW, M::Level, "&New", "Ctrl+N", "Starts a new level and allows selection of a level style\nNew Level", false},
    {CMD_LEVEL_OPEN, M::Level, "&Open...", "Ctrl+O", "Opens a previously saved level\nOpen Level", false},
    {CMD_LEVEL_SAVE, M::Level, "&Save", "Ctrl+S", "Saves the current level using it's original filename\nSave Level", false},
    {CMD_LEVEL_SAVE_AS, M::Level, "Save &As...", "Ctrl+A", "Saves the current level under a new filename\nSave Level As", true},
    {CMD_LEVEL_STATS, M::Level, "S&tats...", "Ctrl+D", "Change level stats such as name and release rate\nLevel Stats", false},
    {CMD_LEVEL_TOOLS, M::Level, "Too&ls...", "Ctrl+T", "Change the number of given tools is a level\nEdit Tools", false},
    {CMD_LEVEL_MUSIC, M::Level, "&Music...", "Ctrl+M", "Choose which MIDI file plays as background music\nSelect Music", false},
    {CMD_INITIAL_VIEW, M::Level, "&Initial View", "Ctrl+I", "Chooses the starting view for the level\nInitial View", false},
    {CMD_INTRO, M::Level, "Intro&duction...", "Alt+I", "Edits the level's introduction\nLevel Intro", false},
    {CMD_HINTS, M::Level, "Hints&...", "Alt+H", "Edits the level's hints\nLevel Hints", true},
    {CMD_SHIFT, M::Level, "S&hift...", "Alt+S", "Shifts the whole level by a number of pixels\nShift Level", false},
    {CMD_CROP, M::Level, "C&rop", "Alt+C", "Cuts down the size of level to a minimum\nCrop Level", false},
    {CMD_GRAPHIC_ADD, M::Graphic, "&Add", "Shift+A", "Select a graphic and paint with it\nAdd Graphic", false},
    {CMD_GRAPHIC_ERASE, M::Graphic, "&Erase", "Shift+E", "Select a brush to erase parts of the level with\nErase", true},
    {CMD_GRAPHIC_SKETCH, M::Graphic, "&Sketch", "Shift+S", "Select a brush for temporary sketching and measuring\nSketch", false},
    {CMD_CLEAR_SKETCHES, M::Graphic, "&Clear Sketches", "Shift+C", "Clears all sketches for this level\nClear Sketches", true},
    {CMD_FLIP_LR, M::Graphic, "&Flip Left-Right", "Ctrl+L", "Flips Current Graphic Left to Right\nFlip Left-Right", false},
    {CMD_FLIP_UD, M::Graphic, "F&lip Up-Down", "Ctrl+U", "Flips Current Graphic Up to Down\nFlip Up-Down", false},
    {CMD_OBJECT_ADD, M::Object, "&Add...", "Shift+O", "Select an object to place in the level\nAdd Object", false},
    {CMD_OBJECT_DELETE, M::Object, "&Delete", "Shift+D", "Click to delete object (r-click for underneath objects)\nDelete Object", false},
    {CMD_OBJECT_EDIT, M::Object, "&Edit", "Shift+T", "Click (or drag) to edit and object (r-click for underneath)\nEdit Object", false},
    {CMD_ACTIVATE, M::Object, "A&ctivate", "Shift+I", "Animates an 'Activate' object\nActivate", true},
    {CMD_AUTO_METAL, M::Object, "Auto &Metal", "Shift+M", "Toggles automatic creation of metal bounding boxes\nAuto Metal", false},
    {CMD_ABOUT, M::Help, "&About...", "", "Shows program version information\nAbout", false},
};
// clang-format on

const std::vector<std::pair<EditorMenu, const char*>> kMenus = {
    {M::File, "&File"},   {M::Edit, "&Edit"},       {M::View, "&View"},     {M::Set, "&Set"},
    {M::Level, "&Level"}, {M::Graphic, "&Graphic"}, {M::Object, "&Object"}, {M::Help, "&Help"},
};

// Zero is no command id: findEditorCommand returns null for it and commandEnabled false, so
// separators must be recognised before an entry is treated as a button.
const std::vector<int> kToolbar = {
    CMD_GRID_ON,       CMD_IN_BACK,       CMD_HILIGHT,        CMD_SKETCHES_ON,    CMD_SHOW_HINTS, 0,
    CMD_LEVEL_STATS,   CMD_LEVEL_TOOLS,   CMD_LEVEL_MUSIC,    0,                  CMD_OBJECT_ADD, CMD_OBJECT_DELETE,
    CMD_OBJECT_EDIT,   0,                 CMD_GRAPHIC_ADD,    CMD_GRAPHIC_ERASE,  CMD_GRAPHIC_SKETCH,
    CMD_CLEAR_SKETCHES, 0,                CMD_FLIP_LR,        CMD_FLIP_UD,        0,              CMD_ZOOM_IN,
    CMD_ZOOM_OUT,
};

// The single mapping from a toggle command to its flag, shared by commandChecked, which reads
// through the pointer, and runCoreCommand, which writes through it. That way the check mark and
// the action cannot refer to different flags. Null means the command is not a toggle.
int* toggleOf(EditorCore& core, int id) {
  EditorVars& v = core.env.vars;
  switch (id) {
    case CMD_GRID_ON: return &v.gridOn;
    case CMD_IN_BACK: return &v.inBack;
    case CMD_HILIGHT: return &v.hilightObjects;
    case CMD_SKETCHES_ON: return &v.sketchesOn;
    case CMD_SHOW_HINTS: return &v.showHints;
    case CMD_AUTO_METAL: return &v.autoMetal;
    // These two flags give the bars' menu items their check marks, but runCoreCommand does not
    // flip them: it returns false for both ids, because showing or hiding a bar is the window's
    // work.
    case CMD_TOOLBAR: return &core.bars.toolbarVisible;
    case CMD_STATUS_BAR: return &core.bars.statusBarVisible;
    default: return nullptr;
  }
}

// Brings the editor in line with a level that undo or redo has just changed. Called only when a
// step was really taken.
void afterUndo(EditorCore& core) {
  // Comes before the layout, so that the view is not laid out while the core still remembers
  // objects from before the step.
  core.forgetObjects();
  // There may be no current view, and then only the title is refreshed. The shell is used without
  // a test, so it must be set by the time commands run.
  if (BaseViewClass* v = core.view()) v->layout();
  core.shell()->updateTitle();
}

}  // namespace

// Rows of one menu stand together and in display order, so filtering by the menu field gives a
// finished menu. Moving a row moves its menu item.
const std::vector<EditorCommandSt>& editorCommands() { return kCommands; }

// A linear search that returns the first match, so ids must be unique. The result points into the
// constant table and stays valid while the program runs; it is null for an unknown id.
const EditorCommandSt* findEditorCommand(int id) {
  for (const EditorCommandSt& c : kCommands)
    if (c.id == id) return &c;
  return nullptr;
}

// DisplayMode has no entry here because it is a popup inside File. Its four commands are reached
// through the command table alone, so whoever builds the menus must add that popup and its title.
const std::vector<std::pair<EditorMenu, const char*>>& editorMenus() { return kMenus; }

// A table row has room for one shortcut, so second keys are given here and apply in addition to
// it.
std::vector<std::string> extraShortcuts(int id) {
  if (id == CMD_REDO) return {"Ctrl+Shift+Z"};
  return {};
}

const std::vector<int>& toolbarLayout() { return kToolbar; }

bool commandEnabled(const EditorCore& core, int id) {
  // Rejects unknown ids, and the toolbar's zero, before the default below would report them as
  // enabled.
  if (!findEditorCommand(id)) return false;
  // Null while no style is loaded, which disables the object, graphic, eraser and sketch commands
  // alike.
  const EditorStyleClass* s = core.style.get();
  switch (id) {
    case CMD_OBJECT_ADD:
    case CMD_OBJECT_DELETE:
    case CMD_OBJECT_EDIT: return s && s->objects.objectCount > 0;
    case CMD_GRAPHIC_ADD: return s && s->graphics.hasSprites();
    case CMD_GRAPHIC_ERASE: return s && s->erasers.hasSprites();
    case CMD_GRAPHIC_SKETCH:
    // Clear Sketches depends on the style having sketch sprites, not on whether the level contains
    // sketches. It can therefore be enabled when there is nothing to clear.
    case CMD_CLEAR_SKETCHES: return s && s->sketches.hasSprites();
    // The history may not exist yet, so the pointer is tested before it is asked. Redo follows the
    // same pattern.
    case CMD_UNDO: return core.undo && core.undo->canUndo();
    case CMD_REDO: return core.undo && core.undo->canRedo();
    // Enabled here does not promise an effect: Crop is enabled without a level, and runCoreCommand
    // then skips the work.
    default: return true;
  }
}

std::optional<bool> commandChecked(const EditorCore& core, int id) {
  // toggleOf hands out a writable pointer and so needs a mutable core. The cast is harmless
  // because the flag is only read here.
  if (int* flag = toggleOf(const_cast<EditorCore&>(core), id)) return *flag != 0;
  // An empty result differs from false: false is a toggle that is off, empty is a command that has
  // no check mark.
  return std::nullopt;
}

// True means that the id belongs here, not that something changed. Undo with an empty history, or
// zooming without a view, still returns true, so the caller does not try to handle the id a second
// time.
bool runCoreCommand(EditorCore& core, int id) {
  switch (id) {
    case CMD_GRID_ON:
    case CMD_IN_BACK:
    case CMD_HILIGHT:
    case CMD_SKETCHES_ON:
    case CMD_SHOW_HINTS: {
      // Used without a null test because toggleOf knows all five ids of this group. An id added to
      // these cases must be added there as well.
      int* flag = toggleOf(core, id);
      *flag = !*flag;
      // These five toggles have toolbar buttons, whose pressed state must follow a change made
      // from the menu or by a key.
      core.shell()->pushToolbarChecks();
      return true;
    }
    // Kept apart from the group above because Auto Metal has no toolbar button, so there are no
    // checks to push.
    case CMD_AUTO_METAL:
      core.env.vars.autoMetal = !core.env.vars.autoMetal;
      return true;
    case CMD_VIEW_LEVEL: core.switchView(VIEW_LEVEL); return true;
    case CMD_ZOOM_IN:
      if (BaseViewClass* v = core.view()) v->zoomIn();
      return true;
    case CMD_ZOOM_OUT:
      if (BaseViewClass* v = core.view()) v->zoomOut();
      return true;
    // The three pickers share one function and differ only in the view they ask for.
    case CMD_GRAPHIC_ADD: pickerCommand(core.env, core.commandHost(), VIEW_GRAPHICS); return true;
    case CMD_GRAPHIC_ERASE: pickerCommand(core.env, core.commandHost(), VIEW_ERASERS); return true;
    case CMD_GRAPHIC_SKETCH: pickerCommand(core.env, core.commandHost(), VIEW_SKETCHES); return true;
    case CMD_CLEAR_SKETCHES: clearSketchesCommand(core.env, core.commandHost()); return true;
    case CMD_CROP:
      // cropCommand takes the level by reference, so one must exist before the pointer is
      // followed.
      if (core.level) cropCommand(*core.level, core.commandHost());
      return true;
    // Cut and Copy choose the same box tool in different modes. Nothing is cut or copied yet; that
    // is left to the tool once it has its rectangle. Paste is not handled here and falls through
    // to the default.
    case CMD_CUT: core.selectTool(TOOL_BOX, BoxToolClass::CutArea); return true;
    case CMD_COPY: core.selectTool(TOOL_BOX, BoxToolClass::CopyArea); return true;
    case CMD_FLIP_LR:
      // A flip goes to the tool in use, not to the level, and without a current tool it does
      // nothing.
      if (BaseToolClass* t = core.currentTool()) t->flipLeftRight();
      return true;
    case CMD_FLIP_UD:
      if (BaseToolClass* t = core.currentTool()) t->flipUpDown();
      return true;
    case CMD_OBJECT_DELETE: core.selectTool(TOOL_DELETE); return true;
    case CMD_OBJECT_EDIT: core.selectTool(TOOL_MOVE); return true;
    case CMD_ACTIVATE: core.selectTool(TOOL_ACTIVATE); return true;
    case CMD_INITIAL_VIEW:
      // Two steps are needed: the tool becomes current, and the level view is brought up in case
      // another view, such as a picker, is showing.
      core.selectTool(TOOL_VIEW);
      core.switchView(VIEW_LEVEL);
      return true;
    case CMD_UNDO:
      // undo() reports whether it took a step; without one the refresh is skipped, as nothing has
      // changed.
      if (core.undo && core.undo->undo()) afterUndo(core);
      return true;
    case CMD_REDO:
      if (core.undo && core.undo->redo()) afterUndo(core);
      return true;
    // Reached by commands with dialogs, such as Open or Stats, and by others that need the window,
    // such as Exit and the bar toggles.
    default: return false;
  }
}

// Gathers small deltas until they make up a full wheel step of 120. Deltas of 50, 50 and 50 return
// 0, 0 and then Zoom In. Turning back cancels what has gathered: +80 followed by -80 leaves 0.
int WheelAccumulator::add(int delta) {
  sum += delta;
  if (sum >= 120) {
    // The rest beyond 120 is dropped, not carried over, so a single delta of 360 zooms one step,
    // not three.
    sum = 0;
    return CMD_ZOOM_IN;
  }
  if (sum <= -120) {
    sum = 0;
    return CMD_ZOOM_OUT;
  }
  // Not a command id, so the caller can take zero as nothing to run yet.
  return 0;
}

const char* editorString(int id) {
  switch (id) {
    case 2392: return "Ready";
    // This text and the ones after it end in a space because a resource name is appended to them.
    case 4000: return "Cannot run ";
    case 4001: return "Cannot create dialog box ";
    case 4002: return "Cannot load menu ";
    case 4003: return "Cannot load icon ";
    case 4004: return "Cannot load bitmap ";
    case 4005: return "Cannot create window ";
    // An unknown id gives an empty string rather than null, so the result can be joined to other
    // text without a test.
    default: return "";
  }
}
