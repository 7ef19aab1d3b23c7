/*
 * Checks that a file is replaced in one step: bytes collect in a temporary, and the target's name
 * changes hands only at commit. Each test works in a new folder under /tmp and then compares both
 * the target's contents and the folder's listing, so a stray temporary counts as a failure. The
 * tests run once for each kind of temporary. That choice and the injected write limit are shared
 * by the whole process, so they are reset after every test. A forked child killed during a save
 * shows what is left when no clean-up code can run.
 */
#include "common/atomicfile.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/bytes.h"

namespace {

// Every case runs with unnamed temporaries where the folder allows them, and
// with named ones only.
class AtomicFileTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    AtomicFile::allowUnnamedTemporaries(GetParam());
    // A writable array, because mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/zab_atomic_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = std::string(tmpl) + "/";
    target = dir + "level.lev";
  }
  void TearDown() override {
    AtomicFile::injectFailureAfter(-1);
    AtomicFile::allowUnnamedTemporaries(true);
    // rmdir removes only an empty folder, so the files go first. unlink can't remove a folder, so
    // a test that makes one must remove it itself.
    for (const auto& n : entries()) ::unlink((dir + n).c_str());
    ::rmdir(dir.c_str());
  }
  // Names come in whatever order the folder yields them, so a comparison with more than one name
  // needs a sort first.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
      while (dirent* e = ::readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
      ::closedir(d);
    }
    return names;
  }
  std::vector<uint8_t> contents() const {
    std::vector<uint8_t> v;
    readWholeFile(target, v);
    return v;
  }
  std::string dir, target;
};

TEST_P(AtomicFileTest, CommitReplacesAndKeepsPermissions) {
  ASSERT_TRUE(writeFileAtomic(target, std::vector<uint8_t>{1, 2, 3}));
  // Set after the file exists, so the check below shows that the new file took over the old one's
  // mode.
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  AtomicFile f;
  ASSERT_TRUE(f.open(target));
  EXPECT_TRUE(f.write(std::vector<uint8_t>{4, 5}));
  EXPECT_TRUE(f.write(std::vector<uint8_t>{6}));
  // Counts the bytes of both writes: 2 + 1.
  EXPECT_EQ(f.written(), 3u);
  EXPECT_EQ(contents(), (std::vector<uint8_t>{1, 2, 3}));  // untouched until commit
  EXPECT_TRUE(f.commit());
  EXPECT_EQ(contents(), (std::vector<uint8_t>{4, 5, 6}));
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(entries(), std::vector<std::string>{"level.lev"});
}

