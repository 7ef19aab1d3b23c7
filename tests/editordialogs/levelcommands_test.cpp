// Terrain through a real (offscreen) clipboard, the Paste command, the picker
// commands, Clear Sketches, Crop and the Shift dialog.
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "dialog_support.h"
#include "editor/dialogs/cwm_clipboard.h"
#include "editor/dialogs/cwm_shiftdlg.h"
#include "editor/dialogs/levelcommands.h"
#include "editor/document/levelops.h"

using namespace dlgtest;
using Lines = std::vector<std::string>;

namespace {

// Runs the clipboard, picker, sketch, crop and shift commands against a DialogWorld that gtest
// builds anew for each test. Results are read from three places: pixels in the graphics pages, the
// last message shown, and w.host.calls, the ordered log of what a command asked its host to do.
// Terrain is painted in a pattern that depends on position, so shifted or swapped pixels show up.
// The log and the message counter add up over time, so the tables reset what they compare before a
// case. The level itself is not reset, and the shift cases build on one another.
class Commands : public ::testing::Test {
 protected:
  // Looks the page up through the level's current terrainPage on each call, so no reference has to
  // survive a resize or a crop. The page must exist, because the pointer is not checked.
  Page& terrain() { return *w.gfx.page(w.level.terrainPage); }
  // A terrain with a different colour at every pixel of the box.
  void paintTerrain(const Rect& r) {
    // Right and bottom are exclusive. The value is cut to 16 bits: pixel (930, 180) gives 216031,
    // stored as 19423. The + 1 keeps pixel (0, 0) from being 0.
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) terrain().set(x, y, static_cast<uint16_t>(x * 37 + y * 1009 + 1));
  }
  DialogWorld w;
};

// ---- clipboard ----------------------------------------------------------------------------

