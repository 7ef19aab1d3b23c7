// Checked little-endian byte streams over files and memory, and counted strings.
//
// Every read checks the stream: a short read, a read past the end or a seek
// outside the data sets a sticky error flag, and every later read returns
// zeros. Callers test ok() once after a group of reads. Positions are 64-bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class InStream {
 public:
  virtual ~InStream() = default;

  bool ok() const { return !failed_; }
  void fail() { failed_ = true; }
  void clearError() { failed_ = false; }

  // Current position and total size of the data in bytes.
  virtual uint64_t tell() const = 0;
  virtual uint64_t size() const = 0;
  // Seeking to a position beyond the end fails the stream (the end itself is fine).
  bool seek(uint64_t pos);
  // Skipping past the end fails the stream (a huge n never wraps around).
  bool skip(uint64_t n);
  uint64_t remaining() const { return size() > tell() ? size() - tell() : 0; }

  // Reads exactly n bytes or fails (and zero-fills dst).
  bool read(void* dst, size_t n);
  uint8_t u8();
  uint16_t u16();
  int16_t s16();
  uint32_t u32();
  int32_t s32();
  // Big-endian forms (MIDI files).
  uint16_t u16be();
  uint32_t u32be();
  // True when the next n bytes equal tag (they are consumed either way).
  bool tag(const char* tag, size_t n);
  // A counted string: u8 n, then n bytes holding the text and a terminating
  // NUL. The text ends at the first NUL; n = 0 gives an empty text.
  std::string countedString();

 protected:
  virtual bool doSeek(uint64_t pos) = 0;
  // Reads up to n bytes; returns the number read.
  virtual size_t doRead(void* dst, size_t n) = 0;

 private:
  bool failed_ = false;
};

// A stream over bytes in memory (not owned unless constructed from a vector).
class MemInStream : public InStream {
 public:
  MemInStream(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit MemInStream(std::span<const uint8_t> s) : data_(s.data()), size_(s.size()) {}
  explicit MemInStream(std::vector<uint8_t> owned)
      : owned_(std::move(owned)), data_(owned_.data()), size_(owned_.size()) {}
  // A copy of a stream that owns its bytes reads its own copy of them.
  MemInStream(const MemInStream& o);
  MemInStream& operator=(const MemInStream& o);
  MemInStream(MemInStream&& o) noexcept;
  MemInStream& operator=(MemInStream&& o) noexcept;
  uint64_t tell() const override { return pos_; }
  uint64_t size() const override { return size_; }

 protected:
  bool doSeek(uint64_t pos) override;
  size_t doRead(void* dst, size_t n) override;

 private:
  std::vector<uint8_t> owned_;
  const uint8_t* data_;
  size_t size_;
  uint64_t pos_ = 0;
};

// A read-only stream over a regular file. Opening never blocks (FIFOs and
// devices are refused) and never creates the file.
class FileInStream : public InStream {
 public:
  FileInStream() = default;
  ~FileInStream() override { close(); }
  FileInStream(const FileInStream&) = delete;
  FileInStream& operator=(const FileInStream&) = delete;

  bool open(const std::string& path);
  void close();
  bool isOpen() const { return file_ != nullptr; }
  uint64_t tell() const override { return pos_; }
  uint64_t size() const override { return size_; }

 protected:
  bool doSeek(uint64_t pos) override;
  size_t doRead(void* dst, size_t n) override;

 private:
  std::FILE* file_ = nullptr;
  uint64_t size_ = 0;
  uint64_t pos_ = 0;
};

// Builds a byte image in memory. Writers assemble a whole file and then hand it
// to writeFileAtomic, so a failure never leaves a half-written file behind.
class ByteWriter {
 public:
  void u8(uint8_t v) { buf_.push_back(v); }
  void u16(uint16_t v);
  void s16(int16_t v) { u16(static_cast<uint16_t>(v)); }
  void u32(uint32_t v);
  void s32(int32_t v) { u32(static_cast<uint32_t>(v)); }
  void bytes(const void* data, size_t n);
  void bytes(std::span<const uint8_t> s) { bytes(s.data(), s.size()); }
  // Writes a counted string; refuses (returns false, writes nothing) a text of
  // 255 bytes or more, which the one-byte length cannot hold.
  bool countedString(std::string_view text);
  void patchU32(size_t offset, uint32_t v);
  size_t size() const { return buf_.size(); }
  const std::vector<uint8_t>& data() const { return buf_; }
  std::vector<uint8_t>& data() { return buf_; }

 private:
  std::vector<uint8_t> buf_;
};

// Little-endian helpers on raw memory.
inline uint16_t loadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t loadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Reads a whole regular file (at most maxBytes). False when it cannot.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& out,
                   uint64_t maxBytes = (uint64_t{1} << 32));
