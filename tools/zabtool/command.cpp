#include "tools/zabtool/command.h"

#include <algorithm>
#include <cstring>

namespace zabtool {

namespace {

// Function-local, so registration from other files' static initialisers
// never runs before the table exists.
std::vector<Command>& table() {
  static std::vector<Command> t;
  return t;
}

}  // namespace

bool registerCommand(const Command& command) {
  if (findCommand(command.name)) return false;
  table().push_back(command);
  return true;
}

std::vector<Command> commands() {
  std::vector<Command> v = table();
  std::sort(v.begin(), v.end(), [](const Command& a, const Command& b) { return std::strcmp(a.name, b.name) < 0; });
  return v;
}

const Command* findCommand(const std::string& name) {
  for (const Command& c : table())
    if (name == c.name) return &c;
  return nullptr;
}

}  // namespace zabtool
