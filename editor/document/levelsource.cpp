/*
 * Turns a text, line by line, into the content of a level document. run resets the document and
 * passes each line through tokenize to statement, which picks the action by the first word and
 * writes straight into the document. Order matters: a style must be loaded before pieces, erasers
 * and objects, and automatic-metal affects the pieces that follow it. Intro and hint texts wait in
 * the builder until the last line has been read. The first error ends the build, and what earlier
 * statements did stays in the document.
 */
#include "editor/document/levelsource.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <vector>

#include "common/paths.h"
#include "common/text.h"
#include "editor/document/editorenv.h"
#include "editor/document/editorstyle.h"
#include "editor/document/graphicslayer.h"
#include "format/names.h"
#include "editor/document/leveldoc.h"

namespace {

// A bare word or a quoted text. The difference is kept because number refuses a quoted token, text
// demands one, and a statement may not begin with one.
struct Token {
  std::string text;
  bool quoted = false;
};

// Names of object definitions by kind and subtype.
std::string definitionName(const ObjectClass& d) {
  // Windows get one fixed word whatever their subtype.
  if (d.kind == OBJ_KIND_WINDOW) return "entrance";
  std::string name = subtypeName(d.kind, d.subtype);
  if (name == "unknown") return "";
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// Holds the state of a single build. run does not reset the line counter, the flags or the
// collected texts, so each source needs a builder of its own.
class Builder {
 public:
  Builder(EditorEnv& env, LevelDocClass& level) : env_(env), level_(level) {}

  bool run(std::string_view source, std::string& error);

 private:
  // Returns false in every case, so that a caller can report and leave in one statement. The line
  // number is the one run has reached.
  bool fail(const std::string& why) {
    error_ = "line " + std::to_string(line_) + ": " + why;
    return false;
  }
  bool tokenize(std::string_view text, std::vector<Token>& out);
  bool statement(std::vector<Token>& t);
  bool number(const Token& t, int low, int high, int& out, const char* what);
  bool text(const Token& t, std::string& out, const char* what);
  bool words(std::vector<Token>& t, size_t from, size_t count);
  bool needStyle();
  bool placement(std::vector<Token>& t, size_t at, int& x, int& y, int& flags, bool allowBehind, bool& behind);
  bool stampPiece(int index, int x, int y, int flags, bool behind);
  bool applyEraser(int index, int x, int y, int flags);
  bool placeObject(std::vector<Token>& t);
  bool addBox(std::vector<Token>& t);
  int findDefinition(const std::string& name);

  EditorEnv& env_;
  LevelDocClass& level_;
  int line_ = 0;
  std::string error_;
  bool styleLoaded_ = false;
  // While this is on, stamping a piece of type 20 also appends a metal box covering it.
  bool autoMetal_ = true;
  // One entry per line of text here, but one per hint statement in hints_, whose lines are already
  // joined.
  std::vector<std::string> introLines_;
  std::vector<std::string> hints_;
};

// Blanks separate tokens and a # outside quotes ends the line: size 640 200 # wide gives three
// tokens. A quote also ends a bare word, so a word and a text may touch. An empty line or a mere
// comment succeeds with no tokens.
bool Builder::tokenize(std::string_view s, std::vector<Token>& out) {
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      Token t;
      t.quoted = true;
      ++i;
      for (;;) {
        if (i >= s.size()) return fail("a text is missing its closing quote");
        char d = s[i++];
        if (d == '"') break;
        // A backslash escapes a quote or another backslash; before any other character it stays in
        // the text as written.
        if (d == '\\' && i < s.size() && (s[i] == '"' || s[i] == '\\')) d = s[i++];
        t.text.push_back(d);
      }
      out.push_back(std::move(t));
    } else {
      Token t;
      while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r' && s[i] != '"' && s[i] != '#')
        t.text.push_back(s[i++]);
      out.push_back(std::move(t));
    }
  }
  return true;
}

