// The skill panel (process type 33): a clean 640 x 80 background page and the
// panel page as shown. paintPanel repaints the parts the update record marks
// dirty on the panel page; the whole panel page is then copied to the bottom
// 80 rows of the back page.
#pragma once

#include "common/rect.h"
#include "game/core/baseproc.h"

// Panel layout, in panel-page pixels (the page is shown at screen (0, 400)).
namespace panel {

constexpr int kWidth = 640, kHeight = 80;
constexpr int kScreenTop = 400;

// Restore rectangles; each text or number is drawn at the top left of its own.
constexpr Rect kStatus{2, 10, 270, 28};
constexpr Rect kOutLabel{270, 10, 314, 28};
constexpr Rect kOut{323, 10, 367, 28};
constexpr Rect kInLabel{392, 10, 421, 28};
constexpr Rect kSaved{430, 10, 474, 28};
constexpr Rect kTimeLabel{495, 10, 554, 28};
constexpr Rect kMinutes{564, 10, 593, 28};
constexpr Rect kColon{594, 10, 608, 28};
constexpr Rect kSeconds{609, 10, 638, 28};
constexpr Rect kRates{10, 34, 56, 50};
constexpr Point kMinimumRateAt{10, 34};  // on Rate Down
constexpr Point kRateAt{42, 34};         // on Rate Up
constexpr Rect kSkills{64, 30, 418, 80};
// Skill count i at (kSkillX + kButtonWidth * i, kSkillY).
constexpr int kSkillX = 74, kSkillY = 34;
constexpr int kButtonWidth = 32;
// The highlight of button index b + 2 (skill b, or mode button 8 / 10) at
// (kHighlightX + kButtonWidth * b, kHighlightY).
constexpr int kHighlightX = 64, kHighlightY = 30;
// The overview map: its restored area, where the map picture goes, and the
// frame that marks the view.
constexpr Rect kMapArea{485, 33, 637, 75};
constexpr Rect kMapPicture{486, 34, 636, 74};
constexpr Point kMapFrameAt{528, 33};
// Map pixels left of the view's left edge that the map shows.
constexpr int kMapLeadIn = 43;
// Level pixels per map pixel.
constexpr int kMapScale = 5;

}  // namespace panel

// Sprites of the standard set the panel uses.
enum : int {
  SPRITE_HIGHLIGHT = 68,  // 68..71 by blink phase
  SPRITE_MAP_FRAME = 72,  // 72..75 by blink phase
  SPRITE_PANEL = 95,
};

class UpdateCl;

// Advances the blink and repaints the parts of the panel page that `marks`
// has marked, from the background page (game/process/panel.cpp).
void paintPanel(UpdateCl& marks, int backgroundPage, int panelPage);

class DrawBarProcCl : public BaseProcCl {
 public:
  // Creates both pages ("Out of Pages (1)" / "Out of Pages (2)" when none is
  // free), draws the panel picture on each and marks the whole panel dirty.
  DrawBarProcCl();
  ~DrawBarProcCl() override;
  int type() const override { return PROC_DRAWBAR; }
  int run(BaseProcCl* parent) override;

  int backgroundPage = -1;
  int panelPage = -1;
};
