// A table of numbered 16-bit software pages: each slot holds a page or
// nothing, one page at a time is locked for direct pixel access, and pages
// are drawn on by number. The game's graphic system and the editor's graphics
// layer are this table with their own rules on top (which slots are work
// pages, size limits, what a failure reports).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/page.h"
#include "common/rect.h"

class PageTable {
 public:
  explicit PageTable(int count = 0) { reset(count); }
  PageTable(const PageTable&) = delete;
  PageTable& operator=(const PageTable&) = delete;

  // Empties every slot and sets how many there are (none below 0).
  void reset(int count);
  int pageCount() const { return static_cast<int>(pages_.size()); }
  bool inRange(int index) const { return index >= 0 && index < pageCount(); }
  // A slot that holds a page.
  bool valid(int index) const { return inRange(index) && pages_[static_cast<size_t>(index)] != nullptr; }
  Page* page(int index) { return valid(index) ? pages_[static_cast<size_t>(index)].get() : nullptr; }
  const Page* page(int index) const { return valid(index) ? pages_[static_cast<size_t>(index)].get() : nullptr; }
  // 0 x 0 for an empty slot.
  void pageSize(int index, int& width, int& height) const;
  int pageWidth(int index) const { return valid(index) ? page(index)->width : 0; }
  int pageHeight(int index) const { return valid(index) ? page(index)->height : 0; }
  // The lowest empty slot from `first` on, or -1.
  int firstFree(int first) const;

  // Replaces what the slot holds by a black page of the size with colour key
  // 0. False, leaving the slot empty, when the memory cannot hold the page;
  // false without a change for a slot out of range or a size below 1.
  bool makePage(int index, int width, int height);
  // Puts a page into the slot in place of what it held.
  void put(int index, std::unique_ptr<Page> page);
  // Empties the slot (unlocking it); true when it held a page.
  bool freePage(int index);
  void freeAll();

  // The colour key range of a page (high below low counts as low).
  bool setColorKey(int index, uint16_t low, uint16_t high);

  // One page is locked at a time: locking another unlocks the first, locking
  // the locked page again (or an empty slot) fails.
  bool lock(int index);
  void unlock() { locked_ = -1; }
  int lockedPage() const { return locked_; }
  // The locked page's pixels and its pitch in pixels; null and 0 when none is.
  uint16_t* lockedPixels();
  int lockedPitch() const;

  // Drawing by number (blitPage, fillPage, darkenPage); nothing happens when
  // a page is missing.
  void blit(int destPage, const Rect* destRect, int srcPage, const Rect* srcRect, int flags);
  void fill(int index, const Rect* rect, uint16_t colour);
  void darken(int index, int amount, const Rect* rect);

  // The pixel layout of every page: 5-6-5, or 5-5-5 where set.
  bool is555() const { return is555_; }
  void setFormat555(bool on) { is555_ = on; }
  uint16_t rgb(int r, int g, int b) const { return is555_ ? rgb555(r, g, b) : rgb565(r, g, b); }

 private:
  std::vector<std::unique_ptr<Page>> pages_;
  int locked_ = -1;
  bool is555_ = false;
};