bool Builder::number(const Token& t, int low, int high, int& out, const char* what) {
  int v = 0;
  const char* b = t.text.data();
  const char* e = b + t.text.size();
  // The whole token has to be consumed, so 12x is refused, and so is +5, because from_chars takes
  // no plus sign. A value too large for an int shows up in ec and is also reported as not a
  // number.
  auto [p, ec] = std::from_chars(b, e, v);
  if (t.quoted || t.text.empty() || ec != std::errc() || p != e)
    return fail(std::string(what) + ": \"" + t.text + "\" is not a number");
  if (v < low || v > high)
    return fail(std::string(what) + " must lie within " + std::to_string(low) + ".." + std::to_string(high));
  out = v;
  return true;
}

bool Builder::text(const Token& t, std::string& out, const char* what) {
  if (!t.quoted) return fail(std::string(what) + " must be written in double quotes");
  // The length limit further down counts bytes after this conversion: an accented letter that
  // takes two bytes in UTF-8 counts as one.
  out = utf8ToCp1252(t.text);
  // The level file's texts end at their first zero byte.
  if (out.find('\0') != std::string::npos) return fail(std::string(what) + " may not hold a NUL character");
  if (out.size() > LevelDocClass::kMaxText) return fail(std::string(what) + " is longer than 254 bytes");
  return true;
}

// Demands exactly count tokens starting at index from. For size, with from 1 and count 2, the line
// must hold three tokens, and a fourth is reported as unexpected.
bool Builder::words(std::vector<Token>& t, size_t from, size_t count) {
  if (t.size() < from + count) return fail("\"" + t[0].text + "\" needs " + std::to_string(count) + " values");
  if (t.size() > from + count) return fail("unexpected \"" + t[from + count].text + "\"");
  return true;
}

// The flag is set by a style statement alone, so a style that was in env_ before the build does
// not satisfy this.
bool Builder::needStyle() {
  if (!styleLoaded_) return fail("name the style before placing anything");
  return true;
}

// "at X Y" followed by the options flip-lr, flip-ud and (when allowed) behind.
bool Builder::placement(std::vector<Token>& t, size_t at, int& x, int& y, int& flags, bool allowBehind,
                        bool& behind) {
  // at is the index of the word "at" itself. In piece 5 at 10 20 behind it is 2, the coordinates
  // are tokens 3 and 4, and the options begin at token 5.
  if (t.size() < at + 3 || toLowerAscii(t[at].text) != "at") return fail("expected \"at X Y\"");
  if (!number(t[at + 1], -32768, 32767, x, "x") || !number(t[at + 2], -32768, 32767, y, "y")) return false;
  flags = 0;
  behind = false;
  for (size_t i = at + 3; i < t.size(); ++i) {
    std::string w = toLowerAscii(t[i].text);
    if (w == "flip-lr")
      flags |= BLIT_MIRROR_LR;
    else if (w == "flip-ud")
      flags |= BLIT_MIRROR_UD;
    else if (w == "behind" && allowBehind)
      behind = true;
    else
      return fail("unknown option \"" + t[i].text + "\"");
  }
  return true;
}

