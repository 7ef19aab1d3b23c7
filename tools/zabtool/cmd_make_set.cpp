// zabtool make-set FILE.lst [OUT.set]: builds the set file of a set list.
#include <unistd.h>

#include <cstdio>

#include "common/paths.h"
#include "editor/compilers/setcreation.h"
#include "editor/document/editorenv.h"
#include "editor/document/setlist.h"
#include "game/app/headless_play.h"
#include "game/app/systemvars.h"
#include "tools/zabtool/command.h"
#include "tools/zabtool/headless.h"
#include "tools/zabtool/options.h"

namespace {

constexpr const char* kName = "make-set";
constexpr const char* kUsage = "FILE.lst [OUT.set] [--folder PROGRAM_FOLDER] [--quiet]";

int run(const std::vector<std::string>& args) {
  zabtool::Options opt;
  std::string error;
  if (!zabtool::parseOptions(args, {"--quiet"}, {"--folder"}, opt, error)) return zabtool::usageError(error);
  if (opt.positional.empty() || opt.positional.size() > 2) return zabtool::usage(kName, kUsage);
  const std::string& listPath = opt.positional[0];
  std::string out = opt.positional.size() > 1 ? opt.positional[1] : std::string();
  if (!out.empty() && !endsWithNoCase(out, ".set")) return zabtool::usageError("the output must be a .set file");

  PrintingEditorUi ui;
  EditorEnv env;
  env.ui = &ui;
  // Relative level names in a list are taken from the list's own folder; the
  // Levels folder of the program folder is the fallback for bare names.
  std::string listFolder = zabtool::folderOf(listPath);
  env.vars.setProgramFolder(opt.value("--folder", programFolderFor(listFolder)));
  env.vars.setsFolder = listFolder;
  // Each level is loaded as the game loads it, with this folder's styles.
  env.levelCheck = [&env](const std::string& path, std::string& reason) {
    return gameLoadsLevel(path, reason, env.vars.stylesFolder);
  };
  SetListClass list(env);
  env.setList = &list;
  size_t nameAt = listPath.find_last_of('/');
  if (!list.loadList(listPath, static_cast<int>(nameAt == std::string::npos ? 0 : nameAt + 1),
                     static_cast<int>(listPath.size()) - 4))
    return 1;

  bool quiet = opt.has("--quiet");
  bool tty = isatty(STDERR_FILENO) != 0;
  auto progress = [&](int done, int total) {
    if (quiet) return true;
    std::fprintf(stderr, tty ? "\rcopying level %d of %d" : "copying level %d of %d\n", done, total);
    std::fflush(stderr);
    return true;
  };
  bool made = createSetFile(env, list, progress, out);
  if (!quiet && tty) std::fprintf(stderr, "\n");
  return made && ui.fatalCount == 0 ? 0 : 1;
}

}  // namespace

ZABTOOL_COMMAND({kName, kUsage, "copy the levels of a set list into its .set file", &run});
