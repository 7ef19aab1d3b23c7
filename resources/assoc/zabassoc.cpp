// Writes the desktop entries of both programs and the file types' MIME
// package for a program folder, as the editor's Register Extensions does,
// into a data folder (an installation's share/):
//   zabassoc DATADIR PROGRAMFOLDER
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/atomicfile.h"
#include "common/paths.h"
#include "editor/app/associations.h"

namespace {

bool put(const std::string& path, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (ec || !writeFileAtomic(path, text.data(), text.size())) {
    std::fprintf(stderr, "zabassoc: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zabassoc DATADIR PROGRAMFOLDER\n");
    return 2;
  }
  const std::string data = withSlash(argv[1]), folder = withSlash(argv[2]);
  bool good = put(data + "mime/packages/zabedit2.xml", mimePackageXml());
  for (const char* program : {"zabedit2", "zabrun2"})
    good = put(data + "applications/" + program + ".desktop", desktopEntry(folder, program)) && good;
  return good ? 0 : 1;
}