bool Builder::stampPiece(int index, int x, int y, int flags, bool behind) {
  SpriteSetClass& set = env_.style->graphics;
  const SpriteClass* s = set.sprite(index);
  if (!set.loaded || !s) return fail("the style has no terrain piece " + std::to_string(index));
  if (s->width() <= 0 || s->height() <= 0) return fail("terrain piece " + std::to_string(index) + " is empty");
  GraphicsLayer& gfx = *env_.gfx;
  Rect src{s->left, s->top, s->right, s->bottom};
  Rect r{x, y, x + s->width(), y + s->height()};
  if (behind) {
    // The piece shows only where the terrain is empty.
    if (r.right <= 0 || r.bottom <= 0 || r.left >= level_.width || r.top >= level_.height) return true;
    // Limits the scratch page to the part inside the level: a piece 40 wide at x = -10 needs a
    // page 30 wide. The test before this has turned away pieces wholly outside, so both sides are
    // at least 1.
    Rect c{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, level_.width), std::min(r.bottom, level_.height)};
    int scratch = gfx.findFreePage();
    if (scratch < 0 || !gfx.createPage(scratch, c.width(), c.height())) return fail("out of pages");
    Rect sc{0, 0, c.width(), c.height()};
    // The order of the three copies makes the effect: save the terrain under the piece, draw the
    // piece over it, then lay the saved terrain back with its empty pixels transparent. The mirror
    // flags belong to the middle copy alone, since the saved terrain must return as it was.
    gfx.blit(scratch, &sc, level_.terrainPage, &c, 0);
    gfx.blit(level_.terrainPage, &r, set.page, &src, flags);
    gfx.blit(level_.terrainPage, &c, scratch, &sc, BLIT_TRANSPARENT);
    gfx.freePage(scratch);
  } else {
    gfx.blit(level_.terrainPage, &r, set.page, &src, flags | BLIT_TRANSPARENT);
  }
  if (s->type == 20 && autoMetal_) {
    auto* box = new BoxObjClass(env_);
    box->boxType = BoxObjClass::Metal;
    // Box corners are inclusive, hence the - 1 on the right and bottom, and they are kept within
    // the level. A piece 40 wide at x = -10 gives left 0 and right 29.
    box->left = std::clamp(r.left, 0, level_.width - 1);
    box->right = std::clamp(r.right - 1, 0, level_.width - 1);
    box->top = std::clamp(r.top, 0, level_.height - 1);
    box->bottom = std::clamp(r.bottom - 1, 0, level_.height - 1);
    level_.appendObject(box);
  }
  return true;
}

bool Builder::applyEraser(int index, int x, int y, int flags) {
  SpriteSetClass& set = env_.style->erasers;
  const SpriteClass* s = set.sprite(index);
  if (!set.loaded || !s) return fail("the style has no eraser " + std::to_string(index));
  if (s->width() <= 0 || s->height() <= 0) return fail("eraser " + std::to_string(index) + " is empty");
  Rect src{s->left, s->top, s->right, s->bottom};
  Rect r{x, y, x + s->width(), y + s->height()};
  env_.gfx->blit(level_.terrainPage, &r, set.page, &src, flags);
  return true;
}

// Takes a name with an optional number counted from 1: entrance.2 is the second definition called
// entrance, found by counting wanted down at each match. Without a dot the first match is
// returned. The result is -1 when there are too few matches or the number is malformed, as in
// entrance.0 or entrance.2x.
int Builder::findDefinition(const std::string& recipe) {
  const SpriteSetClass& set = env_.style->objects;
  int wanted = 1;
  std::string name = toLowerAscii(recipe);
  size_t dot = name.find('.');
  if (dot != std::string::npos) {
    auto [p, ec] = std::from_chars(name.data() + dot + 1, name.data() + name.size(), wanted);
    if (ec != std::errc() || p != name.data() + name.size() || wanted < 1) return -1;
    name.resize(dot);
  }
  // Replaced after the number has been cut off, so window.2 means the same as entrance.2.
  if (name == "window") name = "entrance";
  for (int i = 0; i < set.objectCount; ++i)
    if (definitionName(set.objects[static_cast<size_t>(i)]) == name && --wanted == 0) return i;
  return -1;
}

