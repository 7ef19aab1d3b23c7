// The section directories at the end of style and level files.
#pragma once

#include "format/leveldir.h"
#include "format/styledir.h"

// The 14 section offsets of a style file; STY_DIR_SELF is the directory itself.
using StylePosClass = StyleDirectory;
// The 8 section offsets of a level file; LEV_DIRECTORY is the directory itself.
using LevelPosClass = LevelDirectory;
