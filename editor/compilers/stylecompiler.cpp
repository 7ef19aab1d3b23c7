#include "editor/compilers/stylecompiler.h"


#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "common/atomicfile.h"
#include "common/bytes.h"
#include "common/paths.h"
#include "editor/compilers/bmpreader.h"

namespace {

constexpr uint64_t kMaxTemplateBytes = uint64_t{4} << 20;
// The directory holds u32 offsets; stay well below what they can address.
constexpr size_t kMaxStyleBytes = size_t{1} << 30;
constexpr int kMaxListEntries = 40;
constexpr int kMaxSoundNumber = 40;

struct SectionKeyword {
  const char* word;
  int entry;
  enum Kind { Text, SpriteSet, FileList } kind;
};
constexpr SectionKeyword kSections[] = {
    {"Header:", 0, SectionKeyword::Text},         {"Style:", 1, SectionKeyword::Text},
    {"Author:", 2, SectionKeyword::Text},         {"Standards:", 3, SectionKeyword::SpriteSet},
    {"Sketches:", 4, SectionKeyword::SpriteSet},  {"Erasers:", 5, SectionKeyword::SpriteSet},
    {"Pibbets:", 6, SectionKeyword::SpriteSet},   {"Objects:", 7, SectionKeyword::SpriteSet},
    {"Graphics:", 8, SectionKeyword::SpriteSet},  {"Music:", 10, SectionKeyword::FileList},
    {"Sounds:", 11, SectionKeyword::FileList},    {"Images:", 12, SectionKeyword::FileList},
    {"Files:", 13, SectionKeyword::FileList},
};
constexpr int kMusicEntry = 10, kSoundsEntry = 11, kImagesEntry = 12, kFilesEntry = 13;

enum class Entry { Handle, Metal, Window, Activate, Constant };
struct EntryKeyword {
  const char* word;
  Entry kind;
  const char* reason;
};
constexpr EntryKeyword kEntries[] = {
    {"Handle:", Entry::Handle, "Invalid Handle"},       {"Metal:", Entry::Metal, "Invalid Metal"},
    {"Window:", Entry::Window, "Invalid Window"},       {"Activate:", Entry::Activate, "Invalid Activator"},
    {"Constant:", Entry::Constant, "Invalid Constant"},
};

struct TypeName {
  const char* word;
  int code;
};
constexpr TypeName kActivateTypes[] = {{"Death", 5},    {"Harmless", 4},   {"Teleporter", 6},
                                       {"Receiver", 7}, {"TwoWayTele", 8}, {"SingleTele", 12},
                                       {"GravUp", 9},   {"GravDown", 10},  {"Exit", 1}};
constexpr TypeName kConstantTypes[] = {{"Exit", 1},    {"Water", 2},     {"Fire", 3},
                                       {"Harmless", 4}, {"GravUp", 9},   {"GravDown", 10},
                                       {"Hint", 11},   {"Splat", 13},    {"NoSplat", 14}};

bool isEof(const std::string& t) { return t == "eof"; }

// A relative name whose ".." never climbs above the folder.
bool staysInside(const std::string& name) {
  std::string n = normalizeSeparators(name);
  if (n.empty() || n.front() == '/' || (n.size() >= 2 && n[1] == ':')) return false;
  if (n.find('\0') != std::string::npos) return false;
  int depth = 0;
  size_t start = 0;
  while (start <= n.size()) {
    size_t slash = n.find('/', start);
    std::string part = n.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part == "..") {
      if (--depth < 0) return false;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return depth > 0;
}

void patchU16(ByteWriter& out, size_t at, uint16_t v) {
  out.data()[at] = static_cast<uint8_t>(v);
  out.data()[at + 1] = static_cast<uint8_t>(v >> 8);
}

class Compiler {
 public:
  Compiler(std::string text, std::string folder, std::string outputPath)
      : in_(std::move(text)), folder_(withSlash(std::move(folder))), outputPath_(std::move(outputPath)) {}

  // Runs the section loop; on failure token and reason describe it.
  bool run(std::string& token, std::string& reason);
  const std::vector<uint8_t>& bytes() const { return out_.data(); }
  bool overlong() const { return in_.overlong(); }
  std::string overlongStart() const { return in_.overlongStart(); }

 private:
  bool textSection(int entry, bool header);
  bool spriteSet();
  bool objectList();
  bool parseEntry(Entry kind);
  bool fileList(int entry);
  bool readValue(int64_t low, int64_t high, int64_t& v) { return readNumber(in_, low, high, v); }
  std::optional<std::string> resolve(const std::string& name) const;
  bool tooLarge() {
    if (out_.size() <= kMaxStyleBytes) return false;
    reason_ = "Style file too large";
    return true;
  }

  TemplateReader in_;
  ByteWriter out_;
  std::string folder_;
  std::string outputPath_;
  std::string reason_;
  std::array<uint32_t, kStyleDirectorySize> dir_{};
};

std::optional<std::string> Compiler::resolve(const std::string& name) const {
  if (!staysInside(name)) return std::nullopt;
  auto path = resolveInFolder(folder_, name, true);
  if (!path || !isRegularFile(*path)) return std::nullopt;
  return path;
}

bool Compiler::run(std::string& token, std::string& reason) {
  out_.bytes("0000", 4);
  for (;;) {
    token = readToken(in_);
    reason_ = "Invalid Section Name";
    if (equalsNoCase(token, "TheEnd")) break;
    bool done = false;
    if (equalsNoCase(token, "C:")) {
      if (isEof(readToken(in_))) {
        reason = reason_;
        return false;
      }
      continue;
    }
    for (const SectionKeyword& s : kSections) {
      if (!equalsNoCase(token, s.word)) continue;
      if (dir_[static_cast<size_t>(s.entry)] != 0) break;
      dir_[static_cast<size_t>(s.entry)] = static_cast<uint32_t>(out_.size());
      switch (s.kind) {
        case SectionKeyword::Text: done = textSection(s.entry, s.entry == 0); break;
        case SectionKeyword::SpriteSet: done = spriteSet(); break;
        case SectionKeyword::FileList: done = fileList(s.entry); break;
      }
      if (done && tooLarge()) done = false;
      break;
    }
    if (!done) {
      reason = reason_;
      return false;
    }
  }
  dir_[kDirectorySelfEntry] = static_cast<uint32_t>(out_.size());
  out_.patchU32(0, dir_[kDirectorySelfEntry]);
  for (uint32_t e : dir_) out_.u32(e);
  return true;
}

bool Compiler::textSection(int entry, bool header) {
  std::string v = readToken(in_);
  if (isEof(v)) return false;
  if (header && v != kStyleHeaderText) return false;
  if (!out_.countedString(v)) {
    reason_ = "Text too long";
    return false;
  }
  return true;
}

bool Compiler::spriteSet() {
  reason_.clear();
  std::string f = readToken(in_);
  if (isEof(f)) {
    reason_ = "End of File";
    return false;
  }
  auto path = resolve(f);
  if (!path) {
    reason_ = "Missing file: " + f;
    return false;
  }
  if (endsWithNoCase(f, ".sty")) {
    // A link to the file being replaced would point at itself once written.
    std::string name = f;
    for (char& c : name)
      if (c == '/') c = '\\';
    if (sameFile(*path, outputPath_) || name.size() >= 255) {
      reason_ = "Invalid file: " + f;
      return false;
    }
    out_.u8(2);
    out_.countedString(name);
  } else if (endsWithNoCase(f, ".bmp")) {
    Page page;
    if (!loadBitmapFile(*path, page)) {
      reason_ = "Cannot load bitmap: " + f;
      return false;
    }
    out_.u8(1);
    if (!encodeImage(out_, page, 0)) {
      reason_ = "Cannot save bitmap";
      return false;
    }
    bool tooMany = false;
    if (writeSpriteTable(out_, page, &tooMany) == 0) {
      reason_ = tooMany ? "Too many sprites" : "";
      return false;
    }
  } else {
    reason_ = "Invalid file: " + f;
    return false;
  }
  return objectList();
}

bool Compiler::objectList() {
  const size_t counts = out_.size() + 1;
  out_.u8(1);
  out_.u16(0);
  out_.u16(0);
  long records = 0, definitions = 0;
  for (std::string t = readToken(in_); !equalsNoCase(t, "END"); t = readToken(in_)) {
    const EntryKeyword* e = nullptr;
    for (const EntryKeyword& k : kEntries)
      if (equalsNoCase(t, k.word)) e = &k;
    if (e) {
      if (!parseEntry(e->kind)) {
        reason_ = e->reason;
        return false;
      }
      ++records;
      if (e->kind != Entry::Handle && e->kind != Entry::Metal) ++definitions;
      if (records > 0xFFFF) {
        reason_ = "Too many objects";
        return false;
      }
    } else if (isEof(t)) {
      reason_ = "End of file";
      return false;
    }
  }
  patchU16(out_, counts, static_cast<uint16_t>(records));
  patchU16(out_, counts + 2, static_cast<uint16_t>(definitions));
  return true;
}

bool Compiler::parseEntry(Entry kind) {
  const bool object = kind == Entry::Activate || kind == Entry::Constant;
  int64_t first = 0, last = 0, x = 0, y = 0, sound = 0;
  int64_t area[4] = {0, 0, 0, 0};
  int subtype = 0;
  constexpr int64_t kS16Min = std::numeric_limits<int16_t>::min(), kS16Max = std::numeric_limits<int16_t>::max();
  for (;;) {
    std::string t = readToken(in_);
    if (isEof(t)) return false;
    if (equalsNoCase(t, "Done")) break;
    if (equalsNoCase(t, "Frame:")) {
      if (!readValue(0, 0xFFFF, first)) return false;
      std::string m = readToken(in_);
      if (equalsNoCase(m, "thru")) {
        if (!readValue(0, 0xFFFF, last)) return false;
      } else if (equalsNoCase(m, "only")) {
        last = first;
      } else {
        return false;
      }
    } else if (kind != Entry::Metal && equalsNoCase(t, "Point:")) {
      if (!readValue(kS16Min, kS16Max, x) || !readValue(kS16Min, kS16Max, y)) return false;
    } else if (object && equalsNoCase(t, "Rect:")) {
      for (int64_t& a : area)
        if (!readValue(kS16Min, kS16Max, a)) return false;
    } else if (object && equalsNoCase(t, "Circle:")) {
      for (int i = 0; i < 3; ++i)
        if (!readValue(kS16Min, kS16Max, area[i])) return false;
      area[3] = -9999;
    } else if (object && equalsNoCase(t, "Type:")) {
      std::string name = readToken(in_);
      if (kind == Entry::Activate) {
        for (const TypeName& n : kActivateTypes)
          if (equalsNoCase(name, n.word)) subtype = n.code;
      } else {
        for (const TypeName& n : kConstantTypes)
          if (equalsNoCase(name, n.word)) subtype = n.code;
      }
    } else if (object && equalsNoCase(t, "Sound:")) {
      if (!readValue(0, 0xFFFF, sound)) return false;
    } else if (kind != Entry::Handle) {
      return false;
    }
  }
  if (object && (subtype == 0 || sound > kMaxSoundNumber || last < first)) return false;

  auto u16 = [&](int64_t v) { out_.u16(static_cast<uint16_t>(v)); };
  auto s16 = [&](int64_t v) { out_.s16(static_cast<int16_t>(v)); };
  switch (kind) {
    case Entry::Handle:
    case Entry::Window:
      out_.u8(kind == Entry::Handle ? 1 : 2);
      u16(first);
      u16(last);
      s16(x);
      s16(y);
      break;
    case Entry::Metal:
      out_.u8(20);
      u16(first);
      u16(last);
      break;
    case Entry::Activate:
    case Entry::Constant:
      out_.u8(kind == Entry::Activate ? 3 : 4);
      out_.u8(static_cast<uint8_t>(subtype));
      u16(first);
      u16(last);
      for (int64_t a : area) s16(a);
      s16(x);
      s16(y);
      out_.u8(static_cast<uint8_t>(sound));
      break;
  }
  return true;
}

// The kinds of file each list may hold: the game reads Music and Sounds as
// whole files and Images as image records, so the kinds must not mix.
bool kindAllowed(int entry, const std::string& name) {
  const bool bmp = endsWithNoCase(name, ".bmp");
  switch (entry) {
    case kMusicEntry:
    case kSoundsEntry: return endsWithNoCase(name, ".wav") || endsWithNoCase(name, ".mid");
    case kImagesEntry: return bmp;
    default: return true;
  }
}

bool Compiler::fileList(int entry) {
  const bool anyType = entry == kFilesEntry;
  const size_t countAt = out_.size() + 1;
  out_.u8(1);
  out_.u8(0);
  int64_t number = 0;
  std::string file = "Nothing";
  int count = 0;
  for (std::string t = readToken(in_); !equalsNoCase(t, "END"); t = readToken(in_)) {
    if (equalsNoCase(t, "Number:")) {
      if (!readValue(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), number) ||
          number < 0 || number > kMaxSoundNumber) {
        reason_ = "Invalid Number";
        return false;
      }
    } else if (equalsNoCase(t, "File:")) {
      std::string n = readToken(in_);
      if (isEof(n)) {
        reason_ = "End of file";
        return false;
      }
      if ((!anyType && !kindAllowed(entry, n)) || !staysInside(n)) {
        reason_ = "Invalid filename";
        return false;
      }
      file = n;
    } else if (equalsNoCase(t, "Done")) {
      if (++count > kMaxListEntries) {
        reason_ = "Too many files";
        return false;
      }
      if (!anyType && !kindAllowed(entry, file)) {
        reason_ = "Invalid filename";
        return false;
      }
      out_.u8(static_cast<uint8_t>(number));
      auto path = resolve(file);
      if (endsWithNoCase(file, ".bmp")) {
        if (!path) {
          reason_ = "Missing file";
          return false;
        }
        Page page;
        if (!loadBitmapFile(*path, page)) {
          reason_ = "Cannot load bitmap";
          return false;
        }
        if (!encodeImage(out_, page, 0)) {
          reason_ = "Cannot compress bitmap";
          return false;
        }
      } else {
        out_.u8(1);
        if (!path || !compressFile(*path, out_)) {
          reason_ = "Cannot compress file";
          return false;
        }
      }
      if (tooLarge()) return false;
    } else if (isEof(t)) {
      reason_ = "End of file";
      return false;
    }
  }
  out_.data()[countAt] = static_cast<uint8_t>(count);
  return true;
}

}  // namespace

