// Undo and redo for the level document: a bounded history of steps, each the
// difference between two committed states of the document (its statistics,
// size and starting view, its objects, and the changed rectangles of the
// terrain and sketch pages). Whatever changes the document, a commit records
// it: the history compares the document with the state of the last commit,
// so a change made without a commit of its own joins the next step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/page.h"
#include "common/rect.h"

struct EditorEnv;
class LevelDocClass;

class UndoHistoryClass {
 public:
  // The bounds of the history: the oldest steps go first.
  static constexpr size_t kMaxSteps = 200;
  static constexpr size_t kMaxBytes = size_t{96} << 20;

  explicit UndoHistoryClass(EditorEnv& env);
  UndoHistoryClass(const UndoHistoryClass&) = delete;
  UndoHistoryClass& operator=(const UndoHistoryClass&) = delete;

  // Forgets every step and takes the document as it is now as the state of
  // the last commit and as the saved state.
  void reset();
  // Records the changes since the last commit as one step; false when there
  // are none.
  bool commit();
  // Commit pending changes, then step back or forward; false when there is
  // nothing to undo or redo. The document's objects are rebuilt, so pointers
  // to them are void afterwards.
  bool undo();
  bool redo();
  bool canUndo() const { return applied_ > 0; }
  bool canRedo() const { return applied_ < steps_.size(); }

  // The committed document differs from the one last saved (changes of the
  // sketch page alone do not count: sketches are never saved).
  bool modified() const;
  // Commits, then takes the document as the saved one.
  void markSaved();

  size_t stepCount() const { return steps_.size(); }
  size_t appliedCount() const { return applied_; }
  size_t byteCount() const { return bytes_; }

 private:
  struct Fields {
    int skillCounts[8] = {};
    int minutes = 0, seconds = 0, pibbetCount = 0, toSave = 0, releaseRate = 0;
    std::string name, author, intro, hints;
    int width = 0, height = 0;
    uint32_t background = 0;
    int music = 0, startX = 0, startY = 0;
    bool operator==(const Fields&) const = default;
  };
  // One placed object: its category and fields in declaration order.
  struct ObjectState {
    int category = 0;
    int values[8] = {};
    bool operator==(const ObjectState&) const = default;
  };
  // A rectangle of a page before and after (the whole page when its size changed).
  struct PixelDelta {
    bool changed = false;
    int widthBefore = 0, heightBefore = 0, widthAfter = 0, heightAfter = 0;
    Rect rect;  // in the page of the same size; the whole page when sizes differ
    std::vector<uint16_t> before, after;
  };
  struct Step {
    bool fieldsChanged = false, objectsChanged = false;
    Fields fieldsBefore, fieldsAfter;
    std::vector<ObjectState> objectsBefore, objectsAfter;
    PixelDelta terrain, sketch;
    size_t bytes = 0;
    bool content() const { return fieldsChanged || objectsChanged || terrain.changed; }
  };
  struct State {
    Fields fields;
    std::vector<ObjectState> objects;
    Page terrain, sketch;
  };

  State capture() const;
  Fields captureFields() const;
  std::vector<ObjectState> captureObjects() const;
  static PixelDelta difference(const Page& before, const Page& after);
  void apply(const Step& step, bool forward);
  static void applyPixels(Page& page, const PixelDelta& d, bool forward);
  void writePage(int index, const Page& content);
  void trim();

  EditorEnv& env_;
  State committed_;
  std::vector<Step> steps_;
  size_t applied_ = 0;
  // Steps applied when the document was saved; -1 when that state is gone.
  long long savedAt_ = 0;
  size_t bytes_ = 0;
};
