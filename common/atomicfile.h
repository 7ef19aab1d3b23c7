// Safe replacement of files: data goes to a temporary file beside the target,
// which is renamed over the target only when everything was written. A failure
// or a discard leaves the previous file untouched. The target's name is
// replaced, never written through: a symbolic link there becomes a file.
//
// The temporary file has no name while it is written (O_TMPFILE) where the
// file system allows; elsewhere, and for the moment between naming and
// renaming it, it is named ".NAME.XXXXXXXX.tmp" (NAME shortened with a hash
// when the whole would pass the length limit of a name). A program killed
// mid-save can thus leave only such a file, and the next save of the same
// target removes every one of them that no living writer holds.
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

  // The name temporaries of a target's file name start with (the first part
  // of ".NAME.XXXXXXXX.tmp"); at most 255 bytes with the rest.
  static std::string temporaryPrefix(const std::string& leaf);
  // Whether a file name is a temporary of that target's file name.
  static bool isTemporaryOf(const std::string& name, const std::string& leaf);

  // Test hook: when set to n >= 0, the write that would pass n bytes in total fails.
  static void injectFailureAfter(long long n) { failAfter_ = n; }
  // Test hook: false makes every temporary file a named one from the start.
  static void allowUnnamedTemporaries(bool allow) { unnamedAllowed_ = allow; }

 private:
  bool openNamed();
  void removeStaleTemporaries();
  // Creates a fresh temporary name for the open file (linking an unnamed one).
  bool nameTemporary();
  void closeDirectory();

  int fd_ = -1;
  int dirFd_ = -1;
  bool failed_ = false;
  bool named_ = false;  // the temporary has a name in the folder (temp_)
  uint64_t written_ = 0;
  std::string leaf_;  // the target's file name in its folder
  std::string temp_;  // the temporary's file name in the folder
  static inline long long failAfter_ = -1;
  static inline bool unnamedAllowed_ = true;
};

bool writeFileAtomic(const std::string& path, const void* data, size_t n);
inline bool writeFileAtomic(const std::string& path, const std::vector<uint8_t>& v) {
  return writeFileAtomic(path, v.data(), v.size());
}

// The same for a file of the program's own (a temporary file in a fixed
// place): only a regular file or a free name is written. A link, a folder or
// anything else under the name stays as it is and the write fails; a failed
// write leaves no file under the name.
bool replaceRegularFile(const std::string& path, const void* data, size_t n);
