/*
 * Checks how file names are looked up, classified, compared and removed, using a real directory
 * tree. The fixture builds the tree under /tmp before each of its tests and removes it afterwards.
 * Lookups start from a folder inside that tree and must find names whatever their case or kind of
 * slash, yet never lead out of the folder. The remaining tests need no fixture and cover the
 * current directory and the plain string helpers.
 */
#include "common/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "common/atomicfile.h"

namespace {

class ResolveInFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/zab_paths_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root = tmpl;
    top = root + "/Styles/";
    ASSERT_TRUE(makeDirectory(root + "/Styles"));
    ASSERT_TRUE(makeDirectory(root + "/Styles/Sub"));
    touch(top + "Dirt.STY");
    touch(top + "Sub/Inner.sty");
    // Lies beside the folder, not in it. The tests for escaping names thus aim at a file that
    // exists, and a refusal cannot come from it merely being missing.
    touch(root + "/secret.txt");
  }
  // rmdir removes only empty directories, so files go first and folders follow from the inside
  // out. A test that adds its own files or links has to delete them itself.
  void TearDown() override {
    ::unlink((top + "Dirt.STY").c_str());
    ::unlink((top + "Sub/Inner.sty").c_str());
    ::unlink((root + "/secret.txt").c_str());
    ::rmdir((top + "Sub").c_str());
    ::rmdir((root + "/Styles").c_str());
    ::rmdir(root.c_str());
  }
  static void touch(const std::string& p) { ASSERT_TRUE(writeFileAtomic(p, std::vector<uint8_t>{1})); }
  std::string root, top;
};

TEST_F(ResolveInFolder, FindsNamesExactlyOrWithoutRegardToCase) {
  struct Case {
    const char* name;
    std::optional<std::string> want;  // relative to top
  } cases[] = {
      {"Dirt.STY", "Dirt.STY"},
      {"dirt.sty", "Dirt.STY"},
      {"sub\\inner.STY", "Sub/Inner.sty"},
      {"SUB/Inner.sty", "Sub/Inner.sty"},
      {"./Sub/../dirt.sty", "Dirt.STY"},
      {"missing.sty", std::nullopt},
      {"nosub/dirt.sty", std::nullopt},
  };
  for (const Case& c : cases) {
    // A match comes back with the spelling found on disk, so "dirt.sty" yields "Dirt.STY".
    auto got = resolveInFolder(top, c.name);
    if (c.want)
      EXPECT_EQ(got, top + *c.want) << c.name;
    else
      EXPECT_FALSE(got) << c.name;
  }
  // Without the folder's trailing slash, too.
  EXPECT_EQ(resolveInFolder(root + "/Styles", "DIRT.sty"), top + "Dirt.STY");
}

TEST_F(ResolveInFolder, RefusesNamesThatLeaveTheFolder) {
  for (const char* name : {"../secret.txt", "..\\secret.txt", "Sub/../../secret.txt", "/etc/passwd",
                           "\\etc\\passwd", "C:\\x.sty", "", ".", "Sub/.."})
    EXPECT_FALSE(resolveInFolder(top, name)) << name;
  // The explicit length of 10 keeps the NUL and the x in the string. Without it the name would end
  // at the NUL and match the existing file.
  EXPECT_FALSE(resolveInFolder(top, std::string("Dirt.STY\0x", 10)));
}

TEST_F(ResolveInFolder, MissingLastPartWhenAllowed) {
  // Passing false accepts a last part that does not exist yet: "sub" still takes its spelling from
  // disk, while "New.sty" stays as given. A missing folder on the way is still refused.
  EXPECT_EQ(resolveInFolder(top, "sub\\New.sty", false), top + "Sub/New.sty");
  EXPECT_EQ(resolveInFolder(top, "dirt.sty", false), top + "Dirt.STY");
  EXPECT_FALSE(resolveInFolder(top, "nosub/New.sty", false));
}