bool Builder::placeObject(std::vector<Token>& t) {
  if (!needStyle()) return false;
  if (t.size() < 2) return fail("\"object\" needs a definition");
  const SpriteSetClass& set = env_.style->objects;
  int def = -1;
  // A leading digit selects a definition by its index in the style; anything else is looked up by
  // name.
  if (!t[1].text.empty() && std::isdigit(static_cast<unsigned char>(t[1].text[0]))) {
    if (!number(t[1], 0, 65535, def, "definition")) return false;
    if (def >= set.objectCount) return fail("the style has no object definition " + t[1].text);
  } else {
    def = findDefinition(t[1].text);
    if (def < 0) return fail("the style has no object \"" + t[1].text + "\"");
  }
  if (t.size() < 5 || toLowerAscii(t[2].text) != "at") return fail("expected \"at X Y\"");
  // Until it is appended, this function has to free the object. Errors are therefore gathered in
  // good, which also ends the option loop, and lead to the one delete below instead of returning
  // at once.
  auto* o = new StyleObjClass(env_);
  o->definitionIndex = def;
  bool dataGiven = false;
  bool good = number(t[3], -32768, 32767, o->x, "x") && number(t[4], -32768, 32767, o->y, "y");
  for (size_t i = 5; good && i < t.size(); ++i) {
    std::string w = toLowerAscii(t[i].text);
    if (w == "flip-lr") {
      o->flipLeftRight = 1;
    } else if (w == "flip-ud") {
      o->flipUpDown = 1;
    } else if (w == "fake") {
      o->fake = 1;
    } else if (w == "behind") {
      o->inBack = 1;
    } else if (w == "data") {
      // ++i steps over the number, which the loop would otherwise read as an option.
      good = i + 1 < t.size() ? number(t[++i], 0, 100, o->dataNumber, "data") : fail("\"data\" needs a number");
      dataGiven = true;
    } else {
      good = fail("unknown option \"" + t[i].text + "\"");
    }
  }
  if (!good) {
    delete o;
    return false;
  }
  if (!dataGiven && set.objects[static_cast<size_t>(def)].kind == 2) {
    // Entrances open in order: one after the highest placed so far.
    int highest = 0;
    // Starting from 0 gives the first entrance number 1. With 1 and 3 already placed the next gets
    // 4, as gaps are not filled. Boxes fail the cast and are passed over.
    for (BaseObjClass* p = level_.firstObject(); p; p = level_.nextObject(p)) {
      auto* s = dynamic_cast<StyleObjClass*>(p);
      const ObjectClass* d = s ? set.object(s->definitionIndex) : nullptr;
      if (d && d->kind == 2) highest = std::max(highest, s->dataNumber);
    }
    o->dataNumber = std::min(highest + 1, 100);
  }
  level_.appendObject(o);
  return true;
}

bool Builder::addBox(std::vector<Token>& t) {
  if (t.size() < 2) return fail("\"box\" needs a type: metal, left or right");
  std::string type = toLowerAscii(t[1].text);
  // 0 stands for an unknown word, which works because no type has that value.
  int boxType = type == "metal" ? 20 : type == "left" ? 21 : type == "right" ? 22 : 0;
  if (!boxType) return fail("unknown box type \"" + t[1].text + "\" (metal, left or right)");
  if (!words(t, 2, 4)) return false;
  int c[4];
  for (int i = 0; i < 4; ++i)
    if (!number(t[2 + static_cast<size_t>(i)], -32768, 32767, c[i], "corner")) return false;
  auto* box = new BoxObjClass(env_);
  box->boxType = boxType;
  // The two corners may be given in either order: 50 10 20 30 becomes left 20, top 10, right 50,
  // bottom 30.
  box->left = std::min(c[0], c[2]);
  box->right = std::max(c[0], c[2]);
  box->top = std::min(c[1], c[3]);
  box->bottom = std::max(c[1], c[3]);
  level_.appendObject(box);
  return true;
}

