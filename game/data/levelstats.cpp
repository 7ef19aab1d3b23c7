/*
 * Fills a level's statistics from its Stats section and gives out its hints one by one. Values
 * pass through a LevelStatsRecord that two member tables map to the game's fields; after a
 * complete read, splitHints indexes the hint text. The spans are positions in hints, so splitHints
 * must run again whenever that text changes.
 */
#include "game/data/levelstats.h"

#include <algorithm>

#include "common/fieldcopy.h"
#include "common/page.h"
#include "format/levelsections.h"
#include "game/app/globals.h"
#include "game/media/graphics.h"

namespace {

// The Stats section's fields as the game holds them.
const FieldPair<LevelStatsCl, LevelStatsRecord, std::string> kTexts[] = {
    {&LevelStatsCl::name, &LevelStatsRecord::name},
    {&LevelStatsCl::author, &LevelStatsRecord::author},
    {&LevelStatsCl::intro, &LevelStatsRecord::intro},
    {&LevelStatsCl::hints, &LevelStatsRecord::hints},
};
const FieldPair<LevelStatsCl, LevelStatsRecord, int> kNumbers[] = {
    {&LevelStatsCl::width, &LevelStatsRecord::width},
    {&LevelStatsCl::height, &LevelStatsRecord::height},
    {&LevelStatsCl::pibbetCount, &LevelStatsRecord::pibbetCount},
    {&LevelStatsCl::toSave, &LevelStatsRecord::toSave},
    {&LevelStatsCl::releaseRate, &LevelStatsRecord::releaseRate},
    {&LevelStatsCl::minutes, &LevelStatsRecord::minutes},
    {&LevelStatsCl::seconds, &LevelStatsRecord::seconds},
    {&LevelStatsCl::viewX, &LevelStatsRecord::viewX},
    {&LevelStatsCl::viewY, &LevelStatsRecord::viewY},
    {&LevelStatsCl::music, &LevelStatsRecord::music},
};

}  // namespace

bool LevelStatsCl::readStats(InStream& in, const LevelPosCl& directory) {
  if (!directory.enter(in, LEV_STATS)) return false;
  // Each field is stored only when its read succeeded.
  LevelStatsRecord r;
  // The record starts from the current values, so a field that is not reached is copied back
  // unchanged even when the section fails.
  copyFieldsTo(kTexts, *this, r);
  copyFieldsTo(kNumbers, *this, r);
  const bool ok = readStatsSection(in, r);
  copyFieldsFrom(kTexts, *this, r);
  copyFieldsFrom(kNumbers, *this, r);
  if (r.colourRead) {
    // Red is the lowest byte: 0x804020 gives red 0x20, green 0x40 and blue 0x80.
    const int red = static_cast<int>(r.colour & 0xFF);
    const int green = static_cast<int>((r.colour >> 8) & 0xFF);
    const int blue = static_cast<int>((r.colour >> 16) & 0xFF);
    background = G.gfx ? G.gfx->rgb(red, green, blue) : rgb565(red, green, blue);
  }
  if (!ok) return false;
  splitHints();
  return true;
}

void LevelStatsCl::splitHints() {
  const std::vector<std::pair<int, int>> spans = ::splitHints(hints, kMaxHints);
  hintCount = static_cast<int>(spans.size());
  // kMaxHints was passed as the limit, so the spans fit the array; entries from hintCount on may
  // be left from an earlier text.
  std::copy(spans.begin(), spans.end(), hintSpans.begin());
}

std::string LevelStatsCl::hint(int i) const {
  if (i < 0 || i >= hintCount) return {};
  // The end is exclusive: a span of 5 and 12 gives seven characters.
  auto [first, end] = hintSpans[static_cast<size_t>(i)];
  return hints.substr(static_cast<size_t>(first), static_cast<size_t>(end - first));
}
