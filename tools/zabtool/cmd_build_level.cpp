// zabtool build-level SOURCE [OUT.lev]: builds a level from a level source
// (docs/level-source.md) through the editor's level document.
#include <cstdio>

#include "common/bytes.h"
#include "common/paths.h"
#include "editor/document/levelsource.h"
#include "game/app/systemvars.h"
#include "tools/zabtool/command.h"
#include "tools/zabtool/headless.h"
#include "tools/zabtool/options.h"

namespace {

// Turns a level source text into a level file. The command line gives the source, perhaps an
// output name and a program folder; the text is read whole, built into the level of an editor
// session, and saved from there. Wrong usage is reported before any file is read, and a failed
// build returns before the save.
constexpr const char* kName = "build-level";
constexpr const char* kUsage = "SOURCE [OUT.lev] [--folder PROGRAM_FOLDER]";

// Replaces the extension, but only a dot after the last slash counts: "a/x.txt" gives "a/x.lev",
// while "a.b/x" has its dot in the folder name and gives "a.b/x.lev".
std::string defaultOutput(const std::string& source) {
  size_t slash = source.find_last_of('/');
  size_t dot = source.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return source + ".lev";
  return source.substr(0, dot) + ".lev";
}

int run(const std::vector<std::string>& args) {
  zabtool::Options opt;
  std::string error;
  if (!zabtool::parseOptions(args, {}, {"--folder"}, opt, error)) return zabtool::usageError(error);
  if (opt.positional.empty() || opt.positional.size() > 2) return zabtool::usage(kName, kUsage);
  const std::string& source = opt.positional[0];
  std::string out = opt.positional.size() > 1 ? opt.positional[1] : defaultOutput(source);
  if (!endsWithNoCase(out, ".lev")) return zabtool::usageError("the output must be a .lev file");

  std::vector<uint8_t> text;
  if (!readWholeFile(source, text, 16u << 20)) {
    std::fprintf(stderr, "%s: cannot read the file\n", source.c_str());
    return 1;
  }
  PrintingEditorUi ui;
  // Without --folder the program folder is worked out from where the source lies, not from where
  // the output goes.
  zabtool::EditorSession session(opt.value("--folder", programFolderFor(zabtool::folderOf(source))), ui);
  if (!buildLevelFromSource(session.env, session.level,
                            std::string_view(reinterpret_cast<const char*>(text.data()), text.size()), error)) {
    std::fprintf(stderr, "%s: %s\n", source.c_str(), error.c_str());
    return 1;
  }
  if (!zabtool::saveSessionLevel(session, out)) return 1;
  // A save that went through still gives exit code 1 if the editor reported a fatal message on the
  // way.
  return ui.fatalCount == 0 ? 0 : 1;
}

}  // namespace

ZABTOOL_COMMAND({kName, kUsage, "build a level file from a level source text", &run});
