/*
 * Loads a compiled style into four sprite sets with their objects, records where its music lies,
 * and steps and draws object animations. EditorStyleClass::loadStyle opens the file and has each
 * SpriteSetClass read its section in a fixed order: sheet image, sprite rectangles, object
 * definitions. Objects keep a pointer to their set and draw through it, while the set blits from
 * the sheet page it owns in the graphics layer. Music is located but not read: the style's own
 * entries come first, then Default.sty fills the gaps.
 */
#include "editor/document/editorstyle.h"

#include <algorithm>
#include <filesystem>

#include "common/paths.h"
#include "editor/document/editorenv.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/imageread.h"
#include "format/objecttable.h"
#include "format/spritetable.h"

// ---- animation --------------------------------------------------------------

void ObjectClass::startAnimation() {
  // Kind 4 needs no start, since stepAnimation runs it without the flag. Starting again during a
  // run leaves currentFrame alone, so the run goes on rather than restarting.
  if (kind == 2 || kind == 3) animating = 1;
}

// Kind 2 rests on its last frame, kind 3 on its first. With frames 3 to 6, kind 2 goes 6, 3, 4, 5,
// 6 and stops, while kind 3 goes 3, 4, 5, 6, 3 and stops.
void ObjectClass::stepAnimation() {
  if (kind == 2) {
    if (!animating) return;
    currentFrame += 1;
    if (currentFrame > lastFrame) currentFrame = firstFrame;
    // Tested after the wrap, so a window with a single frame stops on its first step.
    if (currentFrame == lastFrame) animating = 0;
  } else if (kind == 3) {
    if (!animating) return;
    currentFrame += 1;
    if (currentFrame > lastFrame) {
      animating = 0;
      currentFrame = firstFrame;
    }
  } else if (kind == 4) {
    currentFrame += 1;
    if (currentFrame > lastFrame) currentFrame = firstFrame;
  }
}

int ObjectClass::frameWidth() const {
  const SpriteClass* s = owner_ ? owner_->sprite(currentFrame) : nullptr;
  return s ? s->width() : 0;
}

int ObjectClass::frameHeight() const {
  const SpriteClass* s = owner_ ? owner_->sprite(currentFrame) : nullptr;
  return s ? s->height() : 0;
}

void ObjectClass::drawFrame(int page, int x, int y, bool flipLeftRight, bool flipUpDown) const {
  // The owner is set by SpriteSetClass::readObjects; an object built elsewhere has none and draws
  // nothing.
  if (!owner_) return;
  int flags = BLIT_TRANSPARENT | (flipLeftRight ? BLIT_MIRROR_LR : 0) | (flipUpDown ? BLIT_MIRROR_UD : 0);
  owner_->drawSprite(page, currentFrame, x, y, flags);
}

// ---- sprite sets --------------------------------------------------------------

SpriteSetClass::~SpriteSetClass() { clear(); }

void SpriteSetClass::clear() {
  sprites.clear();
  objects.clear();
  // The page is given back before its number is reset; the -1 then keeps a second clear from
  // freeing a slot that may hold another picture. The destructor comes through here too, so the
  // graphics layer must outlive the set.
  if (gfx_ && page >= 0) gfx_->freePage(page);
  loaded = 0;
  page = -1;
  spriteCount = objectCount = 0;
  zoom = 1;
  scrollX = scrollY = 0;
  sheetWidth = sheetHeight = 0;
}

// A bad index gives null, which the frame size and draw methods rely on. The pointer goes stale at
// the next load or clear.
const SpriteClass* SpriteSetClass::sprite(int index) const {
  return index >= 0 && index < spriteCount ? &sprites[static_cast<size_t>(index)] : nullptr;
}

ObjectClass* SpriteSetClass::object(int index) {
  return index >= 0 && index < objectCount ? &objects[static_cast<size_t>(index)] : nullptr;
}

const ObjectClass* SpriteSetClass::object(int index) const {
  return index >= 0 && index < objectCount ? &objects[static_cast<size_t>(index)] : nullptr;
}

int SpriteSetClass::spriteAt(int x, int y) const {
  for (int i = 0; i < spriteCount; ++i) {
    const SpriteClass& s = sprites[static_cast<size_t>(i)];
    // A sprite spanning 0 to 16 holds x = 15, while x = 16 belongs to a neighbour that starts
    // there.
    if (x >= s.left && x < s.right && y >= s.top && y < s.bottom) return i;
  }
  return -1;
}

void SpriteSetClass::drawSprite(int destPage, int index, int x, int y, int flags) const {
  const SpriteClass* s = sprite(index);
  if (!s || !gfx_ || s->width() <= 0 || s->height() <= 0) return;
  Rect src{s->left, s->top, s->right, s->bottom};
  Rect dst{x, y, x + s->width(), y + s->height()};
  gfx_->blit(destPage, &dst, page, &src, flags);
}

