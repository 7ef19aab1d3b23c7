// A compiled style file: its directory, sprite-set sections (with links to
// other styles), full-screen images, sound effects and music.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "game/data/sprites.h"
#include "game/media/music.h"
#include "game/media/sound.h"

// Section numbers of loadSpriteSet.
enum : int { STY_STANDARDS = 0, STY_PIBBETS = 3, STY_OBJECTS = 4, STY_IMAGES = 6 };

// Directory entries.
enum : int {
  STY_DIR_HEADER = 0,
  STY_DIR_STYLE = 1,
  STY_DIR_AUTHOR = 2,
  STY_DIR_STANDARDS = 3,
  STY_DIR_PIBBETS = 6,
  STY_DIR_OBJECTS = 7,
  STY_DIR_SELF = 9,
  STY_DIR_MUSIC = 10,
  STY_DIR_SOUNDS = 11,
  STY_DIR_IMAGES = 12,
  STY_DIR_COUNT = 14,
};

class StyleCl {
 public:
  StyleCl() = default;
  ~StyleCl() { reset(); }
  StyleCl(const StyleCl&) = delete;
  StyleCl& operator=(const StyleCl&) = delete;

  // Binds to a file of the Styles folder (G.sys->stylesFolder). The name may
  // use "\" or "/", must stay inside that folder, and is matched without
  // regard to case when no exact match exists. expectedSize 0 accepts any size.
  bool open(const std::string& name, uint64_t expectedSize);
  bool openStream();
  void closeStream();
  void reset();
  bool readDirectory();
  // Links are followed through at most kMaxLinks further styles; a link back
  // to a style already on the chain fails the load.
  bool loadSpriteSet(SpriteSetCl& set, int sectionType, int imageNumber = 0);
  bool loadMedia();
  std::string headerText();
  std::string styleName();
  std::string authorName();
  void collectEffects(std::array<EffectCl*, 41>& table);
  void collectMusic(std::array<MusicCl*, 41>& table);

  static constexpr int kMaxLinks = 8;
  static constexpr int kMaxNumber = 40;

  int valid = 0;
  std::string path;
  std::array<uint32_t, STY_DIR_COUNT> directory{};
  int streamOpen = 0;
  FileInStream stream;
  std::array<EffectCl, 41> effects;
  std::array<MusicCl, 41> music;

 private:
  bool loadSpriteSetOnChain(SpriteSetCl& set, int sectionType, int imageNumber,
                            std::vector<std::string>& chain);
  bool loadImageEntry(SpriteSetCl& set, int imageNumber);
  bool ensureDirectory();
  std::string readText(int entry);
  void readMediaSection(uint32_t offset, bool sounds);
};

// The title piece: piece 1 of the style, played when the settings have music on.
void startStylePiece(StyleCl& style, const GameVars& settings);
void stopStylePiece(StyleCl& style);
