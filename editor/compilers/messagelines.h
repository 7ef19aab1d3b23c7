// The two lines of the editor's message dialog, filled by a failing operation.
#pragma once

#include <string>

struct MessageLines {
  std::string line1;
  std::string line2;
  // The report is a plain message box instead of the dialog: line1 is its
  // caption, line2 its text.
  bool box = false;

  void set(std::string first, std::string second, bool asBox = false) {
    line1 = std::move(first);
    line2 = std::move(second);
    box = asBox;
  }
};
