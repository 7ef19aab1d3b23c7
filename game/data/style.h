// A compiled style file: its directory, sprite-set sections (with links to
// other styles), full-screen images, sound effects and music.
#pragma once

#include <array>
#include <string>
#include <thread>
#include <vector>

#include "common/bytes.h"
#include "format/limits.h"
#include "format/styledir.h"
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
  // Reads the music list and decodes the sound effects. With `background`
  // the effects decode on a worker thread that finishMedia() joins; reset(),
  // collectEffects() and the next loadMedia() join it first. Until then
  // `effects` belongs to the worker and no other effect may be loaded.
  bool loadMedia(bool background = false);
  void finishMedia();
  std::string headerText();
  std::string styleName();
  std::string authorName();
  void collectEffects(std::array<EffectCl*, kMediaSlots>& table);
  void collectMusic(std::array<MusicCl*, kMediaSlots>& table);

  static constexpr int kMaxLinks = 8;

  int valid = 0;
  std::string path;
  StyleDirectory directory;
  int streamOpen = 0;
  FileInStream stream;
  std::array<EffectCl, kMediaSlots> effects;
  std::array<MusicCl, kMediaSlots> music;

 private:
  bool loadSpriteSetOnChain(SpriteSetCl& set, int sectionType, int imageNumber,
                            std::vector<std::string>& chain);
  bool loadImageEntry(SpriteSetCl& set, int imageNumber);
  bool ensureDirectory();
  std::string readText(int entry);
  void readMediaSection(FileInStream& in, int entry, bool sounds);

  std::thread mediaLoader_;
};

// The title piece: piece 1 of the style, played when the settings have music on.
void startStylePiece(StyleCl& style, const GameVars& settings);
void stopStylePiece(StyleCl& style);
