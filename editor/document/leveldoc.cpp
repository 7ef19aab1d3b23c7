/*
 * Keeps one level in memory, edits its pages and object ring, and turns it into the bytes of a
 * level file and back. Objects hang in a circular list around the sentinel head_, and ring order
 * is both drawing order and file order. Saving composes a reduced map, builds the whole file in
 * memory and only then touches the disk. Reading loads the style first, then statistics, skill
 * counts, terrain and objects, whatever their order in the file. A failing step puts its reason in
 * env_.vars.messageLine2, and openLevel falls back to an empty level when reading fails.
 */
#include "editor/document/leveldoc.h"

#include <algorithm>

#include "common/atomicfile.h"
#include "common/fieldcopy.h"
#include "common/paths.h"
#include "common/text.h"
#include "editor/document/directories.h"
#include "editor/document/editorenv.h"
#include "editor/document/editorstyle.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/imageread.h"
#include "editor/document/imagewrite.h"
#include "format/levelsections.h"

// The sentinel starts linked to itself, which is what an empty ring looks like, so no list code
// needs a null check on next or prev.
LevelDocClass::LevelDocClass(EditorEnv& env) : env_(env), head_(env) {}

// The pages belong to the graphics layer but are freed here, so env_.gfx has to outlive the
// document. A page number below 0 means the page was never created.
LevelDocClass::~LevelDocClass() {
  removeAllObjects();
  if (env_.gfx) {
    for (int* p : {&terrainPage, &sketchPage, &compositionPage})
      if (*p >= 0) env_.gfx->freePage(*p);
  }
}

// ---- size, pages, validation ------------------------------------------------

bool LevelDocClass::replacePage(int& page, int w, int h, const char* fatalText) {
  // The new page is made before the old one is released, because the old picture is copied across.
  // One spare page is therefore needed even when the size stays the same. On failure the old page
  // and its number are left as they were.
  GraphicsLayer& gfx = *env_.gfx;
  int fresh = gfx.findFreePage();
  if (fresh < 0 || !gfx.createPage(fresh, w, h)) {
    env_.fatal(fatalText);
    return false;
  }
  if (gfx.valid(page)) {
    // Only the area common to both sizes is copied: going from 960 x 200 to 640 x 300 keeps the
    // top-left 640 x 200.
    int cw = std::min(w, gfx.pageWidth(page)), ch = std::min(h, gfx.pageHeight(page));
    Rect r{0, 0, cw, ch};
    gfx.blit(fresh, &r, page, &r, 0);
    gfx.freePage(page);
  }
  page = fresh;
  return true;
}

bool LevelDocClass::resize(int w, int h) {
  // Adding 9 before the division rounds up, so 961 becomes 970 while 960 stays 960. The limits are
  // applied after the rounding.
  w = std::clamp((std::max(w, 0) + 9) / 10 * 10, kMinWidth, kMaxWidth);
  h = std::clamp((std::max(h, 0) + 9) / 10 * 10, kMinHeight, kMaxHeight);
  if (!env_.gfx) return false;
  if (!replacePage(terrainPage, w, h, "Out of pages for Level") ||
      !replacePage(compositionPage, w, h, "Out of pages for Buffer") ||
      !replacePage(sketchPage, w, h, "Out of pages for sketches"))
    return false;
  if (w != width || h != height) scrollX = scrollY = 0;
  width = w;
  height = h;
  // Has to come after width and height are stored, since validate and fitToLevel measure against
  // them.
  validate();
  return true;
}

void LevelDocClass::clearPages(bool removeObjects) {
  if (env_.gfx) {
    env_.gfx->fill(terrainPage, 0);
    env_.gfx->fill(compositionPage, 0);
    env_.gfx->fill(sketchPage, 0);
  }
  if (removeObjects) removeAllObjects();
}

void LevelDocClass::resetToNew() {
  std::fill(std::begin(skillCounts), std::end(skillCounts), 0);
  minutes = 5;
  seconds = 0;
  pibbetCount = 40;
  toSave = 20;
  releaseRate = 50;
  name = "Untitled";
  author = "Anonymous";
  path = "Untitled";
  intro.clear();
  hints.clear();
  hasFile = 0;
  fileNameStart = extensionStart = 0;
  background = 0;
  music = 0;
  zoom = 1;
  scrollX = scrollY = 0;
  startX = startY = 0;
  // resize carries the old picture over into the new pages, so the clearing has to follow it. The
  // objects of the former level go in the same call.
  resize(960, 200);
  clearPages(true);
}

