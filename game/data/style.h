// A compiled style file: its directory, sprite-set sections (with links to
// other styles), full-screen images, sound effects and music.
#pragma once

#include <array>
#include <string>

#include "common/bytes.h"
#include "game/data/sprites.h"
#include "game/media/music.h"
#include "game/media/sound.h"

// Section numbers of loadSpriteSet.
enum : int { STY_STANDARDS = 0, STY_PIBBETS = 3, STY_OBJECTS = 4, STY_IMAGES = 6 };

class StyleCl {
 public:
  StyleCl() = default;
  ~StyleCl() { reset(); }
  StyleCl(const StyleCl&) = delete;
  StyleCl& operator=(const StyleCl&) = delete;

  bool open(const std::string& name, uint64_t expectedSize);
  bool openStream();
  void closeStream();
  void reset();
  bool readDirectory();
  bool loadSpriteSet(SpriteSetCl& set, int sectionType, int imageNumber = 0);
  bool loadMedia();
  std::string headerText();
  std::string styleName();
  std::string authorName();
  void collectEffects(std::array<EffectCl*, 41>& table);
  void collectMusic(std::array<MusicCl*, 41>& table);

  int valid = 0;
  std::string path;
  std::array<uint32_t, 14> directory{};
  int streamOpen = 0;
  FileInStream stream;
  std::array<EffectCl, 41> effects;
  std::array<MusicCl, 41> music;
};
