// The program file that must lie in the program folder (common/paths.h
// finds that folder), and the three data folders in it.
#pragma once

#include <string>

// Whether a file named programName (the running program's own file name)
// exists in folder; a link counts.
bool programFilePresent(const std::string& folder, const std::string& programName);
// Creates Styles, Levels and Sets in the program folder (existing ones are
// fine); false when one is missing afterwards.
bool makeDataFolders(const std::string& programFolder);
