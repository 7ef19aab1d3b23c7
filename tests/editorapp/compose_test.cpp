// The level view's picture: the composition (one pass for background,
// terrain and sketches, redone where objects and previews lie behind or
// between them) against the plain sequence of fills and blits, and the
// window picture drawn from it at every zoom.
#include <gtest/gtest.h>

#include <sstream>

#include "common/rng.h"
#include "editor/view/compose.h"
#include "editor/view/viewpicture.h"
#include "editor_fixture.h"

namespace {

using namespace edtest;

// The composition step by step, as a fill and a blit for each layer.
void referenceCompose(EditorWorld& w, Page& out) {
  GraphicsLayer& gfx = w.gfx();
  LevelDocClass& level = w.level();
  const EditorVars& vars = w.vars();
  const int page = level.compositionPage;
  BaseViewClass& view = w.view();
  // Level coordinates serve as page coordinates on every layer here, so the same rectangle is both
  // source and destination of each blit. Right and bottom are exclusive.
  const Rect v{level.scrollX, level.scrollY, level.scrollX + view.visibleWidth, level.scrollY + view.visibleHeight};
  const uint32_t bg = level.background;
  BaseToolClass* tool = w.core.currentTool();
  const int tk = w.core.currentToolKind();
  const Point m = w.window.mouseLevel;
  // The background keeps red in its low byte: 0x204060 becomes rgb(0x60, 0x40, 0x20).
  gfx.fill(page, &v, gfx.rgb(bg & 0xFF, (bg >> 8) & 0xFF, (bg >> 16) & 0xFF));
  level.drawObjects(page, 1, true);
  // With inBack set, the preview is drawn before the terrain blit, so terrain covers it just as it
  // will cover the finished piece.
  if (vars.inBack && (tk == TOOL_GRAPHIC || tk == TOOL_OBJECT || tk == TOOL_PASTE)) tool->draw(m.x, m.y, page);
  gfx.blit(page, &v, level.terrainPage, &v, BLIT_TRANSPARENT);
  // A graphic or pasted bitmap ends up in the terrain, so its preview goes under the front
  // objects. An object preview waits until after them.
  if ((tk == TOOL_GRAPHIC || tk == TOOL_PASTE) && !vars.inBack) tool->draw(m.x, m.y, page);
  level.drawObjects(page, 1, false);
  if (tk == TOOL_OBJECT && !vars.inBack) tool->draw(m.x, m.y, page);
  if (vars.sketchesOn) gfx.blit(page, &v, level.sketchPage, &v, BLIT_TRANSPARENT);
  if (vars.hilightObjects) {
    gfx.lock(page);
    level.drawHighlights(page, 3);
    gfx.unlock();
  }
  // These previews ignore inBack and come last, so neither sketches nor highlights can hide them.
  if (tk == TOOL_ERASER || tk == TOOL_SKETCH || tk == TOOL_DELETE || tk == TOOL_MOVE || tk == TOOL_BOX ||
      tk == TOOL_VIEW || tk == TOOL_ACTIVATE)
    tool->draw(m.x, m.y, page);
  // This has to be a copy, because the composition under test is drawn on the same page
  // afterwards.
  out = *gfx.page(page);
}

// Pixels of the shown rectangle of two pages that differ, as text.
std::string differences(const Page& a, const Page& b, const Rect& v) {
  std::ostringstream out;
  int n = 0;
  // The counter rises only when two pixels differ, and the text stops after five of them while the
  // count goes on. Equal pages give an empty string, so comparing with "" prints the details on a
  // failure.
  for (int y = v.top; y < v.bottom; ++y)
    for (int x = v.left; x < v.right; ++x)
      if (a.at(x, y) != b.at(x, y) && ++n <= 5) out << "(" << x << "," << y << ") " << a.at(x, y) << " vs " << b.at(x, y) << "; ";
  return n ? std::to_string(n) + " differ: " + out.str() : std::string();
}

TEST(Compose, MatchesThePlainSequenceForEveryToolFlagAndLayer) {
  EditorWorld w;
  ASSERT_TRUE(w.ok);
  Rng15 rng;
  // The fixed seed gives the same picture on every run, so a reported pixel can be found again.
  rng.seed(11);
  // Rough terrain, scattered sketches, objects in front and behind.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 960; ++x) {
      if ((x / 7 + y / 5) % 3 == 0) w.terrain().set(x, y, static_cast<uint16_t>(1 + rng.next() % 4000));
      if (rng.next() % 17 == 0) w.sketch().set(x, y, rgb565(255, 0, 255));
    }
  w.level().background = 0x204060;
  // The twelve objects cycle through the four definitions, and numbers 0, 3, 6 and 9 lie behind
  // the terrain. They run from x = 40 to x = 667, so both scroll positions have some in view.
  for (int i = 0; i < 12; ++i) w.place(i % 4, 40 + 57 * i, 20 + (i * 37) % 160, i % 3 == 0);
  auto* box = new BoxObjClass(w.core.env);
  box->boxType = BoxObjClass::OneWayRight;
  box->left = 300;
  box->top = 30;
  box->right = 360;
  box->bottom = 90;
  w.level().appendObject(box);

