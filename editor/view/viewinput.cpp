/*
 * Passes window input on to the current view and keeps the mouse position both views and tools
 * work from. Button events carry no coordinates: they use the point stored by the last move, so a
 * move has to come first.
 */
#include "editor/view/viewinput.h"

#include "editor/app/editorcore.h"
#include "editor/document/leveldoc.h"
#include "editor/view/tools.h"
#include "editor/view/views.h"

void viewMouseMove(EditorCore& core, int cx, int cy) {
  ViewWindow* w = core.viewWindow;
  if (!w) return;
  w->mouseClient = {cx, cy};
  BaseViewClass* v = core.view();
  if (!v) {
    w->mouseLevel = {0, 0};
    return;
  }
  // Snaps to the grid only in the level view; the snapped point is also what later button events
  // use.
  w->mouseLevel = v->clientToLevel(cx, cy, v->kind() == VIEW_LEVEL && core.env.vars.gridOn);
  v->mouse(w->mouseLevel.x, w->mouseLevel.y, EVT_MOVE);
}

void viewButton(EditorCore& core, int event) {
  ViewWindow* w = core.viewWindow;
  if (!w) return;
  if (event == EVT_LEFT_DOWN) w->setCapture(true);
  if ((event == EVT_LEFT_UP || event == EVT_RIGHT_UP) && w->holdsCapture()) w->setCapture(false);
  BaseViewClass* v = core.view();
  if (!v) return;
  if (v->mouse(w->mouseLevel.x, w->mouseLevel.y, event)) core.switchView(VIEW_LEVEL);
  // Committing on release lets a whole stroke end as one step.
  if (event == EVT_LEFT_UP || event == EVT_RIGHT_UP) core.commitChanges();
}

bool viewKey(EditorCore& core, int key, bool autoRepeat) {
  EditorVars& v = core.env.vars;
  const int gw = v.gridWidth > 0 ? v.gridWidth : 1, gh = v.gridHeight > 0 ? v.gridHeight : 1;
  switch (key) {
    // Offsets wrap within one grid cell: with width 8, left from 0 gives 7 and right from 7 gives
    // 0.
    case VIEW_KEY_LEFT: v.gridOffsetX = v.gridOffsetX - 1 < 0 ? gw - 1 : v.gridOffsetX - 1; return true;
    case VIEW_KEY_RIGHT: v.gridOffsetX = v.gridOffsetX + 1 >= gw ? 0 : v.gridOffsetX + 1; return true;
    case VIEW_KEY_UP: v.gridOffsetY = v.gridOffsetY - 1 < 0 ? gh - 1 : v.gridOffsetY - 1; return true;
    case VIEW_KEY_DOWN: v.gridOffsetY = v.gridOffsetY + 1 >= gh ? 0 : v.gridOffsetY + 1; return true;
    case VIEW_KEY_TAB: {
      auto* tool = dynamic_cast<ObjToolClass*>(core.currentTool());
      if (!tool || autoRepeat || !core.level || !core.viewWindow) return true;
      const int step = tool->firstSpriteWidth();
      const Point m = core.viewWindow->mouseLevel;
      // A definition without a first sprite has no width to step by.
      if (step > 0)
        for (int x = m.x; x < core.level->width; x += step) tool->mouse(x, m.y, EVT_LEFT_DOWN);
      core.commitChanges();
      return true;
    }
    default: return false;
  }
}

void viewTimer(EditorCore& core) {
  if (core.viewWindow && !core.viewWindow->busy)
    if (BaseViewClass* v = core.view()) v->refresh();
}
