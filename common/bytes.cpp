/*
 * Decodes numbers, tags and counted strings from memory or a file, and builds byte images for
 * writing. The typed readers go through InStream::read, which checks the range and the sticky
 * error flag before it calls the doRead of the memory or file stream; seek does the same for
 * doSeek. The derived streams therefore rely on the base for bounds and only move data and their
 * position. ByteWriter is the counterpart, appending in the little-endian order that u16 and u32
 * read.
 */
#include "common/bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

bool InStream::seek(uint64_t pos) {
  if (failed_) return false;
  if (pos > size() || !doSeek(pos)) {
    failed_ = true;
    return false;
  }
  return true;
}

bool InStream::skip(uint64_t n) {
  if (failed_) return false;
  // Compared with what is left before anything is added, so tell() + n cannot wrap.
  if (n > remaining()) {
    failed_ = true;
    return false;
  }
  return seek(tell() + n);
}

bool InStream::read(void* dst, size_t n) {
  // Returns before dst is touched, so a null pointer is fine here, as from an empty vector.
  if (n == 0) return !failed_;
  // A request that is too long takes nothing: the position stays and all of dst becomes zero.
  if (failed_ || n > remaining()) {
    failed_ = true;
    std::memset(dst, 0, n);
    return false;
  }
  size_t got = doRead(dst, n);
  // Reached when a file yields less than its size at opening promised. The bytes that did arrive
  // stay in dst and only the rest is zeroed.
  if (got != n) {
    failed_ = true;
    std::memset(static_cast<uint8_t*>(dst) + got, 0, n - got);
    return false;
  }
  return true;
}

uint8_t InStream::u8() {
  uint8_t b = 0;
  read(&b, 1);
  return b;
}

uint16_t InStream::u16() {
  // Needs no initial value, because read fills both bytes or zeroes what is missing.
  uint8_t b[2];
  read(b, 2);
  return loadU16(b);
}

int16_t InStream::s16() { return static_cast<int16_t>(u16()); }

uint32_t InStream::u32() {
  uint8_t b[4];
  read(b, 4);
  return loadU32(b);
}

int32_t InStream::s32() { return static_cast<int32_t>(u32()); }

uint16_t InStream::u16be() {
  uint8_t b[2];
  read(b, 2);
  return static_cast<uint16_t>((b[0] << 8) | b[1]);
}

uint32_t InStream::u32be() {
  uint8_t b[4];
  read(b, 4);
  // Widened first, since a byte of 0x80 or more shifted by 24 would not fit an int.
  return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
}

bool InStream::tag(const char* t, size_t n) {
  uint8_t b[16] = {};
  // A tag over 16 bytes fails the stream, while a plain mismatch returns false and leaves the
  // stream usable.
  if (n > sizeof b) {
    fail();
    return false;
  }
  return read(b, n) && std::memcmp(b, t, n) == 0;
}

std::string InStream::countedString() {
  uint8_t n = u8();
  if (!ok() || n == 0) return {};
  char buf[256];
  if (!read(buf, n)) return {};
  // The bytes 5, 'a', 'b', 0, 'x', 'x' give "ab", and all six are consumed, so the next read
  // starts after the whole field.
  size_t len = 0;
  while (len < n && buf[len] != '\0') ++len;
  return std::string(buf, len);
}

MemInStream::MemInStream(const MemInStream& o)
    : InStream(o), owned_(o.owned_), data_(o.data_), size_(o.size_), pos_(o.pos_) {
  // The copied pointer still leads into the other stream's vector and would dangle once that is
  // gone. A view of outside bytes keeps its pointer.
  if (o.data_ == o.owned_.data()) data_ = owned_.data();
}

MemInStream& MemInStream::operator=(const MemInStream& o) {
  if (this != &o) {
    InStream::operator=(o);
    owned_ = o.owned_;
    data_ = o.data_ == o.owned_.data() ? owned_.data() : o.data_;
    size_ = o.size_;
    pos_ = o.pos_;
  }
  return *this;
}

