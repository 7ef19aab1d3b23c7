/*
 * Keeps a table of software pages and carries out the drawing, locking and frame presentation on
 * them. After init, a display mode must be set before createPrimary can build the front and back
 * pages; drawing then goes to the back page, and present copies it to the front page and hands
 * that to the presenter. The active flag gates ordinary drawing and presenting, while a single
 * lock index, shared by the page operations, is dropped whenever its page is replaced or freed.
 */
#include "game/media/graphics.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "format/imagerecord.h"
#include "game/app/crash.h"
#include "game/app/globals.h"
#include "game/app/systemvars.h"
#include "game/data/sprites.h"
#include "platform/core/clock.h"

int glyphMap[128];

void fillGlyphMap() {
  for (int& g : glyphMap) g = -1;
  // Upper and lower case land on the same glyph, so 'c' and 'C' both give 2.
  for (int c = 0; c < 26; ++c) {
    glyphMap['A' + c] = c;
    glyphMap['a' + c] = c;
  }
  for (int d = 0; d < 10; ++d) glyphMap['0' + d] = 26 + d;
  glyphMap[static_cast<int>('.')] = 36;
  glyphMap[static_cast<int>(',')] = 37;
  glyphMap[static_cast<int>('?')] = 38;
  glyphMap[static_cast<int>('!')] = 39;
  glyphMap[static_cast<int>('\'')] = 40;
  glyphMap[static_cast<int>('"')] = 41;
  glyphMap[static_cast<int>(':')] = 42;
  glyphMap[static_cast<int>(' ')] = -2;
  glyphMap[13] = -3;
}

namespace {
// The map is ready before any text is drawn, also where start-up is skipped.
[[maybe_unused]] const bool glyphMapReady = (fillGlyphMap(), true);
}  // namespace

GraphicSystem::GraphicSystem() : clock_(monotonicMs) {
  setFrameRate(30);
}

GraphicSystem::~GraphicSystem() { shutdown(); }

// Starts from a full shutdown, so existing pages are lost even when the count is then refused.
// Four is the minimum because slots 0 to 2 have fixed roles and work pages begin at 3.
bool GraphicSystem::init(int pageCount) {
  shutdown();
  if (pageCount < 4) return false;
  pages_.clear();
  pages_.resize(static_cast<size_t>(pageCount));
  deviceReady_ = true;
  return true;
}

void GraphicSystem::shutdown() {
  setActive(false);
  unlock();
  // Runs while deviceReady_ is still true, since setDisplayMode returns early without it; the
  // negative sizes mean leaving the display mode.
  if (deviceReady_) setDisplayMode(-1, -1, -1);
  for (size_t i = 0; i < pages_.size(); ++i) pages_[i].reset();
  pages_.clear();
  deviceReady_ = false;
  mode_ = 0;
}

// The front page goes first, even if the same mode is requested again, so createPrimary has to
// follow each call. A size or depth of zero or less leaves the mode and counts as success.
bool GraphicSystem::setDisplayMode(int width, int height, int depth) {
  freePage(0);
  if (!deviceReady_) return false;
  if (width <= 0 || height <= 0 || depth <= 0) {
    mode_ = 0;
    return true;
  }
  if (mode_ != 0 && width == displayWidth_ && height == displayHeight_ && depth == displayDepth_)
    return true;
  mode_ = 1;
  displayWidth_ = width;
  displayHeight_ = height;
  displayDepth_ = depth;
  return true;
}