std::string styleOutputPath(const std::string& templatePath) {
  if (templatePath.size() <= 4) return {};
  return templatePath.substr(0, templatePath.size() - 4) + ".sty";
}

bool compileTemplate(const std::string& path, MessageLines& msg, const std::string& folder) {
  if (path.size() <= 4 || !endsWithNoCase(path, ".stt")) {
    msg.set("Error", "Invalid Filename (must be *.stt)", true);
    return false;
  }
  std::vector<uint8_t> text;
  if (!readWholeFile(path, text, kMaxTemplateBytes)) {
    msg.set("Error", "Cannot Open File", true);
    return false;
  }
  const std::string output = styleOutputPath(path);
  AtomicFile file;
  if (!file.open(output)) {
    msg.set("Error", "Cannot Create Output File", true);
    return false;
  }
  std::string base = folder;
  if (base.empty()) {
    size_t slash = path.find_last_of('/');
    base = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  }

  Compiler c(std::string(text.begin(), text.end()), base, output);
  std::string token, reason;
  if (!c.run(token, reason)) {
    file.discard();
    if (c.overlong()) {
      if (isEof(token)) token = c.overlongStart() + "...";
      reason = "Word too long";
    }
    msg.set("Error in " + token, reason);
    return false;
  }
  if (!file.write(c.bytes()) || !file.commit()) {
    msg.set("Error", "Unable to write the file", true);
    return false;
  }
  return true;
}
