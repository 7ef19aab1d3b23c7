/*
 * Writes a file's new content to a temporary in the target's folder and renames it over the target
 * at commit, so readers see the old file or the whole new one. An exclusive flock on the temporary
 * marks it as in use from creation until it is renamed or discarded, and the clean-up at the next
 * open spares locked files. Calls go open, then write and writeAt, then commit or discard; a
 * failed write makes commit fail too. The steps on names work relative to the folder descriptor
 * taken in open.
 */
#include "common/atomicfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

#include "common/paths.h"

namespace {

constexpr size_t kRandomChars = 8;
constexpr const char kSuffix[] = ".tmp";
constexpr size_t kSuffixSize = sizeof(kSuffix) - 1;
constexpr const char kAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
// Room for the name itself in ".NAME.XXXXXXXX.tmp".
constexpr size_t kKeyMax = NAME_MAX - 2 - kRandomChars - kSuffixSize;
constexpr int kNameAttempts = 100;

// The result has to be the same in every run of the program, since a later save recomputes it to
// recognise temporaries left by an earlier one.
uint64_t fnv1a(const std::string& s) {
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string randomChars() {
  thread_local std::mt19937_64 gen{std::random_device{}()};
  // Both ends are inclusive and sizeof counts the closing NUL: 37 - 2 = 35 is the index of 'z'.
  std::uniform_int_distribution<size_t> pick(0, sizeof(kAlphabet) - 2);
  std::string s;
  for (size_t i = 0; i < kRandomChars; ++i) s += kAlphabet[pick(gen)];
  return s;
}

// Without wait, a lock held elsewhere gives false at once. A signal only repeats the attempt.
bool lockExclusive(int fd, bool wait) {
  while (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0)
    if (errno != EINTR) return false;
  return true;
}

// Whether the name in the folder still is the open file.
bool nameIsFile(int dirFd, const std::string& name, int fd) {
  // Device and inode together identify a file. A symbolic link under the name is compared as
  // itself, so it does not pass for the file it points to.
  struct stat byName {}, byFd {};
  return ::fstatat(dirFd, name.c_str(), &byName, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &byFd) == 0 &&
         byName.st_dev == byFd.st_dev && byName.st_ino == byFd.st_ino;
}

std::string procPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace

std::string AtomicFile::temporaryPrefix(const std::string& leaf) {
  std::string key = leaf;
  // With NAME_MAX 255 the limit is 241. A 250-byte name keeps 224 bytes and gains '~' and 16 hex
  // digits, 241 again; two dots, 8 random characters and ".tmp" bring the whole to 255.
  if (key.size() > kKeyMax) {
    char hash[20];
    std::snprintf(hash, sizeof hash, "~%016llx", static_cast<unsigned long long>(fnv1a(leaf)));
    key = leaf.substr(0, kKeyMax - 17) + hash;
  }
  return "." + key + ".";
}

bool AtomicFile::isTemporaryOf(const std::string& name, const std::string& leaf) {
  const std::string prefix = temporaryPrefix(leaf);
  // The exact length keeps targets apart: ".a.b.XXXXXXXX.tmp" begins with the prefix ".a." of
  // target "a" but is two characters too long for it.
  if (name.size() != prefix.size() + kRandomChars + kSuffixSize || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - kSuffixSize, kSuffixSize, kSuffix) != 0)
    return false;
  for (size_t i = prefix.size(); i < prefix.size() + kRandomChars; ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

bool AtomicFile::open(const std::string& path) {
  discard();
  const size_t slash = path.rfind('/');
  // "a.txt" gives ".", "/a.txt" gives "/" and "d/a.txt" gives "d".
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  leaf_ = slash == std::string::npos ? path : path.substr(slash + 1);
  if (leaf_.empty() || leaf_ == "." || leaf_ == ".." || leaf_.size() > NAME_MAX) return false;
  dirFd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd_ < 0) return false;
  removeStaleTemporaries();

  // An unnamed file gets its name through /proc/self/fd at commit, so without that folder the
  // named way is used from the start.
  if (unnamedAllowed_ && ::access("/proc/self/fd", X_OK) == 0) {
    fd_ = ::openat(dirFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    // Locked while it has no name yet, so it is already held when nameTemporary makes it visible
    // to another save's clean-up.
    if (fd_ >= 0 && !lockExclusive(fd_, true)) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  if (fd_ < 0 && !openNamed()) {
    closeDirectory();
    return false;
  }
  // Keep the permissions of the file being replaced, or the usual ones.
  struct stat st {};
  // A missing target, or a link under its name, gets 0644. fchmod sets these bits regardless of
  // the umask.
  mode_t mode = 0644;
  if (::fstatat(dirFd_, leaf_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
    mode = st.st_mode & 07777;
  ::fchmod(fd_, mode);
  failed_ = false;
  written_ = 0;
  return true;
}

bool AtomicFile::openNamed() {
  const std::string prefix = temporaryPrefix(leaf_);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = prefix + randomChars() + kSuffix;
    // O_EXCL refuses a name that exists, even as a link, so a collision leads to another random
    // name.
    const int fd = ::openat(dirFd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST || errno == EINTR) continue;
      return false;
    }
    // Another save of the target may have removed the name before the lock
    // was taken; then the file is gone and a new name is tried.
    if (lockExclusive(fd, true) && nameIsFile(dirFd_, name, fd)) {
      fd_ = fd;
      temp_ = name;
      named_ = true;
      return true;
    }
    ::close(fd);
  }
  return false;
}

bool AtomicFile::nameTemporary() {
  const std::string prefix = temporaryPrefix(leaf_);
  const std::string source = procPath(fd_);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = prefix + randomChars() + kSuffix;
    // linkat does not replace an existing name. AT_SYMLINK_FOLLOW makes it link the open file
    // instead of the /proc entry that stands for it.
    if (::linkat(AT_FDCWD, source.c_str(), dirFd_, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temp_ = name;
      named_ = true;
      return true;
    }
    if (errno != EEXIST && errno != EINTR) return false;
  }
  return false;
}

void AtomicFile::removeStaleTemporaries() {
  // closedir closes the descriptor it was given, so the listing gets a duplicate and dirFd_ stays
  // open.
  const int listFd = ::dup(dirFd_);
  if (listFd < 0) return;
  DIR* d = ::fdopendir(listFd);
  if (!d) {
    ::close(listFd);
    return;
  }
  // Names are gathered first, so nothing is deleted from the folder while readdir walks it.
  std::vector<std::string> stale;
  while (dirent* e = ::readdir(d))
    if (isTemporaryOf(e->d_name, leaf_)) stale.push_back(e->d_name);
  ::closedir(d);
  for (const std::string& name : stale) {
    // O_NONBLOCK keeps a FIFO with a matching name from stalling the save.
    const int fd = ::openat(dirFd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // A writer that is still at work holds its lock.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && lockExclusive(fd, false) && nameIsFile(dirFd_, name, fd))
      ::unlinkat(dirFd_, name.c_str(), 0);
    ::close(fd);
  }
}

bool AtomicFile::write(const void* data, size_t n) {
  if (fd_ < 0 || failed_) return false;
  // With a limit of 10 and 8 bytes written, 2 more pass, while 3 fail before any of them reaches
  // the file.
  if (failAfter_ >= 0 && written_ + n > static_cast<uint64_t>(failAfter_)) {
    failed_ = true;
    return false;
  }
  const auto* p = static_cast<const uint8_t*>(data);
  size_t left = n;
  // The system may take fewer bytes than offered, so the rest is sent again from where it stopped.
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
  // Subtracting instead of adding offset and n avoids overflow. After 100 bytes, 4 at offset 96
  // fit and 5 are refused; a refusal does not set failed_, so commit remains possible.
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
  // Synced before the rename, so that after a crash the target's name does not lead to data that
  // never reached the disk.
  bool good = !failed_ && ::fsync(fd_) == 0;
  if (good && !named_) good = nameTemporary();
  // The lock is held (the file stays open) until the name is gone.
  if (good && ::renameat(dirFd_, temp_.c_str(), dirFd_, leaf_.c_str()) == 0) {
    // The temporary's name is gone now; with named_ still set, a later discard would try to unlink
    // it.
    named_ = false;
    temp_.clear();
    ::fsync(dirFd_);
    ::close(fd_);
    fd_ = -1;
    closeDirectory();
    return true;
  }
  discard();
  return false;
}

void AtomicFile::discard() {
  // Unlinked while the file is open and locked, and before the folder descriptor it needs is
  // closed. Repeated calls do nothing more.
  if (named_) ::unlinkat(dirFd_, temp_.c_str(), 0);
  named_ = false;
  temp_.clear();
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  closeDirectory();
}

void AtomicFile::closeDirectory() {
  if (dirFd_ >= 0) {
    ::close(dirFd_);
    dirFd_ = -1;
  }
}

bool writeFileAtomic(const std::string& path, const void* data, size_t n) {
  AtomicFile f;
  if (!f.open(path)) return false;
  // On an early return the destructor discards the temporary.
  if (!f.write(data, n)) return false;
  return f.commit();
}

bool replaceRegularFile(const std::string& path, const void* data, size_t n) {
  const PathKind kind = pathKindOf(path);
  if (kind != PathKind::File && kind != PathKind::Missing) return false;
  // Whatever appears under the name meanwhile is replaced by the rename,
  // never written through.
  if (writeFileAtomic(path, data, n)) return true;
  // Here a failure does not keep the earlier content, unlike writeFileAtomic alone.
  removeRegularFile(path);
  return false;
}
