// The game window surface: picture placement, mouse mapping, key codes,
// cursor, activation and the windowed mode.
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "gui_app.h"
#include "platform/qt/keycodes.h"
#include "platform/qt/pagewidget.h"

namespace {

const QSize kLogical(640, 480);

// The factor is the smaller of the two whole quotients, and the rest is split evenly, rounded
// down. For 1279 x 1000 the factor is 1, so left is (1279 - 640) / 2 = 319 and top is (1000 - 480)
// / 2 = 260. An area smaller than the picture in either direction gives a fraction instead: 500 x
// 400 shows 500 x 375 with top 12. An empty area gives an empty rectangle.
TEST(Letterbox, LargestWholeFactorCentredAndOnlyASmallerAreaScalesDown) {
  struct Case {
    QSize area;
    QRect picture;
  };
  const Case cases[] = {
      {{640, 480}, {0, 0, 640, 480}},       {{800, 600}, {80, 60, 640, 480}},
      {{1920, 1080}, {320, 60, 1280, 960}}, {{1280, 1024}, {0, 32, 1280, 960}},
      {{2560, 1440}, {320, 0, 1920, 1440}}, {{1279, 1000}, {319, 260, 640, 480}},
      {{641, 480}, {0, 0, 640, 480}},       {{500, 400}, {0, 12, 500, 375}},
      {{320, 480}, {0, 120, 320, 240}},     {{0, 0}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(letterboxRect(c.area, kLogical), c.picture) << c.area.width();
}

// The picture here is 1440 wide, so one logical pixel covers 2.25 window pixels, and the mapping
// has to work for fractions as well. Results round down: 242.2 is 2.2 into the picture and still
// logical 0, while 244.5 is 4.5 in and gives 2. Positions on the bars or outside the window land
// on the nearest edge pixel, so x is at most 639 and y at most 479.
TEST(Letterbox, MousePositionsMapToLogicalPixelsAndAreClamped) {
  const QRect picture(240, 0, 1440, 1080);
  struct Case {
    QPointF at;
    QPoint logical;
  };
  const Case cases[] = {
      {{240, 0}, {0, 0}},         {{960, 540}, {320, 240}},   {{1679.9, 1079.9}, {639, 479}},
      {{242.2, 2.2}, {0, 0}},     {{244.5, 4.5}, {2, 2}},     {{0, 0}, {0, 0}},
      {{100, 500}, {0, 222}},     {{1919, 1079}, {639, 479}}, {{5000, -20}, {639, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(toLogical(c.at, picture, kLogical), c.logical) << c.at.x();
}

// The tighter direction decides: 1920 x 1050 would allow 3 across but only 2 down, and 1280 x 959
// misses 2 by one row. The result stays at 1 even when the area is smaller than the picture.
TEST(Letterbox, WindowedScaleIsTheLargestWholeFactorThatFits) {
  EXPECT_EQ(windowedScale({1920, 1050}, kLogical), 2);
  EXPECT_EQ(windowedScale({2560, 1440}, kLogical), 3);
  EXPECT_EQ(windowedScale({1280, 959}, kLogical), 1);
  EXPECT_EQ(windowedScale({640, 480}, kLogical), 1);
  EXPECT_EQ(windowedScale({500, 400}, kLogical), 1);
}

TEST(PageImage, ShowsThePagesPixelsInItsLayoutWithoutACopy) {
  Page page(2, 1);
  page.set(0, 0, rgb565(255, 0, 0));
  page.set(1, 0, rgb565(0, 0, 255));
  const QImage wide = pageImage(page, false);
  EXPECT_EQ(wide.format(), QImage::Format_RGB16);
  EXPECT_EQ(wide.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(wide.pixel(1, 0), qRgb(0, 0, 255));
  // Equal addresses prove that the image is a view of the page's own pixels, so the page must
  // outlive it.
  EXPECT_EQ(wide.constBits(), reinterpret_cast<const uchar*>(page.pixels.data()));
  // The same 16-bit storage is now written in the 5-5-5 layout; the flag passed to pageImage must
  // match the layout of the pixels, or the colours come out wrong.
  page.set(0, 0, rgb555(0, 255, 0));
  const QImage narrow = pageImage(page, true);
  EXPECT_EQ(narrow.format(), QImage::Format_RGB555);
  EXPECT_EQ(narrow.pixel(0, 0), qRgb(0, 255, 0));
  EXPECT_TRUE(pageImage(Page(), false).isNull());
}

// Letters and the digit row use their ASCII codes, and keypad digits are 96 plus the digit, so the
// modifier alone tells 48 from 96 for the same Qt key. Both Enter keys give 13. Code 0 marks a key
// that has no code for the game.
TEST(KeyCodes, QtKeysBecomeVirtualKeyCodes) {
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    int code;
  };
  const Case cases[] = {
      {Qt::Key_Backspace, {}, 8},  {Qt::Key_Tab, {}, 9},        {Qt::Key_Return, {}, 13},
      {Qt::Key_Enter, Qt::KeypadModifier, 13},                   {Qt::Key_Escape, {}, 27},
      {Qt::Key_Space, {}, 32},     {Qt::Key_Left, {}, 37},       {Qt::Key_Up, {}, 38},
      {Qt::Key_Right, {}, 39},     {Qt::Key_Down, {}, 40},       {Qt::Key_0, {}, 48},
      {Qt::Key_9, {}, 57},         {Qt::Key_0, Qt::KeypadModifier, 96},
      {Qt::Key_1, Qt::KeypadModifier, 97},                       {Qt::Key_9, Qt::KeypadModifier, 105},
      {Qt::Key_A, {}, 65},         {Qt::Key_P, Qt::ShiftModifier, 80},
      {Qt::Key_Z, {}, 90},         {Qt::Key_F1, {}, 112},        {Qt::Key_Alt, {}, 0},
      {Qt::Key_F10, {}, 0},        {Qt::Key_Adiaeresis, {}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(keyCodeFor(c.key, c.mods), c.code) << c.key;
}

// The native code is an X11 key code, which names a place on the keyboard and not a character.
// Codes 10 to 18 are the digits 1 to 9 and 19 is 0, so 13 gives 49 + 3 = 52. Letters follow the
// QWERTY rows, which begin at 24, 38 and 52. The place counts only when the Qt key itself gives no
// code, and not for keypad keys.
TEST(KeyCodes, DigitAndLetterKeysTheQtKeyDoesNotNameGoByTheirPlace) {
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    quint32 scanCode;
    int code;
  };
  const Case cases[] = {
      {Qt::Key_Ampersand, {}, 10, 49},                 // AZERTY "1" key
      {Qt::Key_Apostrophe, {}, 13, 52},                // AZERTY "4" key
      {Qt::Key_Exclam, Qt::ShiftModifier, 10, 49},     // Shift+1 on QWERTY
      {Qt::Key_Asterisk, Qt::ShiftModifier, 17, 56},   // Shift+8
      {Qt::Key_ParenRight, Qt::ShiftModifier, 19, 48}, // Shift+0
      {Qt::Key_A, {}, 10, 65},                         // a key the Qt key names wins
      // Qt names a Cyrillic letter by its capital's code point.
      {0x417, {}, 33, 80},                             // P's place on a Russian layout
      {0x419, {}, 24, 81},                             // the first letter of each row
      {0x424, {}, 38, 65},
      {0x42F, {}, 52, 90},
      {0x42C, {}, 58, 77},                             // and the last
      {0x425, {}, 34, 0},                              // the bracket after P
      {0x416, {}, 47, 0},                              // the semicolon after L
      {0x411, {}, 59, 0},                              // the comma after M
      {Qt::Key_Minus, {}, 20, 0},                      // the key after 0
      {Qt::Key_Exclam, {}, 9, 0},                      // Escape's key code
      {Qt::Key_Exclam, {}, 0, 0},                      // no native code
      {Qt::Key_Asterisk, Qt::KeypadModifier, 17, 0},   // keypad keys never
  };
  for (const Case& c : cases) EXPECT_EQ(keyCodeFor(c.key, c.mods, c.scanCode), c.code) << c.scanCode;
}

// Writes each call as one line of text, so that a test can compare content and order in a single
// check. Asking for the frame is not logged, so painting does not disturb the expected lists.
class RecordingClient : public PageWidgetClient {
 public:
  void pageMouse(int code, int x, int y) override {
    log.push_back("mouse " + std::to_string(code) + " " + std::to_string(x) + " " + std::to_string(y));
  }
  bool pageCursor() override {
    log.push_back("cursor");
    return ownCursor;
  }
  void pageKey(int code) override { log.push_back("key " + std::to_string(code)); }
  void pageActive(bool a) override { log.push_back(a ? "active" : "inactive"); }
  QImage pageFrame() override { return frame; }

  std::vector<std::string> log;
  // Returned by pageCursor: true means that the game has set a cursor and the widget must leave it
  // alone.
  bool ownCursor = false;
  QImage frame;
};

// Events are sent straight to the widget with sendEvent, which handles them before it returns, so
// the log can be checked at once without running an event loop.
class Surface : public ::testing::Test {
 protected:
  void SetUp() override {
    guiApp();
    surface = std::make_unique<PageWidget>(kLogical);
    surface->setClient(&client);
    surface->resize(1480, 960);  // picture (100, 0, 1280, 960), bars left and right
  }
  // Takes a position in widget coordinates. With the fixture's size, logical x is (x - 100) / 2
  // and logical y is y / 2.
  void mouse(QEvent::Type type, Qt::MouseButton button, QPointF at) {
    // In Qt the held buttons of a release no longer include the button that was let go.
    Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, at, surface->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(surface.get(), &e);
  }
  // This event constructor carries no native scan code, so the result rests on the Qt key and the
  // modifiers alone. A test that needs the key's place must build its own event.
  void key(QEvent::Type type, int k, Qt::KeyboardModifiers mods = {}, bool autoRepeat = false,
           int count = 1) {
    QKeyEvent e(type, k, mods, QString(), autoRepeat, static_cast<quint16>(count));
    QCoreApplication::sendEvent(surface.get(), &e);
  }
  void send(QEvent::Type type) {
    QEvent e(type);
    QCoreApplication::sendEvent(surface.get(), &e);
  }

  // Declared before the surface, so it is destroyed after it and the widget's client pointer stays
  // valid to the end.
  RecordingClient client;
  std::unique_ptr<PageWidget> surface;
};

// A double click counts as another press, so fast clicking loses nothing: code 1 for the left
// button, 3 for the right. Presses on the bars are clamped, not dropped: x 1450 would be logical
// 675 and becomes 639. The middle button leaves no entry, hence six lines for seven events.
TEST_F(Surface, MouseEventsArriveAsGameCodesInLogicalPixels) {
  mouse(QEvent::MouseButtonPress, Qt::LeftButton, {100, 0});
  mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {1379, 959});
  mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, {740, 480});
  mouse(QEvent::MouseButtonPress, Qt::RightButton, {20, 480});     // on the left bar
  mouse(QEvent::MouseButtonDblClick, Qt::RightButton, {1450, 16});  // on the right bar
  mouse(QEvent::MouseButtonRelease, Qt::RightButton, {740, 480});
  mouse(QEvent::MouseButtonPress, Qt::MiddleButton, {740, 480});
  EXPECT_EQ(client.log, (std::vector<std::string>{"mouse 1 0 0", "mouse 2 639 479", "mouse 1 320 240",
                                                  "mouse 3 0 240", "mouse 3 639 8", "mouse 4 320 240"}));
}

TEST_F(Surface, TheCursorIsAskedForBeforeEveryMoveAndHiddenUnlessTheGameSetOne) {
  // Starts from a visible cursor, so that the blank one afterwards must come from the move.
  surface->setCursor(Qt::ArrowCursor);
  mouse(QEvent::MouseMove, Qt::NoButton, {1400, 480});
  EXPECT_EQ(client.log, (std::vector<std::string>{"cursor", "mouse 5 639 240"}));
  EXPECT_EQ(surface->cursor().shape(), Qt::BlankCursor);

  client.ownCursor = true;
  surface->setCursor(Qt::ArrowCursor);  // what a process would do when it answers "stop"
  mouse(QEvent::MouseMove, Qt::NoButton, {500, 300});
  EXPECT_EQ(surface->cursor().shape(), Qt::ArrowCursor);
}

// A notch is 120 units; upward gives code 7 and downward code 8. Smaller steps add up across
// events with their sign, so 60 - 60 + 50 leaves 50 and reports nothing.
TEST_F(Surface, WheelNotchesArriveAsOneCodeEach) {
  struct Case {
    std::vector<int> deltas;
    std::vector<std::string> log;
  };
  const Case cases[] = {
      {{120}, {"mouse 7 320 240"}},
      {{-240}, {"mouse 8 320 240", "mouse 8 320 240"}},
      // A fine-grained device: four small steps make one notch.
      {{30, 30, 30, 30}, {"mouse 7 320 240"}},
      {{60, -60, 50}, {}},
  };
  for (const Case& c : cases) {
    // A new widget for each case, so that units left over from one case cannot complete a notch in
    // the next.
    surface = std::make_unique<PageWidget>(kLogical);
    surface->setClient(&client);
    surface->resize(1480, 960);
    client.log.clear();
    for (int d : c.deltas) {
      QWheelEvent e({740, 480}, surface->mapToGlobal(QPointF(740, 480)), {}, {0, d}, Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(surface.get(), &e);
    }
    EXPECT_EQ(client.log, c.log) << c.deltas.size();
  }
}

TEST_F(Surface, ThePointerEnteringTheWindowIsAMoveToWhereItEntered) {
  // Closing a dialog or leaving the menu bar: the game's pointer follows at once.
  QEnterEvent e({740, 480}, {740, 480}, surface->mapToGlobal(QPointF(740, 480)));
  QCoreApplication::sendEvent(surface.get(), &e);
  // Entering has to look just like a move, with the cursor question first: (740 - 100) / 2 = 320
  // and 480 / 2 = 240.
  EXPECT_EQ(client.log, (std::vector<std::string>{"cursor", "mouse 5 320 240"}));
}

TEST_F(Surface, TheDigitRowSelectsSkillsOnAnyLayout) {
  // The "4" key of an AZERTY keyboard types an apostrophe.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Apostrophe, {}, 13, 0, 0, "'");
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Apostrophe, {}, 13, 0, 0, "'");
  QCoreApplication::sendEvent(surface.get(), &press);
  QCoreApplication::sendEvent(surface.get(), &release);
  // Scan code 13 is the place of digit 4, code 52; a release sends the negative code, so both
  // events must find the same key.
  EXPECT_EQ(client.log, (std::vector<std::string>{"key 52", "key -52"}));
}

// Repeats reach the game only as single presses: the release before a repeat and a press that
// merges several repeats are dropped, which leaves "key 80" twice and one "key -80". Tab must
// arrive too, although Qt normally uses it to move the focus. Keys held with Alt and keys without
// a code send nothing.
TEST_F(Surface, KeysArriveAsVirtualKeyCodesWithTheAutoRepeatRules) {
  key(QEvent::KeyPress, Qt::Key_P);
  key(QEvent::KeyRelease, Qt::Key_P, {}, true);  // X11's release before each repeat
  key(QEvent::KeyPress, Qt::Key_P, {}, true);    // a single auto-repeat
  key(QEvent::KeyPress, Qt::Key_P, {}, true, 3);  // merged repeats
  key(QEvent::KeyRelease, Qt::Key_P);
  key(QEvent::KeyPress, Qt::Key_1, Qt::KeypadModifier);
  key(QEvent::KeyPress, Qt::Key_1);
  key(QEvent::KeyPress, Qt::Key_Tab);
  key(QEvent::KeyPress, Qt::Key_A, Qt::AltModifier);
  key(QEvent::KeyPress, Qt::Key_Adiaeresis);
  EXPECT_EQ(client.log, (std::vector<std::string>{"key 80", "key 80", "key -80", "key 97", "key 49", "key 9"}));
}

TEST_F(Surface, AltEnterSwitchesBetweenFullScreenAndAWholeFactorWindow) {
  surface->showFullScreenMode();
  key(QEvent::KeyPress, Qt::Key_Return, Qt::AltModifier);
  key(QEvent::KeyRelease, Qt::Key_Return, Qt::AltModifier);
  // Neither half of the shortcut may reach the game, the release included.
  EXPECT_TRUE(client.log.empty());
  EXPECT_TRUE(surface->windowedMode());
  QRect area = surface->screen()->availableGeometry();
  // Worked out from the actual screen, so that the test does not depend on its size.
  int k = windowedScale(area.size(), kLogical);
  EXPECT_EQ(surface->size(), kLogical * k);
  EXPECT_EQ(surface->geometry().center(), area.center());

  // The keypad's Enter brings its own modifier along, which must not stop the shortcut from
  // matching.
  key(QEvent::KeyPress, Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier);
  EXPECT_FALSE(surface->windowedMode());
  EXPECT_TRUE(surface->windowState() & Qt::WindowFullScreen);
}

// Window activation and keyboard focus are separate Qt events, and both lead to pageActive. They
// are not merged, so a client can be told the same state twice in a row and has to cope with that.
TEST_F(Surface, ActivationAndFocusReachTheClient) {
  send(QEvent::WindowActivate);
  send(QEvent::WindowDeactivate);
  QFocusEvent in(QEvent::FocusIn), out(QEvent::FocusOut);
  QCoreApplication::sendEvent(surface.get(), &in);
  QCoreApplication::sendEvent(surface.get(), &out);
  EXPECT_EQ(client.log, (std::vector<std::string>{"active", "inactive", "active", "inactive"}));
}

TEST_F(Surface, ThePictureIsScaledByAWholeFactorWithBlackBarsAlsoAfterAResize) {
  // Columns alternating red and blue: any smoothing would mix them.
  QImage frame(640, 480, QImage::Format_RGB16);
  for (int x = 0; x < 640; ++x)
    for (int y = 0; y < 480; ++y) frame.setPixel(x, y, (x % 2) ? qRgb(0, 0, 255) : qRgb(255, 0, 0));
  client.frame = frame;
  struct Case {
    QSize window;
    QRect picture;
  };
  // As made, then as the user makes it smaller and larger again.
  for (const Case& c : {Case{{1480, 960}, {100, 0, 1280, 960}}, Case{{1000, 600}, {180, 60, 640, 480}},
                        Case{{2000, 1500}, {40, 30, 1920, 1440}}}) {
    SCOPED_TRACE(c.window.width());
    surface->resize(c.window);
    EXPECT_EQ(surface->pictureRect(), c.picture);
    // grab paints the widget into a pixmap, so the window need not be shown. The fixed format
    // makes the pixels comparable with qRgb.
    const QImage shot = surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), c.window);
    const QRect p = c.picture;
    const int k = p.width() / 640;
    // The first, middle and last rows together would reveal a picture that is shifted or too
    // short. Since right() is left + width - 1, the first bar pixel lies at right() + 1.
    for (int y : {p.top(), p.center().y(), p.bottom()}) {
      // Bars are checked only where they exist; beside a picture that touches the window's edge
      // there is no pixel to read.
      if (p.left() > 0) {
        EXPECT_EQ(shot.pixel(p.left() - 1, y), qRgb(0, 0, 0));
      }
      if (p.right() + 1 < c.window.width()) {
        EXPECT_EQ(shot.pixel(p.right() + 1, y), qRgb(0, 0, 0));
      }
      EXPECT_EQ(shot.pixel(p.left(), y), qRgb(255, 0, 0));
      EXPECT_EQ(shot.pixel(p.left() + k - 1, y), qRgb(255, 0, 0));
      EXPECT_EQ(shot.pixel(p.left() + k, y), qRgb(0, 0, 255));
      // The last logical column is 639, which is odd and therefore blue.
      EXPECT_EQ(shot.pixel(p.right(), y), qRgb(0, 0, 255));
    }
    if (p.top() > 0) {
      EXPECT_EQ(shot.pixel(p.center().x(), p.top() - 1), qRgb(0, 0, 0));
    }
    // Every logical pixel is k screen pixels wide: no column of another width.
    int mixed = 0;
    // Dividing by k gives the logical column: with k = 2, an offset of 5 is column 2, even and so
    // red. One row is enough, because the columns have the same colour from top to bottom.
    for (int x = p.left(); x <= p.right(); ++x)
      if (shot.pixel(x, p.top() + 7) != ((x - p.left()) / k % 2 ? qRgb(0, 0, 255) : qRgb(255, 0, 0))) ++mixed;
    EXPECT_EQ(mixed, 0);
  }

  // Without a frame the whole window must be black, with nothing left of the last picture.
  client.frame = QImage();
  const QImage shot = surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shot.pixel(500, 300), qRgb(0, 0, 0));
}

// Paints after frameChanged reuse its comparison; a paint after a resize, or
// one the client did not announce, still shows the current picture.
TEST_F(Surface, EveryPaintShowsTheCurrentPicture) {
  // Fills columns 200 to 229 and rows 100 to 119, so x 210 is inside the block while 190 and 235
  // are outside on either side.
  auto block = [](QImage& image, QColor c) {
    for (int y = 100; y < 120; ++y)
      for (int x = 200; x < 230; ++x) image.setPixelColor(x, y, c);
  };
  QImage frame(640, 480, QImage::Format_RGB16);
  frame.fill(QColor(255, 0, 0));
  block(frame, QColor(0, 0, 255));
  // QImage copies on write: later changes must go to client.frame, since drawing on the local
  // frame would not reach the client.
  client.frame = frame;
  surface->frameChanged();  // shown 800 x 600
  // The size changes after the comparison was made, so a result kept for the old size must not be
  // painted. At 640 x 480 the factor is 1 and there are no bars, so window and logical coordinates
  // are the same.
  surface->resize(640, 480);
  QImage shot = surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shot.size(), QSize(640, 480));
  EXPECT_EQ(shot.pixel(210, 110), qRgb(0, 0, 255));
  EXPECT_EQ(shot.pixel(190, 110), qRgb(255, 0, 0));
  EXPECT_EQ(shot.pixel(235, 110), qRgb(255, 0, 0));

  // Changed without frameChanged: a paint for any other reason shows it.
  block(client.frame, QColor(0, 255, 0));
  shot = surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shot.pixel(210, 110), qRgb(0, 255, 0));
  // The pixels outside the changed block must have kept their colour.
  EXPECT_EQ(shot.pixel(10, 10), qRgb(255, 0, 0));

  client.frame.fill(QColor(0, 0, 255));
  surface->frameChanged();
  shot = surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shot.pixel(10, 10), qRgb(0, 0, 255));
}

}  // namespace