  struct ToolCase {
    // The arguments a, b and c go to selectTool unchanged. Kind 0 ends the current tool instead,
    // which covers composing without a preview.
    int kind, a, b, c;
  };
  const ToolCase tools[] = {{0, -1, -1, -1},          {TOOL_GRAPHIC, GFX_HOLED, 3, 2}, {TOOL_OBJECT, DEF_HATCH, -1, -1},
                            {TOOL_ERASER, 0, 1, 1},  {TOOL_SKETCH, 1, 0, 0},          {TOOL_DELETE, -1, -1, -1},
                            {TOOL_BOX, 20, -1, -1},  {TOOL_VIEW, -1, -1, -1}};
  // The points include two opposite corners of the level, where previews hang over the edge. At
  // scroll 333 the first three lie left of the shown rectangle, so clipping is tested there too.
  const Point mice[] = {{100, 50}, {45, 25}, {0, 0}, {958, 199}};
  // Each bit is one switch: 5 sets inBack and hilightObjects and leaves the sketches hidden.
  for (int flags = 0; flags < 8; ++flags) {
    w.vars().inBack = flags & 1;
    w.vars().sketchesOn = (flags >> 1) & 1;
    w.vars().hilightObjects = (flags >> 2) & 1;
    for (const ToolCase& t : tools) {
      if (t.kind)
        w.core.selectTool(t.kind, t.a, t.b, t.c);
      else
        w.core.endTool(true);
      for (Point m : mice) {
        for (int scroll : {0, 333}) {
          w.level().scrollX = scroll;
          w.window.width = 640;
          w.window.height = 200;
          // The layout must follow the new window size, since visibleWidth and visibleHeight bound
          // both compositions and the comparison.
          w.view().layout();
          w.window.mouseLevel = m;
          // Setting mouseLevel bypasses the window's handlers, so the delete tool needs this move
          // to find the object it outlines.
          if (t.kind == TOOL_DELETE) w.core.currentTool()->mouse(m.x, m.y, EVT_MOVE);
          if (t.kind == TOOL_BOX) {
            // The box outline exists only during a drag, so the button stays down through both
            // compositions and is released after the comparison.
            w.core.currentTool()->mouse(m.x, m.y, EVT_LEFT_DOWN);
            w.core.currentTool()->mouse(m.x + 30, m.y + 20, EVT_MOVE);
          }
          // The animation steps once per composition: compose both from the same frames.
          std::vector<int> frames;
          for (const ObjectClass& d : w.core.style->objects.objects) frames.push_back(d.currentFrame);
          Page expected;
          w.gfx().fill(w.level().compositionPage, rgb565(1, 2, 3));
          referenceCompose(w, expected);
          // The reference pass has already advanced the animations. Without this reset the second
          // pass would draw later frames and differ for that reason alone.
          for (size_t i = 0; i < frames.size(); ++i) w.core.style->objects.objects[i].currentFrame = frames[i];
          w.gfx().fill(w.level().compositionPage, rgb565(3, 2, 1));
          dynamic_cast<LevelViewClass&>(w.view()).compose();
          const Rect v{scroll, 0, scroll + w.view().visibleWidth, w.view().visibleHeight};
          // The assertion ends the test at the first bad combination out of 8 x 8 x 4 x 2 = 512,
          // and the message names it.
          ASSERT_EQ(differences(w.composition(), expected, v), "")
              << "flags " << flags << " tool " << t.kind << " mouse " << m.x << "," << m.y << " scroll " << scroll;
          if (t.kind == TOOL_BOX) w.core.currentTool()->mouse(m.x + 30, m.y + 20, EVT_LEFT_UP);
        }
      }
    }
  }
}

