/*
 * Repaints the parts of the panel page that are marked dirty. Each part first restores its
 * rectangle from the clean background page and then draws its current value, so old digits do not
 * show through. The blink timer marks the map and highlights by itself, which keeps them moving
 * when nothing else changes. Some parts overlap, so the order of painting matters.
 */
#include "game/process/drawbar.h"

#include <string>

#include "game/core/frameclock.h"
#include "game/core/world.h"
#include "game/creatures/pibbet.h"
#include "game/creatures/playing.h"
#include "game/creatures/update.h"
#include "game/data/level.h"
#include "game/data/sprites.h"
#include "game/data/spritetext.h"
#include "game/media/graphics.h"

namespace {

// Blink steps advance when the timer passes this many frames at 60 per second.
constexpr int kBlinkFrames = 5;

// Holds references only and lives for one paintPanel call.
class PanelPainter {
 public:
  PanelPainter(GraphicSystem& gfx, LevelCl& level, PlayingCl& play, int background, int panelPage)
      : gfx_(gfx), level_(level), play_(play), bg_(background), page_(panelPage),
        font_(&level.standardSprites) {}

  void restore(const Rect& r) { gfx_.blit(page_, &r, bg_, &r, 0); }
  void text(const std::string& s, const Rect& r) {
    restore(r);
    drawText(gfx_, page_, s, r, font_);
  }

  void skills() {
    restore(panel::kSkills);
    for (int i = 0; i < SKILL_COUNT; ++i)
      drawTwoDigitsSmall(page_, play_.skillCounts[static_cast<size_t>(i)],
                              {panel::kSkillX + panel::kButtonWidth * i, panel::kSkillY}, font_);
  }

  void rates() {
    // One rectangle covers both numbers, so both must be drawn again even if only one changed.
    restore(panel::kRates);
    drawTwoDigitsSmall(page_, level_.stats.releaseRate, panel::kMinimumRateAt, font_);
    drawTwoDigitsSmall(page_, play_.releaseRate, panel::kRateAt, font_);
  }

  void highlights(int phase) {
    highlight(play_.selectedSkill, phase);
    if (play_.modeButton != MODE_NONE) highlight(play_.modeButton, phase);
  }

  void number3(int value, const Rect& r) {
    restore(r);
    drawThreeDigits(page_, value, {r.left, r.top}, font_);
  }
  void number2(int value, const Rect& r) {
    restore(r);
    drawTwoDigits(page_, value, {r.left, r.top}, font_);
  }

  void map(int phase) {
    MapRecordSt& m = level_.map;
    // The clean map overwrites the live one first, which removes the pibbet dots of the last
    // repaint.
    if (m.mapPage >= 0 && m.liveMapPage >= 0) gfx_.blit(m.liveMapPage, nullptr, m.mapPage, nullptr, 0);
    restore(panel::kMapArea);
    if (m.liveMapPage >= 0 && level_.lockLiveMap()) {
      for (ProcNode* n = play_.pibbets.firstChild(); n; n = play_.pibbets.nextChild(n)) {
        const auto* p = static_cast<const PibbetProcCl*>(n->proc);
        level_.plotMap(p->x, p->y, static_cast<uint16_t>(play_.mapPibbetColour));
      }
      // The lock must end before the live map is copied to the panel.
      gfx_.unlock();
    }
    // The map slides under a fixed frame. With view.left 100, src.left is 20 - 43 = -23, so the
    // picture starts 23 pixels further right, at 509, and the source at 0. Both stay 127 pixels
    // wide.
    Rect src{play_.view.left / panel::kMapScale - panel::kMapLeadIn, play_.view.top / panel::kMapScale, 0, 0};
    src.right = src.left + panel::kMapPicture.width();
    src.bottom = src.top + panel::kMapPicture.height();
    Rect dst = panel::kMapPicture;
    if (src.left < 0) {
      dst.left -= src.left;
      src.left = 0;
    }
    // Past the right end of the map, both rectangles lose the same width, so the copy keeps its
    // scale.
    if (src.right > m.mapWidth) {
      dst.right -= src.right - m.mapWidth;
      src.right = m.mapWidth;
    }
    if (m.liveMapPage >= 0) gfx_.blit(page_, &dst, m.liveMapPage, &src, BLIT_TRANSPARENT);
    font_->drawSprite(page_, SPRITE_MAP_FRAME + phase, panel::kMapFrameAt, SPR_TRANSPARENT);
  }

 private:
  void highlight(int button, int phase) {
    font_->drawSprite(page_, SPRITE_HIGHLIGHT + phase,
                      {panel::kHighlightX + panel::kButtonWidth * button, panel::kHighlightY}, SPR_TRANSPARENT);
  }

  GraphicSystem& gfx_;
  LevelCl& level_;
  PlayingCl& play_;
  int bg_, page_;
  const SpriteSetCl* font_;
};

}  // namespace

void paintPanel(UpdateCl& marks, int backgroundPage, int panelPage) {
  marks.blinkTimer += frameDivisor();
  // With a divisor of 1 the phase moves on the sixth call; with 2, on the third, as the timer goes
  // 2, 4, 6. The phase runs from 0 to 3 and is added to the first sprite number.
  if (marks.blinkTimer > kBlinkFrames) {
    marks.blinkTimer = 0;
    marks.blinkPhase = (marks.blinkPhase + 1) % 4;
    marks.markDirty(DIRTY_MAP | DIRTY_HIGHLIGHTS);
  }
  if (!G.gfx || !G.level || !G.playing) return;
  PanelPainter p(*G.gfx, *G.level, *G.playing, backgroundPage, panelPage);
  const PlayingCl& play = *G.playing;
  // A bit no part owns would keep the loop below from ending.
  marks.dirty &= DIRTY_ALL;
  // Whether the part is marked; the mark goes.
  auto take = [&marks](int part) {
    const bool marked = (marks.dirty & part) != 0;
    // Cleared before painting, so a mark set while painting is kept.
    marks.clearDirty(part);
    return marked;
  };
  while (marks.dirty != 0) {
    if (take(DIRTY_SKILLS)) {
      p.skills();
      // Restoring the skill area also wipes the highlights, so they are marked here and painted
      // later in the same pass.
      marks.markDirty(DIRTY_HIGHLIGHTS);
    }
    if (take(DIRTY_MAP)) p.map(marks.blinkPhase);
    if (take(DIRTY_RATE)) p.rates();
    if (take(DIRTY_HIGHLIGHTS)) p.highlights(marks.blinkPhase);
    if (take(DIRTY_STATUS)) p.text(marks.statusText, panel::kStatus);
    if (take(DIRTY_OUT)) p.number3(play.out, panel::kOut);
    if (take(DIRTY_SAVED)) p.number3(play.saved, panel::kSaved);
    if (take(DIRTY_TIME)) {
      p.number2(play.minutes, panel::kMinutes);
      p.number2(play.seconds, panel::kSeconds);
    }
    if (take(DIRTY_LABELS)) {
      p.text("Out", panel::kOutLabel);
      p.text("In", panel::kInLabel);
      p.text("Time", panel::kTimeLabel);
      p.text(":", panel::kColon);
    }
  }
}
