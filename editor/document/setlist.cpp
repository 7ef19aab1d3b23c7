/*
 * Keeps an ordered list of level files, stores it in a set file and hands the levels out one by
 * one. The nodes form a ring closed by head_, which is no level itself, and names_ mirrors their
 * file names to keep duplicates out. next, the current... methods and copyNextLevelFile share
 * cursor_, which rests on head_ before the first level and after the last.
 */
#include "editor/document/setlist.h"

#include <algorithm>
#include <vector>

#include "common/bytes.h"
#include "common/paths.h"
#include "editor/document/directories.h"
#include "editor/document/editorenv.h"
#include "format/levelsections.h"

// Keeps the path as listed; the resolved one serves only to read the level name. If the file
// cannot be opened the name is left as it was, while a failed read marks it as invalid.
SetNodeClass::SetNodeClass(const std::string& path, const std::string& resolvedPath) : fileName(path) {
  FileInStream in;
  if (!in.open(resolvedPath)) return;
  LevelPosClass dir;
  if (dir.read(in) && dir.entry[LEV_STATS] != 0 && dir.enter(in, LEV_STATS)) readLevelName(in, levelName);
  if (!in.ok()) levelName = "Invalid File!";
}

SetListClass::SetListClass(EditorEnv& env) : env_(env) {}

SetListClass::~SetListClass() { resetList(); }

void SetListClass::message(const char* line1, const char* line2) { env_.message(line1, line2); }

// n must not be head_, as the cast and the delete are meant for level nodes.
void SetListClass::unlink(DummyNodeClass* n) {
  // Stepping back makes the following next() land on the node after the removed one, so no level
  // is skipped.
  if (cursor_ == n) cursor_ = n->prev;
  names_.erase(static_cast<SetNodeClass*>(n)->fileName);
  n->prev->next = n->next;
  n->next->prev = n->prev;
  delete n;
}

void SetListClass::resetList() {
  while (head_.next != &head_) unlink(head_.next);
  cursor_ = &head_;
  hasFile = nameOffset = extOffset = 0;
  setName = filePath = "Untitled";
}

int SetListClass::count() const {
  int n = 0;
  for (const DummyNodeClass* p = head_.next; p != &head_; p = p->next) ++n;
  return n;
}

SetNodeClass* SetListClass::nodeAt(int n) {
  // Positions count from 1. In a list of three, asking for 4 walks round to head_ and gives null.
  if (n < 1) return nullptr;
  DummyNodeClass* p = head_.next;
  for (int i = 1; i < n && p != &head_; ++i) p = p->next;
  return p == &head_ ? nullptr : static_cast<SetNodeClass*>(p);
}

bool SetListClass::addLevelFile(const std::string& path) {
  if (!endsWithNoCase(path, ".lev")) {
    message("Invalid Filename.", "Must be an *.LEV file");
    return false;
  }
  // A duplicate counts as success and leaves the first entry in its place.
  if (names_.count(path)) return true;
  names_.insert(path);
  auto* node = new SetNodeClass(path, resolveLevelPath(path));
  // Linking in before head_ appends to the list, and an empty list needs no special case because
  // head_ then points to itself.
  node->prev = head_.prev;
  node->next = &head_;
  head_.prev->next = node;
  head_.prev = node;
  return true;
}

bool SetListClass::removeAt(int n) {
  SetNodeClass* node = nodeAt(n);
  if (!node) return false;
  unlink(node);
  return true;
}

void SetListClass::swapWithNext(DummyNodeClass* a) {
  DummyNodeClass* b = a->next;
  // ... p a b q ...  ->  ... p b a q ...
  DummyNodeClass* p = a->prev;
  // p and q may be head_, and in a list of two they are both head_; the links still come out
  // right.
  DummyNodeClass* q = b->next;
  p->next = b;
  b->prev = p;
  b->next = a;
  a->prev = b;
  a->next = q;
  q->prev = a;
}

bool SetListClass::moveUp(int n) {
  if (n < 2) return false;
  SetNodeClass* node = nodeAt(n);
  if (!node) return false;
  swapWithNext(node->prev);
  return true;
}

bool SetListClass::moveDown(int n) {
  SetNodeClass* node = nodeAt(n);
  if (!node || node->next == &head_) return false;
  swapWithNext(node);
  return true;
}

bool SetListClass::next() {
  // From the last level this reaches head_ and returns false; a further call starts again at the
  // first level.
  cursor_ = cursor_->next;
  return cursor_ != &head_;
}

bool SetListClass::currentFileName(std::string& out) const {
  if (cursor_ == &head_) return false;
  out = static_cast<const SetNodeClass*>(cursor_)->fileName;
  return true;
}

bool SetListClass::currentLevelName(std::string& out) const {
  if (cursor_ == &head_) return false;
  out = static_cast<const SetNodeClass*>(cursor_)->levelName;
  return true;
}

