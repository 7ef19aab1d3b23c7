#include "game/data/style.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "common/paths.h"
#include "game/core/gamevars.h"
#include "game/core/world.h"

namespace {

// The path with symbolic links and "." / ".." resolved, so two names of one
// file compare equal; the path itself when that is not possible.
std::string canonicalPath(const std::string& path) {
  std::error_code ec;
  std::filesystem::path c = std::filesystem::canonical(path, ec);
  return ec ? path : c.string();
}

}  // namespace

bool StyleCl::open(const std::string& name, uint64_t expectedSize) {
  std::optional<std::string> full;
  if (G.sys) full = resolveInFolder(G.sys->stylesFolder, name, true);
  if (valid && full && *full == path) return true;
  reset();
  if (!full) return false;
  std::optional<uint64_t> size = fileSize(*full);
  if (!size) return false;
  if (expectedSize != 0 && *size != expectedSize) return false;
  path = *full;
  valid = 1;
  return true;
}

bool StyleCl::openStream() {
  if (!valid) return false;
  if (streamOpen) return true;
  stream.clearError();
  if (stream.open(path)) streamOpen = 1;
  return streamOpen != 0;
}

void StyleCl::closeStream() {
  stream.close();
  stream.clearError();
  streamOpen = 0;
}

void StyleCl::reset() {
  finishMedia();
  closeStream();
  path.clear();
  directory.clear();
  for (EffectCl& e : effects) e.release();
  for (MusicCl& m : music) m.clear();
  valid = 0;
}

bool StyleCl::readDirectory() {
  stream.clearError();
  if (directory.read(stream)) return true;
  // A directory that could not be read whole is not kept.
  directory.clear();
  return false;
}

bool StyleCl::ensureDirectory() {
  stream.clearError();
  if (directory[STY_DIR_SELF] != 0) return true;
  return readDirectory();
}

bool StyleCl::loadSpriteSet(SpriteSetCl& set, int sectionType, int imageNumber) {
  std::vector<std::string> chain;
  return loadSpriteSetOnChain(set, sectionType, imageNumber, chain);
}

bool StyleCl::loadSpriteSetOnChain(SpriteSetCl& set, int sectionType, int imageNumber,
                                   std::vector<std::string>& chain) {
  if (!valid) return false;
  // The chain holds the styles whose links led here; reaching one of them
  // again, or going deeper than kMaxLinks, would never end.
  std::string self = canonicalPath(path);
  if (std::find(chain.begin(), chain.end(), self) != chain.end()) return false;
  if (chain.size() > static_cast<size_t>(kMaxLinks)) return false;

  bool wasOpen = streamOpen != 0;
  if (!openStream()) return false;
  bool ok = false;
  set.release();
  int entry = -1;
  switch (sectionType) {
    case STY_STANDARDS: entry = STY_DIR_STANDARDS; break;
    case STY_PIBBETS: entry = STY_DIR_PIBBETS; break;
    case STY_OBJECTS: entry = STY_DIR_OBJECTS; break;
    case STY_IMAGES: entry = STY_DIR_IMAGES; break;
    default: break;
  }
  if (entry >= 0 && ensureDirectory() && directory.seek(stream, entry)) {
    int form = 0;
    std::string name;
    if (sectionType == STY_IMAGES) {
      ok = loadImageEntry(set, imageNumber);
    } else if (readSpriteSetHead(stream, form, name)) {
      if (form == SET_FORM_INLINE) {
        ok = set.readImage(stream) && set.readSprites(stream) && set.readObjects(stream);
      } else if (form == SET_FORM_LINK) {
        StyleCl linked;
        chain.push_back(self);
        ok = linked.open(name, 0) && linked.loadSpriteSetOnChain(set, sectionType, imageNumber, chain);
        chain.pop_back();
      }
    }
  }
  if (!wasOpen) closeStream();
  return ok;
}

