// Argument parsing shared by the subcommands.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace zabtool {

struct Options {
  std::vector<std::string> positional;
  std::set<std::string> flags;                 // "--json"
  std::map<std::string, std::string> values;   // "--out" -> "x.sty" (from "--out x" or "--out=x")

  bool has(const std::string& flag) const { return flags.count(flag) != 0; }
  std::string value(const std::string& name, const std::string& fallback = {}) const {
    auto it = values.find(name);
    return it == values.end() ? fallback : it->second;
  }
};

// Splits args into positional arguments, known flags and known options with a
// value. "--" ends the options. An unknown option or a missing value fails
// with a message in error.
bool parseOptions(const std::vector<std::string>& args, const std::set<std::string>& knownFlags,
                  const std::set<std::string>& knownValues, Options& out, std::string& error);

// Prints "zabtool: message" on standard error and returns exit code 2 (usage errors).
int usageError(const std::string& message);
// Prints "usage: zabtool NAME USAGE" on standard error and returns 2.
int usage(const char* name, const char* args);

// The extension of a path in lower case, with its dot: ".sty"; empty when none.
std::string extensionOf(const std::string& path);

}  // namespace zabtool
