// The file kinds "zabtool info" can describe. Each kind lives in its own
// cmd_info_*.cpp file and adds itself with ZABTOOL_INFO_KIND; the file's
// extension picks the kind.
#pragma once

#include <string>
#include <vector>

namespace zabtool {

struct InfoKind {
  const char* extension;  // lower case with the dot: ".sty"
  // Prints the description on standard output (JSON when json); a file that
  // does not load prints "zabtool: PATH: reason" on standard error and
  // returns 1. Returns the exit code.
  int (*describe)(const std::string& path, bool json);
};

bool registerInfoKind(const InfoKind& kind);
const InfoKind* findInfoKind(const std::string& extension);
std::vector<std::string> infoExtensions();

// Reports a file that does not load; returns 1.
int infoFailure(const std::string& path, const std::string& reason);

}  // namespace zabtool

#define ZABTOOL_INFO_KIND(...)                                                \
  static const bool ZABTOOL_INFO_CAT(zabtoolInfoKind_, __LINE__) [[maybe_unused]] = \
      ::zabtool::registerInfoKind(::zabtool::InfoKind __VA_ARGS__)
#define ZABTOOL_INFO_CAT2(a, b) a##b
#define ZABTOOL_INFO_CAT(a, b) ZABTOOL_INFO_CAT2(a, b)
