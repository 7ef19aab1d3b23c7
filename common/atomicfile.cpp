#include "common/atomicfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

bool AtomicFile::open(const std::string& path) {
  discard();
  target_ = path;
  temp_ = path + ".tmpXXXXXX";
  std::vector<char> name(temp_.begin(), temp_.end());
  name.push_back('\0');
  fd_ = ::mkstemp(name.data());
  if (fd_ < 0) {
    temp_.clear();
    return false;
  }
  temp_.assign(name.data());
  // Keep the permissions of the file being replaced, or the usual ones.
  struct stat st {};
  mode_t mode = 0644;
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) mode = st.st_mode & 07777;
  ::fchmod(fd_, mode);
  failed_ = false;
  written_ = 0;
  return true;
}

bool AtomicFile::write(const void* data, size_t n) {
  if (fd_ < 0 || failed_) return false;
  if (failAfter_ >= 0 && written_ + n > static_cast<uint64_t>(failAfter_)) {
    failed_ = true;
    return false;
  }
  const auto* p = static_cast<const uint8_t*>(data);
  size_t left = n;
  while (left > 0) {
    ssize_t k = ::write(fd_, p, left);
    if (k < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      return false;
    }
    p += k;
    left -= static_cast<size_t>(k);
  }
  written_ += n;
  return true;
}

bool AtomicFile::writeAt(uint64_t offset, const void* data, size_t n) {
  if (fd_ < 0 || failed_ || offset > written_ || n > written_ - offset) return false;
  const auto* p = static_cast<const uint8_t*>(data);
  while (n > 0) {
    ssize_t k = ::pwrite(fd_, p, n, static_cast<off_t>(offset));
    if (k < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      return false;
    }
    p += k;
    n -= static_cast<size_t>(k);
    offset += static_cast<uint64_t>(k);
  }
  return true;
}

bool AtomicFile::commit() {
  if (fd_ < 0) return false;
  bool good = !failed_ && ::fsync(fd_) == 0;
  good = (::close(fd_) == 0) && good;
  fd_ = -1;
  if (good && ::rename(temp_.c_str(), target_.c_str()) == 0) {
    temp_.clear();
    return true;
  }
  ::unlink(temp_.c_str());
  temp_.clear();
  return false;
}

void AtomicFile::discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

bool writeFileAtomic(const std::string& path, const void* data, size_t n) {
  AtomicFile f;
  if (!f.open(path)) return false;
  if (!f.write(data, n)) return false;
  return f.commit();
}