TEST_F(Commands, CopiedTerrainPastesBackAsTheSamePixels) {
  // Fills the whole 960 by 200 level, so a box clipped at an edge still has known pixels to
  // compare.
  paintTerrain({0, 0, 960, 200});
  const struct {
    const char* what;
    int x1, y1, x2, y2;
    // The drag put in order and clipped to the level, with right and bottom exclusive. Dragging
    // from 930, 180 to 1000, 260 leaves 930 to 960 by 180 to 200, a picture of 30 by 20.
    Rect rect;
  } cases[] = {
      {"dragged down and right", 100, 50, 160, 90, {100, 50, 160, 90}},
      {"dragged up and left", 160, 90, 100, 50, {100, 50, 160, 90}},
      {"partly outside", 930, 180, 1000, 260, {930, 180, 960, 200}},
      {"from outside the top left", -20, -20, 5, 3, {0, 0, 5, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, the picture left by the previous case could pass for the new copy.
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(copyToClipboard(w.env, w.level.terrainPage, c.x1, c.y1, c.x2, c.y2));
    // The clipboard is checked before the paste, so a failure tells which half of the round trip
    // went wrong.
    QImage onClipboard = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(onClipboard.isNull());
    EXPECT_EQ(onClipboard.size(), QSize(c.rect.width(), c.rect.height()));
    int page = pasteFromClipboard(w.env);
    // A successful paste gives a page number of at least 1. The test has to stop here otherwise,
    // because the number is used for a lookup right away.
    ASSERT_GE(page, 1);
    const Page& pasted = *w.gfx.page(page);
    ASSERT_EQ(pasted.width, c.rect.width());
    ASSERT_EQ(pasted.height, c.rect.height());
    // Pasted pixels count from 0, so the box's corner is added back: in the third case pasted (0,
    // 0) must equal terrain (930, 180).
    for (int y = 0; y < pasted.height; ++y)
      for (int x = 0; x < pasted.width; ++x)
        ASSERT_EQ(pasted.at(x, y), terrain().at(c.rect.left + x, c.rect.top + y)) << x << ", " << y;
    // The paste leaves the page to the caller, so each case gives its own back.
    w.gfx.freePage(page);
  }
}

TEST_F(Commands, ACopyBoxOutsideTheLevelFails) {
  // A 3 by 3 marker, recognised afterwards by its size.
  QImage before(3, 3, QImage::Format_RGB32);
  before.fill(Qt::red);
  QGuiApplication::clipboard()->setImage(before);
  // The first box starts at column 960, one past the last; the second ends above row 0; the third
  // has no width, since both x are 5.
  for (auto [x1, y1, x2, y2] : std::vector<std::array<int, 4>>{{960, 0, 1000, 50}, {0, -40, 50, -1}, {5, 5, 5, 50}})
    EXPECT_FALSE(copyToClipboard(w.env, w.level.terrainPage, x1, y1, x2, y2));
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(3, 3)) << "the clipboard is left alone";
}

TEST_F(Commands, AnotherProgramsPicturePastesInTheLevelsPixels) {
  const struct {
    const char* what;
    QImage::Format format;
    // Selects the 5-5-5 pixel layout for the graphics; false selects the other one.
    bool is555;
  } cases[] = {
      {"32-bit", QImage::Format_RGB32, false},
      {"with alpha", QImage::Format_ARGB32, false},
      {"24-bit", QImage::Format_RGB888, false},
      {"premultiplied alpha", QImage::Format_ARGB32_Premultiplied, false},
      {"64-bit", QImage::Format_RGBA64, false},
      {"palette", QImage::Format_Indexed8, false},
      {"grey", QImage::Format_Grayscale16, false},
      {"one bit", QImage::Format_Mono, false},
      {"on a 5-5-5 display", QImage::Format_RGB32, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the paste, because both the pasted page and the expected values from w.gfx.rgb
    // depend on it.
    w.gfx.setFormat555(c.is555);
    QImage picture(4, 2, QImage::Format_ARGB32);
    // Index i lands at column i % 4, row i / 4, so index 5, pure red, is at (1, 1). Index 4 has
    // alpha 0 and shows what becomes of a fully transparent pixel.
    const QRgb colours[8] = {qRgb(0, 0, 0),       qRgb(255, 255, 255), qRgb(200, 100, 50), qRgb(7, 8, 9),
                             qRgba(10, 20, 30, 0), qRgb(255, 0, 0),     qRgb(0, 255, 0),    qRgb(0, 0, 255)};
    for (int i = 0; i < 8; ++i) picture.setPixel(i % 4, i / 4, colours[i]);
    // The expected colours are read from this converted picture, not from the table, because the
    // grey and one-bit formats cannot hold the original colours.
    const QImage source = picture.convertToFormat(c.format);
    QGuiApplication::clipboard()->setImage(source);
    w.host.calls.clear();
    pasteCommand(w.env, w.host);
    // Must hold before pastePage is read: only a started paste tool has been given a page.
    ASSERT_EQ(w.host.calls, Lines{"paste tool"});
    const Page& page = *w.gfx.page(w.host.pastePage);
    ASSERT_EQ(page.width, 4);
    // Each pixel's colour as the picture holds it, whatever its alpha.
    for (int i = 0; i < 8; ++i) {
      // Reading through pixelColor hides the storage format. With premultiplied alpha the
      // transparent pixel has lost its 10, 20, 30 and reads as black.
      QColor colour = source.pixelColor(i % 4, i / 4);
      EXPECT_EQ(page.at(i % 4, i / 4), w.gfx.rgb(colour.red(), colour.green(), colour.blue())) << i;
    }
    // A fixed value as a second check: white survives the conversion to each format in the table,
    // even one bit.
    EXPECT_EQ(page.at(1, 0), w.gfx.rgb(255, 255, 255));
    // The host accepted the page, so it is still in use and the test has to free it.
    w.gfx.freePage(w.host.pastePage);
  }
}

TEST_F(Commands, NothingToPasteShowsTheMessage) {
  const struct {
    const char* what;
    // Puts the clipboard into the state under test; it runs inside the loop, just before the
    // paste.
    std::function<void()> clipboard;
  } cases[] = {
      {"empty", [] { QGuiApplication::clipboard()->clear(); }},
      {"text only", [] { QGuiApplication::clipboard()->setText("not a picture"); }},
      {"wider than a level",
       [] {
         // Only the width is too large; the height of 4 would fit.
         QImage huge(20000, 4, QImage::Format_RGB32);
         huge.fill(Qt::blue);
         QGuiApplication::clipboard()->setImage(huge);
       }},
      {"taller than a level",
       [] {
         // One row above 1500, the largest height the stats dialog accepts. One bit per pixel and
         // a width of 4 keep the picture small.
         QImage huge(4, 1501, QImage::Format_Mono);
         huge.fill(1);
         QGuiApplication::clipboard()->setImage(huge);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.clipboard();
    w.ui.messageCount = 0;
    w.host.calls.clear();
    pasteCommand(w.env, w.host);
    // The refusal comes before the host is involved, so no tool is started.
    EXPECT_TRUE(w.host.calls.empty());
    EXPECT_EQ(w.ui.messageCount, 1);
    EXPECT_EQ(w.ui.lastLine1, "Cannot paste from");
    EXPECT_EQ(w.ui.lastLine2, "the Windows Clipboard.");
  }
  // A paste tool that cannot take the page: the page is freed.
  QImage small(2, 2, QImage::Format_RGB32);
  small.fill(Qt::green);
  QGuiApplication::clipboard()->setImage(small);
  // Makes the test host turn the page down after the picture itself was accepted.
  w.host.takesPaste = false;
  // Compared before and after the refused paste: a page still held could not be reported as free
  // again.
  const int free = w.gfx.findFreePage();
  pasteCommand(w.env, w.host);
  EXPECT_EQ(w.gfx.findFreePage(), free);
}

// ---- pickers, sketches, crop -------------------------------------------------------------

TEST_F(Commands, PickersToggleAndNeedTheirSpriteSet) {
  // The test style has graphics and erasers but no sketches.
  const struct {
    // The kind is also the number of the view it opens. Asking for the view already shown goes
    // back to view 1, so kind 4 gives "view 4" from view 2 but "view 1" from view 4.
    int kind;
    int view;  // before
    Lines calls;
    // Second line of the expected message; null means that no message may appear.
    const char* line2;
  } cases[] = {
      {2, 1, {"view 2"}, nullptr},      {2, 2, {"view 1"}, nullptr}, {4, 2, {"view 4"}, nullptr},
      {4, 4, {"view 1"}, nullptr},      {3, 1, {}, "does not support sketches."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    w.host.view = c.view;
    w.host.calls.clear();
    w.ui.messageCount = 0;
    pickerCommand(w.env, w.host, c.kind);
    EXPECT_EQ(w.host.calls, c.calls);
    EXPECT_EQ(w.ui.messageCount, c.line2 ? 1 : 0);
    if (c.line2) {
      EXPECT_EQ(w.ui.lastLine1, "The currenly loaded set");
      EXPECT_EQ(w.ui.lastLine2, c.line2);
    }
  }
  // The same two kinds worked in the table, so the empty sets alone cause the refusals below.
  w.style.graphics.clear();
  w.style.erasers.clear();
  pickerCommand(w.env, w.host, 2);
  EXPECT_EQ(w.ui.lastLine2, "does not support graphics.");
  pickerCommand(w.env, w.host, 4);
  EXPECT_EQ(w.ui.lastLine2, "does not support erasers.");
}

TEST_F(Commands, ClearSketchesAsksFirst) {
  Page& sketches = *w.gfx.page(w.level.sketchPage);
  // Cancel comes first, so the pixel must survive one round before Ok clears it. It is set again
  // each time, which keeps the rounds independent.
  for (MessageAnswer a : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
    sketches.set(3, 3, 0xF00F);
    w.ui.answer = a;
    clearSketchesCommand(w.env, w.host);
    EXPECT_EQ(w.ui.lastLine1, "Are you sure you want to");
    EXPECT_EQ(w.ui.lastLine2, "clear all sketches?");
    EXPECT_EQ(sketches.at(3, 3), a == MessageAnswer::Ok ? 0 : 0xF00F);
  }
  // The log covers both rounds, so a single entry proves that Cancel reported no change.
  EXPECT_EQ(w.host.calls, Lines{"change Clear Sketches"});
}

TEST_F(Commands, CropChangesOnlyALevelWithContent) {
  // A level without content has no bounds to crop to: the command returns false and the host hears
  // nothing.
  EXPECT_FALSE(cropCommand(w.level, w.host));
  EXPECT_TRUE(w.host.calls.empty());
  paintTerrain({300, 20, 400, 70});
  EXPECT_TRUE(cropCommand(w.level, w.host));
  // The content is 100 wide, but the level stops shrinking at 320, the smallest width the stats
  // dialog offers.
  EXPECT_EQ(w.level.width, 320);
  // These bounds are inclusive, unlike Rect: 0 to 99 is 100 columns and 150 to 199 is 50 rows. The
  // content ends up at the left edge and on the bottom of the 200 rows.
  EXPECT_EQ(contentBounds(w.level), (ObjRect{0, 150, 99, 199}));
  EXPECT_EQ(w.host.calls, (Lines{"layout", "change Crop Level"}));
}

// ---- the shift dialog ---------------------------------------------------------------------

TEST_F(Commands, ShiftDialogCentresOrShifts) {
  // Gives the width and height distinct values that the range checks below can recognise.
  w.level.resize(700, 300);
  paintTerrain({10, 10, 30, 20});
  const struct {
    const char* what;
    std::function<void(QDialog&)> drive;
    bool accepted;
    // Inclusive bounds after the case, starting from where the previous case left the terrain. The
    // painted block is 20 by 10, so centring gives (700 - 20) / 2 = 340 and (300 - 10) / 2 = 145.
    ObjRect bounds;
    Lines calls;
  } cases[] = {
      {"auto centre",
       [](QDialog& d) {
         EXPECT_TRUE(control<QRadioButton>(d, 10106)->isChecked());
         control<QPushButton>(d, 1)->click();
       },
       true, {340, 145, 359, 154}, {"layout", "change Shift Level"}},
      {"manual shift",
       [](QDialog& d) {
         // Relative to the centred block: 340 - 300 = 40 and 145 + 40 = 185.
         setNumber(d, 10108, -300);
         setNumber(d, 10109, 40);
         control<QRadioButton>(d, 10107)->setChecked(true);
         control<QPushButton>(d, 1)->click();
       },
       true, {40, 185, 59, 194}, {"layout", "change Shift Level"}},
      {"focus on a number picks the manual shift",
       [](QDialog& d) {
         auto* dx = control<QSpinBox>(d, 10108);
         dx->setValue(10);
         // Sent straight to the line edit inside the spin box, so the check does not rest on which
         // window really has the focus.
         QFocusEvent in(QEvent::FocusIn);
         QApplication::sendEvent(dx->findChild<QLineEdit*>(), &in);
         EXPECT_TRUE(control<QRadioButton>(d, 10107)->isChecked());
         control<QPushButton>(d, 1)->click();
       },
       true, {50, 185, 69, 194}, {"layout", "change Shift Level"}},
      {"cancel",
       [](QDialog& d) {
         // If this were applied, the left edge would move from 50 to 150; the expected bounds stay
         // at 50.
         setNumber(d, 10108, 100);
         control<QRadioButton>(d, 10107)->setChecked(true);
         control<QPushButton>(d, 2)->click();
       },
       false, {50, 185, 69, 194}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    w.host.calls.clear();
    // Starts as the opposite of the expected result, so a dialog that never returned one fails the
    // case.
    bool accepted = !c.accepted;
    whenShown<QDialog>(
        [&](QDialog& d) {
          EXPECT_EQ(d.windowTitle(), "Modify Level Position");
          auto* dx = control<QSpinBox>(d, 10108);
          auto* dy = control<QSpinBox>(d, 10109);
          // The limits follow the level's size, here 700 by 300, in both directions.
          EXPECT_EQ(dx->minimum(), -700);
          EXPECT_EQ(dx->maximum(), 700);
          EXPECT_EQ(dy->minimum(), -300);
          EXPECT_EQ(dy->maximum(), 300);
          // Each opening starts from 0: the numbers are a distance to move, not the position
          // reached.
          EXPECT_EQ(dx->value(), 0);
          EXPECT_EQ(dy->value(), 0);
          c.drive(d);
        },
        [&] { accepted = runShiftDialog(nullptr, w.level, w.host); });
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(contentBounds(w.level), c.bounds);
    EXPECT_EQ(w.host.calls, c.calls);
  }
  // Centring an empty level changes nothing.
  w.level.clearPages(true);
  w.host.calls.clear();
  whenShown<QDialog>([](QDialog& d) { control<QPushButton>(d, 1)->click(); },
                     [&] { EXPECT_TRUE(runShiftDialog(nullptr, w.level, w.host)); });
  // OK is still reported as accepted, but with nothing to move there is neither a layout nor a
  // change entry.
  EXPECT_TRUE(w.host.calls.empty());
}

}  // namespace
