// The level view window's handlers of mouse, key and timer messages, as the
// Qt window calls them (and tests do without a display).
#pragma once

class EditorCore;

enum ViewKey : int { VIEW_KEY_TAB = 9, VIEW_KEY_LEFT = 37, VIEW_KEY_UP = 38, VIEW_KEY_RIGHT = 39, VIEW_KEY_DOWN = 40 };

// A mouse move to a client point: stores it, converts it (grid-snapped in
// the level view when the grid is on) and hands the move to the view.
void viewMouseMove(EditorCore& core, int clientX, int clientY);
// A button event (EVT_LEFT_DOWN, ..._LEFT_UP, ..._RIGHT_DOWN, ..._RIGHT_UP)
// at the point of the last move; a view that asks for it is replaced by the
// level view. Commits the changes a release completes to the undo history.
void viewButton(EditorCore& core, int event);
// Arrows move the grid's origin; Tab lays a row of the current object from
// the mouse to the level's right edge (not on auto-repeat). True when the
// key was one of these.
bool viewKey(EditorCore& core, int key, bool autoRepeat);
// The refresh timer's tick.
void viewTimer(EditorCore& core);