TEST(Compose, TheOnePassHonoursKeyRangesAndClipping) {
  Page terrain(20, 3), sketch(20, 3), out(20, 3);
  for (int x = 0; x < 20; ++x) {
    terrain.set(x, 1, static_cast<uint16_t>(x));
    sketch.set(x, 2, static_cast<uint16_t>(100 + x));
  }
  // Both ends of the key range are see-through: terrain value 4 gives the background 7, while 5 is
  // drawn.
  terrain.keyLow = 0;
  terrain.keyHigh = 4;  // 0..4 see-through
  // 9999 occurs in no source, so it marks pixels the pass left alone.
  std::fill(out.pixels.begin(), out.pixels.end(), 9999);
  // The rectangle reaches past both sides of the 20-pixel page and must be clipped to columns 0 to
  // 19.
  composeTerrain(out, terrain, &sketch, {-5, 0, 30, 3}, 7);
  for (int x = 0; x < 20; ++x) {
    EXPECT_EQ(out.at(x, 0), 7);
    EXPECT_EQ(out.at(x, 1), x <= 4 ? 7 : x) << x;
    EXPECT_EQ(out.at(x, 2), 100 + x);
  }
  std::fill(out.pixels.begin(), out.pixels.end(), 9999);
  // Without a sketch page, only columns 3 to 11 of row 1 may change. Column 3 holds a key value
  // and becomes 7, and column 11 keeps its terrain.
  composeTerrain(out, terrain, nullptr, {3, 1, 12, 2}, 7);
  EXPECT_EQ(out.at(2, 1), 9999);
  EXPECT_EQ(out.at(3, 1), 7);
  EXPECT_EQ(out.at(11, 1), 11);
  EXPECT_EQ(out.at(12, 1), 9999);
  EXPECT_EQ(out.at(5, 2), 9999);
}

TEST(ViewPicture, DrawsEachPixelAsAZoomSquareClippedToThePicture) {
  Page page(13, 9);
  // The values run from 1 to 117 without repeating, so a wrong source pixel shows and 0 can only
  // mean unpainted.
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 13; ++x) page.set(x, y, static_cast<uint16_t>(y * 13 + x + 1));
  ViewPicture pic;
  for (int zoom = 1; zoom <= 8; ++zoom) {
    for (Point at : {Point{0, 0}, Point{-5, -3}, Point{7, 2}, Point{-9, 0}}) {
      pic.resize(50, 31);
      pic.fill({0, 0, 50, 31}, 0);
      const Rect src{2, 1, 12, 8};
      pic.drawZoomed(page, src, zoom, at.x, at.y);
      for (int y = 0; y < 31; ++y)
        for (int x = 0; x < 50; ++x) {
          const int u = x - at.x, v = y - at.y;
          // The sign must be tested before dividing: -1 / 3 is 0 in C++, which would wrongly map a
          // pixel left of the picture to the first source column.
          const bool inside = u >= 0 && v >= 0 && u < src.width() * zoom && v < src.height() * zoom;
          // At zoom 3 and x offset -5, picture column 0 has u = 5, and 5 / 3 = 1 selects page
          // column 3.
          const uint16_t want = inside ? page.at(src.left + u / zoom, src.top + v / zoom) : 0;
          ASSERT_EQ(pic.at(x, y), want) << "zoom " << zoom << " at " << at.x << " (" << x << "," << y << ")";
        }
    }
  }
  // A source rectangle outside the page draws nothing.
  pic.fill({0, 0, 50, 31}, 0);
  // The source is one column wider than the page. The whole call is refused, not clipped, or pixel
  // (0, 0) would be 1.
  pic.drawZoomed(page, {0, 0, 14, 9}, 1, 0, 0);
  EXPECT_EQ(pic.at(0, 0), 0);
}

TEST(ViewPicture, TheLevelViewPaintsTheCompositionStretchedAndTheSlackInItsColour) {
  EditorWorld w;
  ASSERT_TRUE(w.ok);
  w.core.setSlackColour(64, 64, 64);
  w.core.switchView(VIEW_LEVEL);
  w.window.width = 100;
  w.window.height = 90;
  // At zoom 3 the 100 pixels hold 33 whole columns, 99 pixels, and leave one over. The 90 rows
  // divide evenly into 30.
  w.level().zoom = 3;
  w.level().scrollX = 10;
  w.view().layout();
  w.terrain().set(10, 0, rgb565(255, 0, 0));
  // Column 42 and row 29 are the last ones shown (10 + 33 - 1 and 30 - 1), so this pixel fills
  // picture columns 96 to 98 and rows 87 to 89.
  w.terrain().set(42, 29, rgb565(0, 0, 255));
  dynamic_cast<LevelViewClass&>(w.view()).compose();
  ViewPicture pic;
  pic.resize(100, 90);
  w.view().paint(pic);
  EXPECT_EQ(pic.at(0, 0), rgb565(255, 0, 0));
  EXPECT_EQ(pic.at(2, 2), rgb565(255, 0, 0));
  EXPECT_EQ(pic.at(3, 0), 0);
  EXPECT_EQ(pic.at(98, 89), rgb565(0, 0, 255));
  // The 1-pixel strip at the right.
  EXPECT_EQ(pic.at(99, 0), rgb565(64, 64, 64));
  // A view without a model is all slack.
  w.core.switchView(VIEW_NONE);
  // The picture still holds the level's red pixel at (0, 0), so the slack colour there proves it
  // was painted over.
  w.view().paint(pic);
  EXPECT_EQ(pic.at(0, 0), rgb565(64, 64, 64));
}

}  // namespace
