// A sandbox program folder with a fixed valid default and level style, and the
// objects a level load needs; shared by the level and set fuzz targets.
#pragma once

#include <memory>

#include "tests/data/level_builder.h"

namespace fuzzworld {

struct LevelWorld {
  LevelWorld() {
    box.write("Styles", "Default.sty", lb::buildStyle(lb::testStyle("Default")));
    box.write("Styles", "Test.sty", lb::buildStyle(lb::testStyle()));
    box.defaultStyle->open("Default.sty", 0);
    box.defaultStyle->loadMedia();
    play = std::make_unique<PlayingCl>();
  }
  lb::Sandbox box;
  SetCl set;
  LevelCl level;
  StyleCl style;
  std::unique_ptr<PlayingCl> play;
};

}  // namespace fuzzworld
