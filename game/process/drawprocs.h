// The three drawing children the game driver adds: level view (10), skill
// panel (33) and overlays (34).
#pragma once

#include "game/process/drawbar.h"
#include "game/process/drawcursor.h"
#include "game/process/drawlev.h"
