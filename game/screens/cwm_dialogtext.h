// Text pieces shared by the statistics lists of the game's dialogs. The texts
// are Windows-1252, as stored in the levels.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "format/names.h"


// One "Climbers: 3" line for each skill whose count is at least 1.
void appendSkillLines(std::vector<std::string>& lines, const std::array<int, 8>& counts);
// "%02d:%02d".
std::string twoDigitTime(int minutes, int seconds);
// A Windows-1252 text for a control (UTF-8 into Qt).
std::string displayText(const std::string& cp1252);
