// Level commands without a dialog of their own: the three picker views, Clear
// Sketches and Crop.
#pragma once

class EditorCommandHost;
class LevelDocClass;
struct EditorEnv;

// Add Graphic (kind 2), Sketch (3) and Erase (4): the picker of that kind,
// or the level view when it is shown already; a style without that kind of
// sprite set gets a message instead.
void pickerCommand(EditorEnv& env, EditorCommandHost& host, int kind);

// Clear Sketches: after the confirmation the sketch page is emptied.
void clearSketchesCommand(EditorEnv& env, EditorCommandHost& host);

// Crop: the level cut down to its content; false (nothing changed) for an
// empty level.
bool cropCommand(LevelDocClass& level, EditorCommandHost& host);
