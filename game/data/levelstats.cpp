#include "game/data/levelstats.h"

#include <algorithm>

#include "common/page.h"
#include "game/core/world.h"
#include "game/media/graphics.h"

bool LevelStatsCl::readStats(InStream& in, const LevelPosCl& directory) {
  if (!in.seek(static_cast<uint64_t>(directory[LEV_STATS]))) return false;
  if (in.u8() != 1 || !in.ok()) return false;

  // Each field is stored only when its read succeeded.
  auto text = [&in](std::string& field) {
    std::string v = in.countedString();
    if (in.ok()) field = std::move(v);
    return in.ok();
  };
  auto number = [&in](int& field, int bytes) {
    int v = bytes == 1 ? in.u8() : in.u16();
    if (in.ok()) field = v;
    return in.ok();
  };

  if (!text(name) || !text(author)) return false;
  const uint32_t colour = in.u32();
  if (!in.ok()) return false;
  const int red = static_cast<int>(colour & 0xFF);
  const int green = static_cast<int>((colour >> 8) & 0xFF);
  const int blue = static_cast<int>((colour >> 16) & 0xFF);
  background = G.gfx ? G.gfx->rgb(red, green, blue) : rgb565(red, green, blue);

  if (!number(width, 2) || !number(height, 2) || !number(pibbetCount, 1) || !number(toSave, 1) ||
      !number(releaseRate, 1) || !number(minutes, 1) || !number(seconds, 1) || !number(viewX, 2) ||
      !number(viewY, 2) || !number(music, 1) || !text(intro) || !text(hints))
    return false;
  splitHints();
  return true;
}

void LevelStatsCl::splitHints() {
  hintCount = 0;
  const size_t n = hints.size();
  if (n == 0 || hints[0] == '\r') return;

  // The index just after the CR that ends the line at pos (n when none follows).
  auto lineEnd = [&](size_t pos) {
    size_t cr = hints.find('\r', pos);
    return cr == std::string::npos ? n : cr + 1;
  };
  size_t pos = 0;
  for (;;) {
    const size_t start = pos;
    size_t end = pos;
    bool consumed = false;
    while (pos < n && hints[pos] != '\r') {
      end = lineEnd(pos);
      pos = std::min(end + 1, n);  // past the LF
      consumed = true;
    }
    // The empty line that separates two hints (or the end of the text).
    pos = pos < n ? std::min(lineEnd(pos) + 1, n) : n;
    if (end > start && hintCount < kMaxHints)
      hintSpans[static_cast<size_t>(hintCount++)] = {static_cast<int>(start), static_cast<int>(end)};
    if (!consumed) return;
  }
}

std::string LevelStatsCl::hint(int i) const {
  if (i < 0 || i >= hintCount) return {};
  auto [first, end] = hintSpans[static_cast<size_t>(i)];
  return hints.substr(static_cast<size_t>(first), static_cast<size_t>(end - first));
}
