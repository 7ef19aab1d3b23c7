// zabtool: the command-line companion of the game and the editor.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/zabtool/command.h"

namespace {

// Requested help goes to stdout with exit code 0; help after a mistake goes to stderr with 2.
void printHelp(std::FILE* to) {
  std::fprintf(to, "usage: zabtool COMMAND [ARGUMENTS]\n\ncommands:\n");
  for (const zabtool::Command& c : zabtool::commands())
    std::fprintf(to, "  %s %s\n      %s\n", c.name, c.usage, c.summary);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    printHelp(stderr);
    return 2;
  }
  std::string name = argv[1];
  // Tested before the lookup, so a command registered under one of these names is never run.
  if (name == "help" || name == "--help" || name == "-h") {
    printHelp(stdout);
    return 0;
  }
  const zabtool::Command* c = zabtool::findCommand(name);
  if (!c) {
    std::fprintf(stderr, "zabtool: unknown command '%s'\n", name.c_str());
    printHelp(stderr);
    return 2;
  }
  // With no further arguments both pointers are equal and args is empty.
  std::vector<std::string> args(argv + 2, argv + argc);
  return c->run(args);
}