MemInStream::MemInStream(MemInStream&& o) noexcept
    : InStream(o), data_(o.data_), size_(o.size_), pos_(o.pos_) {
  // Decided before the move empties o.owned_. The empty test keeps a view with a null pointer from
  // matching an empty vector's null data().
  bool owning = o.data_ == o.owned_.data() && !o.owned_.empty();
  owned_ = std::move(o.owned_);
  if (owning) {
    data_ = owned_.data();
    // A source that owned its bytes is left as an empty stream; a mere view stays usable beside
    // the new one.
    o.data_ = nullptr;
    o.size_ = 0;
    o.pos_ = 0;
  }
}

MemInStream& MemInStream::operator=(MemInStream&& o) noexcept {
  if (this != &o) {
    bool owning = o.data_ == o.owned_.data() && !o.owned_.empty();
    InStream::operator=(o);
    owned_ = std::move(o.owned_);
    data_ = owning ? owned_.data() : o.data_;
    size_ = o.size_;
    pos_ = o.pos_;
    if (owning) {
      o.data_ = nullptr;
      o.size_ = 0;
      o.pos_ = 0;
    }
  }
  return *this;
}

bool MemInStream::doSeek(uint64_t pos) {
  pos_ = pos;
  return true;
}

size_t MemInStream::doRead(void* dst, size_t n) {
  // read has already checked that n bytes remain.
  std::memcpy(dst, data_ + pos_, n);
  pos_ += n;
  return n;
}

bool FileInStream::open(const std::string& path) {
  close();
  clearError();
  // O_NONBLOCK keeps a FIFO from blocking the open; only regular files pass.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  // The flag was only wanted for the open itself, so later reads run in normal blocking mode.
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  // On success the FILE owns the descriptor and fclose closes both; on failure it has to be closed
  // by hand.
  file_ = ::fdopen(fd, "rb");
  if (!file_) {
    ::close(fd);
    return false;
  }
  // Fixed at opening, so bytes appended to the file later are not seen.
  size_ = static_cast<uint64_t>(st.st_size);
  pos_ = 0;
  return true;
}

void FileInStream::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  size_ = 0;
  pos_ = 0;
}

bool FileInStream::doSeek(uint64_t pos) {
  if (!file_) return false;
  // Skips a needless fseeko, which could throw away data stdio has already buffered.
  if (pos == pos_) return true;
  if (::fseeko(file_, static_cast<off_t>(pos), SEEK_SET) != 0) return false;
  pos_ = pos;
  return true;
}

size_t FileInStream::doRead(void* dst, size_t n) {
  if (!file_) return 0;
  size_t got = std::fread(dst, 1, n, file_);
  pos_ += got;
  return got;
}

void ByteWriter::u16(uint16_t v) {
  buf_.push_back(static_cast<uint8_t>(v));
  buf_.push_back(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::u32(uint32_t v) {
  // Low byte first: 0x01020304 becomes 04 03 02 01.
  for (int i = 0; i < 4; ++i) buf_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::bytes(const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  buf_.insert(buf_.end(), p, p + n);
}

bool ByteWriter::countedString(std::string_view text) {
  // The count includes the NUL, so 254 characters make the largest count, 255. "ab" is stored as
  // 3, 'a', 'b', 0.
  if (text.size() >= 255) return false;
  u8(static_cast<uint8_t>(text.size() + 1));
  bytes(text.data(), text.size());
  u8(0);
  return true;
}

void ByteWriter::patchU32(size_t offset, uint32_t v) {
  // Only overwrites bytes already there, such as a placeholder written by u32; the buffer never
  // grows here.
  if (offset + 4 > buf_.size()) return;
  for (int i = 0; i < 4; ++i) buf_[offset + i] = static_cast<uint8_t>(v >> (8 * i));
}

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out, uint64_t maxBytes) {
  FileInStream in;
  if (!in.open(path)) return false;
  // Checked before the resize, so an oversized file costs no memory and leaves out unchanged.
  if (in.size() > maxBytes) return false;
  out.resize(static_cast<size_t>(in.size()));
  return in.read(out.data(), out.size());
}
