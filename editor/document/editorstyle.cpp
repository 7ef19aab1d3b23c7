#include "editor/document/editorstyle.h"

#include <algorithm>
#include <filesystem>

#include "common/paths.h"
#include "editor/document/editorenv.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/imageread.h"

// ---- animation --------------------------------------------------------------

void ObjectClass::startAnimation() {
  if (kind == 2 || kind == 3) animating = 1;
}

void ObjectClass::stepAnimation() {
  if (kind == 2) {
    if (!animating) return;
    currentFrame += 1;
    if (currentFrame > lastFrame) currentFrame = firstFrame;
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
  if (!owner_) return;
  int flags = BLIT_TRANSPARENT | (flipLeftRight ? BLIT_MIRROR_LR : 0) | (flipUpDown ? BLIT_MIRROR_UD : 0);
  owner_->drawSprite(page, currentFrame, x, y, flags);
}

// ---- sprite sets --------------------------------------------------------------

SpriteSetClass::~SpriteSetClass() { clear(); }

void SpriteSetClass::clear() {
  sprites.clear();
  objects.clear();
  if (gfx_ && page >= 0) gfx_->freePage(page);
  loaded = 0;
  page = -1;
  spriteCount = objectCount = 0;
  zoom = 1;
  scrollX = scrollY = 0;
  sheetWidth = sheetHeight = 0;
}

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
    case SpriteSetClass::Graphics: return 8;
    case SpriteSetClass::Sketches: return 4;
    case SpriteSetClass::Erasers: return 5;
    case SpriteSetClass::Objects: return 7;
    default: return -1;
  }
}

}  // namespace

bool SpriteSetClass::load(InStream& in, const StylePosClass& directory, int kind,
                          const std::string& stylesFolder) {
  clear();
  int entry = directoryEntryFor(kind);
  if (entry < 0 || !gfx_ || directory.entry[entry] == 0) return false;
  if (!in.seek(directory.entry[entry])) return false;
  int form = in.u8();
  bool good = false;
  if (form == 1) {
    good = readSection(in);
  } else if (form == 2) {
    // One level of link, confined to the Styles folder.
    std::string name = in.countedString();
    std::optional<std::string> linked = in.ok() ? resolveInFolder(stylesFolder, name) : std::nullopt;
    FileInStream other;
    StylePosClass otherDir;
    if (linked && other.open(*linked) && otherDir.read(other) && otherDir.entry[entry] != 0 &&
        other.seek(otherDir.entry[entry]) && other.u8() == 1 && other.ok())
      good = readSection(other);
  }
  if (!good) {
    clear();
    return false;
  }
  loaded = 1;
  return true;
}

bool SpriteSetClass::readSection(InStream& in) {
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
  if (in.u8() != 1 || !in.ok()) return false;
  int n = in.u16();
  if (n == 0 || !in.ok()) return false;
  if (static_cast<uint64_t>(n) * 10 > in.remaining()) return false;
  std::vector<SpriteClass> table(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    int index = in.u16();
    int l = in.u16(), t = in.u16(), r = in.u16(), b = in.u16();
    if (!in.ok() || index >= n) return false;
    // Rectangles are kept inside the sheet, so a sprite never reads outside it.
    SpriteClass& s = table[static_cast<size_t>(index)];
    s.left = std::min(l, sheetWidth);
    s.top = std::min(t, sheetHeight);
    s.right = std::clamp(r, s.left, sheetWidth);
    s.bottom = std::clamp(b, s.top, sheetHeight);
    s.hotX = s.hotY = 0;
    s.type = 0;
  }
  sprites = std::move(table);
  spriteCount = n;
  return true;
}