void LevelDocClass::validate() {
  BaseObjClass* o = head_.next;
  while (o != &head_) {
    // The successor is fetched first because removeObject deletes o.
    BaseObjClass* following = o->next;
    ObjRect b = o->bounds();
    // An object must reach at least pixel 2 and start before the last two pixels. In a level 960
    // wide, left = 957 stays and left = 958 is removed. A box that passes still spans three pixels
    // after fitToLevel clips it, for example 957 to 959.
    bool gone = b.right < 2 || b.bottom < 2 || b.top >= height - 2 || b.left >= width - 2;
    if (o->category() == 2 && (b.right - b.left < 2 || b.bottom - b.top < 2)) gone = true;
    if (gone)
      removeObject(o);
    else
      o->fitToLevel();
    o = following;
  }
  // The start view is a 320 x 200 window that must lie inside the level, so a width of 960 allows
  // startX from 0 to 640.
  startX = std::min(std::max(startX, 0), width - 320);
  startY = std::min(std::max(startY, 0), height - 200);
}

// ---- the object ring --------------------------------------------------------------

bool LevelDocClass::appendObject(BaseObjClass* object) {
  // The object goes in just before the sentinel, at the end of the ring, and is drawn after the
  // others. It must not be in a ring already, as its old neighbours would keep pointing to it. On
  // false the caller still owns it.
  if (!object || object == &head_) return false;
  object->prev = head_.prev;
  object->next = &head_;
  head_.prev->next = object;
  head_.prev = object;
  return true;
}

void LevelDocClass::removeObject(BaseObjClass* object) {
  if (!object || object == &head_) return;
  // The cursor moves on before the delete so that it never points to a freed object. It may land
  // on the sentinel, which objectAt treats as the start of the ring.
  if (cursor_ == object) cursor_ = object->next;
  object->prev->next = object->next;
  object->next->prev = object->prev;
  delete object;
}

void LevelDocClass::removeAllObjects() {
  while (head_.next != &head_) removeObject(head_.next);
  cursor_ = &head_;
}

int LevelDocClass::objectCount() const {
  int n = 0;
  for (const BaseObjClass* o = head_.next; o != &head_; o = o->next) ++n;
  return n;
}

// Makes the next objectAt begin behind this object, so that repeated picks at one point can step
// through overlapping objects. Null starts again at the first object.
void LevelDocClass::skipPast(BaseObjClass* object) { cursor_ = object ? object->next : head_.next; }

BaseObjClass* LevelDocClass::objectAt(int x, int y) {
  if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
  // The search goes once round the ring from the cursor, so an object just passed with skipPast is
  // tested last. In an empty ring start is the sentinel itself, and the loop ends after one step.
  // The cursor is not moved here.
  BaseObjClass* start = cursor_ == &head_ ? head_.next : cursor_;
  BaseObjClass* o = start;
  do {
    if (o != &head_ && o->hitTest(x, y)) return o;
    o = o->next;
  } while (o != start);
  return nullptr;
}

// The mask is made of category values: 1 for style objects, 2 for boxes, 3 for both. The
// sentinel's category 0 matches no mask.
void LevelDocClass::drawObjects(int page, int categoryMask, bool backPass) {
  for (BaseObjClass* o = head_.next; o != &head_; o = o->next)
    if (o->category() & categoryMask) o->draw(page, backPass);
}

void LevelDocClass::drawHighlights(int page, int categoryMask) {
  for (BaseObjClass* o = head_.next; o != &head_; o = o->next)
    if (o->category() & categoryMask) o->drawHighlight(page, false);
}

// ---- the map --------------------------------------------------------------------

