/*
 * Looks for the program file and prepares the data folders; names are appended directly, so a
 * non-empty folder must end with a slash.
 */
#include "editor/app/folders.h"

#include <unistd.h>

#include "common/paths.h"

bool programFilePresent(const std::string& folder, const std::string& programName) {
  if (programName.empty()) return false;
  return ::access((folder + programName).c_str(), F_OK) == 0;
}

bool makeDataFolders(const std::string& programFolder) {
  bool good = true;
  for (const char* sub : {"Styles", "Levels", "Sets"}) {
    const std::string path = programFolder + sub;
    // The result is ignored because the folder may already exist; the test below decides. A
    // failure does not stop the remaining folders from being tried.
    makeDirectory(path);
    good = isDirectory(path) && good;
  }
  return good;
}
