// File associations in a temporary data folder: the MIME package (by
// extension and by the files' first bytes), the desktop entries with their
// quoted program paths, the icons, registering twice and unregistering.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "common/paths.h"
#include "editor/app/associations.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary, so icon bytes come back unchanged. A file that cannot be opened gives an empty
// string.
std::string readText(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Every regular file below a folder, relative to it, with its contents.
std::vector<std::pair<std::string, std::string>> tree(const fs::path& root) {
  std::vector<std::pair<std::string, std::string>> out;
  // The directory iterator would throw on a missing folder, so that case gives an empty list.
  if (!fs::exists(root)) return out;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) out.emplace_back(fs::relative(e.path(), root).string(), readText(e.path()));
  // Directory order is unspecified; sorting lets two listings be compared with ==.
  std::sort(out.begin(), out.end());
  return out;
}

// Paths are relative to icons/hicolor below the data folder. The contents are handled as plain
// bytes, so they need not be real images.
const std::vector<IconFileSt> kIcons = {
    {"48x48/apps/zabedit2.png", {1, 2, 3}},
    {"48x48/mimetypes/application-x-zabedit2-level.png", {4, 5}},
};

// Looks in the executable search path. Tests use it to leave out checks whose desktop tool is not
// installed.
bool haveProgram(const char* name) {
  return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

class Associations : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X characters, so it needs a writable string and not a
    // literal.
    std::string tmpl = (fs::temp_directory_path() / "zabassoc-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    root = tmpl;
    data = root / "data";
    fs::create_directories(data);
    // A program folder whose name needs quoting.
    folder = (root / "my \"levels\" $HOME").string() + "/";
  }
  void TearDown() override {
    // The error_code form does not throw, so a failed removal cannot disturb the result of a test.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  // The slash at the end matches what userDataHome() returns, since the registration takes either
  // as its folder.
  std::string dataHome() const { return data.string() + "/"; }
  fs::path root, data;
  std::string folder;
};

TEST_F(Associations, RegisteringWritesThePackageTheEntriesAndTheIconsOnceWhateverTheRepeats) {
  ASSERT_TRUE(registerAssociations(dataHome(), folder, kIcons));
  // associationFiles() names the files relative to the data folder, and unregistering is checked
  // against the same list.
  for (const std::string& f : associationFiles(kIcons)) EXPECT_TRUE(fs::is_regular_file(data / f)) << f;
  EXPECT_EQ(readText(data / "icons/hicolor/48x48/apps/zabedit2.png"), std::string("\1\2\3"));
  const auto once = tree(data);
  ASSERT_TRUE(registerAssociations(dataHome(), folder, kIcons));
  // Compares names and contents of the whole tree, so a second run may neither add a file nor
  // append to one.
  EXPECT_EQ(tree(data), once);

  const std::string editor = readText(data / "applications/zabedit2.desktop");
  // The program path goes through the quoting that DesktopEntryQuoting checks by itself. %f makes
  // the desktop pass the opened file.
  EXPECT_NE(editor.find("Exec=" + desktopExecArgument(folder + "zabedit2") + " %f\n"), std::string::npos) << editor;
  EXPECT_NE(editor.find("MimeType=application/x-zabedit2-level;application/x-zabedit2-setlist;"
                        "application/x-zabedit2-style;\n"),
            std::string::npos);
  const std::string game = readText(data / "applications/zabrun2.desktop");
  // Compiled sets open in the game, while levels, set lists and compiled styles open in the
  // editor.
  EXPECT_NE(game.find("MimeType=application/x-zabedit2-set;\n"), std::string::npos) << game;
  // Path is a plain string value, so the folder stands there without the quotes that Exec needs,
  // even with spaces in it.
  EXPECT_NE(game.find("Path=" + folder + "\n"), std::string::npos) << game;
  // The validator is optional; without it the text checks above still run.
  if (haveProgram("desktop-file-validate")) {
    for (const char* entry : {"zabedit2", "zabrun2"}) {
      QProcess p;
      p.start("desktop-file-validate", {QString::fromStdString((data / "applications" / entry).string() + ".desktop")});
      ASSERT_TRUE(p.waitForFinished(10000));
      EXPECT_EQ(p.exitCode(), 0) << entry << ": " << p.readAllStandardOutput().toStdString();
    }
  }
}

TEST_F(Associations, UnregisteringRemovesExactlyThoseFiles) {
  fs::create_directories(data / "applications");
  // An entry of another program, which must survive both registering and unregistering.
  std::ofstream(data / "applications/other.desktop") << "[Desktop Entry]\n";
  const auto before = tree(data / "applications");
  // Nothing registered: nothing happens.
  unregisterAssociations(dataHome(), kIcons);
  EXPECT_EQ(tree(data / "applications"), before);
  ASSERT_TRUE(registerAssociations(dataHome(), folder, kIcons));
  unregisterAssociations(dataHome(), kIcons);
  // What is left is the desktop's own database of what is registered.
  for (const std::string& f : associationFiles(kIcons)) EXPECT_FALSE(fs::exists(data / f)) << f;
  EXPECT_TRUE(fs::exists(data / "applications/other.desktop"));
  // Unregistering again, with the files already gone, must pass quietly.
  unregisterAssociations(dataHome(), kIcons);
}

TEST_F(Associations, TheDesktopFindsTheTypesByExtensionAndByContent) {
  if (!haveProgram("update-mime-database")) GTEST_SKIP() << "no update-mime-database";
  ::setenv("XDG_DATA_HOME", data.c_str(), 1);
  // The variable now points into the sandbox for the registration and for Qt's lookup alike. It
  // has to be set before the MIME database is first used, or the types would be searched
  // elsewhere.
  ASSERT_EQ(userDataHome(), dataHome());
  ASSERT_TRUE(registerAssociations(userDataHome(), folder, kIcons));
  EXPECT_TRUE(fs::exists(data / "mime/mime.cache"));
  // A level and a style by their first bytes, under names that say nothing.
  std::string level("\0\0\0\0\1\x1c", 6), style("\0\0\0\0\x1c", 5), set("\0\0\0\0\0\0\0\0\1\x1c", 10);
  // The same text and padding follow all three headers, so it starts at byte 6, 5 or 10 depending
  // on the type. The lengths above are explicit because a zero byte would otherwise end the string
  // early.
  for (std::string* s : {&level, &style, &set}) *s += std::string("Frugon Mimblet Level Editor") + std::string(40, '\0');
  // The .bin names leave only the content to go by. The upper case LST shows that the extension
  // matches in either case.
  const std::pair<std::string, std::string> files[] = {
      {"a-level.bin", level}, {"a-style.bin", style}, {"a-set.bin", set}, {"NOTES.LST", "x"}, {"shapes.stt", "Header: \"x\"\n"}};
  for (const auto& [name, bytes] : files) std::ofstream(root / name, std::ios::binary) << bytes;
  int argc = 1;
  // Qt keeps references to argc and argv, so both must outlive the application object, and the
  // name must be a writable array.
  char name[] = "test_editorassoc";
  char* argv[] = {name, nullptr};
  QCoreApplication app(argc, argv);
  QMimeDatabase db;
  const std::pair<const char*, const char*> expected[] = {
      {"a-level.bin", "application/x-zabedit2-level"},
      {"a-style.bin", "application/x-zabedit2-style"},
      {"a-set.bin", "application/x-zabedit2-set"},
      {"NOTES.LST", "application/x-zabedit2-setlist"},
      {"shapes.stt", "text/x-zabedit2-style-template"},
  };
  for (auto [file, type] : expected)
    EXPECT_EQ(db.mimeTypeForFile(QString::fromStdString((root / file).string())).name().toStdString(), type) << file;
  // As a kind of plain text, a template can also be opened by programs that just know text/plain.
  EXPECT_TRUE(db.mimeTypeForName("text/x-zabedit2-style-template").inherits("text/plain"));
  EXPECT_EQ(db.mimeTypeForName("application/x-zabedit2-highscore").comment().toStdString(), "Mimblet High Score");
  unregisterAssociations(userDataHome(), kIcons);
  ::unsetenv("XDG_DATA_HOME");
}

// Two layers of escaping add up. Within the quotes a quote, backtick, dollar sign or backslash
// gets a backslash, and then the string value doubles each backslash. A dollar sign thus ends up
// behind two backslashes, and one backslash becomes four. A percent sign is doubled, since a
// single one starts a field code such as %f.
TEST(DesktopEntryQuoting, ProgramPathsAreQuotedAndEscaped) {
  struct Case {
    std::string path, exec;
  };
  const Case cases[] = {
      {"/opt/zab/zabedit2", "\"/opt/zab/zabedit2\""},
      {"/home/a b/zabedit2", "\"/home/a b/zabedit2\""},
      {"/x/\"q\"/zabedit2", "\"/x/\\\\\"q\\\\\"/zabedit2\""},
      {"/x/$HOME/`id`/zabedit2", "\"/x/\\\\$HOME/\\\\`id\\\\`/zabedit2\""},
      {"/x/100%/zabedit2", "\"/x/100%%/zabedit2\""},
      {"/x/back\\slash/zabedit2", "\"/x/back\\\\\\\\slash/zabedit2\""},
  };
  for (const Case& c : cases) EXPECT_EQ(desktopExecArgument(c.path), c.exec) << c.path;
  // The string layer alone: a backslash is doubled and a line break becomes a backslash and n,
  // which keeps the value on one line.
  EXPECT_EQ(desktopStringValue("a\\b\nc"), "a\\\\b\\nc");
}

TEST(DataHome, ComesFromTheEnvironmentOrTheHomeFolder) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string keep = saved ? saved : "";
  const char* savedHome = std::getenv("HOME");
  const std::string keepHome = savedHome ? savedHome : "";
  ::setenv("XDG_DATA_HOME", "/tmp/somewhere", 1);
  // An absolute path is used as it is, with a slash added at the end.
  EXPECT_EQ(userDataHome(), "/tmp/somewhere/");
  ::setenv("XDG_DATA_HOME", "relative/path", 1);
  ::setenv("HOME", "/home/tester", 1);
  // A relative path in the variable is ignored, and the default below the home folder applies.
  EXPECT_EQ(userDataHome(), "/home/tester/.local/share/");
  // The pointer now just tells whether the variable existed, so one that was unset is removed
  // again and not left empty.
  if (saved)
    ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
  if (savedHome)
    ::setenv("HOME", keepHome.c_str(), 1);
  else
    ::unsetenv("HOME");
}

TEST(FileTypes, SixTypesWithTheirDescriptionsAndOpeners) {
  // A set makes the comparison independent of the order in which the types are listed.
  std::set<std::string> exts;
  for (const FileTypeSt& t : fileTypes()) exts.insert(t.extension);
  EXPECT_EQ(exts, (std::set<std::string>{"lev", "lst", "set", "stt", "sty", "hsc"}));
  const std::string xml = mimePackageXml();
  // Each description must appear in the package text, where the desktop reads the name it shows
  // for the type.
  for (const char* d : {"Mimblet Level File", "Mimblet Set List", "Mimblet Compiled Set", "Mimblet Style Template",
                        "Mimblet Compiled Style", "Mimblet High Score"})
    EXPECT_NE(xml.find(d), std::string::npos) << d;
}

}  // namespace
