// The editor program in this process (offscreen): a program folder with the
// bundled styles, the host with its main window shown, messages recorded
// instead of shown, file dialogs answered by the test, and helpers that
// drive the level view's canvas with QTest.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "editor/app/cwm_application.h"
#include "editor/app/cwm_mainwnd.h"
#include "editor/app/editorcore.h"
#include "editor/document/editorstyle.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/leveldoc.h"
#include "editor/document/undo.h"
#include "editor/view/cwm_view1wnd.h"
#include "editor/view/tools.h"
#include "editor/view/views.h"
#include "platform/qt/messagebox.h"
#include "tests/gui/modal.h"
#include "tests/musictest/recording_output.h"

namespace edgui {

namespace fs = std::filesystem;

inline QApplication& guiApp() {
  static int argc = 1;
  static char name[] = "test_editorgui";
  static char* argv[] = {name, nullptr};
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  static QApplication* app = new QApplication(argc, argv);
  app->setQuitOnLastWindowClosed(false);
  return *app;
}

inline const fs::path kBundled = fs::path(ZAB_BINARY_DIR) / "content/out";

inline std::vector<uint8_t> readBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

inline std::string readText(const fs::path& p) {
  const std::vector<uint8_t> b = readBytes(p);
  return std::string(b.begin(), b.end());
}

struct Message {
  std::string line1, line2;
  bool operator==(const Message&) const = default;
};

// A program folder in a temporary directory with the bundled styles and a
// stand-in program file.
class ProgramFolder {
 public:
  ProgramFolder() {
    std::string tmpl = (fs::temp_directory_path() / "zabeditgui-XXXXXX").string();
    root = ::mkdtemp(tmpl.data());
    fs::create_directories(root / "Styles");
    for (const auto& e : fs::directory_iterator(kBundled / "Styles")) fs::copy_file(e.path(), root / "Styles" / e.path().filename());
    std::ofstream(root / "zabedit2") << "stand-in";
  }
  ~ProgramFolder() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;
  fs::path root;
};

class EditorGui {
 public:
  explicit EditorGui(const std::string& commandLineFile = "", const fs::path* folder = nullptr) {
    guiApp();
    setNonInteractiveMessageBoxes(true);
    const fs::path root = folder ? *folder : programFolder.root;
    host.messageHook = [this](const EditorVars& v) {
      messages.push_back({v.messageLine1, v.messageLine2});
      return answer;
    };
    host.core().makeMusicOutput = [this] {
      auto out = std::make_unique<RecordingOutput>();
      music = out.get();
      return out;
    };
    started = host.start({root.string(), "zabedit2", commandLineFile});
    wnd = host.mainWindow();
    if (!started || !wnd) return;
    wnd->fileChooser = [this](const Cwm_MainWnd::FileRequestSt& r) {
      requests.push_back(r);
      return chosenFile;
    };
    wnd->resize(900, 700);
    wnd->show();
    wnd->activateWindow();
    active = QTest::qWaitForWindowActive(wnd);
    canvas()->setFocus();
  }

  EditorCore& core() { return host.core(); }
  LevelDocClass& level() { return *core().level; }
  GraphicsLayer& gfx() { return *core().gfx; }
  EditorStyleClass& style() { return *core().style; }
  Page& terrain() { return *gfx().page(level().terrainPage); }
  Page& sketch() { return *gfx().page(level().sketchPage); }
  QWidget* canvas() { return wnd->viewWindow()->canvas(); }
  std::string levels(const std::string& n) const { return programFolder.root.string() + "/Levels/" + n; }

  // The client point that shows level point p now.
  QPoint at(Point p) {
    const int z = level().zoom;
    return QPoint((p.x - level().scrollX) * z + z / 2, (p.y - level().scrollY) * z + z / 2);
  }
  void click(QPoint c, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseMove(canvas(), c);
    QTest::mousePress(canvas(), b, Qt::NoModifier, c);
    QTest::mouseRelease(canvas(), b, Qt::NoModifier, c);
  }
  void drag(std::vector<QPoint> points, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseMove(canvas(), points.front());
    QTest::mousePress(canvas(), b, Qt::NoModifier, points.front());
    for (size_t i = 1; i < points.size(); ++i) QTest::mouseMove(canvas(), points[i]);
    QTest::mouseRelease(canvas(), b, Qt::NoModifier, points.back());
  }
  void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::ControlModifier) { QTest::keyClick(canvas(), k, m); }
  void undo() { key(Qt::Key_Z); }
  void redo() { key(Qt::Key_Y); }
  // Lets queued work (refreshes, posted commands) run.
  void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  // Add Object (Shift+O) through the object chooser: a box of the first
  // list (0 metal, 1 one-way left, 2 one-way right) or a definition of the
  // style from the second.
  void chooseObject(bool box, int index) {
    modal::whenShown<QDialog>(
        [&](QDialog& d) {
          modal::control<QRadioButton>(d, box ? 10117 : 10118)->setChecked(true);
          modal::control<QComboBox>(d, box ? 10121 : 10122)->setCurrentIndex(index);
          modal::control<QPushButton>(d, 1)->click();
        },
        [&] { key(Qt::Key_O, Qt::ShiftModifier); });
    settle();
  }

  // The first definition of a kind (2 window, 3 activate, 4 constant), or -1.
  int definition(int kind, int subtype = -1) {
    for (int i = 0; i < style().objects.objectCount; ++i) {
      const ObjectClass* d = style().objects.object(i);
      if (d->kind == kind && (subtype < 0 || d->subtype == subtype)) return i;
    }
    return -1;
  }
  // The first graphic whose type is (or is not) metal, or -1.
  int graphic(bool metal) {
    for (int i = 0; i < style().graphics.spriteCount; ++i)
      if ((style().graphics.sprites[i].type == 20) == metal && style().graphics.sprites[i].width() > 4) return i;
    return -1;
  }
  std::vector<BaseObjClass*> objects() {
    std::vector<BaseObjClass*> out;
    for (BaseObjClass* o = level().firstObject(); o; o = level().nextObject(o)) out.push_back(o);
    return out;
  }

  ProgramFolder programFolder;
  Cwm_EditorHost host;
  Cwm_MainWnd* wnd = nullptr;
  bool started = false;
  bool active = false;
  std::vector<Message> messages;
  MessageAnswer answer = MessageAnswer::Ok;
  std::vector<Cwm_MainWnd::FileRequestSt> requests;
  QString chosenFile;
  RecordingOutput* music = nullptr;
};

}  // namespace edgui
