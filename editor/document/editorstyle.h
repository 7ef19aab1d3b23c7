// The editor's view of a compiled style: the four sprite sets it paints and
// places with (terrain graphics, objects, sketch brushes, erasers), the
// object definitions with their animation state, the style's texts, and
// where each background-music piece lies.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "editor/document/directories.h"

class GraphicsLayer;
class SpriteSetClass;
struct EditorEnv;

class SpriteClass {
 public:
  int left = 0, top = 0, right = 0, bottom = 0;  // sheet pixels, right/bottom exclusive
  int hotX = 0, hotY = 0;
  int type = 0;  // 20 = metal
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

class ObjectClass {
 public:
  int firstFrame = 0, lastFrame = 0, currentFrame = 0;
  int kind = 0;  // 2 window, 3 activate, 4 constant
  int subtype = 0;
  int animating = 0;
  int area[4] = {};  // rectangle, or circle with -9999 last
  int pointX = 0, pointY = 0;
  uint8_t sound = 0;

  void startAnimation();
  void stepAnimation();
  // Blits frame currentFrame of the owning sheet with its top-left corner at
  // (x, y), transparent, mirrored as asked. Nothing for a missing frame.
  void drawFrame(int page, int x, int y, bool flipLeftRight, bool flipUpDown) const;
  // Size of the current frame; 0 x 0 when the frame does not exist.
  int frameWidth() const;
  int frameHeight() const;

 private:
  friend class SpriteSetClass;
  const SpriteSetClass* owner_ = nullptr;
};

class SpriteSetClass {
 public:
  enum : int { Graphics = 2, Sketches = 3, Erasers = 4, Objects = 5 };

  explicit SpriteSetClass(GraphicsLayer* gfx = nullptr) : gfx_(gfx) {}
  ~SpriteSetClass();
  SpriteSetClass(const SpriteSetClass&) = delete;
  SpriteSetClass& operator=(const SpriteSetClass&) = delete;

  // Loads the section of the kind; a link (form 2) is followed one level into
  // another style of the Styles folder. False leaves the set cleared.
  bool load(InStream& in, const StylePosClass& directory, int kind, const std::string& stylesFolder);
  void clear();
  // First sprite in index order whose rectangle holds the sheet point; -1 none.
  int spriteAt(int x, int y) const;
  const SpriteClass* sprite(int index) const;
  // Loaded with at least one sprite: its picker and tools can be used.
  bool hasSprites() const { return loaded && spriteCount > 0; }
  ObjectClass* object(int index);
  const ObjectClass* object(int index) const;
  // Blits a sprite with its top-left corner at (x, y).
  void drawSprite(int destPage, int index, int x, int y, int flags) const;

  int loaded = 0;
  int page = -1;
  int spriteCount = 0;
  std::vector<SpriteClass> sprites;
  int zoom = 1;
  int scrollX = 0, scrollY = 0;
  int sheetWidth = 0, sheetHeight = 0;
  int objectCount = 0;
  std::vector<ObjectClass> objects;

  GraphicsLayer* graphics() const { return gfx_; }

 private:
  bool readSection(InStream& in);
  bool readSheet(InStream& in);
  bool readSprites(InStream& in);
  bool readObjects(InStream& in);
  GraphicsLayer* gfx_;
};

struct StyMusClass {
  int source = 0;    // 0 none, 1 "Default.sty", 2 the level's style
  uint64_t position = 0;  // file position of the record's compressed length
};

class EditorStyleClass {
 public:
  static constexpr int kMusicEntries = 41;

  explicit EditorStyleClass(EditorEnv& env);
  EditorStyleClass(const EditorStyleClass&) = delete;
  EditorStyleClass& operator=(const EditorStyleClass&) = delete;

  // Loads the style at the full path, which must lie in the Styles folder.
  // On failure message line 2 holds the reason.
  bool loadStyle(const std::string& path, int folderLength, int extensionStart);
  // Clears the four sprite sets and the music entries.
  void clear();

  // The set a picker shows: 2 graphics, 3 sketches, 4 erasers, 5 objects.
  SpriteSetClass* setByKind(int kind);
  // The style's file name relative to the Styles folder (a bare name).
  std::string fileName() const;

  SpriteSetClass graphics, objects, sketches, erasers;
  StyMusClass music[kMusicEntries];
  std::string path;
  std::string authorName = "Nothing";
  std::string headerText = "Nothing";
  std::string styleName = "Nothing";
  int folderLength = 0;
  int extensionStart = 0;
  StylePosClass directory;

 private:
  void readMusicList(InStream& in, int source, bool replace);
  EditorEnv& env_;
};

// True when path names a file directly inside folder (after normalising
// separators, "." and ".."), and gives its bare name.
bool fileDirectlyInFolder(const std::string& path, const std::string& folder, std::string* bareName);
