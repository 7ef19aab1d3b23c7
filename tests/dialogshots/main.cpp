// dialogshots NAME [--folder PROGRAM_FOLDER] [--ms N]: shows one of the
// editor's dialogs, filled from the program folder's styles and levels, for N
// milliseconds (default 3000) and exits, so that a screenshot of the display
// can be taken meanwhile. Not installed; for looking at the dialogs.
//
// Names: about, styleinfo, stats, colour, tools, music, grid, intro, hints,
// choose, editobject, shift, setmanager, waitcreate.
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "common/paths.h"
#include "editor/dialogs/cwm_editsetdlg.h"
#include "editor/dialogs/cwm_infodlgs.h"
#include "editor/dialogs/cwm_leveldlgs.h"
#include "editor/dialogs/cwm_objectdlgs.h"
#include "editor/dialogs/cwm_shiftdlg.h"
#include "editor/dialogs/cwm_statsleveldlg.h"
#include "editor/dialogs/cwm_waitcreatedlg.h"
#include "editor/dialogs/commandhost.h"
#include "editor/document/editorenv.h"
#include "editor/document/editorstyle.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/leveldoc.h"
#include "editor/document/setlist.h"
#include "editor/view/musictest.h"

namespace {

// The settings and graphics layer come first: the style's sprite sets take
// the layer when they are made.
struct Base {
  explicit Base(const std::string& folder) {
    env.vars.setProgramFolder(folder);
    env.ui = &ui;
    env.gfx = &gfx;
    gfx.setUi(&ui);
  }
  PrintingEditorUi ui;
  GraphicsLayer gfx;
  EditorEnv env;
};

struct World : Base {
  explicit World(const std::string& folder) : Base(folder), style(env), level(env), list(env) {
    env.style = &style;
    env.level = &level;
    env.setList = &list;
    level.resetToNew();
  }
  bool loadStyle(const std::string& name) {
    std::string p = env.vars.stylesFolder + name;
    return style.loadStyle(p, static_cast<int>(env.vars.stylesFolder.size()), static_cast<int>(p.size()) - 3);
  }
  EditorStyleClass style;
  LevelDocClass level;
  SetListClass list;
  EditorCommandHost host;
  int gridWidth = 4, gridHeight = 8, gridOffsetX = 0, gridOffsetY = 0;
};

// A definition of the style's objects whose subtype is `subtype` (kind 4).
int constantOf(const EditorStyleClass& style, int subtype) {
  for (int i = 0; i < style.objects.objectCount; ++i)
    if (style.objects.objects[static_cast<size_t>(i)].kind == 4 &&
        style.objects.objects[static_cast<size_t>(i)].subtype == subtype)
      return i;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::string name, folder = ".";
  int ms = 3000;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--folder" && i + 1 < argc)
      folder = argv[++i];
    else if (a == "--ms" && i + 1 < argc)
      ms = std::atoi(argv[++i]);
    else
      name = a;
  }
  World w(std::filesystem::absolute(folder).string());
  if (!w.loadStyle("orig-dirt.sty") && !w.loadStyle("Default.sty"))
    std::fprintf(stderr, "no style: %s\n", w.env.vars.messageLine2.c_str());
  LevelDocClass& level = w.level;
  level.name = "Down We Go";
  level.author = "Frugon";
  level.pibbetCount = 50;
  level.toSave = 35;
  level.releaseRate = 60;
  level.minutes = 4;
  level.seconds = 30;
  level.background = 0x00132F2F;
  level.music = 3;
  level.intro = "Dig down through the old burrow.\r\nMind the water at the bottom!";
  level.hints = "Start with a digger.\r\n\r\nA blocker keeps the crowd away from the edge.";
  auto* hint = new StyleObjClass(w.env);
  hint->definitionIndex = constantOf(w.style, 11);
  hint->dataNumber = 2;
  hint->inBack = 1;
  level.appendObject(hint);
  for (const auto& e : std::filesystem::directory_iterator(w.env.vars.levelsFolder))
    if (endsWithNoCase(e.path().string(), ".lev")) w.list.addLevelFile(e.path().string());
  w.list.setName = "Sprout Trail";
  SynthMusicOutput silent(false);
  MusicPlayer player(w.env, silent);

  std::unique_ptr<QDialog> dialog;
  std::function<void()> after;
  const std::map<std::string, std::function<void()>> makers = {
      {"about", [&] { dialog = std::make_unique<Cwm_AboutBoxDlg>(nullptr); }},
      {"styleinfo", [&] { dialog = std::make_unique<Cwm_StyleAuthorDlg>(w.style, nullptr); }},
      {"stats", [&] { dialog = std::make_unique<Cwm_StatsLevelDlg>(level, w.host, nullptr); }},
      {"colour",
       [&] {
         dialog = std::make_unique<Cwm_StatsLevelDlg>(level, w.host, nullptr);
         after = [&] { dialog->findChild<QPushButton*>("10140")->click(); };
       }},
      {"tools",
       [&] {
         for (int i = 0; i < 8; ++i) level.skillCounts[i] = (i * 7 + 3) % 20;
         dialog = std::make_unique<Cwm_ToolsLevelDlg>(level, w.host, nullptr);
       }},
      {"music", [&] { dialog = std::make_unique<Cwm_MusicLevelDlg>(level, player, w.host, nullptr); }},
      {"grid", [&] { dialog = std::make_unique<Cwm_GridSizeDlg>(GridFields{w.gridWidth, w.gridHeight, w.gridOffsetX, w.gridOffsetY},
                                                             w.host, nullptr); }},
      {"intro", [&] { dialog = std::make_unique<Cwm_IntroTextDlg>(level, w.host, nullptr); }},
      {"hints", [&] { dialog = std::make_unique<Cwm_HintTextDlg>(level, w.host, nullptr); }},
      {"choose",
       [&] {
         dialog = std::make_unique<Cwm_ChooseObjectDlg>(w.env, w.host, nullptr);
         after = [&] {
           if (auto* c = dialog->findChild<QWidget*>("10122")) QMetaObject::invokeMethod(c, "setCurrentIndex", Q_ARG(int, 1));
         };
       }},
      {"editobject", [&] { dialog = std::make_unique<Cwm_EditObjBoxDlg>(*hint, w.env, w.host, nullptr); }},
      {"shift", [&] { dialog = std::make_unique<Cwm_ShiftDlg>(level, w.host, nullptr); }},
      {"setmanager",
       [&] {
         dialog = std::make_unique<Cwm_EditSetDlg>(w.env, w.host, nullptr);
         after = [&] { dialog->findChild<QListWidget*>("10044")->setCurrentRow(1); };
       }},
      {"waitcreate",
       [&] {
         // The copying runs too fast to see; the dialog is shown stopped half way.
         dialog = std::make_unique<Cwm_WaitCreateBaseDlg>(nullptr);
         auto* bar = dialog->findChild<QProgressBar*>("10154");
         bar->setRange(0, 6);
         bar->setValue(3);
       }},
  };
  auto it = makers.find(name);
  if (it == makers.end()) {
    std::fprintf(stderr, "usage: dialogshots NAME [--folder PROGRAM_FOLDER] [--ms N]\nnames:");
    for (const auto& [n, make] : makers) std::fprintf(stderr, " %s", n.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }
  it->second();
  dialog->show();
  if (after) QTimer::singleShot(200, after);
  QTimer::singleShot(ms, [] { QCoreApplication::exit(0); });
  return app.exec();
}