bool GraphicSystem::createPrimary(int requestedMode) {
  freePage(0);
  if (!deviceReady_ || mode_ == 0) return false;
  // Software pages never fail, so the chain ends at the first mode it tries.
  int reached = 0;
  // Rounds the request up to a supported mode: 3 becomes 4, 6 becomes 7, and anything above 7
  // fails.
  if (requestedMode <= 2) reached = 2;
  else if (requestedMode <= 4) reached = 4;
  else if (requestedMode <= 5) reached = 5;
  else if (requestedMode <= 7) reached = 7;
  if (reached == 0) return false;
  pages_[0] = std::make_unique<Page>(640, 480);
  if (reached == 7) {
    // Set before the back page is created, because freePage(0) releases page 2 only for modes 2 to
    // 7 and the failure path relies on that.
    mode_ = 7;
    if (createPage(640, 480, 2) != 2) {
      freePage(0);
      return false;
    }
  } else {
    pages_[2] = std::make_unique<Page>(640, 480);
    mode_ = reached;
  }
  // Uses the ungated fill, as the pages must be cleared even while the system is inactive.
  fillAlways(0, nullptr, 0);
  fillAlways(2, nullptr, 0);
  return true;
}

// Shows the front page as it stands, without copying the back page, and works while inactive too.
void GraphicSystem::showCurrentFrame() {
  if (!deviceReady_ || mode_ == 0) return;
  if (presenter_ && valid(0)) presenter_->showFrame(*pages_[0]);
}

bool GraphicSystem::valid(int index) const {
  return index >= 0 && index < static_cast<int>(pages_.size()) && pages_[static_cast<size_t>(index)];
}

Page* GraphicSystem::page(int index) { return valid(index) ? pages_[static_cast<size_t>(index)].get() : nullptr; }

const Page* GraphicSystem::page(int index) const {
  return valid(index) ? pages_[static_cast<size_t>(index)].get() : nullptr;
}

int GraphicSystem::firstFreePage() const {
  for (int i = 3; i < pageCount(); ++i)
    if (!pages_[static_cast<size_t>(i)]) return i;
  return -1;
}

// Index -2 picks the first free work page; any other index replaces what its slot holds. Bad
// arguments return before the old page is touched, but once past them the old page is gone even if
// the allocation fails.
int GraphicSystem::createPage(int width, int height, int index) {
  if (index == -2) {
    index = firstFreePage();
    if (index < 0) return -1;
  }
  if (index < 0 || index >= pageCount() || width < 1 || height < 1) return -1;
  if (lockedPage_ == index) unlock();
  pages_[static_cast<size_t>(index)].reset();
  // A surface the memory cannot hold is the fatal "Cannot Create Surface", as
  // a failed device call was; the caller carries on without the page.
  bool made = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= kMaxPagePixels;
  if (made) {
    try {
      pages_[static_cast<size_t>(index)] = std::make_unique<Page>(width, height);
    } catch (const std::bad_alloc&) {
      made = false;
    }
  }
  if (!made) {
    crashCheck("Cannot Create Surface", 0, 0, 1);
    return -1;
  }
  return index;
}

// Freeing the front page takes its companion buffers along, depending on the mode. The result
// tells only whether the slot itself held a page.
bool GraphicSystem::freePage(int index) {
  if (index < 0 || index >= static_cast<int>(pages_.size())) return false;
  if (lockedPage_ == index) unlock();
  bool had = pages_[static_cast<size_t>(index)] != nullptr;
  pages_[static_cast<size_t>(index)].reset();
  if (index == 0) {
    if (mode_ == 2 || mode_ == 3) pages_[1].reset();
    if (mode_ >= 2 && mode_ <= 7) {
      if (lockedPage_ == 2) unlock();
      pages_[2].reset();
    }
  }
  return had;
}

int GraphicSystem::duplicatePage(int index) {
  if (!valid(index)) return -1;
  const Page& src = *pages_[static_cast<size_t>(index)];
  // The reference to the source stays valid here: createPage fills an empty slot and never resizes
  // the table.
  int copy = createPage(src.width, src.height, -2);
  if (copy < 0) return -1;
  // A copy of the pixels, keeping the new page's black key.
  pages_[static_cast<size_t>(copy)]->pixels = src.pixels;
  return copy;
}

