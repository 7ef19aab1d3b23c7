// The game's display object: a table of numbered 16-bit software pages, the
// operations on them, image decoding, and the presented frame.
//
// Page 0 is the front page (what the window shows), page 1 is reserved, page 2
// is the back page every frame is composed on, pages 3 and up are work pages
// whose black is transparent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "common/page.h"
#include "common/pagetable.h"
#include "common/rect.h"

// Receives each presented frame (the Qt window; tests).
class FramePresenter {
 public:
  virtual ~FramePresenter() = default;
  virtual void showFrame(const Page& front) = 0;
};

class GraphicSystem : private PageTable {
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
  using PageTable::pageSize;
  using PageTable::setColorKey;
  using PageTable::valid;
  using PageTable::pageCount;
  // Direct access (presentation, tests, pixel loops of the locked page).
  using PageTable::page;

  // Drawing. blit and fill do nothing while inactive.
  void blit(int destPage, const Rect* destRect, int srcPage, const Rect* srcRect, int flags);
  void fill(int page, const Rect* rect, uint16_t colour);
  // Loader fills work whatever the active flag (a page must never keep junk).
  void fillAlways(int page, const Rect* rect, uint16_t colour);
  using PageTable::lock;
  using PageTable::unlock;
  using PageTable::lockedPage;
  // The locked page's pixels and its pitch in pixels; null when none is locked.
  using PageTable::lockedPixels;
  using PageTable::lockedPitch;
  using PageTable::rgb;
  void darkenRect(int page, int amount, const Rect* rect);
  // Decodes a compressed image record into a new work page; -1 on failure.
  int loadImage(InStream& in, int maxSide = 4096);

  // Frames: copies the back page to the front page and hands it to the
  // presenter; false (nothing shown) while inactive or without both pages.
  // When the drawing of the frame rewrote the whole back page (each part
  // reported by backRewritten), the pages trade their pixels instead: the
  // back page then holds an older frame, which the next one overwrites.
  bool present(bool waitVSync);
  // A drawing step wrote every pixel of this rectangle of the back page for
  // the frame being drawn.
  void backRewritten(const Rect& r);
  void setActive(bool flag);
  bool isActive() const { return active_; }

  using PageTable::is555;
  // Test switch: act as on a 5-5-5 display.
  void forceFormat555(bool on) { setFormat555(on); }
  void setPresenter(FramePresenter* p) { presenter_ = p; }
  bool lastWaitVSync() const { return lastVSync_; }

 private:
  int firstFreePage() const { return firstFree(3); }

  bool deviceReady_ = false;
  int displayWidth_ = 0, displayHeight_ = 0, displayDepth_ = 0;
  int mode_ = 0;
  bool active_ = false;
  bool lastVSync_ = false;
  FramePresenter* presenter_ = nullptr;
  // The rows backRewritten reported since the last present, from the top.
  int rewrittenRows_ = 0;
};
