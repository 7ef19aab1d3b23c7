/*
 * Installs and removes the desktop's knowledge of the program's file types. One table, kTypes,
 * feeds both the MIME package and the desktop entries, so a type's opener and magic are set in a
 * single place. registerAssociations writes the package, entries and icons below the data folder
 * and then runs the database updaters; unregisterAssociations deletes the paths listed by
 * associationFiles and runs them again if anything went. Both expect a data folder ending in a
 * slash, as userDataHome returns it, and do nothing when it is empty.
 */
#include "editor/app/associations.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "common/atomicfile.h"
#include "common/paths.h"
#include "format/names.h"

extern char** environ;

namespace {

// A null magic means the type is known by its extension alone. The opener decides which desktop
// entry claims the type; None and TextEditor types appear in neither.
const std::vector<FileTypeSt> kTypes = {
    {"lev", "application/x-zabedit2-level", "Mimblet Level File", "application-x-zabedit2-level", FileTypeSt::Editor,
     kIdentificationText, 6},
    {"lst", "application/x-zabedit2-setlist", "Mimblet Set List", "application-x-zabedit2-setlist", FileTypeSt::Editor,
     nullptr, 0},
    // A set starts with its first level.
    {"set", "application/x-zabedit2-set", "Mimblet Compiled Set", "application-x-zabedit2-set", FileTypeSt::Game,
     kIdentificationText, 10},
    {"stt", "text/x-zabedit2-style-template", "Mimblet Style Template", "text-x-zabedit2-style-template",
     FileTypeSt::TextEditor, nullptr, 0},
    {"sty", "application/x-zabedit2-style", "Mimblet Compiled Style", "application-x-zabedit2-style", FileTypeSt::Editor,
     kIdentificationText, 5},
    {"hsc", "application/x-zabedit2-highscore", "Mimblet High Score", "application-x-zabedit2-highscore",
     FileTypeSt::None, nullptr, 0},
};

// Relative to the data folder. update-mime-database reads its sources from mime/packages.
const char* kMimePackage = "mime/packages/zabedit2.xml";

// Enough for element text and for attributes in double quotes, the only kind written here; an
// apostrophe passes unchanged.
std::string xmlEscaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

bool writeText(const std::string& path, const std::string& text) {
  std::error_code ec;
  // The error code is not looked at: if the folder cannot be made, the write below fails and
  // reports it.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  return writeFileAtomic(path, text.data(), text.size());
}

// Runs a program found on PATH with its output discarded and waits for it.
void runQuietly(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  // The pointers borrow the strings in args, which outlive the child's start. args must hold at
  // least the program name, since argv[0] is what gets run.
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // These redirections take effect in the child only; the editor's own output stays as it is.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // A program that cannot be started is passed over without a report, and the exit status of one
  // that ran is not used either.
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    // A signal can interrupt the wait, so it is repeated on EINTR; otherwise the child could be
    // left unreaped.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }
  posix_spawn_file_actions_destroy(&actions);
}

std::string desktopFileName(const std::string& program) { return "applications/" + program + ".desktop"; }

}  // namespace

const std::vector<FileTypeSt>& fileTypes() { return kTypes; }

std::string userDataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative path is ignored, as the base directory specification asks, and HOME is tried next.
  if (xdg && xdg[0] == '/') return withSlash(xdg);
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return withSlash(home) + ".local/share/";
  return {};
}

