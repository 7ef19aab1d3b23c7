// Runs the built zabtool program with arguments, inside a sandbox folder.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "editor/editorstyle_builder.h"

namespace tooltest {

struct Run {
  int code = -1;
  std::string out, err;
};

// Inside single quotes the shell takes everything literally except the quote itself, which is
// closed, escaped and reopened: it's becomes 'it'\''s'.
inline std::string quoted(const std::string& s) {
  std::string r = "'";
  for (char c : s) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

inline std::string text(const std::string& path) {
  std::vector<uint8_t> v = zabtest::readFile(path);
  return std::string(v.begin(), v.end());
}

// Both streams go to files in scratch that the next call overwrites, so they are read back before
// returning. Empty input keeps the program from waiting on the terminal.
inline Run zabtool(const std::string& scratch, const std::vector<std::string>& args) {
  std::string cmd = quoted(std::string(ZAB_PROGRAM_DIR) + "/zabtool");
  for (const std::string& a : args) {
    cmd += ' ';
    cmd += quoted(a);
  }
  const std::string out = scratch + "/stdout.txt", err = scratch + "/stderr.txt";
  cmd += " >" + quoted(out) + " 2>" + quoted(err) + " </dev/null";
  Run r;
  int status = std::system(cmd.c_str());
  // The result of system is a wait status that must be unpacked; -1 means there was no normal
  // exit.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = text(out);
  r.err = text(err);
  return r;
}

inline void writeText(const std::string& path, const std::string& s) {
  zabtest::writeFile(path, std::vector<uint8_t>(s.begin(), s.end()));
}

}  // namespace tooltest