void LevelDocClass::drawMap(int mapPage) {
  GraphicsLayer* gfx = env_.gfx;
  if (!gfx || !gfx->valid(compositionPage) || !gfx->valid(mapPage)) return;
  // StyleObjClass::draw looks at this setting, so switching it off keeps hints out of the map. The
  // user's value is put back as soon as the drawing is done.
  int savedHints = env_.vars.showHints;
  env_.vars.showHints = 0;
  gfx->fill(compositionPage, 0);
  drawObjects(compositionPage, 1, true);
  gfx->blit(compositionPage, nullptr, terrainPage, nullptr, BLIT_TRANSPARENT);
  drawObjects(compositionPage, 1, false);
  env_.vars.showHints = savedHints;

  const Page& comp = *gfx->page(compositionPage);
  Page& map = *gfx->page(mapPage);
  bool is555 = gfx->is555();
  // Testing the last pixel of each 5 x 5 block keeps the reads inside the composition page and
  // skips partial blocks. A 960 x 200 level fills a map of 192 x 40.
  for (int j = 0; j < map.height && 5 * j + 4 < comp.height; ++j) {
    for (int i = 0; i < map.width && 5 * i + 4 < comp.width; ++i) {
      int r = 0, g = 0, b = 0;
      for (int dy = 0; dy < 5; ++dy) {
        const uint16_t* row = comp.row(5 * j + dy) + 5 * i;
        for (int dx = 0; dx < 5; ++dx) {
          uint16_t c = row[dx];
          // Channels are scaled to 8 bits before summing: five-bit values by 8, the six-bit green
          // of 565 by 4. Ten pixels of red 31 among 25, the rest black, give 10 * 248 / 25 = 99.
          if (is555) {
            r += ((c >> 10) & 0x1F) * 8;
            g += ((c >> 5) & 0x1F) * 8;
          } else {
            r += ((c >> 11) & 0x1F) * 8;
            g += ((c >> 5) & 0x3F) * 4;
          }
          b += (c & 0x1F) * 8;
        }
      }
      map.set(i, j, gfx->rgb(r / 25, g / 25, b / 25));
    }
  }
}

// ---- saving -------------------------------------------------------------------------

namespace {

// The Stats section's fields as the document holds them.
const FieldPair<LevelDocClass, LevelStatsRecord, std::string> kStatsTexts[] = {
    {&LevelDocClass::name, &LevelStatsRecord::name},
    {&LevelDocClass::author, &LevelStatsRecord::author},
    {&LevelDocClass::intro, &LevelStatsRecord::intro},
    {&LevelDocClass::hints, &LevelStatsRecord::hints},
};
// Saving and reading share these tables, so a field added here is handled in both directions. The
// background colour is copied by hand because it is a uint32_t and does not match the int member
// type.
const FieldPair<LevelDocClass, LevelStatsRecord, int> kStatsNumbers[] = {
    {&LevelDocClass::width, &LevelStatsRecord::width},
    {&LevelDocClass::height, &LevelStatsRecord::height},
    {&LevelDocClass::pibbetCount, &LevelStatsRecord::pibbetCount},
    {&LevelDocClass::toSave, &LevelStatsRecord::toSave},
    {&LevelDocClass::releaseRate, &LevelStatsRecord::releaseRate},
    {&LevelDocClass::minutes, &LevelStatsRecord::minutes},
    {&LevelDocClass::seconds, &LevelStatsRecord::seconds},
    {&LevelDocClass::startX, &LevelStatsRecord::viewX},
    {&LevelDocClass::startY, &LevelStatsRecord::viewY},
    {&LevelDocClass::music, &LevelStatsRecord::music},
};

}  // namespace

bool LevelDocClass::textsFit() {
  struct Text {
    const std::string* text;
    bool crlf;
    const char* reason;
  } texts[] = {
      {&name, false, "The level name is too long"},
      {&author, false, "The author's name is too long"},
      {&intro, true, "The introduction is too long"},
      {&hints, true, "The hints are too long"},
  };
  for (const Text& t : texts) {
    // The limit applies to the bytes that are written, so the introduction and hints are measured
    // after toCrLf, the form buildLevelFile stores.
    size_t n = t.crlf ? toCrLf(*t.text).size() : t.text->size();
    if (n > kMaxText) {
      env_.vars.messageLine2 = t.reason;
      return false;
    }
  }
  return true;
}