TEST_P(AtomicFileTest, FailuresAndDiscardsLeaveTheOldFile) {
  ASSERT_TRUE(writeFileAtomic(target, std::vector<uint8_t>{1, 2, 3}));

  // Writes fail once 4 bytes have been accepted, so the 10-byte save can't complete.
  AtomicFile::injectFailureAfter(4);
  std::vector<uint8_t> big(10, 9);
  EXPECT_FALSE(writeFileAtomic(target, big));
  {
    AtomicFile f;
    ASSERT_TRUE(f.open(target));
    // The limit of 4 still leaves room for exactly these bytes, and the next single byte is
    // refused.
    EXPECT_TRUE(f.write(big.data(), 4));
    EXPECT_FALSE(f.write(big.data(), 1));
    EXPECT_FALSE(f.write(big.data(), 0 + 1));  // stays failed
    // A commit after a failed write must refuse, or a shortened file would replace the good one.
    EXPECT_FALSE(f.commit());
  }
  AtomicFile::injectFailureAfter(-1);
  {
    AtomicFile f;
    ASSERT_TRUE(f.open(target));
    f.write(big);
    f.discard();
    // Once discarded, the object has nothing left to commit.
    EXPECT_FALSE(f.commit());
  }
  {
    AtomicFile f;  // destroyed without commit
    ASSERT_TRUE(f.open(target));
    f.write(big);
  }
  EXPECT_EQ(contents(), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(entries(), std::vector<std::string>{"level.lev"});  // no temporary left
}

TEST_P(AtomicFileTest, WriteAtFillsInBytesAlreadyWritten) {
  AtomicFile f;
  ASSERT_TRUE(f.open(target));
  ASSERT_TRUE(f.write(std::vector<uint8_t>{0, 0, 0, 0, 9, 9}));
  uint8_t pos[4] = {6, 0, 0, 0};
  // The rule is offset + size <= bytes written, here 6. So 0 + 4 passes and 4 + 4 = 8 fails; with
  // no bytes to write, offset 6 passes and offset 7 still fails.
  EXPECT_TRUE(f.writeAt(0, pos, 4));
  EXPECT_TRUE(f.writeAt(6, pos, 0));   // at the end, nothing
  EXPECT_FALSE(f.writeAt(4, pos, 4));  // would reach past what was written
  EXPECT_FALSE(f.writeAt(7, pos, 0));
  EXPECT_EQ(f.written(), 6u);
  // Patching earlier bytes must not move the append position: this 7 lands at offset 6, after the
  // two nines.
  ASSERT_TRUE(f.write(std::vector<uint8_t>{7}));
  ASSERT_TRUE(f.commit());
  EXPECT_EQ(contents(), (std::vector<uint8_t>{6, 0, 0, 0, 9, 9, 7}));
}

TEST_P(AtomicFileTest, MissingFolderFails) {
  EXPECT_FALSE(writeFileAtomic(dir + "no/such/file", std::vector<uint8_t>{1}));
  // Never opened, so both calls must report failure.
  AtomicFile f;
  EXPECT_FALSE(f.write(std::vector<uint8_t>{1}));
  EXPECT_FALSE(f.commit());
}

// A save killed after its temporary file was made and partly written.
void killMidSave(const std::string& target) {
  // The pipe tells the parent when the child has written its data, so the kill lands after the
  // write and before any commit.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(ready[0]);
    AtomicFile f;
    // 1 MiB of data (1 << 20 bytes).
    std::vector<uint8_t> data(1 << 20, 7);
    const char ok = f.open(target) && f.write(data) ? 1 : 0;
    // _exit leaves at once, without running the exit handlers that the child inherited from the
    // test program.
    if (::write(ready[1], &ok, 1) != 1) ::_exit(2);
    // Waits without returning, so that the destructor of f never runs and can't tidy up before the
    // kill.
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char ok = 0;
  // Blocks until the child reports. The parent has closed its own write end, so a child that dies
  // early gives a read of 0 and a failed check, not a hang.
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(ok, 1);
  ::kill(child, SIGKILL);
  int status = 0;
  // Reaps the child, so the process is known to be gone before the folder is examined.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
}

TEST_P(AtomicFileTest, AKilledSaveLeavesNothingTheNextSaveKeeps) {
  ASSERT_TRUE(writeFileAtomic(target, std::vector<uint8_t>{1, 2, 3}));
  for (int i = 0; i < 3; ++i) {
    killMidSave(target);
  }
  EXPECT_EQ(contents(), (std::vector<uint8_t>{1, 2, 3}));
  std::vector<std::string> left = entries();
  if (GetParam()) {
    // Unnamed until complete: nothing at all is left.
    EXPECT_EQ(left, std::vector<std::string>{"level.lev"});
  } else {
    // Each save removes what the one killed before it left.
    ASSERT_EQ(left.size(), 2u);
    // Three kills leave one temporary, not three, next to the target.
    for (const std::string& n : left) {
      if (n != "level.lev") {
        EXPECT_TRUE(AtomicFile::isTemporaryOf(n, "level.lev")) << n;
      }
    }
  }
  // Temporaries of another target stay.
  ASSERT_TRUE(writeFileAtomic(dir + "other.lev", std::vector<uint8_t>{8}));
  if (!GetParam()) {
    // The target, its leftover temporary and other.lev: saving one name must not clean up after
    // another.
    EXPECT_EQ(entries().size(), 3u);
  }
  // A save that completes removes the leftover too, so two files remain.
  ASSERT_TRUE(writeFileAtomic(target, std::vector<uint8_t>{4}));
  EXPECT_EQ(contents(), std::vector<uint8_t>{4});
  left = entries();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"level.lev", "other.lev"}));
}

