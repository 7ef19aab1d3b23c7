/*
 * Turns file names into paths, asks the file system about them and finds files whose letter case
 * differs from the name given. The central path runs through resolveInFolder: it unifies the
 * separators, settles "." and ".." as plain text, then walks the remaining parts down from the
 * folder, asking exists before findNoCase for each one. Nothing is kept between calls, so an
 * answer about a file describes the moment of the call and can be outdated by the time the path is
 * opened. Folders are joined by plain concatenation, so a folder string needs its final "/" before
 * a name is added.
 */
#include "common/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

std::string normalizeSeparators(std::string_view name) {
  std::string s(name);
  std::replace(s.begin(), s.end(), '\\', '/');
  return s;
}

std::string toLowerAscii(std::string_view s) {
  std::string r(s);
  // Bytes from 0x80 up pass unchanged and the locale plays no part, so accented letters still
  // differ by case.
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && toLowerAscii(a) == toLowerAscii(b);
}

bool endsWithNoCase(std::string_view s, std::string_view suffix) {
  // The length test comes first because the unsigned subtraction would wrap for a suffix longer
  // than s.
  return s.size() >= suffix.size() && equalsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

std::string baseName(std::string_view path) {
  size_t p = path.find_last_of("/\\");
  // A path that ends in a separator gives an empty name.
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string withSlash(std::string folder) {
  // Empty text becomes "/", the root, so a caller that means the current directory by it must test
  // for that first.
  if (folder.empty() || folder.back() != '/') folder.push_back('/');
  return folder;
}

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<uint64_t> fileSize(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

bool makeDirectory(const std::string& path) {
  if (isDirectory(path)) return true;
  // The second isDirectory accepts a folder that another process made between the first check and
  // mkdir.
  return ::mkdir(path.c_str(), 0755) == 0 || isDirectory(path);
}

bool makeDirectories(const std::string& path) {
  // Starting at 1 skips a leading "/". "/x/y" makes "/x" at i = 2 and "/x/y" in the final call.
  // Folders made before a failure stay.
  for (size_t i = 1; i < path.size(); ++i)
    if (path[i] == '/' && path[i - 1] != '/' && !makeDirectory(path.substr(0, i))) return false;
  return makeDirectory(path);
}

PathKind pathKindOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? PathKind::Missing : PathKind::Unreadable;
  if (S_ISREG(st.st_mode)) return PathKind::File;
  if (S_ISDIR(st.st_mode)) return PathKind::Directory;
  if (S_ISLNK(st.st_mode)) return PathKind::Link;
  return PathKind::Other;
}

void removeRegularFile(const std::string& path) {
  if (pathKindOf(path) == PathKind::File) ::unlink(path.c_str());
}

std::optional<std::string> realPath(const std::string& path) {
  // Given a null buffer, realpath allocates the result with malloc, so it must be released with
  // free.
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
  if (!resolved) return std::nullopt;
  return std::string(resolved.get());
}

bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  // An inode number is unique only within one device, so both numbers have to match.
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

std::string currentDirectory() {
  std::vector<char> buf(4096);
  while (!::getcwd(buf.data(), buf.size())) {
    // ERANGE means the buffer is too small. It doubles from 4096 bytes, and the last size tried is
    // 2 MiB.
    if (errno != ERANGE || buf.size() > (1u << 20)) return ".";
    buf.resize(buf.size() * 2);
  }
  return std::string(buf.data());
}

std::string userDataFolder(std::string_view program) {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (data && data[0] == '/') {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') return {};
    base = withSlash(home) + ".local/share";
  }
  return withSlash(base) + std::string(program) + "/";
}

namespace {

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The entry of dir whose name equals part without regard to case, first in
// byte order when several match.
std::optional<std::string> findNoCase(const std::string& dir, const std::string& part) {
  // opendir fails on an empty name, so the current directory is spelled ".".
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return std::nullopt;
  std::vector<std::string> hits;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != ".." && equalsNoCase(n, part)) hits.push_back(n);
  }
  ::closedir(d);
  if (hits.empty()) return std::nullopt;
  // readdir promises no order; sorting makes the choice repeatable, with "A.TXT" before "a.txt".
  std::sort(hits.begin(), hits.end());
  return hits.front();
}

}  // namespace

std::optional<std::string> resolveInFolder(const std::string& folder, std::string_view name,
                                           bool mustExist) {
  std::string n = normalizeSeparators(name);
  if (n.empty() || n.front() == '/') return std::nullopt;
  if (n.size() >= 2 && n[1] == ':') return std::nullopt;  // a drive letter
  // A NUL byte would cut the path short at c_str(), so the file opened would not be the one
  // checked.
  if (n.find('\0') != std::string::npos) return std::nullopt;

  std::vector<std::string> parts;
  size_t start = 0;
  // With <=, a trailing "/" yields one last empty part, which is dropped. "a/../b\c" ends as the
  // parts b and c.
  while (start <= n.size()) {
    size_t slash = n.find('/', start);
    std::string part = n.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  // Names such as "." or "a/.." mean the folder itself and are refused.
  if (parts.empty()) return std::nullopt;

  // An empty folder is the current directory, never the file system root.
  std::string base = folder.empty() ? std::string() : withSlash(folder);
  std::string current = base;
  for (size_t i = 0; i < parts.size(); ++i) {
    bool last = i + 1 == parts.size();
    std::string exact = current + parts[i];
    if (exists(exact)) {
      current = exact;
    } else if (auto hit = findNoCase(current, parts[i])) {
      current = current + *hit;
    } else if (last && !mustExist) {
      // Just the last part may be missing; the folders leading to it must exist even without
      // mustExist.
      current = exact;
    } else {
      return std::nullopt;
    }
    if (!last) current.push_back('/');
  }
  return current;
}

std::string programFolderFor(const std::string& currentDirectory) {
  std::string f = withSlash(currentDirectory);
  // Cutting 7 characters removes "Styles/" or "Levels/" but keeps the slash before it:
  // "/g/Styles/" becomes "/g/". The Sets test then runs on the result, so "/g/Sets/Levels/" also
  // ends as "/g/".
  if (endsWithNoCase(f, "/Styles/") || endsWithNoCase(f, "/Levels/")) f.resize(f.size() - 7);
  if (endsWithNoCase(f, "/Sets/")) f.resize(f.size() - 5);
  return f;
}