bool StyleCl::loadImageEntry(SpriteSetCl& set, int imageNumber) {
  std::vector<FileListEntry> entries;
  if (!readFileList(stream, ListRecord::Image, entries)) return false;
  // The first entry of the number in file order wins.
  for (const FileListEntry& e : entries)
    if (e.number == imageNumber) return stream.seek(e.start) && set.readImage(stream);
  return false;
}

void StyleCl::readMediaSection(FileInStream& in, int entry, bool sounds) {
  in.clearError();
  std::vector<FileListEntry> entries;
  if (!directory.seek(in, entry) || !readFileList(in, ListRecord::Packed, entries)) return;
  for (const FileListEntry& e : entries) {
    if (e.number > kMaxMediaNumber) continue;
    if (sounds) {
      EffectCl& effect = effects[static_cast<size_t>(e.number)];
      in.clearError();
      if (!in.seek(e.start) || !effect.load(in, path)) effect.release();
    } else {
      // A music record that runs past the file can never be played.
      MusicCl& m = music[static_cast<size_t>(e.number)];
      if (!e.whole || !m.set(path, e.start)) m.clear();
    }
  }
  in.clearError();
}

bool StyleCl::loadMedia(bool background) {
  finishMedia();
  // The default style's effects take their slots first, as when they decode
  // in the foreground, and a level's table falls back on them whole.
  if (G.defaultStyle && G.defaultStyle != this) G.defaultStyle->finishMedia();
  if (!valid) return false;
  bool wasOpen = streamOpen != 0;
  if (!openStream()) return false;
  // Broken entries only leave their numbers empty; the sprite loads report a
  // file that is broken as a whole.
  if (ensureDirectory()) {
    if (directory.has(STY_DIR_MUSIC)) readMediaSection(stream, STY_DIR_MUSIC, false);
    if (directory.has(STY_DIR_SOUNDS)) {
      bool started = false;
      if (background) {
        // The worker reads through a stream of its own.
        try {
          mediaLoader_ = std::thread([this] {
            FileInStream in;
            if (in.open(path)) readMediaSection(in, STY_DIR_SOUNDS, true);
          });
          started = true;
        } catch (const std::system_error&) {
        }
      }
      if (!started) readMediaSection(stream, STY_DIR_SOUNDS, true);
    }
  }
  if (!wasOpen) closeStream();
  return true;
}

void StyleCl::finishMedia() {
  if (mediaLoader_.joinable()) mediaLoader_.join();
}

std::string StyleCl::readText(int entry) {
  static const std::string kError = "ERROR!";
  if (!valid) return kError;
  bool wasOpen = streamOpen != 0;
  if (!openStream()) return kError;
  std::string text = kError;
  if (ensureDirectory()) readTextSection(stream, directory, entry, text);
  if (!wasOpen) closeStream();
  return text;
}

std::string StyleCl::headerText() { return readText(STY_DIR_HEADER); }
std::string StyleCl::styleName() { return readText(STY_DIR_STYLE); }
std::string StyleCl::authorName() { return readText(STY_DIR_AUTHOR); }

void StyleCl::collectEffects(std::array<EffectCl*, kMediaSlots>& table) {
  finishMedia();
  for (size_t n = 0; n < effects.size(); ++n)
    if (effects[n].loaded) table[n] = &effects[n];
}

void StyleCl::collectMusic(std::array<MusicCl*, kMediaSlots>& table) {
  for (size_t n = 0; n < music.size(); ++n)
    if (music[n].loaded) table[n] = &music[n];
}

void startStylePiece(StyleCl& style, const GameVars& settings) {
  MusicCl& piece = style.music[1];
  if (piece.loaded && settings.musicOn && piece.open()) piece.play();
}

void stopStylePiece(StyleCl& style) {
  MusicCl& piece = style.music[1];
  if (!piece.loaded) return;
  piece.stop();
  piece.close();
}
