// zabsetlist SETS.txt FILE.set OUT.lst: writes the editor's set list file
// (.lst) of one bundled set from the text description of all of them, so that
// `zabtool make-set` can pack it. SETS.txt holds one statement a line ('#'
// starts a comment):
//   set FILE.set "TITLE"    starts a set: the set file to make and its title
//   level NAME [single]     the next level of that set: the source
//                           NAME.lev.txt, built into NAME.lev beside the list;
//                           "single" also ships it on its own (read by the
//                           build, not here)
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/atomicfile.h"
#include "common/bytes.h"

namespace {

constexpr uint8_t kListVersion = 2;

struct SetText {
  std::string title;
  std::vector<std::string> levels;
};

// Splits a line into words; a word in double quotes keeps its spaces.
bool splitLine(const std::string& line, std::vector<std::string>& words) {
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      size_t end = line.find('"', i + 1);
      if (end == std::string::npos) return false;
      words.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
    } else {
      size_t end = line.find_first_of(" \t\r#", i);
      if (end == std::string::npos) end = line.size();
      words.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return true;
}

// Reads the set called file out of the sets of path.
bool readSetText(const std::string& path, const std::string& file, SetText& set) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read the file\n", path.c_str());
    return false;
  }
  std::string line;
  std::vector<std::string> w;
  bool anySet = false, inSet = false, seen = false;
  for (int number = 1; std::getline(in, line); ++number) {
    bool good = splitLine(line, w);
    if (good && !w.empty()) {
      if (w[0] == "set" && w.size() == 3) {
        anySet = true;
        inSet = w[1] == file;
        if (inSet && seen) {
          std::fprintf(stderr, "%s: line %d: the set %s comes twice\n", path.c_str(), number, file.c_str());
          return false;
        }
        if (inSet) {
          seen = true;
          set.title = w[2];
        }
      } else if (w[0] == "level" && (w.size() == 2 || (w.size() == 3 && w[2] == "single"))) {
        // A level belongs to the set above it.
        good = anySet;
        if (inSet) set.levels.push_back(w[1] + ".lev");
      } else {
        good = false;
      }
    }
    if (!good) {
      std::fprintf(stderr, "%s: line %d: not a statement of a set\n", path.c_str(), number);
      return false;
    }
  }
  if (!seen) {
    std::fprintf(stderr, "%s: no set %s\n", path.c_str(), file.c_str());
    return false;
  }
  if (set.title.empty() || set.levels.empty()) {
    std::fprintf(stderr, "%s: the set %s needs a title and at least one level\n", path.c_str(), file.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: zabsetlist SETS.txt FILE.set OUT.lst\n");
    return 2;
  }
  SetText set;
  if (!readSetText(argv[1], argv[2], set)) return 1;
  ByteWriter w;
  w.u8(kListVersion);
  bool good = w.countedString(set.title);
  for (const std::string& name : set.levels) {
    w.u8(1);
    good = w.countedString(name) && good;
  }
  w.u8(0);
  if (!good) {
    std::fprintf(stderr, "%s: a name is too long for a set list\n", argv[1]);
    return 1;
  }
  if (!writeFileAtomic(argv[3], w.data())) {
    std::fprintf(stderr, "%s: cannot write the file\n", argv[3]);
    return 1;
  }
  return 0;
}
