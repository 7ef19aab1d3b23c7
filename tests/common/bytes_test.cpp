/*
 * Exercises the binary readers and the writer by feeding them hand-built byte lists and checking
 * values, positions and the error state. A reader walks one buffer from front to back, so each
 * expectation depends on the reads before it. A read past the end gives zero and sets an error
 * that lasts until it is cleared. The writer's output goes back through a reader, which ties the
 * two byte layouts together. The file tests use a fresh directory under /tmp and remove it again
 * at the end.
 */
#include "common/bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/atomicfile.h"
#include "common/paths.h"

namespace {

std::string tempDir() {
  // mkdtemp replaces the X characters in place, so this must be a writable array and not a pointer
  // to a literal.
  char tmpl[] = "/tmp/zab_bytes_XXXXXX";
  const char* d = ::mkdtemp(tmpl);
  return d ? std::string(d) + "/" : std::string();
}

TEST(InStream, ReadsLittleEndianAndFailsStickily) {
  // Split as 1, 2, 2, 4 and 4 bytes, low byte first: 34 12 reads as 0x1234. That uses 13 bytes and
  // leaves only 0x07 at offset 13.
  std::vector<uint8_t> b{0x01, 0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x07};
  MemInStream in(b.data(), b.size());
  EXPECT_EQ(in.u8(), 0x01);
  EXPECT_EQ(in.u16(), 0x1234);
  EXPECT_EQ(in.s16(), -2);
  EXPECT_EQ(in.u32(), 0x12345678u);
  EXPECT_EQ(in.s32(), -1);
  EXPECT_TRUE(in.ok());
  EXPECT_EQ(in.u16(), 0);  // only one byte left
  EXPECT_FALSE(in.ok());
  EXPECT_EQ(in.u8(), 0);  // sticky: the byte that was there is not read now
  // Offset 0 is valid, but the pending error makes seek fail as well, hence the clearError()
  // before the next attempt.
  EXPECT_FALSE(in.seek(0));
  in.clearError();
  EXPECT_TRUE(in.seek(13));
  EXPECT_EQ(in.u8(), 0x07);
  EXPECT_TRUE(in.ok());
}

TEST(InStream, ReadsBigEndianAndTags) {
  std::vector<uint8_t> b{'M', 'T', 'h', 'd', 0x00, 0x00, 0x00, 0x06, 0x12, 0x34, 'X'};
  MemInStream in(b.data(), b.size());
  EXPECT_TRUE(in.tag("MThd", 4));
  EXPECT_EQ(in.u32be(), 6u);
  EXPECT_EQ(in.u16be(), 0x1234);
  EXPECT_FALSE(in.tag("Y", 1));  // consumed, but not a failure
  EXPECT_TRUE(in.ok());
  EXPECT_FALSE(in.tag("Z", 1));  // past the end
  EXPECT_FALSE(in.ok());
}

TEST(InStream, SeekAndSkipStayInsideTheData) {
  std::vector<uint8_t> b(10, 0);
  MemInStream in(b.data(), b.size());
  // The end itself is a valid position with nothing left to read; one further is an error.
  EXPECT_TRUE(in.seek(10));
  EXPECT_EQ(in.remaining(), 0u);
  EXPECT_FALSE(in.seek(11));
  in.clearError();
  ASSERT_TRUE(in.seek(4));
  // A skip so large that tell() + n wraps must fail, not move backwards.
  EXPECT_FALSE(in.skip(~uint64_t{0}));
  EXPECT_FALSE(in.ok());
  in.clearError();
  // The failed skip left the position at 4, so skipping 6 lands exactly on the end at 10.
  EXPECT_EQ(in.tell(), 4u);
  EXPECT_TRUE(in.skip(6));
  EXPECT_FALSE(in.skip(1));
}

TEST(InStream, ReadFailureZeroFills) {
  std::vector<uint8_t> b{1, 2, 3};
  MemInStream in(b.data(), b.size());
  uint8_t dst[5] = {9, 9, 9, 9, 9};
  // Five bytes are asked for and three exist. The whole destination becomes zero, without the
  // three available bytes in front.
  EXPECT_FALSE(in.read(dst, 5));
  for (uint8_t v : dst) EXPECT_EQ(v, 0);
}

TEST(InStream, CountedStrings) {
  struct Case {
    // The leading count includes the closing NUL: "abc" is stored with count 4. A count of 0 has
    // no NUL at all.
    std::vector<uint8_t> bytes;
    std::string want;
    bool ok;
  } cases[] = {
      {{4, 'a', 'b', 'c', 0}, "abc", true},
      {{1, 0}, "", true},
      {{0}, "", true},
      {{5, 'a', 0, 'x', 'y', 0, 'n'}, "a", true},  // ends at the first NUL
      {{3, 'a', 'b'}, "", false},                  // length past the data
      {{}, "", false},
  };
  for (const Case& c : cases) {
    MemInStream in(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(in.countedString(), c.want);
    EXPECT_EQ(in.ok(), c.ok);
  }
  // Largest count a byte can hold: 255 is 254 characters plus the NUL, and all 256 bytes are
  // consumed.
  std::vector<uint8_t> full(256, 'x');
  full[0] = 255;
  full[255] = 0;
  MemInStream in(full.data(), full.size());
  EXPECT_EQ(in.countedString(), std::string(254, 'x'));
  EXPECT_EQ(in.remaining(), 0u);
}

TEST(ByteWriter, WritesWhatTheReaderReads) {
  ByteWriter w;
  w.u8(7);
  w.u16(0xBEEF);
  w.s16(-3);
  w.u32(0xDEADBEEF);
  w.s32(-100000);
  EXPECT_TRUE(w.countedString("name"));
  EXPECT_TRUE(w.countedString(std::string(254, 'z')));
  // With its NUL this would need a count of 256. The refused call must write nothing, or the reads
  // below would find extra bytes.
  EXPECT_FALSE(w.countedString(std::string(255, 'z')));
  size_t before = w.size();
  // Offset 1 is just after the u8, so the four bytes cover the u16 and the s16.
  w.patchU32(1, 0x01020304);
  w.patchU32(w.size() - 2, 1);  // out of range: ignored
  EXPECT_EQ(w.size(), before);

  MemInStream in(w.data());
  EXPECT_EQ(in.u8(), 7);
  EXPECT_EQ(in.u32(), 0x01020304u);  // the patched bytes, over 0xBEEF and -3
  EXPECT_EQ(in.u32(), 0xDEADBEEFu);
  EXPECT_EQ(in.s32(), -100000);
  EXPECT_EQ(in.countedString(), "name");
  EXPECT_EQ(in.countedString(), std::string(254, 'z'));
  EXPECT_EQ(in.remaining(), 0u);
  EXPECT_TRUE(in.ok());
}

TEST(MemInStream, CopiesOfAnOwningStreamOutliveTheOriginal) {
  auto make = [] { return MemInStream(std::vector<uint8_t>{1, 2, 3, 4}); };
  MemInStream copy(std::vector<uint8_t>{});
  {
    MemInStream original = make();
    // Moves the position to 1, so the copies below must carry the position along with the bytes:
    // both then read 2.
    original.u8();
    copy = original;
    MemInStream copied(original);
    EXPECT_EQ(copied.u8(), 2);
  }
  EXPECT_EQ(copy.u8(), 2);
  MemInStream moved = std::move(copy);
  EXPECT_EQ(moved.u16(), 0x0403);
  EXPECT_TRUE(moved.ok());
}

TEST(FileInStream, ReadsRegularFilesOnly) {
  std::string dir = tempDir();
  ASSERT_FALSE(dir.empty());
  std::string file = dir + "data.bin", fifo = dir + "pipe.set";
  ASSERT_TRUE(writeFileAtomic(file, std::vector<uint8_t>{0x10, 0x20, 0x30}));
  // Opening a pipe for reading normally waits for a writer, and none exists here, so a plain open
  // would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  FileInStream in;
  ASSERT_TRUE(in.open(file));
  EXPECT_EQ(in.size(), 3u);
  EXPECT_EQ(in.u16(), 0x2010);
  EXPECT_TRUE(in.seek(0));
  EXPECT_EQ(in.u8(), 0x10);
  EXPECT_EQ(in.u32(), 0u);
  EXPECT_FALSE(in.ok());
  EXPECT_FALSE(in.open(fifo));  // does not block
  EXPECT_FALSE(in.open(dir));
  EXPECT_FALSE(in.open(dir + "missing"));
  EXPECT_FALSE(isRegularFile(dir + "missing"));  // and creates nothing

  std::vector<uint8_t> all;
  EXPECT_TRUE(readWholeFile(file, all));
  EXPECT_EQ(all, (std::vector<uint8_t>{0x10, 0x20, 0x30}));
  // The limit of 2 bytes is below the file's 3, so the read is refused.
  EXPECT_FALSE(readWholeFile(file, all, 2));
  EXPECT_FALSE(readWholeFile(fifo, all));
  ::unlink(fifo.c_str());
  ::unlink(file.c_str());
  ::rmdir(dir.c_str());
}

}  // namespace
