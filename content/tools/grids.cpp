/*
 * Parses palette and grid text into maps from names to colours, images and raw rows. A Palette has
 * to be loaded first, because GridFile::load resolves colour names through it while reading. Both
 * loaders stop at the first error, describe it in error and keep the entries stored up to then.
 * Looking up an unknown name prints to stderr and yields white instead of failing.
 */
#include "grids.h"

#include <cstdio>
#include <sstream>

#include "files.h"

namespace {
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string cur;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
    } else if (c != '\r') {
      cur += c;
    }
  }
  // A last line without a newline is kept, while a trailing newline adds no empty line.
  if (!cur.empty()) lines.push_back(cur);
  return lines;
}
}  // namespace

bool Palette::load(const std::string& path, std::string& error) {
  std::string text;
  if (!readText(path, text)) {
    error = "cannot read " + path;
    return false;
  }
  // Set before parsing, so a palette line with the same name replaces them.
  colours_["empty"] = kBlack;
  colours_["white"] = kWhite;
  int n = 0;
  for (const auto& line : splitLines(text)) {
    ++n;
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ss(line);
    std::string name;
    int r, g, b;
    if (!(ss >> name >> r >> g >> b)) {
      error = path + ":" + std::to_string(n) + ": expected NAME R G B";
      return false;
    }
    colours_[name] = snap(r, g, b);
  }
  return true;
}

Rgb Palette::operator[](const std::string& name) const {
  auto it = colours_.find(name);
  if (it == colours_.end()) {
    std::fprintf(stderr, "unknown colour %s\n", name.c_str());
    return kWhite;
  }
  return it->second;
}

bool GridFile::load(const std::string& path, const Palette& pal, std::string& error) {
  std::string text;
  if (!readText(path, text)) {
    error = "cannot read " + path;
    return false;
  }
  std::map<char, Rgb> map;
  auto lines = splitLines(text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    auto where = [&] { return path + ":" + std::to_string(i + 1) + ": "; };
    if (line.rfind("map ", 0) == 0 && line.size() >= 7 && line[5] == ' ') {
      std::string name = line.substr(6);
      if (!pal.has(name)) {
        error = where() + "unknown colour " + name;
        return false;
      }
      // The colour is resolved here, so a map line must come before the grids that use its
      // character, and remapping it affects later grids only.
      map[line[4]] = pal[name];
    } else if (line.rfind("grid ", 0) == 0) {
      std::string name = line.substr(5);
      // Rows run to a blank line or the end of the file. A line starting with '#' or "map " inside
      // a grid is therefore a picture row.
      std::vector<std::string> rows;
      while (i + 1 < lines.size() && !lines[i + 1].empty()) rows.push_back(lines[++i]);
      size_t w = 0;
      for (auto& r : rows) w = std::max(w, r.size());
      // The longest row sets the width; shorter rows leave their remaining pixels as the new Image
      // has them.
      Image img(static_cast<int>(w), static_cast<int>(rows.size()));
      for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
          auto it = map.find(rows[y][x]);
          if (it == map.end()) {
            error = path + ": grid " + name + ": unmapped character '" + rows[y][x] + "'";
            return false;
          }
          img.set(static_cast<int>(x), static_cast<int>(y), it->second);
        }
      grids_[name] = img;
      rows_[name] = rows;
    } else if (!line.empty() && line[0] != '#') {
      error = where() + "expected map, grid or a comment";
      return false;
    }
  }
  return true;
}

const Image& GridFile::operator[](const std::string& name) const {
  // Static, so the returned reference stays valid after the call.
  static const Image none(1, 1, kWhite);
  auto it = grids_.find(name);
  if (it == grids_.end()) {
    std::fprintf(stderr, "missing grid %s\n", name.c_str());
    return none;
  }
  return it->second;
}
