// Safe replacement of files: data goes to a temporary file beside the target,
// which is renamed over the target only when everything was written. A failure
// or a discard leaves the previous file untouched.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile() { discard(); }
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool open(const std::string& path);
  bool write(const void* data, size_t n);
  bool write(const std::vector<uint8_t>& v) { return write(v.data(), v.size()); }
  // Overwrites bytes already written (a placeholder filled in at the end).
  bool writeAt(uint64_t offset, const void* data, size_t n);
  // Flushes, syncs and renames into place. False (and nothing replaced) on any error.
  bool commit();
  // Removes the temporary file; the target stays as it was.
  void discard();
  bool isOpen() const { return fd_ >= 0; }
  uint64_t written() const { return written_; }

  // Test hook: when set to n >= 0, the write that would pass n bytes in total fails.
  static void injectFailureAfter(long long n) { failAfter_ = n; }

 private:
  int fd_ = -1;
  bool failed_ = false;
  uint64_t written_ = 0;
  std::string target_;
  std::string temp_;
  static inline long long failAfter_ = -1;
};

bool writeFileAtomic(const std::string& path, const void* data, size_t n);
inline bool writeFileAtomic(const std::string& path, const std::vector<uint8_t>& v) {
  return writeFileAtomic(path, v.data(), v.size());
}