namespace {

int directoryEntryFor(int kind) {
  switch (kind) {
    case SpriteSetClass::Graphics: return STY_DIR_GRAPHICS;
    case SpriteSetClass::Sketches: return STY_DIR_SKETCHES;
    case SpriteSetClass::Erasers: return STY_DIR_ERASERS;
    case SpriteSetClass::Objects: return STY_DIR_OBJECTS;
    default: return -1;
  }
}

}  // namespace

bool SpriteSetClass::load(InStream& in, const StylePosClass& directory, int kind,
                          const std::string& stylesFolder) {
  clear();
  int entry = directoryEntryFor(kind);
  if (entry < 0 || !gfx_ || !directory.seek(in, entry)) return false;
  int form = 0;
  std::string name;
  bool good = false;
  if (!readSpriteSetHead(in, form, name)) {
    good = false;
  } else if (form == SET_FORM_INLINE) {
    good = readSection(in);
  } else if (form == SET_FORM_LINK) {
    // One level of link, confined to the Styles folder.
    std::optional<std::string> linked = resolveInFolder(stylesFolder, name);
    FileInStream other;
    StylePosClass otherDir;
    int otherForm = 0;
    std::string otherLink;
    // The linked file's own directory gives the position, under the same entry number. Insisting
    // on the inline form ends the chain here, even when a style links back to itself.
    if (linked && other.open(*linked) && otherDir.read(other) && otherDir.seek(other, entry) &&
        readSpriteSetHead(other, otherForm, otherLink) && otherForm == SET_FORM_INLINE)
      good = readSection(other);
  }
  // readSection can fail after it has taken a page or filled the sprites, so the set is cleared a
  // second time.
  if (!good) {
    clear();
    return false;
  }
  loaded = 1;
  return true;
}

bool SpriteSetClass::readSection(InStream& in) {
  // The order matters: the sprite table is read against the sheet size, and the object marks are
  // applied within spriteCount.
  return readSheet(in) && readSprites(in) && readObjects(in);
}

bool SpriteSetClass::readSheet(InStream& in) {
  int w = 0, h = 0;
  if (!readImageToPage(*gfx_, in, page, w, h, false)) return false;
  sheetWidth = w;
  sheetHeight = h;
  return true;
}

bool SpriteSetClass::readSprites(InStream& in) {
  sprites.clear();
  spriteCount = 0;
  std::vector<SpriteRect> rects;
  if (!readSpriteTable(in, sheetWidth, sheetHeight, rects)) return false;
  sprites.assign(rects.size(), SpriteClass{});
  for (size_t i = 0; i < rects.size(); ++i) {
    sprites[i].left = rects[i].left;
    sprites[i].top = rects[i].top;
    sprites[i].right = rects[i].right;
    sprites[i].bottom = rects[i].bottom;
  }
  spriteCount = static_cast<int>(rects.size());
  return true;
}

bool SpriteSetClass::readObjects(InStream& in) {
  objects.clear();
  objectCount = 0;
  SheetObjectTable table;
  const bool ok = readObjectTable(in, table);
  for (const SpriteRangeMark& m : table.hotspots)
    forMarkedSprites(m, spriteCount, [&](int i) {
      sprites[static_cast<size_t>(i)].hotX = m.x;
      sprites[static_cast<size_t>(i)].hotY = m.y;
    });
  for (const SpriteRangeMark& m : table.metal)
    forMarkedSprites(m, spriteCount, [&](int i) { sprites[static_cast<size_t>(i)].type = SHEETREC_METAL; });
  if (!ok) return false;
  // Sized by the declared count, so entries without a definition keep kind 0 and do not animate.
  // The loop below relies on there being no more definitions than declared.
  std::vector<ObjectClass> defs(static_cast<size_t>(table.declared));
  // This points at the set and not at a vector element, so it stays valid when the vector is
  // moved.
  for (auto& d : defs) d.owner_ = this;
  for (size_t i = 0; i < table.definitions.size(); ++i) {
    const ObjectDefinition& f = table.definitions[i];
    ObjectClass& d = defs[i];
    d.kind = f.kind;
    d.subtype = f.subtype;
    d.firstFrame = f.first;
    d.lastFrame = f.last;
    // Windows are shown open, on their last frame; the others on their first.
    d.currentFrame = f.kind == OBJ_KIND_WINDOW ? f.last : f.first;
    std::copy(std::begin(f.area), std::end(f.area), d.area);
    d.pointX = f.x;
    d.pointY = f.y;
    d.sound = static_cast<uint8_t>(f.sound);
  }
  objects = std::move(defs);
  objectCount = table.declared;
  return true;
}

// ---- the style ------------------------------------------------------------------

