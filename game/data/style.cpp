#include "game/data/style.h"

// Minimal form until the style loader lands: no style can be opened.
bool StyleCl::open(const std::string&, uint64_t) { return false; }
bool StyleCl::openStream() { return false; }
void StyleCl::closeStream() {}
void StyleCl::reset() { valid = 0; }
bool StyleCl::readDirectory() { return false; }
bool StyleCl::loadSpriteSet(SpriteSetCl&, int, int) { return false; }
bool StyleCl::loadMedia() { return false; }
std::string StyleCl::headerText() { return "ERROR!"; }
std::string StyleCl::styleName() { return "ERROR!"; }
std::string StyleCl::authorName() { return "ERROR!"; }
void StyleCl::collectEffects(std::array<EffectCl*, 41>&) {}
void StyleCl::collectMusic(std::array<MusicCl*, 41>&) {}
