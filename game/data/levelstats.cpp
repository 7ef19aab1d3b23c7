#include "game/data/levelstats.h"

#include <algorithm>

#include "common/page.h"
#include "format/levelsections.h"
#include "game/app/globals.h"
#include "game/media/graphics.h"

bool LevelStatsCl::readStats(InStream& in, const LevelPosCl& directory) {
  if (!directory.enter(in, LEV_STATS)) return false;
  // Each field is stored only when its read succeeded.
  LevelStatsRecord r;
  r.name = name;
  r.author = author;
  r.width = width;
  r.height = height;
  r.pibbets = pibbetCount;
  r.toSave = toSave;
  r.releaseRate = releaseRate;
  r.minutes = minutes;
  r.seconds = seconds;
  r.viewX = viewX;
  r.viewY = viewY;
  r.music = music;
  r.intro = intro;
  r.hints = hints;
  const bool ok = readStatsSection(in, r);
  name = std::move(r.name);
  author = std::move(r.author);
  if (r.colourRead) {
    const int red = static_cast<int>(r.colour & 0xFF);
    const int green = static_cast<int>((r.colour >> 8) & 0xFF);
    const int blue = static_cast<int>((r.colour >> 16) & 0xFF);
    background = G.gfx ? G.gfx->rgb(red, green, blue) : rgb565(red, green, blue);
  }
  width = r.width;
  height = r.height;
  pibbetCount = r.pibbets;
  toSave = r.toSave;
  releaseRate = r.releaseRate;
  minutes = r.minutes;
  seconds = r.seconds;
  viewX = r.viewX;
  viewY = r.viewY;
  music = r.music;
  intro = std::move(r.intro);
  hints = std::move(r.hints);
  if (!ok) return false;
  splitHints();
  return true;
}

void LevelStatsCl::splitHints() {
  const std::vector<std::pair<int, int>> spans = ::splitHints(hints, kMaxHints);
  hintCount = static_cast<int>(spans.size());
  std::copy(spans.begin(), spans.end(), hintSpans.begin());
}

std::string LevelStatsCl::hint(int i) const {
  if (i < 0 || i >= hintCount) return {};
  auto [first, end] = hintSpans[static_cast<size_t>(i)];
  return hints.substr(static_cast<size_t>(first), static_cast<size_t>(end - first));
}
