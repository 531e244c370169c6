// Station locks on shared files (open-file-description locks) and the
// identities of files on the disk.
#include "platform/file_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dosfs.h"

namespace {

constexpr int kHostPathMax = 4096;
// A name whose file keeps being replaced faster than it can be locked is
// taken to be in use.
constexpr int kLockTries = 8;

FileIdentity identity_of(const struct stat& st) {
  FileIdentity identity;
  identity.device = static_cast<uint64_t>(st.st_dev);
  identity.inode = static_cast<uint64_t>(st.st_ino);
  identity.size = static_cast<int64_t>(st.st_size);
  identity.modified_seconds = static_cast<int64_t>(st.st_mtim.tv_sec);
  identity.modified_nanoseconds = static_cast<int64_t>(st.st_mtim.tv_nsec);
  return identity;
}

int host_path_of(const char* dos_path, char* host) {
  return dos_path && dos_to_host_path(dos_path, host, kHostPathMax);
}

// One try: the lock on the file opened under host, and whether the name
// still names that file once it is held.
int try_lock(const char* host, StationLock* lock, int* replaced) {
  *replaced = 0;
  int fd = open(host, O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
  if (fd < 0) return errno == ENOENT ? kLockNoFile : kLockUnsupported;
  struct flock whole = {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  if (fcntl(fd, F_OFD_SETLK, &whole) != 0) {
    int why = errno;
    close(fd);
    return why == EAGAIN || why == EACCES ? kLockInUse : kLockUnsupported;
  }
  struct stat held;
  struct stat named;
  if (fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
    close(fd);
    return kLockUnsupported;
  }
  if (lstat(host, &named) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino) {
    close(fd);
    *replaced = 1;
    return kLockNoFile;
  }
  lock->fd = fd;
  return kLockTaken;
}

}  // namespace

int same_file_identity(const FileIdentity& a, const FileIdentity& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size &&
         a.modified_seconds == b.modified_seconds &&
         a.modified_nanoseconds == b.modified_nanoseconds;
}

int dos_file_identity(const char* dos_path, FileIdentity* identity) {
  char host[kHostPathMax];
  if (!host_path_of(dos_path, host)) return -1;
  struct stat st;
  if (lstat(host, &st) != 0) return errno == ENOENT || errno == ENOTDIR ? 0 : -1;
  *identity = identity_of(st);
  return 1;
}

int lock_station_file(const char* dos_path, StationLock* lock) {
  *lock = kNoStationLock;
  char host[kHostPathMax];
  if (!host_path_of(dos_path, host)) return kLockUnsupported;
  for (int i = 0; i < kLockTries; ++i) {
    int replaced = 0;
    int result = try_lock(host, lock, &replaced);
    if (!replaced) return result;
  }
  return kLockInUse;
}

void unlock_station_file(StationLock* lock) {
  // Closing, not unlocking: an explicit unlock would take the lock from a
  // child process that shares the opening and is still at work.
  if (lock->fd >= 0) close(lock->fd);
  lock->fd = -1;
}

int station_lock_identity(const StationLock& lock, FileIdentity* identity) {
  struct stat st;
  if (lock.fd < 0 || fstat(lock.fd, &st) != 0) return 0;
  *identity = identity_of(st);
  return 1;
}
