/*
 * Defines the single global holder, whose pointers all start null.
 */
#include "game/core/world.h"

GameWorld G;
