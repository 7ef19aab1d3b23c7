// zabtool import-v1 OLDFILE OUT.lev: reads a version-1 level with the
// editor's import and saves it as the editor's Save does. The standard styles
// and the palette come from the Styles folder of the program folder.
#include <cstdio>
#include <filesystem>

#include "common/bytes.h"
#include "common/paths.h"
#include "editor/document/editorenv.h"
#include "editor/document/editorstyle.h"
#include "editor/document/graphicslayer.h"
#include "editor/document/importv1.h"
#include "editor/document/leveldoc.h"
#include "game/app/systemvars.h"
#include "tools/zabtool/command.h"
#include "tools/zabtool/headless.h"
#include "tools/zabtool/options.h"

namespace {

constexpr const char* kName = "import-v1";
constexpr const char* kUsage = "OLDFILE OUT.lev [--folder PROGRAM_FOLDER]";

int run(const std::vector<std::string>& args) {
  zabtool::Options opt;
  std::string error;
  if (!zabtool::parseOptions(args, {}, {"--folder"}, opt, error)) return zabtool::usageError(error);
  if (opt.positional.size() != 2) return zabtool::usage(kName, kUsage);
  const std::string& source = opt.positional[0];
  const std::string& out = opt.positional[1];

  QuietEditorUi ui;
  GraphicsLayer gfx;
  gfx.setUi(&ui);
  EditorEnv env;
  env.ui = &ui;
  env.gfx = &gfx;
  // The program folder of the output, as the editor would have it open.
  std::error_code ec;
  std::string absoluteOut = std::filesystem::absolute(out, ec).string();
  env.vars.setProgramFolder(opt.value("--folder", programFolderFor(zabtool::folderOf(ec ? out : absoluteOut))));
  EditorStyleClass style(env);
  LevelDocClass level(env);
  env.style = &style;
  env.level = &level;
  level.resetToNew();

  FileInStream in;
  env.vars.messageLine1.clear();
  if (!in.open(source)) {
    std::fprintf(stderr, "Error in loading level\nUnable to open file\n");
    return 1;
  }
  if (!importVersion1(level, in)) {
    const std::string& line1 = env.vars.messageLine1;
    std::fprintf(stderr, "%s\n%s\n", line1.empty() ? "Error in loading level" : line1.c_str(),
                 env.vars.messageLine2.c_str());
    return 1;
  }
  size_t nameAt = out.find_last_of('/');
  if (!level.saveLevel(out, static_cast<int>(nameAt == std::string::npos ? 0 : nameAt + 1),
                       static_cast<int>(out.size()) - 4)) {
    std::fprintf(stderr, "Cannot save level\n%s\n", env.vars.messageLine2.c_str());
    return 1;
  }
  for (int i = 0; i < ui.fatalCount; ++i) std::fprintf(stderr, "%s\n", ui.lastFatal.c_str());
  return ui.fatalCount == 0 ? 0 : 1;
}

}  // namespace

ZABTOOL_COMMAND({kName, kUsage, "import a version-1 level into a .lev file", &run});
