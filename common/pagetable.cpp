/*
 * Keeps numbered pages in owning slots and passes drawing on to the page functions after looking
 * the numbers up. The lock is just a slot number, so whatever empties or replaces the locked slot
 * also resets it. Lookups go through page(), which gives null for a bad number or an empty slot.
 */
#include "common/pagetable.h"

#include <algorithm>
#include <new>

void PageTable::reset(int count) {
  unlock();
  pages_.clear();
  pages_.resize(static_cast<size_t>(std::max(count, 0)));
}

void PageTable::pageSize(int index, int& width, int& height) const {
  width = pageWidth(index);
  height = pageHeight(index);
}

int PageTable::firstFree(int first) const {
  for (int i = std::max(first, 0); i < pageCount(); ++i)
    if (!pages_[static_cast<size_t>(i)]) return i;
  return -1;
}

bool PageTable::makePage(int index, int width, int height) {
  if (!inRange(index) || width < 1 || height < 1) return false;
  // The old page goes first, so both are never held at once; a failed allocation therefore leaves
  // the slot empty.
  freePage(index);
  try {
    pages_[static_cast<size_t>(index)] = std::make_unique<Page>(width, height);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void PageTable::put(int index, std::unique_ptr<Page> page) {
  // A page offered for a slot out of range is destroyed with the parameter.
  if (!inRange(index)) return;
  if (locked_ == index) unlock();
  pages_[static_cast<size_t>(index)] = std::move(page);
}

bool PageTable::freePage(int index) {
  if (!inRange(index)) return false;
  if (locked_ == index) unlock();
  const bool had = pages_[static_cast<size_t>(index)] != nullptr;
  pages_[static_cast<size_t>(index)].reset();
  return had;
}

void PageTable::freeAll() {
  unlock();
  for (auto& p : pages_) p.reset();
}

bool PageTable::setColorKey(int index, uint16_t low, uint16_t high) {
  Page* p = page(index);
  if (!p) return false;
  p->keyLow = low;
  p->keyHigh = std::max(low, high);
  return true;
}

bool PageTable::lock(int index) {
  if (!valid(index) || locked_ == index) return false;
  locked_ = index;
  return true;
}

uint16_t* PageTable::lockedPixels() {
  // With nothing locked, locked_ is -1 and page() gives null. The pointer returned is good only
  // while that page stays in its slot.
  Page* p = page(locked_);
  return p ? p->pixels.data() : nullptr;
}

int PageTable::lockedPitch() const {
  const Page* p = page(locked_);
  return p ? p->width : 0;
}

void PageTable::blit(int destPage, const Rect* destRect, int srcPage, const Rect* srcRect, int flags) {
  Page* d = page(destPage);
  const Page* s = page(srcPage);
  if (d && s) blitPage(*d, destRect, *s, srcRect, flags);
}

void PageTable::fill(int index, const Rect* rect, uint16_t colour) {
  if (Page* p = page(index)) fillPage(*p, rect, colour);
}

void PageTable::darken(int index, int amount, const Rect* rect) {
  // The layout is passed along because the channel positions depend on it; fill takes a colour
  // already packed.
  if (Page* p = page(index)) darkenPage(*p, amount, rect, is555_);
}
