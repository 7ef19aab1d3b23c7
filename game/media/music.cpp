#include "game/media/music.h"

// Minimal form until the synthesiser lands: pieces are remembered, never played.
bool MusicCl::set(const std::string& f, uint64_t o) { clear(); fileName = f; fileOffset = o; loaded = 1; return true; }
void MusicCl::clear() { loaded = 0; fileName.clear(); fileOffset = 0; }
bool MusicCl::open() { return false; }
void MusicCl::play() {}
void MusicCl::stop() {}
int MusicCl::status() { return loaded ? 0 : 4; }
void MusicCl::close() {}
