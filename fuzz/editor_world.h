// A sandbox program folder with the editor's test style and Default.sty, and
// one editor's worth of document objects over it; shared by the editor's
// fuzz targets. The folder lives for the whole run and is removed at exit.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/document/editorenv.h"
#include "editor/document/editorstyle.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/leveldoc.h"
#include "tests/editor/editorstyle_builder.h"

namespace fuzzworld {

inline const std::string& editorFolder() {
  // Never destroyed: the exit handler below still needs it.
  static const std::string& folder = *new std::string([] {
    char tmpl[] = "/tmp/zabfuzzedXXXXXX";
    if (!mkdtemp(tmpl)) std::abort();
    std::string root = tmpl;
    for (const char* d : {"/Styles", "/Levels"}) std::filesystem::create_directories(root + d);
    zabtest::writeFile(root + "/Styles/Default.sty", zabtest::defaultStyleBytes());
    zabtest::writeFile(root + "/Styles/Test.sty", zabtest::testStyleBytes());
    std::atexit([] { std::filesystem::remove_all(editorFolder()); });
    return root;
  }());
  return folder;
}

struct Editor {
  Editor() : style(env), level(env) {
    env.vars.setProgramFolder(editorFolder());
    env.ui = &ui;
    env.gfx = &gfx;
    env.style = &style;
    env.level = &level;
    gfx.setUi(&ui);
    style.path = env.vars.stylesFolder + "Default.sty";
  }
  QuietEditorUi ui;
  GraphicsLayer gfx;
  EditorEnv env;
  EditorStyleClass style;
  LevelDocClass level;
};

}  // namespace fuzzworld
