// Text pixel grids: a palette file of named colours and grid files in which
// each character of a picture stands for a named colour.
//
//   palette file:  NAME R G B            one colour per line, '#' comments
//   grid file:     map C NAME            character C draws colour NAME
//                  grid NAME             starts a picture; its rows follow,
//                  <rows>                one line each, up to a blank line
// The colour names "empty" (black: transparent in style sheets) and "white"
// are always known.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "image.h"

class Palette {
 public:
  bool load(const std::string& path, std::string& error);
  bool has(const std::string& name) const { return colours_.count(name) != 0; }
  Rgb operator[](const std::string& name) const;

 private:
  std::map<std::string, Rgb> colours_;
};

class GridFile {
 public:
  bool load(const std::string& path, const Palette& pal, std::string& error);
  bool has(const std::string& name) const { return grids_.count(name) != 0; }
  const Image& operator[](const std::string& name) const;
  // The raw rows of a grid, for pictures drawn as masks.
  const std::vector<std::string>& rows(const std::string& name) const { return rows_.at(name); }

 private:
  std::map<std::string, Image> grids_;
  std::map<std::string, std::vector<std::string>> rows_;
};
