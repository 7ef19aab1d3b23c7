#include "game/media/graphics.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "format/imagerecord.h"
#include "game/core/crash.h"

GraphicSystem::GraphicSystem() = default;

GraphicSystem::~GraphicSystem() { shutdown(); }

bool GraphicSystem::init(int pageCount) {
  shutdown();
  if (pageCount < 4) return false;
  reset(pageCount);
  deviceReady_ = true;
  return true;
}

void GraphicSystem::shutdown() {
  setActive(false);
  unlock();
  if (deviceReady_) setDisplayMode(-1, -1, -1);
  reset(0);
  deviceReady_ = false;
  mode_ = 0;
}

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
  if (requestedMode <= 2) reached = 2;
  else if (requestedMode <= 4) reached = 4;
  else if (requestedMode <= 5) reached = 5;
  else if (requestedMode <= 7) reached = 7;
  if (reached == 0) return false;
  put(0, std::make_unique<Page>(640, 480));
  if (reached == 7) {
    mode_ = 7;
    if (createPage(640, 480, 2) != 2) {
      freePage(0);
      return false;
    }
  } else {
    put(2, std::make_unique<Page>(640, 480));
    mode_ = reached;
  }
  fillAlways(0, nullptr, 0);
  fillAlways(2, nullptr, 0);
  return true;
}

void GraphicSystem::showCurrentFrame() {
  if (!deviceReady_ || mode_ == 0) return;
  if (presenter_ && valid(0)) presenter_->showFrame(*page(0));
}

int GraphicSystem::createPage(int width, int height, int index) {
  if (index == -2) {
    index = firstFreePage();
    if (index < 0) return -1;
  }
  if (!inRange(index) || width < 1 || height < 1) return -1;
  // A surface the memory cannot hold is the fatal "Cannot Create Surface", as
  // a failed device call was; the caller carries on without the page.
  const bool fits = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= kMaxPagePixels;
  if (!fits) PageTable::freePage(index);
  if (!fits || !makePage(index, width, height)) {
    crashCheck("Cannot Create Surface", 0, 0, 1);
    return -1;
  }
  return index;
}

bool GraphicSystem::freePage(int index) {
  const bool had = PageTable::freePage(index);
  if (index == 0) {
    if (mode_ == 2 || mode_ == 3) PageTable::freePage(1);
    if (mode_ >= 2 && mode_ <= 7) PageTable::freePage(2);
  }
  return had;
}

int GraphicSystem::duplicatePage(int index) {
  if (!valid(index)) return -1;
  const Page& src = *page(index);
  int copy = createPage(src.width, src.height, -2);
  if (copy < 0) return -1;
  // A copy of the pixels, keeping the new page's black key.
  page(copy)->pixels = src.pixels;
  return copy;
}

void GraphicSystem::blit(int destPage, const Rect* destRect, int srcPage, const Rect* srcRect, int flags) {
  if (active_) PageTable::blit(destPage, destRect, srcPage, srcRect, flags & 7);
}

void GraphicSystem::fill(int index, const Rect* rect, uint16_t colour) {
  if (!active_) return;
  fillAlways(index, rect, colour);
}

void GraphicSystem::fillAlways(int index, const Rect* rect, uint16_t colour) { PageTable::fill(index, rect, colour); }

void GraphicSystem::darkenRect(int index, int amount, const Rect* rect) {
  if (!valid(index)) return;
  lock(index);
  if (lockedPage() == index) darken(index, amount, rect);
  unlock();
}

int GraphicSystem::loadImage(InStream& in, int maxSide) {
  int index = firstFreePage();
  if (index < 0) return -1;
  // The page only comes into being once the whole record has decoded.
  auto decoded = std::make_unique<Page>();
  if (!decodeImageRecord(in, is555(), *decoded, maxSide)) return -1;
  decoded->keyLow = decoded->keyHigh = 0;
  put(index, std::move(decoded));
  return index;
}

bool GraphicSystem::present(bool waitVSync) {
  const int rewrittenRows = rewrittenRows_;
  rewrittenRows_ = 0;
  if (!valid(0) || !valid(2) || !active_) return false;
  if (mode_ < 2 || mode_ > 7) return false;
  lastVSync_ = waitVSync;
  Page& front = *page(0);
  Page& back = *page(2);
  const bool rewritten = rewrittenRows >= back.height;
  if (front.width == back.width && front.height == back.height) {
    if (rewritten)
      front.pixels.swap(back.pixels);
    else
      std::memcpy(front.pixels.data(), back.pixels.data(), front.pixels.size() * 2);
  } else {
    blitPage(front, nullptr, back, nullptr, 0);
  }
  if (presenter_) presenter_->showFrame(front);
  return true;
}

void GraphicSystem::backRewritten(const Rect& r) {
  const Page* back = page(2);
  if (!back || r.left > 0 || r.right < back->width) return;
  // Bands arrive from the top down; one that leaves a gap ends the run.
  if (r.top <= rewrittenRows_ && r.bottom > rewrittenRows_) rewrittenRows_ = r.bottom;
}

void GraphicSystem::setActive(bool flag) {
  if (!flag) unlock();
  active_ = flag;
}
