// The editor's display-free program parts over a sandbox program folder: an
// EditorCore with the test style loaded, a fake level view window and a
// recording shell, and helpers that drive the view window's handlers.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "editor/app/commands.h"
#include "format/names.h"
#include "editor/app/editorcore.h"
#include "editor/document/editorstyle.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/leveldoc.h"
#include "editor/document/setlist.h"
#include "editor/document/undo.h"
#include "editor/view/tools.h"
#include "editor/view/viewinput.h"
#include "editor/view/views.h"
#include "tests/editor/editorstyle_builder.h"

namespace edtest {

using namespace zabtest;

// Tests set width and height directly. Nothing reacts to that by itself, so a test that needs the
// new size calls the view's layout afterwards.
class FakeViewWindow : public ViewWindow {
 public:
  int clientWidth() const override { return width; }
  int clientHeight() const override { return height; }
  bool holdsCapture() const override { return capture; }
  void setCapture(bool on) override { capture = on; }
  void setScrollBars(int hm, int hp, int hpos, int vm, int vp, int vpos) override {
    // Only the latest call is kept, in argument order. The vector stays empty until the first
    // call.
    bars = {hm, hp, hpos, vm, vp, vpos};
  }
  // Requests are only counted and nothing is drawn, so a test that looks at pixels calls compose
  // or paint itself.
  void repaint() override { ++repaints; }