void GraphicSystem::pageSize(int index, int& width, int& height) const {
  if (!valid(index)) {
    width = height = 0;
    return;
  }
  width = pages_[static_cast<size_t>(index)]->width;
  height = pages_[static_cast<size_t>(index)]->height;
}

bool GraphicSystem::setColorKey(int index, uint16_t low, uint16_t high) {
  Page* p = page(index);
  if (!p) return false;
  p->keyLow = low;
  // Keeps the key range from being inverted: low 5 with high 0 becomes the single key 5.
  p->keyHigh = std::max(low, high);
  return true;
}

void GraphicSystem::blit(int destPage, const Rect* destRect, int srcPage, const Rect* srcRect, int flags) {
  if (!active_) return;
  Page* d = page(destPage);
  const Page* s = page(srcPage);
  if (!d || !s) return;
  // The mask keeps the mirror and transparency bits and drops 8, which only affects placement:
  // flags 12 arrive as 4.
  blitPage(*d, destRect, *s, srcRect, flags & 7);
}

void GraphicSystem::fill(int index, const Rect* rect, uint16_t colour) {
  if (!active_) return;
  fillAlways(index, rect, colour);
}

void GraphicSystem::fillAlways(int index, const Rect* rect, uint16_t colour) {
  if (Page* p = page(index)) fillPage(*p, rect, colour);
}

// Locking the page that is already locked returns false and leaves it locked; locking a different
// page releases the former one first.
bool GraphicSystem::lock(int index) {
  if (!valid(index)) return false;
  if (lockedPage_ == index) return false;
  if (lockedPage_ != -1) unlock();
  lockedPage_ = index;
  return true;
}

void GraphicSystem::unlock() { lockedPage_ = -1; }

uint16_t* GraphicSystem::lockedPixels() {
  Page* p = page(lockedPage_);
  return p ? p->pixels.data() : nullptr;
}

int GraphicSystem::lockedPitch() const {
  const Page* p = page(lockedPage_);
  return p ? p->width : 0;
}

void GraphicSystem::darkenRect(int index, int amount, const Rect* rect) {
  if (!valid(index)) return;
  lock(index);
  // Tests the lock index rather than lock's result, which is false when the caller had already
  // locked this page. The unlock below ends the caller's lock as well.
  if (lockedPage_ == index) darkenPage(*pages_[static_cast<size_t>(index)], amount, rect, is555_);
  unlock();
}

// The slot is chosen before decoding, so a full table leaves the stream unread.
int GraphicSystem::loadImage(InStream& in, int maxSide) {
  int index = firstFreePage();
  if (index < 0) return -1;
  // The page only comes into being once the whole record has decoded.
  auto decoded = std::make_unique<Page>();
  if (!decodeImageRecord(in, is555_, *decoded, maxSide)) return -1;
  decoded->keyLow = decoded->keyHigh = 0;
  pages_[static_cast<size_t>(index)] = std::move(decoded);
  return index;
}

void GraphicSystem::drawText(int index, const std::string& text, Rect rect, const SpriteSetCl* font,
                             int first, int last) {
  if (!valid(index) || !active_ || !font || !font->loaded) return;
  if (rect.bottom <= rect.top) rect.bottom = 480;
  if (rect.right <= rect.left) rect.right = 640;
  if (first < 0) first = 0;
  // The text ends at its first NUL, as a C string would.
  int length = static_cast<int>(std::min(text.find('\0'), text.size()));
  if (last < first) last = length;
  int x = rect.left, y = rect.top;
  for (int i = first; i < last && i < length; ++i) {
    // Checked before the character is looked up. In a rectangle from 0 to 100, glyphs start at 0
    // to 75; the seventh, at 90, would reach 104 and wraps.
    if (x + 14 > rect.right) {
      x = rect.left;
      y += 22;
    }
    if (y + 18 > rect.bottom) break;
    int g = glyphFor(static_cast<unsigned char>(text[static_cast<size_t>(i)]));
    // A line feed has no glyph and ends up here, so a carriage return followed by a line feed
    // breaks the line once.
    if (g == -1) continue;
    if (g == -2) {
      x += 10;
    } else if (g == -3) {
      x = rect.left;
      y += 22;
    } else {
      font->drawSprite(index, g, {x, y}, BLIT_TRANSPARENT);
      x += 15;
    }
  }
}

