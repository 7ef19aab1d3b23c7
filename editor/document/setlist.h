// The set list: the editor's working list of level files that set creation
// copies into one set file, with its set name and its ".lst" file.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>

#include "format/limits.h"
#include "common/atomicfile.h"

struct EditorEnv;

class DummyNodeClass {
 public:
  virtual ~DummyNodeClass() = default;
  virtual int nodeKind() const { return 0; }
  DummyNodeClass* next = this;
  DummyNodeClass* prev = this;
};

class SetNodeClass : public DummyNodeClass {
 public:
  // Reads the level name from the file at resolvedPath (when it can).
  SetNodeClass(const std::string& path, const std::string& resolvedPath);
  int nodeKind() const override { return 1; }
  std::string fileName;
  std::string levelName = "Invalid Filename!";
};

// Why copyNextLevelFile failed, and the file it was copying.
struct LevelCopyFailure {
  enum Kind { None, Missing, TooLarge, Refused, Write };
  Kind kind = None;
  std::string file;    // the level file, as resolved
  std::string reason;  // Refused: the check's answer
};

// Looks at a level file before it is copied; false with a reason refuses it.
using LevelFileCheck = std::function<bool(const std::string& path, std::string& reason)>;

// Where an output stream of set creation goes.
class SetOutput {
 public:
  virtual ~SetOutput() = default;
  virtual bool write(const void* data, size_t n) = 0;
  virtual uint64_t position() const = 0;
};

class SetListClass {
 public:
  static constexpr uint8_t kFileVersion = 2;
  static constexpr size_t kMaxText = kMaxCountedText;

  explicit SetListClass(EditorEnv& env);
  ~SetListClass();
  SetListClass(const SetListClass&) = delete;
  SetListClass& operator=(const SetListClass&) = delete;

  void resetList();
  bool addLevelFile(const std::string& path);
  bool removeAt(int n);
  bool moveUp(int n);
  bool moveDown(int n);
  int count() const;
  // The n-th node (1-based), or none.
  SetNodeClass* nodeAt(int n);

  void rewind() { cursor_ = &head_; }
  bool next();
  bool currentFileName(std::string& out) const;
  bool currentLevelName(std::string& out) const;
  // Appends the whole next level file to out: 1, 0 at the end of the list,
  // -1 on any failure (described in failure). A file larger than maxBytes
  // fails; so does one that check refuses.
  int copyNextLevelFile(SetOutput& out, uint64_t maxBytes = UINT64_MAX, LevelCopyFailure* failure = nullptr,
                        const LevelFileCheck& check = {});
  // The file a list entry names: absolute, or relative to the Sets folder;
  // when that is missing, the bare file name in the Levels folder.
  std::string resolveLevelPath(const std::string& fileName) const;

  bool saveList(const std::string& path, int nameOffset, int extOffset);
  bool loadList(const std::string& path, int nameOffset, int extOffset);

  std::string setName = "Untitled";
  std::string filePath = "Untitled";
  int hasFile = 0;
  int nameOffset = 0;
  int extOffset = 0;

 private:
  void unlink(DummyNodeClass* n);
  void swapWithNext(DummyNodeClass* n);
  void message(const char* line1, const char* line2);
  EditorEnv& env_;
  DummyNodeClass head_;
  DummyNodeClass* cursor_ = &head_;
  // The file names in the list, for the duplicate check of long lists.
  std::unordered_set<std::string> names_;
};
