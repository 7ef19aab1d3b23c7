// The set list reader on arbitrary bytes, with the message dialog stubbed and
// counting, then set creation from the list, inside a sandbox folder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/compilers/setcreation.h"
#include "editor/document/editorenv.h"
#include "game/app/headless_play.h"
#include "editor/document/setlist.h"
#include "tests/editor/editorstyle_builder.h"

namespace {

const std::string& programFolder() {
  // Never destroyed: the exit handler below still needs it.
  static const std::string& folder = *new std::string([] {
    char tmpl[] = "/tmp/zabfuzzlstXXXXXX";
    std::string root = mkdtemp(tmpl);
    for (const char* d : {"/Styles", "/Levels", "/Sets"}) std::filesystem::create_directories(root + d);
    // Two small level-like files the lists can name.
    for (const char* n : {"a.lev", "B.lev"}) {
      ByteWriter w;
      w.u32(0);
      LevelPosClass dir;
      dir.entry[LEV_STATS] = 4;
      w.u8(1);
      w.countedString(n);
      dir.write(w);
      zabtest::writeFile(root + "/Levels/" + n, w.data());
    }
    std::atexit([] { std::filesystem::remove_all(programFolder()); });
    return root;
  }());
  return folder;
}

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "set list: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QuietEditorUi ui;
  EditorEnv env;
  env.vars.setProgramFolder(programFolder());
  env.ui = &ui;
  env.levelCheck = [&env](const std::string& path, std::string& reason) {
    return gameLoadsLevel(path, reason, env.vars.stylesFolder);
  };
  SetListClass list(env);
  env.setList = &list;
  std::string lst = env.vars.setsFolder + "fuzz.lst";
  std::string set = env.vars.setsFolder + "fuzz.set";
  std::remove(set.c_str());
  zabtest::writeFile(lst, std::vector<uint8_t>(data, data + size));

  bool loaded = list.loadList(lst, 0, 0);
  // At most one message per entry (each needs two bytes) and one for the file.
  check(ui.messageCount <= static_cast<int>(size / 2) + 1, "too many messages");
  if (!loaded || list.count() == 0) return 0;

  std::vector<uint64_t> sizes;
  list.rewind();
  std::string name;
  while (list.next() && list.currentFileName(name)) {
    auto s = fileSize(list.resolveLevelPath(name));
    sizes.push_back(s ? *s : 0);
  }
  if (!createSetFile(env, list, nullptr)) {
    check(!isRegularFile(set), "a failed run left a set file");
    return 0;
  }
  // The set's positions follow the sizes of the listed files.
  std::vector<uint8_t> bytes;
  check(readWholeFile(set, bytes), "set file missing");
  MemInStream in(bytes);
  uint32_t header = in.u32();
  in.seek(header);
  check(in.countedString() == list.setName, "title");
  check(in.u16() == sizes.size(), "count");
  uint64_t at = 4;
  for (uint64_t s : sizes) {
    check(in.u32() == at, "position");
    at += s;
  }
  check(in.ok() && header == at && in.remaining() == 0, "header");
  return 0;
}