// t must hold at least one token, as t[0] is read without a test; run keeps empty lines away.
bool Builder::statement(std::vector<Token>& t) {
  if (t[0].quoted) return fail("a statement begins with a keyword");
  std::string k = toLowerAscii(t[0].text);
  if (k == "name" || k == "author") {
    if (!words(t, 1, 1)) return false;
    return text(t[1], k == "name" ? level_.name : level_.author, k == "name" ? "the name" : "the author");
  }
  if (k == "style") {
    if (!words(t, 1, 1)) return false;
    std::string file;
    if (!text(t[1], file, "the style")) return false;
    if (file.find_first_of("/\\") != std::string::npos)
      return fail("the style is a file name in the Styles folder, without folders");
    const std::string& folder = env_.vars.stylesFolder;
    // If the lookup finds nothing, the plain path is tried, which leaves it to loadStyle to report
    // the failure through messageLine2.
    std::string path = resolveInFolder(folder, file).value_or(folder + file);
    // The two numbers are offsets into path: where the name begins after the folder, and where the
    // last three characters begin. For Styles/a.bcd they are 7 and 9.
    if (!env_.style->loadStyle(path, static_cast<int>(folder.size()), static_cast<int>(path.size()) - 3))
      return fail("cannot load the style \"" + file + "\": " + env_.vars.messageLine2);
    styleLoaded_ = true;
    return true;
  }
  if (k == "size") {
    int w = 0, h = 0;
    if (!words(t, 1, 2) || !number(t[1], LevelDocClass::kMinWidth, LevelDocClass::kMaxWidth, w, "the width") ||
        !number(t[2], LevelDocClass::kMinHeight, LevelDocClass::kMaxHeight, h, "the height"))
      return false;
    // A width of 325 is refused here, not rounded.
    if (w % 10 || h % 10) return fail("width and height must be multiples of 10");
    return level_.resize(w, h) || fail("out of pages");
  }
  // Statements that store one number differ only in target and range, so a row in this table is
  // all that another one needs.
  struct Field {
    const char* key;
    int* target;
    int low, high;
  } fields[] = {{"pibbets", &level_.pibbetCount, 0, 255}, {"save", &level_.toSave, 0, 255},
                {"rate", &level_.releaseRate, 0, 255},     {"music", &level_.music, 0, 40}};
  for (const Field& f : fields)
    if (k == f.key) return words(t, 1, 1) && number(t[1], f.low, f.high, *f.target, f.key);
  if (k == "time") {
    if (!words(t, 1, 1)) return false;
    size_t colon = t[1].text.find(':');
    if (colon == std::string::npos) return fail("the time is written minutes:seconds, as 5:00");
    // Each half becomes a token of its own and goes through number, so 5: fails on an empty half
    // and 5:30:1 on the second half, 30:1.
    Token m{t[1].text.substr(0, colon)}, s{t[1].text.substr(colon + 1)};
    if (!number(m, 0, 255, level_.minutes, "minutes") || !number(s, 0, 59, level_.seconds, "seconds"))
      return false;
    if (level_.minutes == 0 && level_.seconds < 5) return fail("the time limit must be at least 0:05");
    return true;
  }
  if (k == "start") {
    int x = 0, y = 0;
    if (!words(t, 1, 2) || !number(t[1], 0, LevelDocClass::kMaxWidth, x, "x") ||
        !number(t[2], 0, LevelDocClass::kMaxHeight, y, "y"))
      return false;
    // Measured against the size in force at this line: with a width of 640 the largest x is 320. A
    // start that needs a larger level has to come after the size statement.
    if (x > level_.width - 320 || y > level_.height - 200)
      return fail("the starting view must lie within the level (at most " + std::to_string(level_.width - 320) +
                  " " + std::to_string(level_.height - 200) + ")");
    level_.startX = x;
    level_.startY = y;
    return true;
  }
  if (k == "background") {
    int c[3];
    if (!words(t, 1, 3)) return false;
    for (int i = 0; i < 3; ++i)
      if (!number(t[1 + static_cast<size_t>(i)], 0, 255, c[i], "a colour")) return false;
    // The first number goes into the lowest byte: 1 2 3 is stored as 0x030201.
    level_.background = static_cast<uint32_t>(c[0] | (c[1] << 8) | (c[2] << 16));
    return true;
  }
  if (k == "skill" || k == "skills") {
    // With the keyword, a complete line has an odd number of tokens: two pairs make five.
    if (t.size() < 3 || t.size() % 2 == 0) return fail("expected pairs of a skill and a count");
    for (size_t i = 1; i + 1 < t.size(); i += 2) {
      std::string s = toLowerAscii(t[i].text);
      // Dropping one final s lets climbers stand for climber.
      if (!s.empty() && s.back() == 's') s.pop_back();
      auto it = std::find(kSkillWords.begin(), kSkillWords.end(), s);
      if (it == kSkillWords.end())
        return fail("unknown skill \"" + t[i].text +
                    "\" (climber, floater, bomber, blocker, builder, basher, miner, digger)");
      // The position of a word in kSkillWords is used as the index into skillCounts, so both must
      // keep the same order.
      if (!number(t[i + 1], 0, 255, level_.skillCounts[it - kSkillWords.begin()], "a skill count"))
        return false;
    }
    return true;
  }
  if (k == "intro" || k == "hint") {
    if (t.size() < 2) return fail("\"" + t[0].text + "\" needs at least one line of text");
    std::vector<std::string> lines;
    for (size_t i = 1; i < t.size(); ++i) {
      std::string line;
      if (!text(t[i], line, "a line")) return false;
      lines.push_back(line);
    }
    auto& target = k == "intro" ? introLines_ : hints_;
    // Lines from several intro statements run on as one text, whereas each hint statement makes
    // one separate hint.
    if (k == "intro") {
      target.insert(target.end(), lines.begin(), lines.end());
    } else {
      std::string hint;
      for (size_t i = 0; i < lines.size(); ++i) hint += (i ? "\r\n" : "") + lines[i];
      target.push_back(hint);
    }
    return true;
  }
  if (k == "automatic-metal") {
    if (!words(t, 1, 1)) return false;
    std::string v = toLowerAscii(t[1].text);
    if (v != "on" && v != "off") return fail("automatic-metal is on or off");
    autoMetal_ = v == "on";
    return true;
  }
  if (k == "piece" || k == "erase") {
    if (!needStyle()) return false;
    int index = 0, x = 0, y = 0, flags = 0;
    bool behind = false;
    if (t.size() < 2) return fail("\"" + t[0].text + "\" needs the number of " + (k == "piece" ? "a piece" : "an eraser"));
    if (!number(t[1], 0, 65535, index, k == "piece" ? "the piece" : "the eraser")) return false;
    // Erasers pass false for allowBehind, so behind on an erase line is reported as an unknown
    // option.
    if (!placement(t, 2, x, y, flags, k == "piece", behind)) return false;
    return k == "piece" ? stampPiece(index, x, y, flags, behind) : applyEraser(index, x, y, flags);
  }
  if (k == "object") return placeObject(t);
  if (k == "box") return addBox(t);
  return fail("unknown keyword \"" + t[0].text + "\"");
}