  int width = 640, height = 400;
  bool capture = false;
  std::vector<int> bars;
  int repaints = 0;
};

class RecordingUi : public QuietEditorUi {
 public:
  // No editor opens; the object is noted in call order. The pointers are not owned, so they must
  // not be followed once the object has been removed from the level.
  void editObject(StyleObjClass& object) override { edited.push_back(&object); }
  std::vector<StyleObjClass*> edited;
};

class RecordingShell : public EditorShell {
 public:
  void showViewName() override { ++viewNames; }
  void showCoordinates(bool clear) override { ++coordinates; }
  void pushToolbarChecks() override { ++checks; }
  void pushToolbarEnabling() override { ++enabling; }
  void updateTitle() override { ++titles; }
  // The rectangle is recorded even when the copy is then refused, but the page number is dropped.
  // Right and bottom arrive exclusive: a drag between (30, 20) and (10, 10) is recorded as {10,
  // 10, 31, 21}.
  bool copyToClipboard(int page, int x1, int y1, int x2, int y2) override {
    copies.push_back({x1, y1, x2, y2});
    return clipboardWorks;
  }
  int viewNames = 0, coordinates = 0, checks = 0, enabling = 0, titles = 0;
  std::vector<Rect> copies;
  bool clipboardWorks = true;
};

// Sketch brushes: sprite 0 a 3 x 3 yellow square, sprite 1 a 5 x 2 bar.
inline SheetRecipe testSketchSheet() {
  SheetRecipe s;
  s.sheet = solidPage(12, 4, 0);
  paint(s.sheet, 0, 0, 3, 3, rgb565(255, 255, 0));
  paint(s.sheet, 4, 0, 9, 2, rgb565(255, 0, 255));
  // Right and bottom are exclusive, so the second sprite is 9 - 4 = 5 wide, and column 3 stays
  // empty between the two.
  s.sprites = {{0, 0, 3, 3}, {4, 0, 9, 2}};
  return s;
}

// Switching a flag off leaves that sheet out of the file altogether. Bare.sty is made this way,
// with neither sketches nor erasers.
inline std::vector<uint8_t> fullStyleBytes(bool erasers = true, bool sketches = true, const char* name = "Full") {
  StyleBuilder b;
  b.text(0, kIdentificationText);
  b.text(1, name);
  b.text(2, "Tester");
  if (sketches) b.sheet(4, testSketchSheet());
  if (erasers) b.sheet(5, testErasersSheet());
  b.sheet(7, testObjectsSheet());
  b.sheet(8, testGraphicsSheet());
  return b.finish();
}

// Definitions of the test objects sheet.
enum : int { DEF_HATCH = 0, DEF_WATER = 1, DEF_HINT = 2, DEF_EXIT = 3 };
// Sprites of the test graphics sheet.
enum : int { GFX_BLOCK = 0, GFX_METAL = 1, GFX_HOLED = 2 };

class EditorWorld {
 public:
  EditorWorld() {
    // mkdtemp writes the final name into its argument, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/zabeditXXXXXX";
    root = mkdtemp(tmpl);
    for (const char* d : {"Styles", "Levels", "Sets"}) std::filesystem::create_directory(root + "/" + d);
    // This comes before any use of styles() or levels(), which build their paths from the folders
    // held in vars.
    core.env.vars.setProgramFolder(root);
    core.env.ui = &ui;
    core.setShell(&shell);
    writeFile(styles("Default.sty"), defaultStyleBytes());
    writeFile(styles("Full.sty"), fullStyleBytes());
    writeFile(styles("Bare.sty"), fullStyleBytes(false, false, "Bare"));
    ok = core.createObjects();
    core.viewWindow = &window;
    core.level->resetToNew();
    ok = ok && loadStyle("Full.sty");
    core.switchView(VIEW_LEVEL);
    core.resetHistory();
  }
  ~EditorWorld() {
    core.destroyObjects();
    // With an error code, remove_all reports a failure without throwing; an exception leaving a
    // destructor would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  // The core points at this object's own ui, shell and window. A copy's core would still point at
  // the original's, and both destructors would delete the same folder.
  EditorWorld(const EditorWorld&) = delete;
  EditorWorld& operator=(const EditorWorld&) = delete;

  bool loadStyle(const std::string& name) {
    const std::string p = styles(name);
    // The two numbers are offsets into the path: where the file name starts and where its
    // extension starts. For "Full.sty" the second is five past the first, at the "s" of "sty", so
    // the extension must have three letters.
    return core.style->loadStyle(p, static_cast<int>(core.env.vars.stylesFolder.size()), static_cast<int>(p.size()) - 3);
  }
  std::string styles(const std::string& n) const { return core.env.vars.stylesFolder + n; }
  std::string levels(const std::string& n) const { return core.env.vars.levelsFolder + n; }

  LevelDocClass& level() { return *core.level; }
  GraphicsLayer& gfx() { return *core.gfx; }
  // The page is looked up on each call through the number the level holds at that moment.
  Page& terrain() { return *core.gfx->page(core.level->terrainPage); }
  Page& sketch() { return *core.gfx->page(core.level->sketchPage); }
  Page& composition() { return *core.gfx->page(core.level->compositionPage); }
  BaseViewClass& view() { return *core.view(); }
  EditorVars& vars() { return core.env.vars; }

  // The view window's handlers at client points.
  void move(int cx, int cy) { viewMouseMove(core, cx, cy); }
  // A button event carries no point and acts where the last move left the mouse, which is why the
  // helpers below move first.
  void button(int event) { viewButton(core, event); }
  void leftClick(int cx, int cy) {
    move(cx, cy);
    button(EVT_LEFT_DOWN);
    button(EVT_LEFT_UP);
  }
  void leftDrag(std::initializer_list<Point> points) {
    // The list needs at least one point. The button goes down at the first and up at the last, so
    // a single point amounts to a click.
    auto it = points.begin();
    move(it->x, it->y);
    button(EVT_LEFT_DOWN);
    for (++it; it != points.end(); ++it) move(it->x, it->y);
    button(EVT_LEFT_UP);
  }
  void rightClick(int cx, int cy) {
    move(cx, cy);
    button(EVT_RIGHT_DOWN);
    button(EVT_RIGHT_UP);
  }
  void rightDrag(Point from, Point to) {
    move(from.x, from.y);
    button(EVT_RIGHT_DOWN);
    move(to.x, to.y);
    button(EVT_RIGHT_UP);
  }
  // Style objects and boxes of the level, in ring order.
  std::vector<BaseObjClass*> objects() {
    // This is a snapshot: later changes to the level do not show in it, and a removed object
    // leaves a stale pointer behind.
    std::vector<BaseObjClass*> out;
    for (BaseObjClass* o = level().firstObject(); o; o = level().nextObject(o)) out.push_back(o);
    return out;
  }
  StyleObjClass* styleObject(size_t i) {
    auto all = objects();
    // The index counts boxes too, and null means either past the end or a box. With a style object
    // followed by a box, styleObject(1) is null and box(1) is the box.
    return i < all.size() ? dynamic_cast<StyleObjClass*>(all[i]) : nullptr;
  }
  BoxObjClass* box(size_t i) {
    auto all = objects();
    return i < all.size() ? dynamic_cast<BoxObjClass*>(all[i]) : nullptr;
  }
  // This bypasses the object tool, so x and y are the top-left corner as given, not the mouse
  // point less half the sprite, and no hatch number is assigned.
  StyleObjClass* place(int def, int x, int y, int inBack = 0) {
    auto* o = new StyleObjClass(core.env);
    o->definitionIndex = def;
    o->x = x;
    o->y = y;
    o->inBack = inBack;
    level().appendObject(o);
    return o;
  }

  std::string root;
  RecordingUi ui;
  RecordingShell shell;
  FakeViewWindow window;
  // Declared after ui, shell and window so that it is destroyed before them, as it holds pointers
  // to all three.
  EditorCore core;
  // A constructor cannot use ASSERT macros, so each test checks this flag before relying on the
  // world.
  bool ok = false;
};

}  // namespace edtest
