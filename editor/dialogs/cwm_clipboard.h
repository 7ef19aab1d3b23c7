// Terrain through the system clipboard: a rectangle of a page copied as a
// picture, and a picture from the clipboard (copied in any program) pasted
// as a new page in the level's pixels.
#pragma once

class EditorCommandHost;
struct EditorEnv;

// The box with corners (x1, y1), (x2, y2) in any order (the larger corner
// exclusive), cut to the level, of the page onto the clipboard. False when
// nothing of the box lies in the level (the drag-box tool reports it).
bool copyToClipboard(EditorEnv& env, int page, int x1, int y1, int x2, int y2);

// A new page holding the clipboard's picture; -1 when it holds none, the
// picture is larger than a level or no page is free.
int pasteFromClipboard(EditorEnv& env);

// The Paste command: the paste tool stamps the clipboard's picture, or the
// message "Cannot paste from" / "the Windows Clipboard.".
void pasteCommand(EditorEnv& env, EditorCommandHost& host);
