#include "common/atomicfile.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/bytes.h"

namespace {

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/zab_atomic_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = std::string(tmpl) + "/";
    target = dir + "level.lev";
  }
  void TearDown() override {
    AtomicFile::injectFailureAfter(-1);
    for (const auto& n : entries()) ::unlink((dir + n).c_str());
    ::rmdir(dir.c_str());
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(dir.c_str())) {
      while (dirent* e = ::readdir(d))
        if (e->d_name[0] != '.') names.push_back(e->d_name);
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

TEST_F(AtomicFileTest, CommitReplacesAndKeepsPermissions) {
  ASSERT_TRUE(writeFileAtomic(target, std::vector<uint8_t>{1, 2, 3}));
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  AtomicFile f;
  ASSERT_TRUE(f.open(target));
  EXPECT_TRUE(f.write(std::vector<uint8_t>{4, 5}));
  EXPECT_TRUE(f.write(std::vector<uint8_t>{6}));
  EXPECT_EQ(f.written(), 3u);
  EXPECT_EQ(contents(), (std::vector<uint8_t>{1, 2, 3}));  // untouched until commit
  EXPECT_TRUE(f.commit());
  EXPECT_EQ(contents(), (std::vector<uint8_t>{4, 5, 6}));
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(entries(), std::vector<std::string>{"level.lev"});
}

TEST_F(AtomicFileTest, FailuresAndDiscardsLeaveTheOldFile) {
  ASSERT_TRUE(writeFileAtomic(target, std::vector<uint8_t>{1, 2, 3}));

  AtomicFile::injectFailureAfter(4);
  std::vector<uint8_t> big(10, 9);
  EXPECT_FALSE(writeFileAtomic(target, big));
  {
    AtomicFile f;
    ASSERT_TRUE(f.open(target));
    EXPECT_TRUE(f.write(big.data(), 4));
    EXPECT_FALSE(f.write(big.data(), 1));
    EXPECT_FALSE(f.write(big.data(), 0 + 1));  // stays failed
    EXPECT_FALSE(f.commit());
  }
  AtomicFile::injectFailureAfter(-1);
  {
    AtomicFile f;
    ASSERT_TRUE(f.open(target));
    f.write(big);
    f.discard();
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

TEST_F(AtomicFileTest, WriteAtFillsInBytesAlreadyWritten) {
  AtomicFile f;
  ASSERT_TRUE(f.open(target));
  ASSERT_TRUE(f.write(std::vector<uint8_t>{0, 0, 0, 0, 9, 9}));
  uint8_t pos[4] = {6, 0, 0, 0};
  EXPECT_TRUE(f.writeAt(0, pos, 4));
  EXPECT_TRUE(f.writeAt(6, pos, 0));   // at the end, nothing
  EXPECT_FALSE(f.writeAt(4, pos, 4));  // would reach past what was written
  EXPECT_FALSE(f.writeAt(7, pos, 0));
  EXPECT_EQ(f.written(), 6u);
  ASSERT_TRUE(f.write(std::vector<uint8_t>{7}));
  ASSERT_TRUE(f.commit());
  EXPECT_EQ(contents(), (std::vector<uint8_t>{6, 0, 0, 0, 9, 9, 7}));
}

TEST_F(AtomicFileTest, MissingFolderFails) {
  EXPECT_FALSE(writeFileAtomic(dir + "no/such/file", std::vector<uint8_t>{1}));
  AtomicFile f;
  EXPECT_FALSE(f.write(std::vector<uint8_t>{1}));
  EXPECT_FALSE(f.commit());
}

}  // namespace