std::string SetListClass::resolveLevelPath(const std::string& fileName) const {
  std::string n = normalizeSeparators(fileName);
  std::string direct = !n.empty() && n.front() == '/' ? n : env_.vars.setsFolder + n;
  if (isRegularFile(direct)) return direct;
  if (auto inLevels = resolveInFolder(env_.vars.levelsFolder, baseName(n))) return *inLevels;
  // Returned although no file was found, so that a caller can still name the missing path.
  return direct;
}

int SetListClass::copyNextLevelFile(SetOutput& out, uint64_t maxBytes, LevelCopyFailure* failure,
                                    const LevelFileCheck& check) {
  // The result is 1 for a copied level, 0 at the end of the list and -1 for a failure. The cursor
  // has moved even on failure, so the next call goes on with the following level.
  if (!next()) return 0;
  std::string file = resolveLevelPath(static_cast<SetNodeClass*>(cursor_)->fileName);
  LevelCopyFailure ignored;
  LevelCopyFailure& why = failure ? *failure : ignored;
  why = LevelCopyFailure{LevelCopyFailure::None, file, {}};
  auto fail = [&](LevelCopyFailure::Kind kind) {
    why.kind = kind;
    return -1;
  };
  std::optional<uint64_t> size = fileSize(file);
  if (!size || !isRegularFile(file)) return fail(LevelCopyFailure::Missing);
  if (*size > maxBytes) return fail(LevelCopyFailure::TooLarge);
  if (check && !check(file, why.reason)) return fail(LevelCopyFailure::Refused);
  std::vector<uint8_t> bytes;
  // A length that differs from the one measured earlier means the file changed in between, and it
  // is then not copied.
  if (!readWholeFile(file, bytes, maxBytes) || bytes.size() != *size) return fail(LevelCopyFailure::Missing);
  if (!out.write(bytes.data(), bytes.size())) return fail(LevelCopyFailure::Write);
  return 1;
}

bool SetListClass::saveList(const std::string& path, int nameOff, int extOff) {
  UiBusy busy(env_.ui);
  if (!endsWithNoCase(path, ".lst")) {
    message("Invalid Filename.", "Must be an *.LST file.");
    return false;
  }
  hasFile = 0;
  // The whole file is built first: a text the format cannot hold is refused
  // before anything is written.
  ByteWriter w;
  w.u8(kFileVersion);
  if (setName.size() > kMaxText || !w.countedString(setName)) {
    message("Unable to save file.", "The set name is too long.");
    return false;
  }
  for (DummyNodeClass* p = head_.next; p != &head_; p = p->next) {
    std::string name = static_cast<SetNodeClass*>(p)->fileName;
    // Names are stored with backslashes. Only this copy changes; the node keeps its own spelling.
    std::replace(name.begin(), name.end(), '/', '\\');
    // A 1 announces a name and a 0 ends the list, so two levels are written as 1, name, 1, name,
    // 0.
    w.u8(1);
    if (name.size() > kMaxText || !w.countedString(name)) {
      message("Unable to save file.", "A level file name is too long.");
      return false;
    }
  }
  w.u8(0);
  AtomicFile file;
  if (!file.open(path)) {
    message("Unable to open file", "for output. Bad Man!");
    return false;
  }
  if (!file.write(w.data()) || !file.commit()) {
    message("Unable to save file.", "Unable to write the file");
    return false;
  }
  filePath = path;
  hasFile = 1;
  nameOffset = nameOff;
  extOffset = extOff;
  return true;
}

bool SetListClass::loadList(const std::string& path, int nameOff, int extOff) {
  UiBusy busy(env_.ui);
  if (!endsWithNoCase(path, ".lst")) {
    message("Invalid Filename.", "Must be an *.LST file.");
    return false;
  }
  hasFile = 0;
  FileInStream in;
  if (!in.open(path)) {
    message("Unable to open file", "for input. Missing?");
    return false;
  }
  int version = in.u8();
  if (!in.ok() || version != kFileVersion) {
    message("Unable to load file.", "Invalid saved format.");
    return false;
  }
  // Done only after the version has been accepted, so a file refused earlier leaves the present
  // list alone. A later format error leaves it empty.
  resetList();
  setName = in.countedString();
  for (;;) {
    int tag = in.u8();
    // The 0 counts as the end only if it was really read; a file cut short falls through to the
    // error below.
    if (in.ok() && tag == 0) break;
    std::string name = tag == 1 ? in.countedString() : std::string();
    if (!in.ok() || tag != 1) {
      resetList();
      message("Unable to load file.", "Invalid saved format.");
      return false;
    }
    // The result is ignored: a name without the .lev ending is reported and left out, and loading
    // goes on.
    addLevelFile(normalizeSeparators(name));
  }
  filePath = path;
  hasFile = 1;
  nameOffset = nameOff;
  extOffset = extOff;
  return true;
}
