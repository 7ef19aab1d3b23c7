// File names read from data files: separators, confinement to a folder and
// case-insensitive lookup.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// "a\\b/c" -> "a/b/c".
std::string normalizeSeparators(std::string_view name);

// Resolves a relative name inside folder. Both "\" and "/" separate folders.
// Absolute names and names whose ".." leave the folder are refused. Each part
// is matched exactly first and, when missing, without regard to case. With
// mustExist the final file must exist; otherwise a missing last part is
// returned as written. The result is folder + the resolved relative path.
std::optional<std::string> resolveInFolder(const std::string& folder, std::string_view name,
                                           bool mustExist = true);

// File system queries and changes. Those named so look at the name itself
// and never follow a symbolic link there; the others follow links.
bool isRegularFile(const std::string& path);
bool isDirectory(const std::string& path);
std::optional<uint64_t> fileSize(const std::string& path);
bool makeDirectory(const std::string& path);
// Makes the folder and every missing folder above it.
bool makeDirectories(const std::string& path);
// What the name itself is (a link is a link); Unreadable when the name
// cannot be looked at (no permission, a part of it is no folder).
enum class PathKind { Missing, File, Directory, Link, Other, Unreadable };
PathKind pathKindOf(const std::string& path);
// Removes the name when it is a regular file (a link or a folder stays).
void removeRegularFile(const std::string& path);
// The absolute path with every link resolved; nothing when a part is missing.
std::optional<std::string> realPath(const std::string& path);
// Both names lead to the same file.
bool sameFile(const std::string& a, const std::string& b);
// The process's current directory; "." when it cannot be read.
std::string currentDirectory();
// The folder of a program's own files of the user: $XDG_DATA_HOME/program/,
// or $HOME/.local/share/program/ when that is unset or not absolute; empty
// when neither gives an absolute folder. Not created here.
std::string userDataFolder(std::string_view program);

std::string toLowerAscii(std::string_view s);
bool equalsNoCase(std::string_view a, std::string_view b);
bool endsWithNoCase(std::string_view s, std::string_view suffix);
// The part after the last "/" or "\".
std::string baseName(std::string_view path);
// Appends "/" unless the text already ends in one.
std::string withSlash(std::string folder);

// The program folder for a start in currentDirectory: the folder itself with
// "/" appended, or the folder above when it is a Styles, Levels or Sets
// folder (any letter case).
std::string programFolderFor(const std::string& currentDirectory);