bool SpriteSetClass::readObjects(InStream& in) {
  objects.clear();
  objectCount = 0;
  if (in.u8() != 1 || !in.ok()) return false;
  int records = in.u16();
  int definitions = in.u16();
  if (!in.ok()) return false;
  std::vector<ObjectClass> defs(static_cast<size_t>(definitions));
  for (auto& d : defs) d.owner_ = this;
  int next = 0;
  auto eachSprite = [this](int first, int last, auto fn) {
    for (int i = std::max(first, 0); i <= last && i < spriteCount; ++i) fn(sprites[static_cast<size_t>(i)]);
  };
  for (int r = 0; r < records; ++r) {
    int type = in.u8();
    if (!in.ok()) return false;
    if (type == 1 || type == 2) {
      int first = in.u16(), last = in.u16();
      int x = in.s16(), y = in.s16();
      if (!in.ok()) return false;
      if (type == 1) {
        eachSprite(first, last, [&](SpriteClass& s) {
          s.hotX = x;
          s.hotY = y;
        });
      } else if (next < definitions) {
        ObjectClass& d = defs[static_cast<size_t>(next++)];
        d.kind = 2;
        d.subtype = 0;
        d.firstFrame = first;
        d.lastFrame = last;
        d.currentFrame = last;
        d.pointX = x;
        d.pointY = y;
      }
    } else if (type == 3 || type == 4) {
      int subtype = in.u8();
      int first = in.u16(), last = in.u16();
      int area[4];
      for (int& a : area) a = in.s16();
      int x = in.s16(), y = in.s16();
      int sound = in.u8();
      if (!in.ok()) return false;
      if (next < definitions) {
        ObjectClass& d = defs[static_cast<size_t>(next++)];
        d.kind = type;
        d.subtype = subtype;
        d.firstFrame = d.currentFrame = first;
        d.lastFrame = last;
        std::copy(std::begin(area), std::end(area), d.area);
        d.pointX = x;
        d.pointY = y;
        d.sound = static_cast<uint8_t>(sound);
      }
    } else if (type == 20) {
      int first = in.u16(), last = in.u16();
      if (!in.ok()) return false;
      eachSprite(first, last, [](SpriteClass& s) { s.type = 20; });
    } else {
      return false;
    }
  }
  objects = std::move(defs);
  objectCount = definitions;
  return true;
}

// ---- the style ------------------------------------------------------------------

bool fileDirectlyInFolder(const std::string& path, const std::string& folder, std::string* bareName) {
  namespace fs = std::filesystem;
  fs::path p = fs::path(normalizeSeparators(path)).lexically_normal();
  fs::path f = fs::path(withSlash(normalizeSeparators(folder))).lexically_normal();
  if (!p.has_filename()) return false;
  fs::path parent = p.parent_path();
  fs::path folderPath = f.has_filename() ? f : f.parent_path();
  if (parent != folderPath) return false;
  if (bareName) *bareName = p.filename().string();
  return true;
}

EditorStyleClass::EditorStyleClass(EditorEnv& env)
    : graphics(env.gfx), objects(env.gfx), sketches(env.gfx), erasers(env.gfx), env_(env) {
  path = env.vars.stylesFolder + "Default.sty";
  folderLength = static_cast<int>(env.vars.stylesFolder.size());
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
  if (in.u8() != 1 || !in.ok()) return;
  int count = in.u8();
  for (int i = 0; i < count && in.ok(); ++i) {
    int number = in.u8();
    int version = in.u8();
    if (!in.ok() || version != 1) return;
    if (number < kMusicEntries && (replace || music[number].source == 0))
      music[number] = StyMusClass{source, in.tell()};
    uint32_t compressed = in.u32();
    in.u32();
    in.skip(compressed);
  }
}

bool EditorStyleClass::loadStyle(const std::string& stylePath, int folderLen, int extStart) {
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
  for (int e = 0; e < 3; ++e) {
    if (directory.entry[e] == 0) continue;
    in.clearError();
    in.seek(directory.entry[e]);
    std::string t = in.countedString();
    if (in.ok()) *texts[e] = t;
  }
  const std::string& folder = env_.vars.stylesFolder;
  SpriteSetClass* order[4] = {&graphics, &objects, &sketches, &erasers};
  int kinds[4] = {SpriteSetClass::Graphics, SpriteSetClass::Objects, SpriteSetClass::Sketches,
                  SpriteSetClass::Erasers};
  for (int i = 0; i < 4; ++i) {
    in.clearError();
    order[i]->load(in, directory, kinds[i], folder);
  }
  if (directory.entry[10] != 0) {
    in.clearError();
    if (in.seek(directory.entry[10])) readMusicList(in, 2, true);
  }
  in.close();

  FileInStream def;
  std::optional<std::string> defPath = resolveInFolder(folder, "Default.sty");
  if (!defPath || !def.open(*defPath)) {
    env_.vars.messageLine2 = "Missing DEFAULT.STY !";
    return false;
  }
  directory = StylePosClass{};
  directory.read(def);
  if (directory.entry[10] != 0) {
    def.clearError();
    if (def.seek(directory.entry[10])) readMusicList(def, 1, false);
  }
  def.close();
  if (env_.ui) env_.ui->styleChanged();
  return true;
}