TEST_P(AtomicFileTest, ASaveInProgressKeepsItsTemporaryWhenAnotherSaveCleansUp) {
  AtomicFile slow;
  ASSERT_TRUE(slow.open(target));
  ASSERT_TRUE(slow.write(std::vector<uint8_t>{5, 5}));
  // This save runs from start to finish while slow is open. Its clean-up must spare the temporary
  // of a live save, or the commit below would have nothing to put in place.
  ASSERT_TRUE(writeFileAtomic(target, std::vector<uint8_t>{6}));
  EXPECT_TRUE(slow.commit());
  // The last commit wins.
  EXPECT_EQ(contents(), (std::vector<uint8_t>{5, 5}));
  EXPECT_EQ(entries(), std::vector<std::string>{"level.lev"});
}

// Names up to the system's limit save; their temporaries fit beside them.
TEST_P(AtomicFileTest, LongestNamesSave) {
  // A plain prefix is a dot, the name and a dot, and the rest of the temporary's name takes 12
  // more characters. A name of 241 gives 241 + 2 + 12 = 255, which just fits; 242 would give 256,
  // so from there on the prefix has to be shortened.
  for (size_t length : {240u, 241u, 242u, 250u, 255u}) {
    SCOPED_TRACE(length);
    const std::string leaf = std::string(length - 4, 'n') + ".lev";
    const std::string prefix = AtomicFile::temporaryPrefix(leaf);
    EXPECT_LE(prefix.size() + 12, 255u);
    EXPECT_TRUE(AtomicFile::isTemporaryOf(prefix + "0123abcd.tmp", leaf));
    ASSERT_TRUE(writeFileAtomic(dir + leaf, std::vector<uint8_t>{9}));
    std::vector<uint8_t> back;
    ASSERT_TRUE(readWholeFile(dir + leaf, back));
    EXPECT_EQ(back, std::vector<uint8_t>{9});
    ::unlink((dir + leaf).c_str());
  }
  // Shortened names of different targets stay apart.
  const std::string a = std::string(250, 'a'), b = std::string(249, 'a') + "b";
  EXPECT_NE(AtomicFile::temporaryPrefix(a), AtomicFile::temporaryPrefix(b));
  // One character over the limit: the save must fail and leave no temporary behind.
  EXPECT_FALSE(writeFileAtomic(dir + std::string(256, 'n'), std::vector<uint8_t>{9}));
  EXPECT_TRUE(entries().empty());
}

TEST_P(AtomicFileTest, OnlyItsOwnPatternCountsAsATemporary) {
  const std::string prefix = AtomicFile::temporaryPrefix("level.lev");
  EXPECT_EQ(prefix, ".level.lev.");
  // In turn: seven digits, nine digits, capital digits, a wrong ending, no leading dot, another
  // target's name, and a slash among the digits.
  for (const char* other : {".level.lev.0123abc.tmp", ".level.lev.0123abcde.tmp", ".level.lev.0123ABCD.tmp",
                            ".level.lev.0123abcd.tmq", "level.lev.0123abcd.tmp", ".level.le.0123abcd.tmp",
                            ".level.lev.012/abcd.tmp"})
    EXPECT_FALSE(AtomicFile::isTemporaryOf(other, "level.lev")) << other;
  // A file of the pattern that is no regular file is left alone.
  ASSERT_EQ(::mkdir((dir + prefix + "0000aaaa.tmp").c_str(), 0755), 0);
  ASSERT_TRUE(writeFileAtomic(target, std::vector<uint8_t>{1}));
  // The new file and the folder, whose name fits the pattern but which clean-up must pass over.
  EXPECT_EQ(entries().size(), 2u);
  ::rmdir((dir + prefix + "0000aaaa.tmp").c_str());
}