TEST_F(ResolveInFolder, KindsOfNamesAndWhatRemovingTouches) {
  const std::string link = root + "/link", dangling = root + "/dangling";
  ASSERT_EQ(::symlink((root + "/secret.txt").c_str(), link.c_str()), 0);
  ASSERT_EQ(::symlink((root + "/none").c_str(), dangling.c_str()), 0);
  // "below" is looked up under a regular file, which is a different failure from a name that is
  // simply absent, so it gets its own kind.
  struct Case {
    std::string path;
    PathKind kind;
  } cases[] = {
      {root + "/secret.txt", PathKind::File},    {top + "Sub", PathKind::Directory},
      {link, PathKind::Link},                    {dangling, PathKind::Link},
      {root + "/none", PathKind::Missing},       {root + "/secret.txt/below", PathKind::Unreadable},
      {"/dev/null", PathKind::Other},
  };
  for (const Case& c : cases) EXPECT_EQ(pathKindOf(c.path), c.kind) << c.path;
  // Directories, links, devices and missing names must all survive the call. The one regular file
  // is left out here and removed afterwards.
  for (const Case& c : cases)
    if (c.kind != PathKind::File) removeRegularFile(c.path);
  for (const Case& c : cases) EXPECT_EQ(pathKindOf(c.path), c.kind) << c.path << " after removing";
  removeRegularFile(root + "/secret.txt");
  EXPECT_EQ(pathKindOf(root + "/secret.txt"), PathKind::Missing);
  // The link now points at nothing but keeps its kind, because the link itself is examined and not
  // its target.
  EXPECT_EQ(pathKindOf(link), PathKind::Link);
  ::unlink(link.c_str());
  ::unlink(dangling.c_str());
  touch(root + "/secret.txt");
}

TEST_F(ResolveInFolder, RealPathsAndTheSameFile) {
  const std::string link = top + "Sub/up";
  // A relative link target is resolved from the folder holding the link, so from Sub this reaches
  // Dirt.STY in top.
  ASSERT_EQ(::symlink("../Dirt.STY", link.c_str()), 0);
  const std::optional<std::string> real = realPath(link), direct = realPath(top + "Dirt.STY");
  ASSERT_TRUE(real && direct);
  EXPECT_EQ(*real, *direct);
  EXPECT_EQ(real->front(), '/');
  EXPECT_FALSE(realPath(root + "/none"));
  EXPECT_TRUE(sameFile(link, top + "Dirt.STY"));
  EXPECT_TRUE(sameFile(top + "Sub/../Dirt.STY", top + "Dirt.STY"));
  EXPECT_FALSE(sameFile(top + "Dirt.STY", root + "/secret.txt"));
  // Equal names are not enough: with no file to look at, even a path compared with itself gives
  // false.
  EXPECT_FALSE(sameFile(root + "/none", root + "/none"));
  ::unlink(link.c_str());
}

TEST(Paths, TheCurrentDirectoryIsWhereRelativeNamesStart) {
  const std::optional<std::string> here = realPath(".");
  ASSERT_TRUE(here);
  // Both sides are resolved first, since the current directory may be spelled through a link.
  EXPECT_EQ(realPath(currentDirectory()), here);
}

// Adding a slash to an empty folder name would give "/" and turn the lookup into "/etc/passwd".
TEST(Paths, EmptyFolderIsTheCurrentDirectoryNotTheRoot) {
  // "etc/passwd" exists below "/", never below the test's working folder.
  auto got = resolveInFolder("", "etc/passwd");
  // Finding nothing or a relative path both pass. The message reads *got only after a failure, and
  // then got holds a value.
  EXPECT_TRUE(!got || got->front() != '/') << *got;
}

TEST(Paths, NameHelpers) {
  EXPECT_EQ(normalizeSeparators("a\\b/c\\"), "a/b/c/");
  EXPECT_TRUE(endsWithNoCase("level.LEV", ".lev"));
  EXPECT_FALSE(endsWithNoCase("lev", ".lev"));
  EXPECT_TRUE(equalsNoCase("Sets", "sETS"));
  EXPECT_FALSE(equalsNoCase("Sets", "Set"));
  EXPECT_EQ(baseName("a\\b/c.sty"), "c.sty");
  EXPECT_EQ(baseName("c.sty"), "c.sty");
  EXPECT_EQ(withSlash("x"), "x/");
  EXPECT_EQ(withSlash("x/"), "x/");
  // Only A to Z change; the byte 0xC4 lies outside ASCII and stays as it is.
  EXPECT_EQ(toLowerAscii("AbC\xC4"), "abc\xC4");
}

}  // namespace
