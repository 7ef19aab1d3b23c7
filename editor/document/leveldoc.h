// The level document: the one level the editor works on, with its statistics
// and skill counts, its terrain, sketch and composition pages, the ring of
// placed objects, and the reading and writing of level files.
#pragma once

#include <functional>
#include <string>

#include "common/bytes.h"
#include "editor/document/levelobjects.h"
#include "format/limits.h"

struct EditorEnv;

class LevelDocClass {
 public:
  static constexpr int kMinWidth = LEVEL_MIN_WIDTH, kMaxWidth = LEVEL_MAX_SIDE;
  static constexpr int kMinHeight = LEVEL_MIN_HEIGHT, kMaxHeight = LEVEL_MAX_SIDE;
  // Longest text a counted string can hold, in encoded bytes.
  static constexpr size_t kMaxText = kMaxCountedText;

  explicit LevelDocClass(EditorEnv& env);
  ~LevelDocClass();
  LevelDocClass(const LevelDocClass&) = delete;
  LevelDocClass& operator=(const LevelDocClass&) = delete;

  void resetToNew();
  // Rounds up to multiples of 10 within the limits and rebuilds the three
  // pages, keeping their top-left parts. False when no page is free (fatal).
  bool resize(int width, int height);
  void clearPages(bool removeObjects);
  // Removes objects that left the level, fits the others, clamps the start view.
  void validate();

  // The object ring. The document owns every appended object.
  bool appendObject(BaseObjClass* object);
  void removeObject(BaseObjClass* object);
  void removeAllObjects();
  void skipPast(BaseObjClass* object);
  BaseObjClass* objectAt(int x, int y);
  void drawObjects(int page, int categoryMask, bool backPass);
  void drawHighlights(int page, int categoryMask);
  BaseObjClass* sentinel() { return &head_; }
  BaseObjClass* cursor() { return cursor_; }
  BaseObjClass* firstObject() { return head_.next == &head_ ? nullptr : head_.next; }
  // The object after o in ring order, or none at the end.
  BaseObjClass* nextObject(BaseObjClass* o) { return o->next == &head_ ? nullptr : o->next; }
  int objectCount() const;

  // Files. Failures leave their reason in message line 2.
  bool saveLevel(const std::string& path, int fileNameStart, int extensionStart);
  bool saveCurrent();
  bool openLevel(const std::string& path, int fileNameStart, int extensionStart);
  bool readLevel(InStream& in);
  // The complete file image a save would write (false: reason in line 2).
  bool buildLevelFile(std::vector<uint8_t>& out);
  bool readImage(InStream& in, int& page, int& width, int& height, bool fillWithZero);
  // The name Save Level As suggests: the path when the level has a file,
  // else the level name's letters and digits followed by ".lev".
  std::string suggestedFileName() const;
  // Draws the composition (objects behind, terrain, objects in front; no
  // hints, no background) and its 5 x 5 averages into mapPage.
  void drawMap(int mapPage);

  // Version-1 import for "Homemade.*" files (installed by its owner).
  using Importer = std::function<bool(LevelDocClass&, InStream&)>;
  void setVersion1Importer(Importer importer) { importer_ = std::move(importer); }

  // The editor objects the document works with (graphics layer, style, settings).
  EditorEnv& env() const { return env_; }

  int terrainPage = -1;
  int sketchPage = -1;
  int compositionPage = -1;
  int skillCounts[8] = {};
  int minutes = 5, seconds = 0;
  int pibbetCount = 40, toSave = 20, releaseRate = 50;
  // Texts as stored in level files: Windows-1252 bytes, lines ending in CR LF.
  std::string name = "Untitled";
  std::string author = "Anonymous";
  std::string path = "Untitled";
  std::string intro;
  std::string hints;
  int width = 960, height = 200;
  int hasFile = 0;
  int fileNameStart = 0, extensionStart = 0;
  uint32_t background = 0;  // 0x00BBGGRR
  int music = 0;
  int zoom = 1;
  int scrollX = 0, scrollY = 0;
  int startX = 0, startY = 0;

 private:
  bool replacePage(int& page, int w, int h, const char* fatalText);
  bool textsFit();
  EditorEnv& env_;
  BaseObjClass head_;
  BaseObjClass* cursor_ = &head_;
  Importer importer_;
};
