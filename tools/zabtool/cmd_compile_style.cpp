// zabtool compile-style FILE.stt: compiles a style template into FILE.sty.
#include <cstdio>

#include "editor/compilers/stylecompiler.h"
#include "tools/zabtool/command.h"
#include "tools/zabtool/options.h"

namespace {

constexpr const char* kName = "compile-style";
constexpr const char* kUsage = "FILE.stt";

int run(const std::vector<std::string>& args) {
  zabtool::Options opt;
  std::string error;
  if (!zabtool::parseOptions(args, {}, {}, opt, error)) return zabtool::usageError(error);
  if (opt.positional.size() != 1) return zabtool::usage(kName, kUsage);
  // Names in the template are relative to the template's own folder.
  MessageLines msg;
  if (!compileTemplate(opt.positional[0], msg)) {
    std::fprintf(stderr, "%s\n%s\n", msg.line1.c_str(), msg.line2.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

ZABTOOL_COMMAND({kName, kUsage, "compile a style template into the .sty file of the same name", &run});
