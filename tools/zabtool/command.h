// The subcommands of zabtool. Each lives in its own cmd_*.cpp file and adds
// itself with ZABTOOL_COMMAND; main.cpp only looks them up by name.
#pragma once

#include <string>
#include <vector>

namespace zabtool {

struct Command {
  const char* name;     // as typed: "compile-style"
  const char* usage;    // the arguments: "FILE.stt"
  const char* summary;  // one line for the command list
  // Runs with the arguments after the command name; returns the exit code.
  int (*run)(const std::vector<std::string>& args);
};

// Adds a command (at static initialisation); a second command of the same name is refused.
bool registerCommand(const Command& command);
// The commands in name order.
std::vector<Command> commands();
const Command* findCommand(const std::string& name);

}  // namespace zabtool

#define ZABTOOL_COMMAND_CAT2(a, b) a##b
#define ZABTOOL_COMMAND_CAT(a, b) ZABTOOL_COMMAND_CAT2(a, b)
// ZABTOOL_COMMAND({"name", "ARGS", "what it does", &runFunction});
#define ZABTOOL_COMMAND(...)                                                  \
  static const bool ZABTOOL_COMMAND_CAT(zabtoolCommand_, __LINE__) [[maybe_unused]] = \
      ::zabtool::registerCommand(::zabtool::Command __VA_ARGS__)