bool LevelDocClass::buildLevelFile(std::vector<uint8_t>& bytes) {
  if (!env_.gfx || !env_.gfx->valid(terrainPage)) {
    env_.vars.messageLine2 = "Unable to write the file";
    return false;
  }
  std::string styleFile = env_.style ? env_.style->fileName() : std::string();
  if (styleFile.empty()) {
    env_.vars.messageLine2 = "Style must be in the Styles folder";
    return false;
  }
  if (styleFile.size() > kMaxText) {
    env_.vars.messageLine2 = "The style's file name is too long";
    return false;
  }
  if (!textsFit()) return false;

  GraphicsLayer& gfx = *env_.gfx;
  ByteWriter out;
  LevelPosClass dir;
  // These four bytes put the first section at offset 4. No section can then have offset 0, which
  // readLevel takes as a missing section.
  out.u32(0);
  dir.entry[LEV_HEADER] = static_cast<uint32_t>(out.size());
  writeHeaderSection(out);
  dir.entry[LEV_STYLE] = static_cast<uint32_t>(out.size());
  writeStyleSection(out, styleFile);
  dir.entry[LEV_STATS] = static_cast<uint32_t>(out.size());
  LevelStatsRecord stats;
  copyFieldsTo(kStatsTexts, *this, stats);
  copyFieldsTo(kStatsNumbers, *this, stats);
  stats.colour = background;
  stats.intro = toCrLf(intro);
  stats.hints = toCrLf(hints);
  writeStatsSection(out, stats);
  dir.entry[LEV_TOOLS] = static_cast<uint32_t>(out.size());
  std::array<int, kSkillCount> counts{};
  std::copy(std::begin(skillCounts), std::end(skillCounts), counts.begin());
  writeToolsSection(out, counts);

  dir.entry[LEV_MAP] = static_cast<uint32_t>(out.size());
  // readLevel accepts a section only if its first byte is 1.
  out.u8(1);
  // The map needs a scratch page for a moment. Width and height are multiples of 10 after resize,
  // so dividing by 5 leaves no remainder.
  int mapPage = gfx.findFreePage();
  if (mapPage < 0 || !gfx.createPage(mapPage, width / 5, height / 5)) {
    env_.fatal("Out of Empty Pages");
    env_.vars.messageLine2 = "Out of Empty Pages";
    return false;
  }
  drawMap(mapPage);
  bool mapGood = encodeLevelImage(out, *gfx.page(mapPage), gfx.is555());
  // Freed before the result is tested, so that a failed encoding does not keep the page occupied.
  gfx.freePage(mapPage);
  if (!mapGood) {
    env_.vars.messageLine2 = "Unable to write the file";
    return false;
  }

  dir.entry[LEV_OBJECTS] = static_cast<uint32_t>(out.size());
  out.u8(1);
  for (BaseObjClass* o = head_.next; o != &head_; o = o->next) {
    if (!o->write(out)) {
      env_.vars.messageLine2 = "Cannot save objects";
      return false;
    }
  }
  // The sentinel's record comes after those of all the objects and ends the section.
  head_.write(out);

  dir.entry[LEV_TERRAIN] = static_cast<uint32_t>(out.size());
  out.u8(1);
  if (!encodeLevelImage(out, *gfx.page(terrainPage), gfx.is555())) {
    env_.vars.messageLine2 = "Unable to write the file";
    return false;
  }
  dir.write(out);
  // The caller's vector is replaced only here, so it is unchanged after any failure.
  bytes = std::move(out.data());
  return true;
}

bool LevelDocClass::saveLevel(const std::string& filePath, int nameStart, int extStart) {
  UiBusy busy(env_.ui, true, false);
  if (!endsWithNoCase(filePath, ".lev")) {
    env_.vars.messageLine2 = "Must be an *.LEV file.";
    return false;
  }
  std::vector<uint8_t> bytes;
  // Everything that can be refused, such as long texts or objects out of range, is found before
  // the file is opened.
  if (!buildLevelFile(bytes)) return false;
  AtomicFile file;
  if (!file.open(filePath)) {
    env_.vars.messageLine2 = "Unable to open the file";
    return false;
  }
  if (!file.write(bytes) || !file.commit()) {
    env_.vars.messageLine2 = "Unable to write the file";
    return false;
  }
  // The document takes on the new path only after the commit, so a failed save leaves it tied to
  // its former file.
  path = filePath;
  hasFile = 1;
  fileNameStart = nameStart;
  extensionStart = extStart;
  return true;
}

std::string LevelDocClass::suggestedFileName() const {
  if (hasFile) return path;
  std::string out;
  // Only ASCII letters and digits are kept: "Level 1: Go!" gives "Level1Go.lev".
  for (char c : name)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out.push_back(c);
  return out + ".lev";
}

bool LevelDocClass::saveCurrent() {
  // openLevel sets hasFile only for ".lev" files, so an imported level has to be saved under a
  // name first.
  if (!hasFile) return false;
  return saveLevel(path, fileNameStart, extensionStart);
}

// ---- reading ------------------------------------------------------------------------

bool LevelDocClass::readImage(InStream& in, int& page, int& w, int& h, bool fillWithZero) {
  return env_.gfx && readImageToPage(*env_.gfx, in, page, w, h, fillWithZero, kMaxWidth);
}

