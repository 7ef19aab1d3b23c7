// zabtool info FILE [--json]: describes a game file; its extension picks how.
#include <cstdio>

#include "tools/zabtool/command.h"
#include "tools/zabtool/info.h"
#include "tools/zabtool/options.h"

namespace zabtool {

namespace {

// Describes a game file by handing it to the function registered for its extension. The registered
// kinds sit in one list that registration fills and that both the lookup and the "known" message
// read. The list is made on first use, so kinds can be registered during static initialisation, in
// whatever order that runs.
std::vector<InfoKind>& kinds() {
  static std::vector<InfoKind> k;
  return k;
}

constexpr const char* kName = "info";
constexpr const char* kUsage = "FILE [--json]";

int run(const std::vector<std::string>& args) {
  Options opt;
  std::string error;
  if (!parseOptions(args, {"--json"}, {}, opt, error)) return usageError(error);
  if (opt.positional.size() != 1) return usage(kName, kUsage);
  const std::string& path = opt.positional[0];
  const InfoKind* kind = findInfoKind(extensionOf(path));
  if (!kind) {
    std::string known;
    for (const std::string& e : infoExtensions()) known += (known.empty() ? "" : ", ") + e;
    return infoFailure(path, "unknown kind of file (known: " + known + ")");
  }
  return kind->describe(path, opt.has("--json"));
}

}  // namespace

// The first registration of an extension stays; a second one changes nothing and returns false.
bool registerInfoKind(const InfoKind& kind) {
  if (findInfoKind(kind.extension)) return false;
  kinds().push_back(kind);
  return true;
}

// The pointer leads into the list's own storage, so a later registration may make it invalid. Null
// means the extension is unknown.
const InfoKind* findInfoKind(const std::string& extension) {
  for (const InfoKind& k : kinds())
    if (extension == k.extension) return &k;
  return nullptr;
}

std::vector<std::string> infoExtensions() {
  std::vector<std::string> v;
  for (const InfoKind& k : kinds()) v.push_back(k.extension);
  return v;
}

// Returns the exit code 1, so that a describer can report and leave in one statement.
int infoFailure(const std::string& path, const std::string& reason) {
  std::fprintf(stderr, "zabtool: %s: %s\n", path.c_str(), reason.c_str());
  return 1;
}

}  // namespace zabtool

ZABTOOL_COMMAND({zabtool::kName, zabtool::kUsage, "describe a game file (the extension picks the kind: .sty, ...)", &zabtool::run});