bool Builder::run(std::string_view source, std::string& error) {
  // The old content is gone from here on, even if the very first line turns out to be wrong.
  level_.resetToNew();
  size_t start = 0;
  // With <= an empty source, or the empty rest after a final newline, still passes through once as
  // an empty line; find then returns npos and the break ends the loop.
  while (start <= source.size()) {
    size_t end = source.find('\n', start);
    std::string_view lineText = source.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    ++line_;
    std::vector<Token> tokens;
    if (!tokenize(lineText, tokens) || (!tokens.empty() && !statement(tokens))) {
      error = error_;
      return false;
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  std::string intro, hints;
  for (size_t i = 0; i < introLines_.size(); ++i) intro += (i ? "\r\n" : "") + introLines_[i];
  for (size_t i = 0; i < hints_.size(); ++i) hints += (i ? "\r\n\r\n" : "") + hints_[i];
  // Each line has passed the limit in text, but the joined result can still exceed it: two lines
  // of 200 bytes and their separator make 402.
  if (intro.size() > LevelDocClass::kMaxText || hints.size() > LevelDocClass::kMaxText) {
    error = intro.size() > LevelDocClass::kMaxText ? "the introduction is longer than 254 bytes"
                                                   : "the hints are longer than 254 bytes together";
    return false;
  }
  level_.intro = intro;
  level_.hints = hints;
  // This check and the next concern the source as a whole, so statements may come in either order,
  // such as save before pibbets. Their messages carry no line number.
  if (!styleLoaded_) {
    error = "the source names no style";
    return false;
  }
  if (level_.toSave > level_.pibbetCount) {
    error = "more pibbets to save than there are";
    return false;
  }
  // Left until the end so that objects are judged by the final size, which a later size statement
  // may still have changed.
  level_.validate();
  return true;
}

}  // namespace

bool buildLevelFromSource(EditorEnv& env, LevelDocClass& level, std::string_view source, std::string& error) {
  // The builder uses both pointers without testing them, so this check has to come first.
  if (!env.gfx || !env.style) {
    error = "no editor style";
    return false;
  }
  Builder b(env, level);
  return b.run(source, error);
}
