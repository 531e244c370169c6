// What keeps two stations on one shared data folder from losing each
// other's work: the lock a program holds on a saved file while it works on
// it, and the identity of a file on the disk, by which a program tells that
// a file it read has since been changed or replaced by one that did not
// honour the lock (a copy made by another program, a file system without
// locks).
#pragma once
#include <cstdint>

// Which file a name stands for (device and inode) and what the file system
// says of its contents (size, modification time to the nanosecond). Two
// equal identities taken at two times mean the file was neither replaced
// nor rewritten in between, as far as the file system can tell.
struct FileIdentity {
  uint64_t device;
  uint64_t inode;
  int64_t size;
  int64_t modified_seconds;
  int64_t modified_nanoseconds;
};

int same_file_identity(const FileIdentity& a, const FileIdentity& b);  // 1/0
// The identity of the file dos_path names, a link itself rather than what
// it points at. 1 when read; 0 when there is no such file; -1 when it
// cannot be read (no such drive, a path that does not map).
int dos_file_identity(const char* dos_path, FileIdentity* identity);

// A lock over a whole file, of the kind that belongs to one opening of the
// file (not to the process): so two openings conflict even within one
// program, and the system drops the lock when its holder ends however it
// ends, so that a station that stopped never leaves a file locked.
struct StationLock {
  int fd;  // the opening that holds the lock; -1 when none is held
};
constexpr StationLock kNoStationLock = {-1};

enum LockResult {
  kLockTaken = 1,        // held now, on the file the name still names
  kLockInUse = 0,        // another holder has it
  kLockNoFile = -1,      // nothing under the name
  kLockUnsupported = -2  // cannot be locked here: read-only, a link, no locks
};

// Takes the lock on the file dos_path names now. Between opening the name
// and locking, another program may put a new file under it; the lock is
// then let go and taken again, so that a lock taken is always on the file
// the name names at that moment. A LockResult; *lock holds the lock only
// for kLockTaken. The opening is not passed on to programs started later.
int lock_station_file(const char* dos_path, StationLock* lock);
// Lets the lock go (closing its opening; a copy of it that a child process
// inherited keeps it until that child ends) and sets *lock to none.
void unlock_station_file(StationLock* lock);
// The identity of the file a held lock is on. 1, or 0 when none is held.
int station_lock_identity(const StationLock& lock, FileIdentity* identity);
