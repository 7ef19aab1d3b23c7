// The texts the object chooser and the object editor show for a style's
// object definitions, and how the chooser's preview fits a sprite.
#pragma once

#include <string>

#include "common/rect.h"

// "%d: Window", "%d: Act. Exit", ... "%d: Invalid" for definition `index`.
std::string definitionLabel(int index, int kind, int subtype);
// "Main Type: Window" / "Activate" / "Constant" / "Invalid".
std::string mainTypeLine(int kind);
// "Sub Type: ..."; empty for a window.
std::string subTypeLine(int kind, int subtype);
// "Window Ordering", "Transport Matching", "Hint Number" or "Data Number".
std::string dataNumberLabel(int kind, int subtype);

// The source part of a sprite and where it goes in a preview of the size:
// double size along each side where that fits, else the whole preview side
// from the first half-preview of the sprite.
struct PreviewBlit {
  Rect source;
  Rect dest;
};
PreviewBlit previewBlit(const Rect& sprite, int previewWidth, int previewHeight);
