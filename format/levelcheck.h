// Checks that a level holds every section in readable form: the checks
// that need nothing but the level's own bytes (its style, for one, is not
// looked at).
#pragma once

#include <string>

#include "common/bytes.h"

// Checks the level that starts at base; the reason when it fails.
bool checkLevel(InStream& in, uint64_t base, std::string& reason);
// The same for a level file.
bool checkLevelFile(const std::string& path, std::string& reason);
