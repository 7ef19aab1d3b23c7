// The game's display object: a table of numbered 16-bit software pages, the
// operations on them, image decoding, sprite text, and the presented frame.
//
// Page 0 is the front page (what the window shows), page 1 is reserved, page 2
// is the back page every frame is composed on, pages 3 and up are work pages
// whose black is transparent.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/page.h"
#include "common/rect.h"
#include "game/process/baseproc.h"

class SpriteSetCl;

// Receives each presented frame (the Qt window; tests).
class FramePresenter {
 public:
  virtual ~FramePresenter() = default;
  virtual void showFrame(const Page& front) = 0;
};

class GraphicSystem {
 public:
  GraphicSystem();
  ~GraphicSystem();
  GraphicSystem(const GraphicSystem&) = delete;
  GraphicSystem& operator=(const GraphicSystem&) = delete;

  // Device and display.
  bool init(int pageCount);
  void shutdown();
  bool setDisplayMode(int width, int height, int depth);
  // Builds the front and back pages for a buffer mode (2..7, with fallback).
  bool createPrimary(int requestedMode);
  int bufferMode() const { return mode_; }
  void restoreAll() {}
  // Makes sure the current frame is shown before a dialog or box appears.
  void showCurrentFrame();

  // Pages.
  // Pages above kMaxPagePixels (512 MiB) fail as "Cannot Create Surface".
  static constexpr uint64_t kMaxPagePixels = uint64_t{1} << 28;
  int createPage(int width, int height, int index);
  bool freePage(int index);
  int duplicatePage(int index);
  void pageSize(int index, int& width, int& height) const;
  bool setColorKey(int index, uint16_t low, uint16_t high);
  bool valid(int index) const;
  int pageCount() const { return static_cast<int>(pages_.size()); }
  // Direct access (presentation, tests, pixel loops of the locked page).
  Page* page(int index);
  const Page* page(int index) const;

  // Drawing. blit and fill do nothing while inactive.
  void blit(int destPage, const Rect* destRect, int srcPage, const Rect* srcRect, int flags);
  void fill(int page, const Rect* rect, uint16_t colour);
  // Loader fills work whatever the active flag (a page must never keep junk).
  void fillAlways(int page, const Rect* rect, uint16_t colour);
  bool lock(int page);
  void unlock();
  int lockedPage() const { return lockedPage_; }
  // The locked page's pixels and its pitch in pixels; null when none is locked.
  uint16_t* lockedPixels();
  int lockedPitch() const;
  uint16_t rgb(int r, int g, int b) const { return is555_ ? rgb555(r, g, b) : rgb565(r, g, b); }
  void darkenRect(int page, int amount, const Rect* rect);
  // Decodes a compressed image record into a new work page; -1 on failure.
  int loadImage(InStream& in, int maxSide = 4096);

  // Text with a sprite font (glyphs 0..42; small digits from 43).
  void drawText(int page, const std::string& text, Rect rect, const SpriteSetCl* font, int first = 0,
                int last = -1);
  void drawTwoDigitsSmall(int page, int value, Point position, const SpriteSetCl* font);
  void drawTwoDigits(int page, int value, Point position, const SpriteSetCl* font);
  void drawThreeDigits(int page, int value, Point position, const SpriteSetCl* font);

  // Frames. present copies the back page to the front page and hands it to the
  // presenter; pacing is left to the caller, who sleeps until frameDeadline().
  bool present(bool waitVSync);
  void setFrameRate(int fps);
  int framePeriod() const { return static_cast<int>(framePeriod_); }
  int framesPerSecond() const { return fps_; }
  // A presented frame waits for its deadline (period 0: no wait).
  bool frameWaitPending() const { return waitPending_; }
  uint64_t frameDeadline() const { return nextFrameTick_; }
  // Called when the wait has ended: the next frame is due one period from now.
  void endFrameWait(uint64_t now);
  void setActive(bool flag);
  bool isActive() const { return active_; }

  bool is555() const { return is555_; }
  // Test switch: act as on a 5-5-5 display.
  void forceFormat555(bool on) { is555_ = on; }
  void setPresenter(FramePresenter* p) { presenter_ = p; }
  bool lastWaitVSync() const { return lastVSync_; }
  // The clock used for pacing (monotonic milliseconds); replaceable in tests.
  void setClock(std::function<uint64_t()> clock) { clock_ = std::move(clock); }
  uint64_t now() const { return clock_(); }

 private:
  int firstFreePage() const;

  std::vector<std::unique_ptr<Page>> pages_;
  bool deviceReady_ = false;
  int displayWidth_ = 0, displayHeight_ = 0, displayDepth_ = 0;
  int mode_ = 0;
  bool is555_ = false;
  int lockedPage_ = -1;
  bool active_ = false;
  uint64_t nextFrameTick_ = 0;
  uint64_t framePeriod_ = 0;
  int fps_ = 0;
  bool waitPending_ = false;
  bool lastVSync_ = false;
  FramePresenter* presenter_ = nullptr;
  std::function<uint64_t()> clock_;
};

// The 128-entry character-to-glyph table: glyph index, -1 nothing, -2 space,
// -3 carriage return.
extern int glyphMap[128];
void fillGlyphMap();
inline int glyphFor(unsigned char c) { return c < 128 ? glyphMap[c] : -1; }

// Shows the finished frame; always the last child of the root.
class PageFlipProcCl : public BaseProcCl {
 public:
  PageFlipProcCl() : BaseProcCl(1) {}
  int type() const override { return 39; }
  int run(BaseProcCl* parent) override;
};
