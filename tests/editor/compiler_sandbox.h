// A temporary style folder holding the files the compiler tests name.
#pragma once

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/editor/compiler_fixtures.h"

namespace fixtures {

// Sprites of the standard sheet: (left, top, right, bottom).
inline const std::vector<std::vector<int>>& sheetRects() {
  // Built on the first call and shared afterwards. The order is not the scan order, which lets the
  // tests see that the sprite table is sorted.
  static const std::vector<std::vector<int>> r = {
      {2, 2, 10, 9}, {14, 2, 15, 3}, {20, 1, 31, 12}, {3, 14, 7, 22}, {12, 16, 30, 18}};
  return r;
}
// Red and blue have their low three bits clear, so cutting them to five bits loses nothing.
inline constexpr uint32_t kSheetKey = 0xF800F8;

// The constructor makes a uniquely named folder with Styles inside it, and the destructor deletes
// the whole tree. Copying is disabled because two owners would delete the same folder.
class Sandbox {
 public:
  Sandbox() {
    std::string base = std::string(testing_tmp()) + "/zabstyleXXXXXX";
    // mkdtemp writes the final name over the six X, so it needs a writable buffer with its own
    // closing zero.
    std::vector<char> name(base.begin(), base.end());
    name.push_back('\0');
    root_ = ::mkdtemp(name.data()) ? std::string(name.data()) : std::string();
    dir_ = root_ + "/Styles";
    ::mkdir(dir_.c_str(), 0755);
  }
  ~Sandbox() { removeTree(root_); }
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // The style folder, without a trailing slash.
  const std::string& dir() const { return dir_; }
  const std::string& root() const { return root_; }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  // Overwrites nothing but the named file; a name with a folder in it needs that folder to exist
  // already.
  bool write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    return writeFile(path(name), bytes);
  }
  bool write(const std::string& name, const std::string& text) const { return writeFile(path(name), text); }

  // sheet.bmp (five sprites), blank.bmp (key only), broken.bmp, a.wav, m.mid,
  // notes.txt, and outside.bmp one folder up.
  void addStandardFiles() const {
    write("sheet.bmp", makeBmp(makeSheet(32, 24, kSheetKey, sheetRects()), BmpKind::Rgb24));
    write("blank.bmp", makeBmp(makeSheet(8, 8, kSheetKey, {}), BmpKind::Rgb24));
    std::vector<uint8_t> broken = makeBmp(makeSheet(8, 8, kSheetKey, {{1, 1, 3, 3}}), BmpKind::Rgb24);
    // 30 bytes end inside the info header, which follows the 14-byte file header, so the file
    // begins like a bitmap but cannot be loaded.
    broken.resize(30);
    write("broken.bmp", broken);
    write("a.wav", makeWav(200));
    write("m.mid", makeMidi());
    write("notes.txt", std::string("plain text\n"));
    // Lies beside Styles, where "../outside.bmp" would find it if names could leave the folder.
    writeFile(root_ + "/outside.bmp", makeBmp(makeSheet(8, 8, kSheetKey, {{1, 1, 3, 3}}), BmpKind::Rgb24));
  }

  // Names in the style folder, sorted.
  std::vector<std::string> list() const {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir_.c_str())) {
      while (dirent* e = ::readdir(d))
        if (e->d_name[0] != '.') names.push_back(e->d_name);
      ::closedir(d);
    }
    // readdir gives no fixed order; sorting lets two listings be compared directly.
    std::sort(names.begin(), names.end());
    return names;
  }

  static void removeTree(const std::string& path) {
    // An empty path is what a failed mkdtemp leaves in root_.
    if (path.empty()) return;
    struct stat st {};
    // lstat does not follow symbolic links, so a link is deleted itself and the folder it points
    // to is not entered.
    if (::lstat(path.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
      if (DIR* d = ::opendir(path.c_str())) {
        // The names are gathered and the folder closed before the recursion, so entries are not
        // deleted while being listed and no handle stays open per level.
        std::vector<std::string> names;
        while (dirent* e = ::readdir(d))
          if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        ::closedir(d);
        // Children go first because rmdir removes empty folders only.
        for (const auto& n : names) removeTree(path + "/" + n);
      }
      ::rmdir(path.c_str());
    } else {
      ::unlink(path.c_str());
    }
  }

 private:
  static const char* testing_tmp() {
    const char* t = ::getenv("TMPDIR");
    // A TMPDIR that is set but empty counts as not set.
    return t && *t ? t : "/tmp";
  }
  std::string root_, dir_;
};

}  // namespace fixtures
