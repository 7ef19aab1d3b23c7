// The pending level request: which set or level file and which level the main
// loop loads next, once no screen process is left.
#pragma once

#include <string>

class NextLevelCl {
 public:
  // Stores a request for a ".lev" or ".set" file (any letter case) and a level
  // number from 1. A number below 1 stores nothing; another file ending stores
  // only the number. Returns 1 when a request was placed.
  int request(const std::string& name, int number);

  int requested = 0;
  std::string fileName = "Untitled";
  int levelNumber = -1;
};
