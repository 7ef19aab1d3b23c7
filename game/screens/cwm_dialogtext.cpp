/*
 * Turns skill counts, times and stored level texts into strings for the dialogs.
 */
#include "game/screens/cwm_dialogtext.h"

#include <cstdio>

#include "common/text.h"

void appendSkillLines(std::vector<std::string>& lines, const std::array<int, 8>& counts) {
  for (size_t i = 0; i < counts.size(); ++i)
    if (counts[i] > 0) lines.push_back(std::string(kSkillNames[i]) + "s: " + std::to_string(counts[i]));
}

std::string twoDigitTime(int minutes, int seconds) {
  char buf[32];
  // The width of two pads but does not cut: 5 and 7 give "05:07", 120 and 0 give "120:00".
  std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
  return buf;
}

std::string displayText(const std::string& cp1252) { return cp1252ToUtf8(cp1252); }
