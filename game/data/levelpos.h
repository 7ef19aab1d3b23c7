// One level's directory: the positions of its eight sections, absolute
// within the opened file.
#pragma once

#include "format/leveldir.h"

using LevelPosCl = LevelDirectory;
