/*
 * Turns an object definition's kind and subtype into display text, and works out how a sprite fits
 * a preview. The chooser and the object editor have separate tables because their wording differs
 * for some pairs, such as "Deadly Trap" and "Death Trap" for (3, 5). Kind 2 is in neither table,
 * so the functions handle it before any lookup.
 */
#include "editor/dialogs/objectlabels.h"

namespace {

struct Named {
  int kind, subtype;
  const char* text;
};

// Chooser labels after "%d: ".
constexpr Named kLabels[] = {
    {3, 1, "Act. Exit"},      {3, 4, "Harmless Trap"},  {3, 5, "Deadly Trap"},     {3, 6, "Teleport"},
    {3, 7, "Receiver"},       {3, 8, "Two-Way Teleport"}, {3, 9, "All Grav. Up"},  {3, 10, "All Grav. Down"},
    {3, 12, "Single Teleport"}, {4, 1, "Exit"},         {4, 2, "Water"},           {4, 3, "Fire"},
    {4, 4, "Harmless Anim."}, {4, 9, "One Grav. Up"},   {4, 10, "One Grav. Down"}, {4, 11, "Hint"},
    {4, 13, "Splat Pad"},     {4, 14, "Anti-Splat Pad"},
};

// Object editor sub-type lines after "Sub Type: ".
constexpr Named kSubTypes[] = {
    {3, 1, "Exit"},        {3, 4, "Harmless"},       {3, 5, "Death Trap"},     {3, 6, "Teleporter"},
    {3, 7, "Receiver"},    {3, 8, "Two-Way Teleport"}, {3, 9, "All Grav. Up"}, {3, 10, "All Grav. Down"},
    {3, 12, "Single Teleport"}, {4, 1, "Exit"},      {4, 2, "Water"},          {4, 3, "Fire"},
    {4, 4, "Harmless"},    {4, 9, "One Grav. Up"},   {4, 10, "One Grav. Down"}, {4, 11, "Hint"},
    {4, 13, "Splat Pad"},  {4, 14, "Anti-Splat Pad"},
};

// Returns null for a pair the table lacks, such as (3, 2); the callers then show "Invalid".
template <size_t N>
const char* find(const Named (&table)[N], int kind, int subtype) {
  for (const Named& n : table)
    if (n.kind == kind && n.subtype == subtype) return n.text;
  return nullptr;
}

}  // namespace

// Index 7 with kind 4 and subtype 2 gives "7: Water".
std::string definitionLabel(int index, int kind, int subtype) {
  const char* text = kind == 2 ? "Window" : find(kLabels, kind, subtype);
  return std::to_string(index) + ": " + (text ? text : "Invalid");
}

std::string mainTypeLine(int kind) {
  switch (kind) {
    case 2: return "Main Type: Window";
    case 3: return "Main Type: Activate";
    case 4: return "Main Type: Constant";
    default: return "Main Type: Invalid";
  }
}

std::string subTypeLine(int kind, int subtype) {
  if (kind == 2) return {};
  const char* text = find(kSubTypes, kind, subtype);
  return std::string("Sub Type: ") + (text ? text : "Invalid");
}

std::string dataNumberLabel(int kind, int subtype) {
  if (kind == 2) return "Window Ordering";
  // These subtypes are the teleport, receiver and two-way teleport entries of the tables above.
  if (kind == 3 && (subtype == 6 || subtype == 7 || subtype == 8)) return "Transport Matching";
  if (kind == 4 && subtype == 11) return "Hint Number";
  return "Data Number";
}

// Each axis is fitted on its own, so a sprite can be cut in width and still be whole in height.
// The source starts as the full sprite, and its end moves only when doubling does not fit. For a
// preview side of 64, a sprite side of 20 fills 40, while a side of 50 shows its first 32 pixels
// across all 64.
PreviewBlit previewBlit(const Rect& sprite, int previewWidth, int previewHeight) {
  PreviewBlit b{sprite, {0, 0, 0, 0}};
  auto fit = [](int spriteStart, int spriteSize, int previewSize, int& srcEnd, int& destEnd) {
    if (2 * spriteSize <= previewSize) {
      destEnd = 2 * spriteSize;
    } else {
      destEnd = previewSize;
      srcEnd = spriteStart + previewSize / 2;
    }
  };
  fit(sprite.left, sprite.width(), previewWidth, b.source.right, b.dest.right);
  fit(sprite.top, sprite.height(), previewHeight, b.source.bottom, b.dest.bottom);
  return b;
}
