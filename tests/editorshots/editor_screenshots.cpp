// Pictures of the editor for looking at: the level view at two zooms, the
// three picker views and every menu, with a bundled level open. Run it on a
// display (a virtual one will do):
//   xvfb-run -s "-screen 0 1280x1024x24" build/bin/editor_screenshots OUTDIR
// It writes OUTDIR/<name>.png and prints each file's name.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "editor/app/cwm_application.h"
#include "editor/app/cwm_mainwnd.h"
#include "editor/app/levelfiles.h"
#include "editor/document/editorstyle.h"
#include "editor/document/leveldoc.h"
#include "editor/view/cwm_view1wnd.h"
#include "editor/view/tools.h"
#include "editor/view/views.h"
#include "platform/qt/messagebox.h"

namespace fs = std::filesystem;

namespace {

fs::path outDir;

void save(const QPixmap& p, const char* name) {
  const std::string file = (outDir / (std::string(name) + ".png")).string();
  if (p.save(QString::fromStdString(file)))
    std::printf("%s\n", file.c_str());
  else
    std::fprintf(stderr, "editor_screenshots: cannot write %s\n", file.c_str());
}

void settle(int ms = 300) {
  QTest::qWait(ms);
  QCoreApplication::processEvents();
}

// The main window as the screen shows it, popups included.
QPixmap screenOf(QWidget* w, const QRect& extra = {}) {
  QRect area = w->frameGeometry().united(extra);
  return w->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: editor_screenshots OUTDIR\n");
    return 2;
  }
  outDir = argv[1];
  fs::create_directories(outDir);
  QApplication app(argc, argv);
  setNonInteractiveMessageBoxes(true);

  // A program folder with the bundled content.
  std::string tmpl = (fs::temp_directory_path() / "zabshots-XXXXXX").string();
  const fs::path root = ::mkdtemp(tmpl.data());
  const fs::path content = fs::path(ZAB_BINARY_DIR) / "content/out";
  for (const char* d : {"Styles", "Levels", "Sets"}) fs::copy(content / d, root / d, fs::copy_options::recursive);
  std::ofstream(root / "zabedit2") << "stand-in";

  // A level with several hatches when there is one, else the first level.
  fs::path level;
  for (const auto& e : fs::directory_iterator(root / "Levels")) {
    const std::string name = e.path().filename().string();
    if (level.empty() || (name.find("three-hatches") != std::string::npos &&
                          level.filename().string().find("three-hatches") == std::string::npos))
      level = e.path();
  }
  Cwm_EditorHost host;
  if (!host.start({root.string(), "zabedit2", level.string()})) return 1;
  Cwm_MainWnd* wnd = host.mainWindow();
  EditorCore& core = host.core();
  wnd->setGeometry(40, 40, 1100, 760);
  wnd->show();
  wnd->activateWindow();
  settle();

  // The level at zoom 1 with the outlines on and the object tool over it.
  core.env.vars.hilightObjects = 1;
  wnd->pushToolbarChecks();
  for (int i = 0; i < core.style->objects.objectCount; ++i)
    if (core.style->objects.object(i)->kind == 2) {
      core.selectTool(TOOL_OBJECT, i);
      break;
    }
  QWidget* canvas = wnd->viewWindow()->canvas();
  QTest::mouseMove(canvas, QPoint(520, 150));
  settle();
  save(screenOf(wnd), "level-zoom1");

  // Zoom 3, scrolled to the first hatch, with the starting view tool.
  core.selectTool(TOOL_VIEW);
  core.level->zoom = 3;
  core.level->scrollX = 40;
  core.level->scrollY = 0;
  core.view()->layout();
  QTest::mouseMove(canvas, QPoint(400, 220));
  settle();
  save(screenOf(wnd), "level-zoom3");
  core.endTool(true);
  core.level->zoom = 1;
  core.level->scrollX = 0;

  const std::pair<int, const char*> pickers[] = {{VIEW_GRAPHICS, "picker-graphics"},
                                                 {VIEW_SKETCHES, "picker-sketches"},
                                                 {VIEW_ERASERS, "picker-erasers"}};
  // The small sheets twice as large.
  core.style->sketches.zoom = core.style->erasers.zoom = 2;
  for (auto [kind, name] : pickers) {
    core.switchView(kind);
    QTest::mouseMove(canvas, QPoint(30, 30));
    settle();
    save(screenOf(wnd), name);
  }
  core.switchView(VIEW_LEVEL);
  settle();

  int n = 0;
  for (QAction* a : wnd->menuBar()->actions()) {
    QMenu* m = a->menu();
    if (!m) continue;
    const QRect item = wnd->menuBar()->actionGeometry(a);
    m->popup(wnd->menuBar()->mapToGlobal(item.bottomLeft()));
    settle();
    QRect shown = m->geometry();
    // The Display Mode submenu opens from File.
    QMenu* sub = nullptr;
    if (n == 0)
      for (QAction* s : m->actions())
        if (s->menu()) {
          sub = s->menu();
          m->setActiveAction(s);
          sub->popup(m->mapToGlobal(m->actionGeometry(s).topRight()));
          settle();
          shown = shown.united(sub->geometry());
        }
    const std::string name = "menu-" + a->text().remove('&').toLower().toStdString();
    save(screenOf(wnd, shown), name.c_str());
    if (sub) sub->hide();
    m->hide();
    settle(100);
    ++n;
  }
  host.destroyWindow();
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