std::string desktopExecArgument(const std::string& argument) {
  std::string quoted = "\"";
  for (char c : argument) {
    // First layer, for the Exec quoting: a$b becomes "a\$b". A percent sign is doubled so that it
    // is not read as a field code such as %f.
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  // The Exec value is a string value too, whose escapes are undone first.
  std::string out;
  // Second layer: each backslash is doubled, so "a\$b" is stored as "a\\$b", and one backslash in
  // the argument ends up as four.
  for (char c : quoted) {
    if (c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string desktopStringValue(const std::string& value) {
  std::string out;
  // One pass over the input, so the backslash added for a newline is not itself escaped again.
  for (char c : value) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}

std::string mimePackageXml() {
  std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  x += "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
  for (const FileTypeSt& t : kTypes) {
    // The type, icon name and extension go in unescaped, so table entries must keep them free of
    // XML's special characters.
    x += "  <mime-type type=\"" + std::string(t.mimeType) + "\">\n";
    x += "    <comment>" + xmlEscaped(t.description) + "</comment>\n";
    // Being a kind of text/plain lets the desktop's text editor open the type without an entry
    // here.
    if (t.opener == FileTypeSt::TextEditor) x += "    <sub-class-of type=\"text/plain\"/>\n";
    x += "    <icon name=\"" + std::string(t.iconName) + "\"/>\n";
    x += "    <glob pattern=\"*." + std::string(t.extension) + "\"/>\n";
    if (t.magic) {
      // 60 is above the format's default priority of 50.
      x += "    <magic priority=\"60\">\n";
      x += "      <match type=\"string\" offset=\"" + std::to_string(t.magicOffset) + "\" value=\"" +
           xmlEscaped(t.magic) + "\"/>\n";
      x += "    </magic>\n";
    }
    x += "  </mime-type>\n";
  }
  x += "</mime-info>\n";
  return x;
}

std::string desktopEntry(const std::string& programFolder, const std::string& program) {
  // Any name other than "zabedit2" gets the game's entry.
  const bool editor = program == "zabedit2";
  std::string mime;
  for (const FileTypeSt& t : kTypes)
    if (t.opener == (editor ? FileTypeSt::Editor : FileTypeSt::Game)) mime += std::string(t.mimeType) + ";";
  std::string e = "[Desktop Entry]\n";
  e += "Type=Application\n";
  e += editor ? "Name=The Level Editor\n" : "Name=The Game\n";
  e += editor ? "Comment=Builds levels, set lists and styles for zabrun2\n" : "Comment=Lead the pibbets home\n";
  // The folder must end in a slash, as the name is joined straight on. %f stays outside the quoted
  // argument so that the desktop replaces it with the opened file.
  e += "Exec=" + desktopExecArgument(programFolder + program) + " %f\n";
  // Both programs work in their program folder.
  e += "Path=" + desktopStringValue(programFolder) + "\n";
  e += "Icon=" + program + "\n";
  e += "Terminal=false\n";
  e += "Categories=Game;LogicGame;\n";
  e += "MimeType=" + mime + "\n";
  return e;
}

// Must list just what registerAssociations writes; a file added there but not here would stay
// behind on removal.
std::vector<std::string> associationFiles(const std::vector<IconFileSt>& icons) {
  std::vector<std::string> files = {kMimePackage, desktopFileName("zabedit2"), desktopFileName("zabrun2")};
  for (const IconFileSt& i : icons) files.push_back("icons/hicolor/" + i.relativePath);
  return files;
}

bool registerAssociations(const std::string& dataHome, const std::string& programFolder,
                          const std::vector<IconFileSt>& icons) {
  // With an empty folder the paths would become relative to the working directory.
  if (dataHome.empty()) return false;
  bool good = writeText(dataHome + kMimePackage, mimePackageXml());
  // The write stands before && good, so it runs even after an earlier failure; the icons below
  // follow the same order.
  for (const char* program : {"zabedit2", "zabrun2"})
    good = writeText(dataHome + desktopFileName(program), desktopEntry(programFolder, program)) && good;
  for (const IconFileSt& i : icons) {
    const std::string path = dataHome + "icons/hicolor/" + i.relativePath;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    good = writeFileAtomic(path, i.bytes) && good;
  }
  // Comes last so that the databases are built from the new files, including when some could not
  // be written.
  runDatabaseUpdaters(dataHome);
  return good;
}

void unregisterAssociations(const std::string& dataHome, const std::vector<IconFileSt>& icons) {
  if (dataHome.empty()) return;
  bool removed = false;
  // unlink is on the left of || so that it is called for each file, even once removed is true. A
  // missing file just does not count.
  for (const std::string& f : associationFiles(icons)) removed = ::unlink((dataHome + f).c_str()) == 0 || removed;
  if (removed) runDatabaseUpdaters(dataHome);
}

void runDatabaseUpdaters(const std::string& dataHome) {
  // The folder test keeps the updater from being run on a folder that does not exist.
  if (isDirectory(dataHome + "mime")) runQuietly({"update-mime-database", dataHome + "mime"});
  if (isDirectory(dataHome + "applications")) runQuietly({"update-desktop-database", "-q", dataHome + "applications"});
}