bool LevelDocClass::readLevel(InStream& in) {
  // Each stage sets its text before it starts, so every early return already carries the right
  // reason. The text has meaning only when the result is false.
  std::string& reason = env_.vars.messageLine2;
  LevelPosClass dir;
  reason = "Invalid Header";
  if (!dir.read(in)) return false;
  // Moves to a section and consumes its leading byte, leaving the stream at the section's
  // contents. The error state is cleared first so that each section is judged by its own reads.
  auto section = [&](int e) {
    in.clearError();
    return dir.entry[e] != 0 && in.seek(dir.entry[e]) && in.u8() == 1 && in.ok();
  };

  if (!section(LEV_HEADER) || !readHeaderSection(in)) return false;

  reason = "Invalid Style";
  std::string styleName;
  if (!section(LEV_STYLE) || !readStyleSection(in, styleName)) return false;
  // Any folder stored with the style name is dropped, since styles are looked up in the Styles
  // folder: "Old\Default.sty" becomes "Default.sty".
  size_t cut = styleName.find_last_of("\\/");
  if (cut != std::string::npos) styleName.erase(0, cut + 1);
  if (!env_.style) return false;
  const std::string& folder = env_.vars.stylesFolder;
  std::string stylePath = resolveInFolder(folder, styleName).value_or(folder + styleName);
  // The two numbers are the positions of the file name and of the three-letter extension. With a
  // folder of 2 characters and "Default.sty" they are 2 and 10.
  if (!env_.style->loadStyle(stylePath, static_cast<int>(folder.size()),
                             static_cast<int>(stylePath.size()) - 3))
    return false;

  reason = "Invalid Stats";
  LevelStatsRecord stats;
  if (!section(LEV_STATS) || !readStatsSection(in, stats)) return false;
  copyFieldsFrom(kStatsTexts, *this, stats);
  copyFieldsFrom(kStatsNumbers, *this, stats);
  background = stats.colour;

  reason = "Invalid Tools";
  std::array<int, kSkillCount> counts{};
  if (!section(LEV_TOOLS) || !readToolsSection(in, counts)) return false;
  std::copy(counts.begin(), counts.end(), std::begin(skillCounts));

  reason = "Invalid Bitmap Data";
  if (!section(LEV_TERRAIN)) return false;
  int tw = 0, th = 0;
  if (!readImage(in, terrainPage, tw, th, true)) return false;
  // The image's own size overrides the one read from the statistics. resize then rounds it up,
  // matches the other two pages to it and clamps the start view just read.
  width = tw;
  height = th;
  if (!resize(tw, th)) return false;

  reason = "Invalid Objects";
  if (!section(LEV_OBJECTS)) return false;
  for (;;) {
    int cls = in.u16();
    // Tested before the end mark, so that a file cut short is not taken for a finished list.
    if (!in.ok()) return false;
    if (cls == 0) break;
    BaseObjClass* o = nullptr;
    if (cls == 1)
      o = new StyleObjClass(env_);
    else if (cls == 2)
      o = new BoxObjClass(env_);
    else
      return false;
    // Until appendObject succeeds the object belongs to this loop and must be deleted here.
    // Objects already appended stay in the ring for the caller to remove.
    if (!o->read(in) || !appendObject(o)) {
      delete o;
      return false;
    }
  }
  return true;
}

bool LevelDocClass::openLevel(const std::string& filePath, int nameStart, int extStart) {
  UiBusy busy(env_.ui, true, true);
  hasFile = 0;
  FileInStream in;
  if (!in.open(filePath)) {
    env_.vars.messageLine2 = "Unable to open file";
    return false;
  }
  removeAllObjects();
  bool good = false;
  // Nine characters are the length of "Homemade.", so for "C:\L\Homemade.003" with nameStart 5
  // exactly that prefix is compared.
  std::string fileName = nameStart >= 0 && static_cast<size_t>(nameStart) <= filePath.size()
                             ? filePath.substr(static_cast<size_t>(nameStart), 9)
                             : std::string();
  // The extension is tested first, so "Homemade.lev" is read as an ordinary level file.
  if (endsWithNoCase(filePath, ".lev")) {
    good = readLevel(in);
    if (good) hasFile = 1;
  } else if (equalsNoCase(fileName, "Homemade.") && importer_) {
    good = importer_(*this, in);
  } else {
    env_.vars.messageLine2 = "Invalid file type";
  }
  if (good) {
    path = filePath;
    fileNameStart = nameStart;
    extensionStart = extStart;
    zoom = 1;
    scrollX = scrollY = 0;
  } else {
    // A failed read may have replaced part of the level and the style, so both are emptied and the
    // interface is told about the style.
    resetToNew();
    if (env_.style) env_.style->clear();
    if (env_.ui) env_.ui->styleChanged();
  }
  return good;
}