bool fileDirectlyInFolder(const std::string& path, const std::string& folder, std::string* bareName) {
  namespace fs = std::filesystem;
  // The comparison works on text alone, so the file need not exist. Styles/x/../a.sty becomes
  // Styles/a.sty and passes; Styles/sub/a.sty has the parent Styles/sub and fails.
  fs::path p = fs::path(normalizeSeparators(path)).lexically_normal();
  fs::path f = fs::path(withSlash(normalizeSeparators(folder))).lexically_normal();
  if (!p.has_filename()) return false;
  fs::path parent = p.parent_path();
  // With its trailing slash the folder has no file name, so parent_path drops just the slash and
  // the result can equal the file's parent.
  fs::path folderPath = f.has_filename() ? f : f.parent_path();
  if (parent != folderPath) return false;
  if (bareName) *bareName = p.filename().string();
  return true;
}

EditorStyleClass::EditorStyleClass(EditorEnv& env)
    : graphics(env.gfx), objects(env.gfx), sketches(env.gfx), erasers(env.gfx), env_(env) {
  path = env.vars.stylesFolder + "Default.sty";
  folderLength = static_cast<int>(env.vars.stylesFolder.size());
  // Index of the three-letter extension. With the folder "Styles/" the path has 18 characters, so
  // folderLength is 7 and extensionStart is 15, the "s" of "sty".
  extensionStart = static_cast<int>(path.size()) - 3;
}

void EditorStyleClass::clear() {
  graphics.clear();
  objects.clear();
  sketches.clear();
  erasers.clear();
  for (auto& m : music) m = StyMusClass{};
}

SpriteSetClass* EditorStyleClass::setByKind(int kind) {
  switch (kind) {
    case SpriteSetClass::Graphics: return &graphics;
    case SpriteSetClass::Sketches: return &sketches;
    case SpriteSetClass::Erasers: return &erasers;
    case SpriteSetClass::Objects: return &objects;
    default: return nullptr;
  }
}

std::string EditorStyleClass::fileName() const {
  std::string bare;
  if (fileDirectlyInFolder(path, env_.vars.stylesFolder, &bare)) return bare;
  return {};
}

void EditorStyleClass::readMusicList(InStream& in, int source, bool replace) {
  std::vector<FileListEntry> entries;
  if (!readFileList(in, ListRecord::Packed, entries)) return;
  for (const FileListEntry& e : entries) {
    // A record of another version ends the list.
    in.clearError();
    // The first byte of a record is its version, so the stored position is start + 1. Entries
    // taken before a foreign version stay.
    if (!in.seek(e.start) || in.u8() != 1 || !in.ok()) return;
    // With replace the last of several records with one number wins. Without it only empty entries
    // are filled, so the first one wins.
    if (e.number < kMusicEntries && (replace || music[e.number].source == 0))
      music[e.number] = StyMusClass{source, e.start + 1};
  }
}

bool EditorStyleClass::loadStyle(const std::string& stylePath, int folderLen, int extStart) {
  // This comes before the path check, so a refused or missing style also leaves the sets and music
  // empty.
  clear();
  if (!fileDirectlyInFolder(stylePath, env_.vars.stylesFolder, nullptr)) {
    env_.vars.messageLine2 = "Style must be in the Styles folder";
    return false;
  }
  FileInStream in;
  if (!in.open(stylePath)) {
    env_.vars.messageLine2 = "Missing Style File!";
    return false;
  }
  path = stylePath;
  folderLength = folderLen;
  extensionStart = extStart;
  directory = StylePosClass{};
  directory.read(in);
  headerText = styleName = authorName = "Empty Data";
  std::string* texts[3] = {&headerText, &styleName, &authorName};
  for (int e : {STY_DIR_HEADER, STY_DIR_STYLE, STY_DIR_AUTHOR}) {
    // A failed section must not spoil the next one, so the stream's error state is reset before
    // each. The results of the set loads are ignored too: a style lacking a set still loads, with
    // that set empty.
    in.clearError();
    readTextSection(in, directory, e, *texts[e]);
  }
  const std::string& folder = env_.vars.stylesFolder;
  SpriteSetClass* order[4] = {&graphics, &objects, &sketches, &erasers};
  int kinds[4] = {SpriteSetClass::Graphics, SpriteSetClass::Objects, SpriteSetClass::Sketches,
                  SpriteSetClass::Erasers};
  for (int i = 0; i < 4; ++i) {
    in.clearError();
    order[i]->load(in, directory, kinds[i], folder);
  }
  in.clearError();
  if (directory.seek(in, STY_DIR_MUSIC)) readMusicList(in, 2, true);
  in.close();

  FileInStream def;
  std::optional<std::string> defPath = resolveInFolder(folder, "Default.sty");
  // Default.sty is required even when the style has all its own music. Failing here leaves the
  // sets just read in place.
  if (!defPath || !def.open(*defPath)) {
    env_.vars.messageLine2 = "Missing DEFAULT.STY !";
    return false;
  }
  // The member is reused, so after a full load it describes Default.sty and no longer the chosen
  // style.
  directory = StylePosClass{};
  directory.read(def);
  def.clearError();
  if (directory.seek(def, STY_DIR_MUSIC)) readMusicList(def, 1, false);
  def.close();
  if (env_.ui) env_.ui->styleChanged();
  return true;
}
