// zabtool import-v1 OLDFILE OUT.lev: reads a version-1 level with the
// editor's import and saves it as the editor's Save does. The standard styles
// and the palette come from the Styles folder of the program folder.
#include <cstdio>
#include <filesystem>

#include "common/bytes.h"
#include "common/paths.h"
#include "editor/document/importv1.h"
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

  // The program folder of the output, as the editor would have it open.
  std::error_code ec;
  std::string absoluteOut = std::filesystem::absolute(out, ec).string();
  QuietEditorUi ui;
  zabtool::EditorSession session(opt.value("--folder", programFolderFor(zabtool::folderOf(ec ? out : absoluteOut))),
                                 ui);
  LevelDocClass& level = session.level;
  level.resetToNew();

  FileInStream in;
  if (!in.open(source)) {
    std::fprintf(stderr, "Error in loading level\nUnable to open file\n");
    return 1;
  }
  EditorVars& vars = session.env.vars;
  vars.messageLine1.clear();
  if (!importVersion1(level, in)) {
    std::fprintf(stderr, "%s\n%s\n", vars.messageLine1.empty() ? "Error in loading level" : vars.messageLine1.c_str(),
                 vars.messageLine2.c_str());
    return 1;
  }
  if (!zabtool::saveSessionLevel(session, out)) return 1;
  if (ui.fatalCount == 0) return 0;
  std::fprintf(stderr, "%s\n", ui.lastFatal.c_str());
  return 1;
}

}  // namespace

ZABTOOL_COMMAND({kName, kUsage, "import a version-1 level into a .lev file", &run});