// Small digits start at sprite 43 and sit 8 pixels apart: 42 draws sprites 47 and 45.
void GraphicSystem::drawTwoDigitsSmall(int index, int value, Point p, const SpriteSetCl* font) {
  if (!font) return;
  font->drawSprite(index, 43 + (value / 10) % 10, p, BLIT_TRANSPARENT);
  font->drawSprite(index, 43 + value % 10, {p.x + 8, p.y}, BLIT_TRANSPARENT);
}

void GraphicSystem::drawTwoDigits(int index, int value, Point p, const SpriteSetCl* font) {
  if (!font) return;
  font->drawSprite(index, 26 + (value / 10) % 10, p, BLIT_TRANSPARENT);
  font->drawSprite(index, 26 + value % 10, {p.x + 15, p.y}, BLIT_TRANSPARENT);
}

// Each division brings one digit to the units place: 305 gives 3, 0 and 5, drawn as sprites 29, 26
// and 31.
void GraphicSystem::drawThreeDigits(int index, int value, Point p, const SpriteSetCl* font) {
  if (!font) return;
  font->drawSprite(index, 26 + (value / 100) % 10, p, BLIT_TRANSPARENT);
  font->drawSprite(index, 26 + (value / 10) % 10, {p.x + 15, p.y}, BLIT_TRANSPARENT);
  font->drawSprite(index, 26 + value % 10, {p.x + 30, p.y}, BLIT_TRANSPARENT);
}

bool GraphicSystem::present(bool waitVSync) {
  if (!valid(0) || !valid(2) || !active_) return false;
  if (mode_ < 2 || mode_ > 7) return false;
  lastVSync_ = waitVSync;
  Page& front = *pages_[0];
  const Page& back = *pages_[2];
  // Equal sizes allow one straight copy, with two bytes per 16-bit pixel; otherwise the blit
  // covers the differing sizes.
  if (front.width == back.width && front.height == back.height)
    std::memcpy(front.pixels.data(), back.pixels.data(), front.pixels.size() * 2);
  else
    blitPage(front, nullptr, back, nullptr, 0);
  if (presenter_) presenter_->showFrame(front);
  waitPending_ = framePeriod_ > 0;
  return true;
}

void GraphicSystem::endFrameWait(uint64_t now) {
  waitPending_ = false;
  // The next deadline counts from the given time, not from the previous deadline, so a late frame
  // is not followed by a burst of short ones.
  nextFrameTick_ = now + framePeriod_;
}

void GraphicSystem::setFrameRate(int fps) {
  fps_ = fps;
  // Whole milliseconds: 30 gives 33 and 60 gives 16. Rates of 0 or less, or above 1000, give a
  // period of 0, and present then leaves no wait pending.
  framePeriod_ = (fps <= 0 || fps > 1000) ? 0 : static_cast<uint64_t>(1000 / fps);
  nextFrameTick_ = now() + framePeriod_;
}

// Activating restarts the frame deadline, so time spent inactive is not counted. Deactivating also
// drops the page lock and any pending wait.
void GraphicSystem::setActive(bool flag) {
  if (flag) {
    active_ = true;
    nextFrameTick_ = now() + framePeriod_;
  } else {
    unlock();
    active_ = false;
    waitPending_ = false;
  }
}

int PageFlipProcCl::run(BaseProcCl*) {
  // Without system settings the frame is presented with vertical sync requested.
  if (active && G.gfx) G.gfx->present(G.sys ? G.sys->waitVSync != 0 : true);
  return 0;
}
