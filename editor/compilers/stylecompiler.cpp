/*
 * Compiles a text template into a style file. compileTemplate() reads the text, opens the output
 * and gives the text to a Compiler, which takes it token by token and builds the result in memory.
 * run() looks up each section word in kSections, notes the section's offset in dir_ and calls
 * textSection(), spriteSet() or fileList(); the directory follows after the last section. A parser
 * that fails leaves its explanation in reason_, and the output file is written only after a run
 * without errors.
 */
#include "editor/compilers/stylecompiler.h"

#include <sys/stat.h>

#include <array>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "common/atomicfile.h"
#include "common/bytes.h"
#include "common/paths.h"
#include "editor/compilers/bmpreader.h"
#include "format/imagerecord.h"
#include "format/limits.h"
#include "format/names.h"
#include "format/objecttable.h"
#include "format/packedfile.h"
#include "format/spritetable.h"
#include "format/styledir.h"

namespace {

// A template above 4 MiB is reported like one that cannot be opened.
constexpr uint64_t kMaxTemplateBytes = uint64_t{4} << 20;
// The directory holds u32 offsets; stay well below what they can address.
constexpr size_t kMaxStyleBytes = size_t{1} << 30;

// entry is the section's slot in the directory, and kind selects the parser that run() calls for
// it.
struct SectionKeyword {
  const char* word;
  int entry;
  enum Kind { Text, SpriteSet, FileList } kind;
};
constexpr SectionKeyword kSections[] = {
    {"Header:", STY_DIR_HEADER, SectionKeyword::Text},
    {"Style:", STY_DIR_STYLE, SectionKeyword::Text},
    {"Author:", STY_DIR_AUTHOR, SectionKeyword::Text},
    {"Standards:", STY_DIR_STANDARDS, SectionKeyword::SpriteSet},
    {"Sketches:", STY_DIR_SKETCHES, SectionKeyword::SpriteSet},
    {"Erasers:", STY_DIR_ERASERS, SectionKeyword::SpriteSet},
    {"Pibbets:", STY_DIR_PIBBETS, SectionKeyword::SpriteSet},
    {"Objects:", STY_DIR_OBJECTS, SectionKeyword::SpriteSet},
    {"Graphics:", STY_DIR_GRAPHICS, SectionKeyword::SpriteSet},
    {"Music:", STY_DIR_MUSIC, SectionKeyword::FileList},
    {"Sounds:", STY_DIR_SOUNDS, SectionKeyword::FileList},
    {"Images:", STY_DIR_IMAGES, SectionKeyword::FileList},
    {"Files:", STY_DIR_FILES, SectionKeyword::FileList},
};

enum class Entry { Handle, Metal, Window, Activate, Constant };
// reason is the message shown when parseEntry() refuses an entry of this kind.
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

// The end of the input arrives as a token like the others. This test is case-sensitive, unlike the
// keyword comparisons.
bool isEof(const std::string& t) { return t == "eof"; }

// A relative name whose ".." never climbs above the folder.
bool staysInside(const std::string& name) {
  std::string n = normalizeSeparators(name);
  // Absolute paths and names with a drive letter are refused, whichever separator they use.
  if (n.empty() || n.front() == '/' || (n.size() >= 2 && n[1] == ':')) return false;
  // Calls that take a C string would see only the part before the zero.
  if (n.find('\0') != std::string::npos) return false;
  int depth = 0;
  size_t start = 0;
  while (start <= n.size()) {
    size_t slash = n.find('/', start);
    std::string part = n.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part == "..") {
      // Tested at each step, not just at the end: "a/../b" passes with depths 1, 0, 1, while
      // "../a" fails at once although it would end at 0.
      if (--depth < 0) return false;
    } else if (!part.empty() && part != ".") {
      ++depth;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  // Depth 0 names the folder itself, as "a/.." does, and not a file in it.
  return depth > 0;
}

// Compares device and inode, so different spellings of a path and links to one file count as
// equal. False when either file does not exist, as with an output that has never been written.
bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// Handles one template per object. The section parsers share in_, out_ and reason_, so each must
// consume its section up to the end before run() reads the next section word.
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
  bool parseEntry(Entry kind, ObjectTableWriter& table);
  bool fileList(int entry);
  bool readValue(int64_t low, int64_t high, int64_t& v) { return readNumber(in_, low, high, v); }
  std::optional<std::string> resolve(const std::string& name) const;
  // Called after data has been appended; it also sets reason_, so callers just return false.
  bool tooLarge() {
    if (out_.size() <= kMaxStyleBytes) return false;
    reason_ = "Style file too large";
    return true;
  }

  TemplateReader in_;
  ByteWriter out_;
  std::string folder_;
  std::string outputPath_;
  // Often set before a step as its default message, then replaced by a more exact one.
  std::string reason_;
  StyleDirectory dir_;
};

// Gives nothing for a name that leaves the folder, a missing file or anything but a regular file;
// callers report all of these alike.
std::optional<std::string> Compiler::resolve(const std::string& name) const {
  if (!staysInside(name)) return std::nullopt;
  auto path = resolveInFolder(folder_, name, true);
  if (!path || !isRegularFile(*path)) return std::nullopt;
  return path;
}

bool Compiler::run(std::string& token, std::string& reason) {
  // These four bytes come before the first section, so no section starts at offset 0.
  out_.bytes("0000", 4);
  for (;;) {
    token = readToken(in_);
    // Default for this round: it covers unknown words, repeated sections and a text section that
    // ends early or has the wrong identification.
    reason_ = "Invalid Section Name";
    // The only way to succeed. If the input ends without this word, "eof" matches no section and
    // the run fails.
    if (equalsNoCase(token, "TheEnd")) break;
    bool done = false;
    // A comment takes exactly one token after "C:"; whatever follows is read as a section word
    // again.
    if (equalsNoCase(token, "C:")) {
      if (isEof(readToken(in_))) {
        reason = reason_;
        return false;
      }
      continue;
    }
    for (const SectionKeyword& s : kSections) {
      if (!equalsNoCase(token, s.word)) continue;
      // A second section of the same name leaves done false and so is an error.
      if (dir_.has(s.entry)) break;
      // Must be noted before the parser appends anything, since the offset is the current end of
      // the buffer.
      dir_.entry[static_cast<size_t>(s.entry)] = static_cast<uint32_t>(out_.size());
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
  // Comes last because the offsets are complete only now.
  dir_.write(out_);
  return true;
}

// Returning false without touching reason_ keeps the default message set by run().
bool Compiler::textSection(int entry, bool header) {
  std::string v = readToken(in_);
  if (isEof(v)) return false;
  if (header && v != kIdentificationText) return false;
  if (!out_.countedString(v)) {
    reason_ = "Text too long";
    return false;
  }
  return true;
}

bool Compiler::spriteSet() {
  // Clears the section default, so a failure that sets no text of its own, such as a sheet without
  // sprites, shows an empty second line.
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
    // The link is stored with backslashes, while the file was looked up under the name as the
    // template gives it.
    for (char& c : name)
      if (c == '/') c = '\\';
    if (sameFile(*path, outputPath_) || name.size() >= 255) {
      reason_ = "Invalid file: " + f;
      return false;
    }
    out_.u8(SET_FORM_LINK);
    out_.countedString(name);
  } else if (endsWithNoCase(f, ".bmp")) {
    Page page;
    if (!loadBitmapFile(*path, page)) {
      reason_ = "Cannot load bitmap: " + f;
      return false;
    }
    out_.u8(SET_FORM_INLINE);
    // Has to come before writeSpriteTable(), which overwrites the page's pixels.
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
  // Linked and inline sprite sets are both followed by an object list.
  return objectList();
}

// Reads entries up to END. Words outside an entry that match no keyword are skipped, so only a bad
// entry, too many records or the end of the input stops it early.
bool Compiler::objectList() {
  ObjectTableWriter table(out_);
  for (std::string t = readToken(in_); !equalsNoCase(t, "END"); t = readToken(in_)) {
    const EntryKeyword* e = nullptr;
    for (const EntryKeyword& k : kEntries)
      if (equalsNoCase(t, k.word)) e = &k;
    if (e) {
      if (!parseEntry(e->kind, table)) {
        reason_ = e->reason;
        return false;
      }
      if (table.records > 0xFFFF) {
        reason_ = "Too many objects";
        return false;
      }
    } else if (isEof(t)) {
      reason_ = "End of file";
      return false;
    }
  }
  return table.finish();
}

// Collects the values of one entry in locals until "Done" and hands them to the table only when
// all have passed, so a refused entry adds nothing. Values that are not given stay 0.
bool Compiler::parseEntry(Entry kind, ObjectTableWriter& table) {
  // Only these two kinds take an area, a type and a sound.
  const bool object = kind == Entry::Activate || kind == Entry::Constant;
  int64_t first = 0, last = 0, x = 0, y = 0, sound = 0;
  int64_t area[4] = {0, 0, 0, 0};
  int subtype = 0;
  constexpr int64_t kS16Min = std::numeric_limits<int16_t>::min(), kS16Max = std::numeric_limits<int16_t>::max();
  for (;;) {
    std::string t = readToken(in_);
    if (isEof(t)) return false;
    if (equalsNoCase(t, "Done")) break;
    // "Frame: 5 thru 9" sets 5 and 9; "Frame: 5 only" sets 5 and 5. A frame number without either
    // word is refused.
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
      // The mark takes the place of the fourth rectangle value. Both forms fill all four, so the
      // later of Rect: and Circle: wins.
      area[3] = kCircleMark;
    } else if (object && equalsNoCase(t, "Type:")) {
      std::string name = readToken(in_);
      // An unknown name leaves subtype as it was; if none was set before, the check after the loop
      // refuses the 0.
      for (const SubtypeName& n : subtypesOf(kind == Entry::Activate ? OBJ_KIND_ACTIVATE : OBJ_KIND_CONSTANT))
        if (equalsNoCase(name, n.word)) subtype = n.code;
    } else if (object && equalsNoCase(t, "Sound:")) {
      if (!readValue(0, 0xFFFF, sound)) return false;
    } else if (kind != Entry::Handle) {
      return false;
    }
  }
  if (object && (subtype == 0 || sound > kMaxMediaNumber || last < first)) return false;

  // The casts lose nothing, because each value was read within a 16-bit range.
  const SpriteRangeMark mark{static_cast<int>(first), static_cast<int>(last), static_cast<int>(x),
                             static_cast<int>(y)};
  switch (kind) {
    case Entry::Handle: table.hotspot(mark); break;
    case Entry::Metal: table.metal(mark); break;
    case Entry::Window:
    case Entry::Activate:
    case Entry::Constant: {
      ObjectDefinition d;
      d.kind = kind == Entry::Window ? OBJ_KIND_WINDOW : kind == Entry::Activate ? OBJ_KIND_ACTIVATE : OBJ_KIND_CONSTANT;
      d.subtype = subtype;
      d.first = mark.first;
      d.last = mark.last;
      // For a window the area, subtype and sound are still 0, since their keywords were refused
      // above.
      for (int i = 0; i < 4; ++i) d.area[i] = static_cast<int>(area[i]);
      d.x = mark.x;
      d.y = mark.y;
      d.sound = static_cast<int>(sound);
      table.definition(d);
      break;
    }
  }
  return true;
}

// The kinds of file each list may hold: the game reads Music and Sounds as
// whole files and Images as image records, so the kinds must not mix.
bool kindAllowed(int entry, const std::string& name) {
  const bool bmp = endsWithNoCase(name, ".bmp");
  switch (entry) {
    case STY_DIR_MUSIC:
    case STY_DIR_SOUNDS: return endsWithNoCase(name, ".wav") || endsWithNoCase(name, ".mid");
    case STY_DIR_IMAGES: return bmp;
    default: return true;
  }
}

// Writes one item per "Done". number and file keep their values from item to item, so an item that
// leaves one out uses the one before it.
bool Compiler::fileList(int entry) {
  const bool anyType = entry == STY_DIR_FILES;
  // Keeps the place of the count, which is known only at END and patched in there.
  const size_t countAt = writeFileListHead(out_);
  int64_t number = 0;
  std::string file = "Nothing";
  int count = 0;
  for (std::string t = readToken(in_); !equalsNoCase(t, "END"); t = readToken(in_)) {
    if (equalsNoCase(t, "Number:")) {
      // Reads the full 32-bit range first and narrows it after, with one message for both
      // failures.
      if (!readValue(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), number) ||
          number < 0 || number > kMaxMediaNumber) {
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
      // Catches an item with no File: before it, because the initial "Nothing" has none of the
      // required extensions.
      if (!anyType && !kindAllowed(entry, file)) {
        reason_ = "Invalid filename";
        return false;
      }
      out_.u8(static_cast<uint8_t>(number));
      auto path = resolve(file);
      // Decided by extension and not by section, so a bitmap under "Files:" also becomes an image
      // record.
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
        // encodeImage() writes its own leading 1, so both kinds of item have the same byte after
        // the number.
        out_.u8(1);
        if (!path || !writePackedFileBody(out_, *path)) {
          reason_ = "Cannot compress file";
          return false;
        }
      }
      // Checked for each item, so a long list stops at the item that crosses the limit.
      if (tooLarge()) return false;
    } else if (isEof(t)) {
      reason_ = "End of file";
      return false;
    }
  }
  patchFileListCount(out_, countAt, count);
  return true;
}

}  // namespace

// "a/b.stt" gives "a/b.sty"; a name of four characters or fewer gives an empty string.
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
  // Opened before compiling, so an output that cannot be created is reported without doing the
  // work.
  if (!file.open(output)) {
    msg.set("Error", "Cannot Create Output File", true);
    return false;
  }
  std::string base = folder;
  // Without a folder, file names are looked up beside the template, or in the current directory
  // when its path has no slash.
  if (base.empty()) {
    size_t slash = path.find_last_of('/');
    base = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  }

  Compiler c(std::string(text.begin(), text.end()), base, output);
  std::string token, reason;
  if (!c.run(token, reason)) {
    file.discard();
    // An overlong word replaces the parser's own reason. When the failing token is the end marker,
    // the start of that word is shown in its place.
    if (c.overlong()) {
      if (isEof(token)) token = c.overlongStart() + "...";
      reason = "Word too long";
    }
    // token is the last word read by the section loop, so a bad number in a list shows as "Error
    // in Music:" with "Invalid Number" below.
    msg.set("Error in " + token, reason);
    return false;
  }
  if (!file.write(c.bytes()) || !file.commit()) {
    msg.set("Error", "Unable to write the file", true);
    return false;
  }
  return true;
}