// The target's name is replaced; a link there is not written through.
TEST_P(AtomicFileTest, ALinkAtTheTargetIsReplacedNotFollowed) {
  const std::string elsewhere = dir + "elsewhere";
  ASSERT_TRUE(writeFileAtomic(elsewhere, std::vector<uint8_t>{1}));
  ASSERT_EQ(::symlink(elsewhere.c_str(), target.c_str()), 0);
  ASSERT_TRUE(writeFileAtomic(target, std::vector<uint8_t>{2}));
  struct stat st {};
  // lstat looks at the name itself; stat would follow a link and report a regular file either way.
  ASSERT_EQ(::lstat(target.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  std::vector<uint8_t> back;
  ASSERT_TRUE(readWholeFile(elsewhere, back));
  EXPECT_EQ(back, std::vector<uint8_t>{1});
  EXPECT_EQ(contents(), std::vector<uint8_t>{2});
}

TEST_P(AtomicFileTest, ReplacingARegularFileLeavesEverythingElseAlone) {
  const std::string elsewhere = dir + "elsewhere";
  const std::vector<uint8_t> fresh{7, 8};
  struct Case {
    const char* what;
    // A plain function pointer is enough, since none of the lambdas captures anything.
    void (*prepare)(const std::string& target, const std::string& elsewhere);
    bool written;
  } cases[] = {
      {"a free name", [](const std::string&, const std::string&) {}, true},
      {"an old file", [](const std::string& t, const std::string&) { writeFileAtomic(t, std::vector<uint8_t>{1}); }, true},
      {"a link to a file",
       [](const std::string& t, const std::string& e) {
         writeFileAtomic(e, std::vector<uint8_t>{1});
         ::symlink(e.c_str(), t.c_str());
       },
       false},
      {"a dangling link", [](const std::string& t, const std::string& e) { ::symlink(e.c_str(), t.c_str()); }, false},
      {"a folder", [](const std::string& t, const std::string&) { ::mkdir(t.c_str(), 0755); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare(target, elsewhere);
    struct stat before {};
    // lstat also finds a dangling link, so such a name counts as taken.
    const bool had = ::lstat(target.c_str(), &before) == 0;
    EXPECT_EQ(replaceRegularFile(target, fresh.data(), fresh.size()), c.written);
    struct stat after {};
    if (c.written) {
      EXPECT_EQ(contents(), fresh);
    } else {
      ASSERT_TRUE(had);
      ASSERT_EQ(::lstat(target.c_str(), &after), 0);
      // The kind of entry must be unchanged: a refused link is still a link, and a refused folder
      // still a folder.
      EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
    }
    std::vector<uint8_t> kept;
    // The file can be read only if it exists. Had the write gone through the dangling link, it
    // would now hold 7, 8 and fail here.
    if (readWholeFile(elsewhere, kept)) {
      EXPECT_EQ(kept, std::vector<uint8_t>{1});
    }
    // One entry for the target, plus one if the other file exists; a leftover temporary would
    // raise the count.
    EXPECT_EQ(entries().size(), (::lstat(elsewhere.c_str(), &after) == 0 ? 2u : 1u));
    ::rmdir(target.c_str());
    ::unlink(target.c_str());
    ::unlink(elsewhere.c_str());
  }
  // A write that fails takes the old file with it.
  ASSERT_TRUE(writeFileAtomic(target, std::vector<uint8_t>{1}));
  // The new contents are 2 bytes, so the second one fails. Unlike writeFileAtomic, this call
  // doesn't keep the old contents, and the folder ends up empty.
  AtomicFile::injectFailureAfter(1);
  EXPECT_FALSE(replaceRegularFile(target, fresh.data(), fresh.size()));
  EXPECT_TRUE(entries().empty());
}

// Bool() supplies false and true, which SetUp passes on through GetParam(); the names make clear
// in a report which kind of temporary failed.
INSTANTIATE_TEST_SUITE_P(Temporaries, AtomicFileTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Unnamed" : "Named"; });

}  // namespace
