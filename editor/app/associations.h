// File associations for the six file types of the system, as the freedesktop
// specifications express them in the user's data folder: a shared-mime-info
// package (by extension and by the files' first bytes), an icon for each
// type, and desktop entries that open levels, set lists and styles with the
// editor and sets with the game, both from the program folder. Style
// templates are text, so the desktop's text editor opens them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FileTypeSt {
  const char* extension;    // "lev"
  const char* mimeType;     // "application/x-zabedit2-level"
  const char* description;  // "Mimblet Level File"
  const char* iconName;     // the icon theme's name of the type's icon
  enum Opener { None, Editor, Game, TextEditor } opener;
  // The text the files carry at a fixed offset, or none.
  const char* magic;
  int magicOffset;
};

const std::vector<FileTypeSt>& fileTypes();

// The user's data folder: $XDG_DATA_HOME when set to an absolute path, else
// $HOME/.local/share; ends in "/". Empty when neither is known.
std::string userDataHome();

// An argument of an Exec line of a desktop entry: quoted, with the double
// quote, backquote, dollar and backslash escaped inside the quotes, % doubled,
// and the string escapes of the file format applied on top.
std::string desktopExecArgument(const std::string& argument);
// A plain string value of a desktop entry (\\, \n, \t, \r escaped).
std::string desktopStringValue(const std::string& value);

// The shared-mime-info package of the six types.
std::string mimePackageXml();
// The desktop entry of a program in the program folder ("zabedit2" or
// "zabrun2"), run in that folder, for the types it opens.
std::string desktopEntry(const std::string& programFolder, const std::string& program);

struct IconFileSt {
  std::string relativePath;  // below icons/hicolor/, e.g. "48x48/mimetypes/x.png"
  std::vector<uint8_t> bytes;
};

// Every file the associations consist of, relative to the data folder.
std::vector<std::string> associationFiles(const std::vector<IconFileSt>& icons);

// Writes (replacing) the package, the icons and the desktop entries below
// dataHome and runs the desktop's database updaters when present. Files
// that cannot be written are skipped; false when any was.
bool registerAssociations(const std::string& dataHome, const std::string& programFolder,
                          const std::vector<IconFileSt>& icons);
// Removes exactly those files and, when there were any, runs the updaters
// again.
void unregisterAssociations(const std::string& dataHome, const std::vector<IconFileSt>& icons);
// Runs update-mime-database and update-desktop-database on the folders
// below dataHome, each only when it is installed; no output, no waiting
// beyond its end.
void runDatabaseUpdaters(const std::string& dataHome);
