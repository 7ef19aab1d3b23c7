// The bundled sets as content/levels/set.txt describes them, and where the
// build puts what it makes of them.
#pragma once

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace bundled {

inline const std::string kLevelsSource = std::string(ZAB_SOURCE_DIR) + "/content/levels/";
inline const std::string kOut = std::string(ZAB_BINARY_DIR) + "/content/out/";
inline const std::string kStage = std::string(ZAB_BINARY_DIR) + "/content/src/levels/";

struct Level {
  std::string name;  // source NAME.lev.txt, solution NAME.solution
  bool single = false;
};

struct Set {
  std::string file, title;  // SproutTrail.set, "Sprout Trail"
  std::vector<Level> levels;
  std::string path() const { return kOut + "Sets/" + file; }
  // The set list the build packs, beside the built levels.
  std::string listPath() const { return kStage + file.substr(0, file.size() - 4) + ".lst"; }
};

// The sets in rank order, read once from set.txt.
inline const std::vector<Set>& sets() {
  static const std::vector<Set> all = [] {
    std::vector<Set> out;
    std::ifstream in(kLevelsSource + "set.txt");
    std::string line;
    const std::regex set(R"(^set\s+(\S+\.set)\s+"([^"]*)\")"), level(R"(^level\s+([^\s#]+)(\s+single)?)");
    std::smatch m;
    while (std::getline(in, line)) {
      if (std::regex_search(line, m, set))
        out.push_back({m[1], m[2], {}});
      else if (std::regex_search(line, m, level) && !out.empty())
        out.back().levels.push_back({m[1], m[2].matched});
    }
    return out;
  }();
  return all;
}

// One level of one set: its rank (the set's place, from 1) and its number in
// the set (from 1).
struct LevelRef {
  const Set* set = nullptr;
  int rank = 0, number = 0;
  std::string name;
};

inline std::vector<LevelRef> allLevels() {
  std::vector<LevelRef> out;
  const std::vector<Set>& all = sets();
  for (size_t s = 0; s < all.size(); ++s)
    for (size_t i = 0; i < all[s].levels.size(); ++i)
      out.push_back({&all[s], static_cast<int>(s + 1), static_cast<int>(i + 1), all[s].levels[i].name});
  return out;
}

}  // namespace bundled
