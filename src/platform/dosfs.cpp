// DOS drives, paths, files and directory searches on the host file system.
#include "platform/dosfs.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/clock.h"

void (*g_critical_error_hook)(int device_error_code) = nullptr;
int g_dos_writes_left = -1;
int g_dos_changes_left = -1;
int g_dos_kill_after = -1;
int g_dos_exchange_unsupported = 0;
int g_dos_device_errors = 0;
int g_dos_name_scans = 0;

namespace {

constexpr int kDriveCount = 26;
constexpr int kDefaultDrive = 2;          // C:
constexpr int kDosDirMax = 512;           // a drive's directory, DOS form
constexpr int kHostPathMax = PATH_MAX;
constexpr int kMaxOpenFiles = 32;
constexpr int kReadBufferSize = 4096;
constexpr int kCopyBlockBytes = 4096;
constexpr int64_t kMaxDosOffset = INT32_MAX;
constexpr int kNameCacheSize = 64;        // remembered name lookups
constexpr int kCachedNameMax = 63;        // longer names are not remembered

}  // namespace

struct DosFile {
  int in_use;
  int fd;
  int readable;
  int writable;
  int written;      // stamped with the fixed clock when closed
  int buffer_pos;   // read-ahead: buffer[buffer_pos..buffer_len) not yet taken
  int buffer_len;
  unsigned char buffer[kReadBufferSize];
  // A file written whole (dos_create_whole): a temporary of its own in the
  // target's folder, which takes the target's name only when every byte is
  // on the disk.
  int whole;        // the temporary has not yet taken a name
  int lost;         // a write fell short: it must never take one
  int finished;     // put to the disk and closed, waiting for a free name
  char temporary[kHostPathMax];
  char target[kHostPathMax];
};

namespace {

struct DriveEntry {
  int mapped;
  char root[kHostPathMax];   // absolute, normalised; "/" or without a final '/'
  char current[kDosDirMax];  // "" at the root, else "DIR\SUB"
};

struct DriveMap {
  int initialised;
  int current_drive;  // 0 = A:
  DriveEntry drives[kDriveCount];
};

struct OpenFileTable {
  DosFile files[kMaxOpenFiles];
};

DriveMap g_drives;
OpenFileTable g_open_files;

enum PathResult {
  kPathOk,
  kPathBad,       // not a name DOS accepts
  kPathNoDrive,   // the letter is not mapped
  kPathNotReady,  // mapped to a host folder that is missing
  kPathMissing,   // a component does not exist
};

// Whether a path names what must exist, or may name a file to be created.
enum PathTarget { kExisting, kCreate };

struct DosLocation {
  int drive;
  char dir[kDosDirMax];  // components from the drive's root, '\'-separated
};

void report_device_error(int code) {
  ++g_dos_device_errors;
  if (g_critical_error_hook) g_critical_error_hook(code);
}

// Where a test's child process may be killed: before each operation that
// changes a file or puts it to the disk.
void stop_point() {
  if (g_dos_kill_after < 0) return;
  if (g_dos_kill_after == 0) raise(SIGKILL);
  --g_dos_kill_after;
}

// Counts one use of a test hook's allowance; 0 once it is used up.
int take_allowance(int* left) {
  if (*left < 0) return 1;
  if (*left == 0) return 0;
  --*left;
  return 1;
}

char upper_ascii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

int equal_ignoring_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (upper_ascii(*a) != upper_ascii(*b)) return 0;
  return *a == *b;
}

void upper_case(char* text) {
  for (; *text; ++text) *text = upper_ascii(*text);
}

// Copies text into out (size bytes) when it fits. 1/0.
int copy_bounded(char* out, int size, const char* text) {
  size_t n = std::strlen(text);
  if (size <= 0 || n >= static_cast<size_t>(size)) return 0;
  std::memcpy(out, text, n + 1);
  return 1;
}

// dir "/" + name gives "/name"; any other dir gets a '/' between. 1/0.
int join_host(const char* dir, const char* name, char* out, int size) {
  size_t dir_length = std::strcmp(dir, "/") == 0 ? 0 : std::strlen(dir);
  size_t name_length = std::strlen(name);
  if (size <= 0 || dir_length + 1 + name_length >= static_cast<size_t>(size)) return 0;
  std::memmove(out, dir, dir_length);
  out[dir_length] = '/';
  std::memmove(out + dir_length + 1, name, name_length + 1);
  return 1;
}

// Characters a path component can never hold: wildcards, the drive colon,
// the separators and control characters.
int forbidden_in_component(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  return u < 0x20 || c == '*' || c == '?' || c == ':' || c == '\\' || c == '/';
}

int valid_short_name_char(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u <= 0x20 || u >= 0x7F) return 0;
  return std::strchr("\"*+,./:;<=>?[\\]|", c) == nullptr;
}

// A valid 8.3 name: one to eight name characters, optionally a dot and one
// to three extension characters.
int is_valid_short_name(const char* name) {
  int base = 0;
  while (name[base] && name[base] != '.') {
    if (!valid_short_name_char(name[base])) return 0;
    ++base;
  }
  if (base < 1 || base > 8) return 0;
  if (!name[base]) return 1;
  const char* ext = name + base + 1;
  int n = 0;
  while (ext[n]) {
    if (!valid_short_name_char(ext[n])) return 0;
    ++n;
  }
  return n >= 1 && n <= 3;
}

// The name in directory-entry form: name blank-padded to 8, extension to 3.
void to_entry_form(const char* name, char out[11]) {
  std::memset(out, ' ', 11);
  int i = 0;
  for (; name[i] && name[i] != '.' && i < 8; ++i) out[i] = name[i];
  const char* dot = std::strchr(name, '.');
  if (!dot) return;
  for (int j = 0; dot[1 + j] && j < 3; ++j) out[8 + j] = dot[1 + j];
}

// A search pattern in directory-entry form: a "*" fills the rest of its part
// with '?'; characters past a part's length are ignored, as DOS does.
void pattern_to_entry_form(const char* pattern, char out[11]) {
  std::memset(out, ' ', 11);
  const char* p = pattern;
  for (int i = 0; *p && *p != '.' && i < 8; ++p, ++i) {
    if (*p == '*') {
      std::memset(out + i, '?', static_cast<size_t>(8 - i));
      break;
    }
    out[i] = upper_ascii(*p);
  }
  while (*p && *p != '.') ++p;
  if (*p != '.') return;
  ++p;
  for (int j = 0; *p && j < 3; ++p, ++j) {
    if (*p == '*') {
      std::memset(out + 8 + j, '?', static_cast<size_t>(3 - j));
      break;
    }
    out[8 + j] = upper_ascii(*p);
  }
}

int entry_matches(const char* pattern, const char* entry) {
  for (int i = 0; i < 11; ++i)
    if (pattern[i] != '?' && pattern[i] != entry[i]) return 0;
  return 1;
}

// Appends the '/'-separated components of text to the normalised path out,
// resolving "." and ".." by name. 1/0 (too long).
int add_host_components(const char* text, char* out, int size, int* len) {
  const char* p = text;
  while (*p) {
    while (*p == '/') ++p;
    if (!*p) break;
    const char* start = p;
    while (*p && *p != '/') ++p;
    int n = static_cast<int>(p - start);
    if (n == 1 && start[0] == '.') continue;
    if (n == 2 && start[0] == '.' && start[1] == '.') {
      while (*len > 0 && out[*len - 1] != '/') --*len;
      if (*len > 0) --*len;
      out[*len] = '\0';
      continue;
    }
    if (*len + 1 + n >= size) return 0;
    out[(*len)++] = '/';
    std::memcpy(out + *len, start, static_cast<size_t>(n));
    *len += n;
    out[*len] = '\0';
  }
  return 1;
}

// An absolute host path without ".", "..", doubled or final slashes; a
// relative one is taken from the process's directory. 1/0.
int normalise_host_path(const char* path, char* out, int size) {
  if (size < 2) return 0;
  int len = 0;
  out[0] = '\0';
  if (path[0] != '/') {
    char cwd[kHostPathMax];
    if (!getcwd(cwd, sizeof cwd)) return 0;
    if (!add_host_components(cwd, out, size, &len)) return 0;
  }
  if (!add_host_components(path, out, size, &len)) return 0;
  if (len == 0) std::strcpy(out, "/");
  return 1;
}

int drive_ready(int drive) {
  struct stat st;
  return stat(g_drives.drives[drive].root, &st) == 0 && S_ISDIR(st.st_mode);
}

// The directory of a normalised host path below a drive's root, in DOS form
// without the drive ("" for the root itself). -1 when the path is not under
// the root, else the length of the root matched; out is filled on success.
int host_path_on_drive(const char* host, int drive, char* out, int size) {
  const DriveEntry& entry = g_drives.drives[drive];
  if (!entry.mapped) return -1;
  int root_len = std::strcmp(entry.root, "/") == 0 ? 0 : static_cast<int>(std::strlen(entry.root));
  if (std::strncmp(entry.root, host, static_cast<size_t>(root_len)) != 0) return -1;
  const char* rest = host + root_len;
  if (*rest != '\0' && *rest != '/') return -1;
  while (*rest == '/') ++rest;
  int n = 0;
  for (; *rest; ++rest) {
    char c = *rest == '/' ? '\\' : *rest;
    if (*rest != '/' && forbidden_in_component(c)) return -1;
    if (n + 1 >= size) return -1;
    out[n++] = upper_ascii(c);
  }
  out[n] = '\0';
  return root_len;
}

// The current drive's directory follows the process's, so that a directory
// change made by the host is seen too; another drive keeps what it was given.
void refresh_current_directory() {
  int drive = g_drives.current_drive;
  if (!g_drives.drives[drive].mapped) return;
  char cwd[kHostPathMax];
  char normal[kHostPathMax];
  if (!getcwd(cwd, sizeof cwd) || !normalise_host_path(cwd, normal, sizeof normal)) return;
  char dir[kDosDirMax];
  if (host_path_on_drive(normal, drive, dir, sizeof dir) >= 0)
    std::memcpy(g_drives.drives[drive].current, dir, std::strlen(dir) + 1);
}

void set_drive_root(int drive, const char* host_root) {
  DriveEntry& entry = g_drives.drives[drive];
  entry.current[0] = '\0';
  entry.mapped = host_root && host_root[0] && normalise_host_path(host_root, entry.root, sizeof entry.root);
}

void ensure_drive_map() {
  if (!g_drives.initialised) init_drive_map();
}

int drive_of_letter(char letter) {
  char upper = upper_ascii(letter);
  return (upper >= 'A' && upper <= 'Z') ? upper - 'A' : -1;
}

// Turns a DOS path into its drive and components, against the current drive
// and that drive's directory when it is relative. Checks the drive.
PathResult canonicalise(const char* dos_path, DosLocation* loc) {
  if (!dos_path) return kPathBad;
  const char* rest = dos_path;
  if (drive_of_letter(dos_path[0]) >= 0 && dos_path[1] == ':') {
    loc->drive = drive_of_letter(dos_path[0]);
    rest = dos_path + 2;
  } else {
    loc->drive = g_drives.current_drive;
  }
  DriveEntry& entry = g_drives.drives[loc->drive];
  if (!entry.mapped) return kPathNoDrive;
  if (loc->drive == g_drives.current_drive) refresh_current_directory();

  int len = 0;
  loc->dir[0] = '\0';
  if (*rest != '\\' && *rest != '/') {
    len = static_cast<int>(std::strlen(entry.current));
    std::memcpy(loc->dir, entry.current, static_cast<size_t>(len) + 1);
  }
  const char* p = rest;
  while (*p) {
    while (*p == '\\' || *p == '/') ++p;
    if (!*p) break;
    const char* start = p;
    while (*p && *p != '\\' && *p != '/') {
      if (forbidden_in_component(*p)) return kPathBad;
      ++p;
    }
    int n = static_cast<int>(p - start);
    if (n == 1 && start[0] == '.') continue;
    if (n == 2 && start[0] == '.' && start[1] == '.') {
      if (len == 0) return kPathMissing;  // above the root
      while (len > 0 && loc->dir[len - 1] != '\\') --len;
      if (len > 0) --len;
      loc->dir[len] = '\0';
      continue;
    }
    int separator = len > 0 ? 1 : 0;
    if (len + separator + n >= kDosDirMax) return kPathBad;
    if (separator) loc->dir[len++] = '\\';
    std::memcpy(loc->dir + len, start, static_cast<size_t>(n));
    len += n;
    loc->dir[len] = '\0';
  }
  return drive_ready(loc->drive) ? kPathOk : kPathNotReady;
}

// The host name in host_dir that the DOS name means, read from the folder:
// the byte-wise smallest host name equal to it ignoring case.
int scan_for_host_name(const char* host_dir, const char* name, char* found, int size) {
  DIR* dir = opendir(host_dir);
  if (!dir) return 0;
  ++g_dos_name_scans;
  int have = 0;
  while (struct dirent* entry = readdir(dir)) {
    if (!equal_ignoring_case(entry->d_name, name)) continue;
    if (have && std::strcmp(entry->d_name, found) >= 0) continue;
    if (copy_bounded(found, size, entry->d_name)) have = 1;
  }
  closedir(dir);
  return have;
}

// The host name in host_dir that the DOS name means: the name itself when it
// exists, else the byte-wise smallest host name equal to it ignoring case.
int match_host_name(const char* host_dir, const char* name, char* found, int size) {
  char path[kHostPathMax];
  struct stat st;
  if (join_host(host_dir, name, path, sizeof path) && lstat(path, &st) == 0)
    return copy_bounded(found, size, name);
  return scan_for_host_name(host_dir, name, found, size);
}

// Names found by reading a folder, so that a path is not resolved by
// reading every folder on its way at each open. An entry holds for the
// folder as it was: the same folder (device and inode) with the same
// modification and change times, which any entry added, removed or renamed
// in it moves on. Only names that were found are kept: a name missing a
// moment ago may have been created since by another process. As a change
// within the clock tick of the read would leave the folder's times as they
// were, the exact name is always tried first and a kept name is checked to
// be still there before it is used; the program's own deletes and renames
// forget the entries that found the name they took away. Its creates need
// nothing: they make only names that no host name matched, which no entry
// can hold. Entries name folders by identity, not by path, so a change of
// directory or of the drive map leaves them true.
struct NameCacheEntry {
  int used;
  dev_t device;
  ino_t inode;
  struct timespec modified;
  struct timespec changed;
  char name[kCachedNameMax + 1];   // as asked for
  char found[kCachedNameMax + 1];  // as the folder holds it
};

struct NameCache {
  NameCacheEntry entries[kNameCacheSize];
  int next;  // the entry a new name replaces once all are taken, in turn
};

NameCache g_name_cache;

// Forgets the entries that found the host name (the last part of the host
// path), in whatever folder.
void forget_found_name(const char* host_path) {
  const char* slash = std::strrchr(host_path, '/');
  const char* base = slash ? slash + 1 : host_path;
  for (NameCacheEntry& entry : g_name_cache.entries)
    if (entry.used && std::strcmp(entry.found, base) == 0) entry.used = 0;
}

int same_time(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

int same_folder(const NameCacheEntry& entry, const struct stat& dir_st) {
  return entry.used && entry.inode == dir_st.st_ino && entry.device == dir_st.st_dev;
}

// The entry remembered for the name in the folder, or null.
NameCacheEntry* remembered_name(const struct stat& dir_st, const char* name) {
  for (NameCacheEntry& entry : g_name_cache.entries) {
    if (!same_folder(entry, dir_st) || std::strcmp(entry.name, name) != 0) continue;
    if (same_time(entry.modified, dir_st.st_mtim) && same_time(entry.changed, dir_st.st_ctim)) return &entry;
    entry.used = 0;  // the folder has changed since
    return nullptr;
  }
  return nullptr;
}

void remember_name(const struct stat& dir_st, const char* name, const char* found) {
  if (std::strlen(name) > kCachedNameMax || std::strlen(found) > kCachedNameMax) return;
  NameCacheEntry* slot = nullptr;
  for (NameCacheEntry& entry : g_name_cache.entries) {
    if (!entry.used) {
      slot = &entry;
      break;
    }
  }
  if (!slot) {
    slot = &g_name_cache.entries[g_name_cache.next];
    g_name_cache.next = (g_name_cache.next + 1) % kNameCacheSize;
  }
  slot->used = 1;
  slot->device = dir_st.st_dev;
  slot->inode = dir_st.st_ino;
  slot->modified = dir_st.st_mtim;
  slot->changed = dir_st.st_ctim;
  std::memcpy(slot->name, name, std::strlen(name) + 1);
  std::memcpy(slot->found, found, std::strlen(found) + 1);
}

// match_host_name for a folder whose status is dir_st, remembering what a
// read of the folder found.
int find_host_name(const char* host_dir, const struct stat& dir_st, const char* name, char* found,
                   int size) {
  char path[kHostPathMax];
  struct stat st;
  if (join_host(host_dir, name, path, sizeof path) && lstat(path, &st) == 0)
    return copy_bounded(found, size, name);
  if (NameCacheEntry* entry = remembered_name(dir_st, name)) {
    if (join_host(host_dir, entry->found, path, sizeof path) && lstat(path, &st) == 0)
      return copy_bounded(found, size, entry->found);
    entry->used = 0;
  }
  if (!scan_for_host_name(host_dir, name, found, size)) return 0;
  remember_name(dir_st, name, found);
  return 1;
}

// The host path of a location. Every directory on the way must exist; the
// last component must too unless the target may be created, in which case a
// new name must be a valid 8.3 name and is given upper-case.
PathResult resolve_location(const DosLocation& loc, PathTarget target, char* host, int size) {
  if (!copy_bounded(host, size, g_drives.drives[loc.drive].root)) return kPathBad;
  struct stat dir_st;  // of the folder host names so far
  if (loc.dir[0] && stat(host, &dir_st) != 0) return kPathMissing;
  const char* p = loc.dir;
  while (*p) {
    const char* start = p;
    while (*p && *p != '\\') ++p;
    int n = static_cast<int>(p - start);
    int last = *p == '\0';
    if (*p) ++p;
    char name[NAME_MAX + 1];
    if (n > NAME_MAX) return kPathBad;
    std::memcpy(name, start, static_cast<size_t>(n));
    name[n] = '\0';

    char found[NAME_MAX + 1];
    char next[kHostPathMax];
    if (find_host_name(host, dir_st, name, found, sizeof found)) {
      if (!join_host(host, found, next, sizeof next)) return kPathBad;
      if (!last && (stat(next, &dir_st) != 0 || !S_ISDIR(dir_st.st_mode))) return kPathMissing;
    } else {
      if (!last || target == kExisting) return kPathMissing;
      upper_case(name);
      if (!is_valid_short_name(name)) return kPathBad;
      if (!join_host(host, name, next, sizeof next)) return kPathBad;
    }
    std::memcpy(host, next, std::strlen(next) + 1);
  }
  return kPathOk;
}

// Maps a DOS path to its host path; a drive that is not ready is reported to
// the critical-error hook.
PathResult map_dos_path(const char* dos_path, PathTarget target, char* host, int size,
                        DosLocation* loc) {
  ensure_drive_map();
  PathResult result = canonicalise(dos_path, loc);
  if (result == kPathNotReady) report_device_error(kDeviceErrorNotReady);
  if (result != kPathOk) return result;
  return resolve_location(*loc, target, host, size);
}

PathResult map_dos_path(const char* dos_path, PathTarget target, char* host, int size) {
  DosLocation loc;
  return map_dos_path(dos_path, target, host, size, &loc);
}

int host_is_directory(const char* host) {
  struct stat st;
  return stat(host, &st) == 0 && S_ISDIR(st.st_mode);
}

void report_errno_device_error(int error) {
  if (error == EROFS) report_device_error(kDeviceErrorWriteProtect);
}

// Opening modes as stdio's: r, w or a, then any of '+', 'b' and 't'.
int parse_mode(const char* mode, int* flags, int* readable, int* writable) {
  if (!mode) return 0;
  int plus = 0;
  for (const char* p = mode + 1; *p; ++p) {
    if (*p == '+') plus = 1;
    else if (*p != 'b' && *p != 't') return 0;
  }
  switch (mode[0]) {
    case 'r': *flags = plus ? O_RDWR : O_RDONLY; break;
    case 'w': *flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC; break;
    case 'a': *flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND; break;
    default: return 0;
  }
  *readable = mode[0] == 'r' || plus;
  *writable = mode[0] != 'r' || plus;
  return 1;
}

int valid_file(const DosFile* file) {
  if (!file) return 0;
  for (const DosFile& slot : g_open_files.files)
    if (&slot == file) return slot.in_use;
  return 0;
}

// Gives back to the descriptor the bytes read ahead but not taken, so that
// its position is the file's logical position again.
int drop_read_ahead(DosFile* file) {
  int unread = file->buffer_len - file->buffer_pos;
  file->buffer_pos = file->buffer_len = 0;
  return unread == 0 || lseek(file->fd, -static_cast<off_t>(unread), SEEK_CUR) >= 0;
}

// Reads into the read-ahead buffer: the bytes read, 0 at the end, -1 on error.
int fill_read_ahead(DosFile* file) {
  ssize_t n;
  do n = read(file->fd, file->buffer, sizeof file->buffer);
  while (n < 0 && errno == EINTR);
  if (n < 0) {
    report_device_error(kDeviceErrorReadFault);
    return -1;
  }
  file->buffer_pos = 0;
  file->buffer_len = static_cast<int>(n);
  return static_cast<int>(n);
}

int next_byte(DosFile* file) {
  if (file->buffer_pos >= file->buffer_len && fill_read_ahead(file) <= 0) return -1;
  return file->buffer[file->buffer_pos++];
}

int64_t logical_position(DosFile* file) {
  off_t pos = lseek(file->fd, 0, SEEK_CUR);
  if (pos < 0) return -1;
  return static_cast<int64_t>(pos) - (file->buffer_len - file->buffer_pos);
}

// DOS stamps a file it wrote with its own clock; with the clock fixed, the
// host's time would make file lists differ from run to run.
void stamp_with_fixed_clock(int fd) {
  DosDateTime now;
  if (!read_fixed_clock(&now)) return;
  struct tm when = {};
  when.tm_year = now.year - 1900;
  when.tm_mon = now.month - 1;
  when.tm_mday = now.day;
  when.tm_hour = now.hour;
  when.tm_min = now.minute;
  when.tm_sec = now.second;
  when.tm_isdst = -1;
  time_t t = mktime(&when);
  if (t == static_cast<time_t>(-1)) return;
  struct timespec times[2] = {{t, 0}, {t, 0}};
  futimens(fd, times);
}

DosFile* free_slot() {
  for (DosFile& slot : g_open_files.files)
    if (!slot.in_use) return &slot;
  return nullptr;
}

DosFile* take_slot(DosFile* file, int fd, int readable, int writable) {
  file->in_use = 1;
  file->fd = fd;
  file->readable = readable;
  file->writable = writable;
  file->written = 0;
  file->buffer_pos = file->buffer_len = 0;
  file->whole = file->lost = file->finished = 0;
  return file;
}

void close_slot(DosFile* file, int* ok) {
  if (file->fd >= 0) {
    if (file->written) stamp_with_fixed_clock(file->fd);
    if (close(file->fd) != 0 && ok) *ok = 0;
  }
  // A temporary that never took its name goes, so that nothing half
  // written is left behind.
  if (file->whole) unlink(file->temporary);
  file->whole = 0;
  file->in_use = 0;
  file->fd = -1;
  file->buffer_pos = file->buffer_len = 0;
}

// DOS packs a date as years since 1980 (7 bits), month and day, and a time
// as hours, minutes and two-second steps; it cannot go before 1980.
void pack_dos_time(time_t t, uint16_t* date, uint16_t* time_word) {
  struct tm when;
  if (!localtime_r(&t, &when) || when.tm_year < 80) {
    *date = (1 << 5) | 1;
    *time_word = 0;
    return;
  }
  if (when.tm_year > 80 + 127) {
    *date = static_cast<uint16_t>((127 << 9) | (12 << 5) | 31);
    *time_word = static_cast<uint16_t>((23 << 11) | (59 << 5) | 29);
    return;
  }
  *date = static_cast<uint16_t>(((when.tm_year - 80) << 9) | ((when.tm_mon + 1) << 5) | when.tm_mday);
  *time_word = static_cast<uint16_t>((when.tm_hour << 11) | (when.tm_min << 5) | (when.tm_sec / 2));
}

int32_t capped_size(int64_t bytes) {
  return bytes > kMaxDosOffset ? static_cast<int32_t>(kMaxDosOffset) : static_cast<int32_t>(bytes);
}

int32_t drive_space(char drive_letter, int want_free) {
  ensure_drive_map();
  int drive = drive_of_letter(drive_letter);
  if (drive < 0 || !g_drives.drives[drive].mapped) return -1;
  if (!drive_ready(drive)) {
    report_device_error(kDeviceErrorNotReady);
    return -1;
  }
  struct statvfs fs;
  if (statvfs(g_drives.drives[drive].root, &fs) != 0) return -1;
  uint64_t blocks = want_free ? fs.f_bavail : fs.f_blocks;
  uint64_t bytes = blocks * fs.f_frsize;
  return capped_size(bytes > static_cast<uint64_t>(kMaxDosOffset) ? kMaxDosOffset
                                                                  : static_cast<int64_t>(bytes));
}

}  // namespace

void init_drive_map() {
  g_drives.initialised = 1;
  for (DriveEntry& entry : g_drives.drives) {
    entry.mapped = 0;
    entry.root[0] = '\0';
    entry.current[0] = '\0';
  }
  set_drive_root(kDefaultDrive, "/");

  // "A=/some/dir,B=/other/dir"; an empty folder unmaps the letter.
  if (const char* env = std::getenv("ZI93_DRIVES")) {
    const char* p = env;
    while (*p) {
      const char* end = std::strchr(p, ',');
      if (!end) end = p + std::strlen(p);
      int n = static_cast<int>(end - p);
      int drive = drive_of_letter(p[0]);
      if (n >= 2 && drive >= 0 && p[1] == '=' && n - 2 < kHostPathMax) {
        char root[kHostPathMax];
        std::memcpy(root, p + 2, static_cast<size_t>(n - 2));
        root[n - 2] = '\0';
        set_drive_root(drive, root);
      }
      p = *end ? end + 1 : end;
    }
  }

  // The drive holding the process's directory is current, the deepest mapped
  // root winning; failing that, C:.
  g_drives.current_drive = kDefaultDrive;
  char cwd[kHostPathMax];
  char normal[kHostPathMax];
  if (getcwd(cwd, sizeof cwd) && normalise_host_path(cwd, normal, sizeof normal)) {
    int best = -1;
    for (int drive = 0; drive < kDriveCount; ++drive) {
      char dir[kDosDirMax];
      int length = host_path_on_drive(normal, drive, dir, sizeof dir);
      if (length > best) {
        best = length;
        g_drives.current_drive = drive;
        std::memcpy(g_drives.drives[drive].current, dir, std::strlen(dir) + 1);
      }
    }
  }
}

void map_drive(char letter, const char* host_root) {
  ensure_drive_map();
  int drive = drive_of_letter(letter);
  if (drive >= 0) set_drive_root(drive, host_root);
}

int drive_exists(char letter) {
  ensure_drive_map();
  int drive = drive_of_letter(letter);
  return drive >= 0 && g_drives.drives[drive].mapped;
}

int dos_to_host_path(const char* dos_path, char* host_out, int host_size) {
  if (!host_out || host_size <= 0) return 0;
  char host[kHostPathMax];
  if (map_dos_path(dos_path, kCreate, host, sizeof host) != kPathOk) return 0;
  return copy_bounded(host_out, host_size, host);
}

int host_to_dos_path(const char* host_path, char* dos_out, int dos_size) {
  ensure_drive_map();
  if (!host_path || !dos_out || dos_size <= 0) return 0;
  char normal[kHostPathMax];
  if (!normalise_host_path(host_path, normal, sizeof normal)) return 0;
  int best = -1;
  int best_drive = -1;
  char best_dir[kDosDirMax];
  for (int drive = 0; drive < kDriveCount; ++drive) {
    char dir[kDosDirMax];
    int length = host_path_on_drive(normal, drive, dir, sizeof dir);
    if (length > best) {
      best = length;
      best_drive = drive;
      std::memcpy(best_dir, dir, std::strlen(dir) + 1);
    }
  }
  if (best_drive < 0) return 0;
  int n = std::snprintf(dos_out, static_cast<size_t>(dos_size), "%c:\\%s", 'A' + best_drive, best_dir);
  return n >= 0 && n < dos_size;
}

int dos_current_drive() {
  ensure_drive_map();
  return g_drives.current_drive;
}

int dos_current_directory(char* out, int size) {
  ensure_drive_map();
  if (!out || size <= 0) return 0;
  refresh_current_directory();
  int n = std::snprintf(out, static_cast<size_t>(size), "%c:\\%s", 'A' + g_drives.current_drive,
                        g_drives.drives[g_drives.current_drive].current);
  return n >= 0 && n < size;
}

int dos_select_drive(int drive) {
  ensure_drive_map();
  if (drive < 0 || drive >= kDriveCount || !g_drives.drives[drive].mapped) return 0;
  refresh_current_directory();
  g_drives.current_drive = drive;
  // Selecting a drive does not touch its disk; the process follows only when
  // the drive's own directory can be reached. (The drive's directory is not
  // refreshed from the process's first: that is still the old drive's.)
  DosLocation loc;
  loc.drive = drive;
  std::memcpy(loc.dir, g_drives.drives[drive].current, std::strlen(g_drives.drives[drive].current) + 1);
  char host[kHostPathMax];
  int entered = drive_ready(drive) && resolve_location(loc, kExisting, host, sizeof host) == kPathOk &&
                host_is_directory(host) && chdir(host) == 0;
  (void)entered;
  return 1;
}

int dos_change_directory(const char* dos_path) {
  if (!dos_path || !dos_path[0]) return 0;
  DosLocation loc;
  char host[kHostPathMax];
  if (map_dos_path(dos_path, kExisting, host, sizeof host, &loc) != kPathOk) return 0;
  if (!host_is_directory(host)) return 0;
  if (loc.drive == g_drives.current_drive && chdir(host) != 0) return 0;
  upper_case(loc.dir);
  std::memcpy(g_drives.drives[loc.drive].current, loc.dir, std::strlen(loc.dir) + 1);
  return 1;
}

DosFile* dos_open(const char* dos_path, const char* mode) {
  int flags = 0, readable = 0, writable = 0;
  if (!parse_mode(mode, &flags, &readable, &writable)) return nullptr;
  DosFile* file = free_slot();
  if (!file) return nullptr;
  char host[kHostPathMax];
  if (map_dos_path(dos_path, mode[0] == 'r' ? kExisting : kCreate, host, sizeof host) != kPathOk)
    return nullptr;
  if (writable) stop_point();
  if (mode[0] != 'r' && !take_allowance(&g_dos_changes_left)) return nullptr;
  // A link planted at a name that is written to would have the write land
  // in whatever file it points at: such an open fails instead.
  if (writable) flags |= O_NOFOLLOW;
  int fd;
  do fd = open(host, flags | O_CLOEXEC | O_NOCTTY, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    report_errno_device_error(errno);
    return nullptr;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  return take_slot(file, fd, readable, writable);
}

DosFile* dos_open_scratch() {
  DosFile* file = free_slot();
  if (!file) return nullptr;
  const char* dir = std::getenv("TMPDIR");
  if (!dir || dir[0] != '/') dir = "/tmp";
  int fd;
  do fd = open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    // A file system without unnamed files: a fresh name, taken away at once.
    char path[kHostPathMax];
    if (!join_host(dir, "zi93-work-XXXXXX", path, sizeof path)) return nullptr;
    fd = mkostemp(path, O_CLOEXEC);
    if (fd < 0) return nullptr;
    unlink(path);
  }
  return take_slot(file, fd, 1, 1);
}

int dos_read(DosFile* file, void* buffer, int count) {
  if (!valid_file(file) || !file->readable || !buffer || count <= 0) return 0;
  unsigned char* out = static_cast<unsigned char*>(buffer);
  int done = 0;
  while (done < count) {
    int buffered = file->buffer_len - file->buffer_pos;
    if (buffered > 0) {
      int take = buffered < count - done ? buffered : count - done;
      std::memcpy(out + done, file->buffer + file->buffer_pos, static_cast<size_t>(take));
      file->buffer_pos += take;
      done += take;
      continue;
    }
    if (count - done >= kReadBufferSize) {
      ssize_t n;
      do n = read(file->fd, out + done, static_cast<size_t>(count - done));
      while (n < 0 && errno == EINTR);
      if (n < 0) report_device_error(kDeviceErrorReadFault);
      if (n <= 0) break;
      done += static_cast<int>(n);
      continue;
    }
    if (fill_read_ahead(file) <= 0) break;
  }
  return done;
}

namespace {

int write_to_file(DosFile* file, const void* buffer, int count) {
  stop_point();
  if (!take_allowance(&g_dos_writes_left) || !take_allowance(&g_dos_changes_left)) return 0;
  if (!drop_read_ahead(file)) return 0;
  // Offsets are signed 32-bit: a write stops where the file would pass them.
  off_t pos = lseek(file->fd, 0, SEEK_CUR);
  if (pos >= 0) {
    if (pos >= kMaxDosOffset) return 0;
    if (count > kMaxDosOffset - pos) count = static_cast<int>(kMaxDosOffset - pos);
  }
  const unsigned char* in = static_cast<const unsigned char*>(buffer);
  int done = 0;
  while (done < count) {
    ssize_t n = write(file->fd, in + done, static_cast<size_t>(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // A full disk is a short write, not a device fault.
      if (errno != ENOSPC && errno != EDQUOT && errno != EFBIG) report_device_error(kDeviceErrorWriteFault);
      break;
    }
    if (n == 0) break;
    done += static_cast<int>(n);
  }
  if (done > 0) file->written = 1;
  return done;
}

}  // namespace

int dos_write(DosFile* file, const void* buffer, int count) {
  if (!valid_file(file) || !file->writable || !buffer || count <= 0) return 0;
  int done = write_to_file(file, buffer, count);
  if (done != count) file->lost = 1;
  return done;
}

int dos_seek(DosFile* file, int32_t offset, int whence) {
  if (!valid_file(file)) return 0;
  int64_t base;
  if (whence == SEEK_SET) {
    base = 0;
  } else if (whence == SEEK_CUR) {
    base = logical_position(file);
  } else if (whence == SEEK_END) {
    struct stat st;
    base = fstat(file->fd, &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
  } else {
    return 0;
  }
  if (base < 0) return 0;
  int64_t target = base + offset;
  if (target < 0 || target > kMaxDosOffset) return 0;
  file->buffer_pos = file->buffer_len = 0;
  return lseek(file->fd, static_cast<off_t>(target), SEEK_SET) >= 0;
}

int32_t dos_tell(DosFile* file) {
  if (!valid_file(file)) return -1;
  int64_t pos = logical_position(file);
  return (pos < 0 || pos > kMaxDosOffset) ? -1 : static_cast<int32_t>(pos);
}

int32_t dos_file_size(DosFile* file) {
  if (!valid_file(file)) return -1;
  struct stat st;
  if (fstat(file->fd, &st) != 0) return -1;
  return capped_size(st.st_size);
}

int dos_read_line(DosFile* file, char* buffer, int size) {
  if (!valid_file(file) || !file->readable || !buffer || size <= 0) return 0;
  int len = 0;
  for (;;) {
    int c = next_byte(file);
    if (c < 0) {
      buffer[len] = '\0';
      return 0;
    }
    if (c == '\n') break;
    if (c == '\r') continue;
    if (len < size - 1) buffer[len++] = static_cast<char>(c);
  }
  buffer[len] = '\0';
  return 1;
}

int dos_flush(DosFile* file) {
  if (!valid_file(file)) return 0;
  if (!file->writable) return 1;
  stop_point();
  if (fsync(file->fd) == 0) return 1;
  // Devices and pipes have nothing to sync.
  return errno == EINVAL || errno == EROFS;
}

int dos_close(DosFile* file) {
  if (!valid_file(file)) return 0;
  int ok = 1;
  close_slot(file, &ok);
  return ok;
}

void dos_close_all() {
  for (DosFile& slot : g_open_files.files)
    if (slot.in_use) close_slot(&slot, nullptr);
}

int dos_delete(const char* dos_path) {
  char host[kHostPathMax];
  if (map_dos_path(dos_path, kExisting, host, sizeof host) != kPathOk) return 0;
  struct stat st;
  if (lstat(host, &st) != 0 || S_ISDIR(st.st_mode)) return 0;
  stop_point();
  if (!take_allowance(&g_dos_changes_left)) return 0;
  if (unlink(host) == 0) {
    forget_found_name(host);
    return 1;
  }
  report_errno_device_error(errno);
  return 0;
}

namespace {

// The host paths of two DOS paths on one drive, the first existing and the
// second as target says, ready for a change that both take part in (the
// change counted against the test hooks). 1/0.
int map_pair_for_change(const char* path_a, const char* path_b, PathTarget target_b, char* host_a,
                        char* host_b) {
  DosLocation loc_a, loc_b;
  if (map_dos_path(path_a, kExisting, host_a, kHostPathMax, &loc_a) != kPathOk) return 0;
  if (map_dos_path(path_b, target_b, host_b, kHostPathMax, &loc_b) != kPathOk) return 0;
  if (loc_a.drive != loc_b.drive) return 0;
  stop_point();
  return take_allowance(&g_dos_changes_left);
}

}  // namespace

int dos_rename(const char* from_path, const char* to_path) {
  char from_host[kHostPathMax], to_host[kHostPathMax];
  if (!map_pair_for_change(from_path, to_path, kCreate, from_host, to_host)) return 0;
  if (rename(from_host, to_host) == 0) {
    forget_found_name(from_host);
    return 1;
  }
  report_errno_device_error(errno);
  return 0;
}

int dos_exchange(const char* path_a, const char* path_b) {
  char host_a[kHostPathMax], host_b[kHostPathMax];
  if (!map_pair_for_change(path_a, path_b, kExisting, host_a, host_b)) return 0;
  int error = EINVAL;  // what a file system without the swap answers
  if (!g_dos_exchange_unsupported) {
    if (renameat2(AT_FDCWD, host_a, AT_FDCWD, host_b, RENAME_EXCHANGE) == 0) return 1;
    error = errno;
  }
  // The kernel, the C library or the file system has no swap: not a fault.
  if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP) return kDosCannotExchange;
  report_errno_device_error(error);
  return 0;
}

int dos_copy_contents(DosFile* from, DosFile* to) {
  // The size tells a read error from the end of the file.
  int32_t size = dos_file_size(from);
  if (size < 0) return 0;
  static uint8_t block[kCopyBlockBytes];
  int32_t copied = 0;
  while (copied < size) {
    int32_t left = size - copied;
    int want = left < kCopyBlockBytes ? static_cast<int>(left) : kCopyBlockBytes;
    int got = dos_read(from, block, want);
    if (got != want) return 0;
    if (dos_write(to, block, got) != got) return -1;
    copied += got;
  }
  return 1;
}

int dos_copy_file(const char* from_path, const char* to_path) {
  DosFile* from = dos_open(from_path, "rb");
  if (!from) return 0;
  DosFile* to = dos_create_fresh(to_path);
  if (!to) {
    dos_close(from);
    return 0;
  }
  int result = dos_copy_contents(from, to);
  struct stat st;
  if (result == 1 && fstat(from->fd, &st) == 0) {
    // The copy keeps the original's date, which the closing stamp must not
    // replace; it goes to the disk with the flush below.
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (futimens(to->fd, times) == 0) to->written = 0;
  }
  dos_close(from);
  if (result == 1 && !dos_flush(to)) result = -1;
  if (!dos_close(to) && result == 1) result = -1;
  return result;
}

namespace {

// The folder part of a host path ("/" for a file at the root). 1/0.
int host_folder_of(const char* host, char* folder, int size) {
  if (!copy_bounded(folder, size, host)) return 0;
  char* slash = std::strrchr(folder, '/');
  if (!slash) return copy_bounded(folder, size, ".");
  if (slash == folder) slash[1] = '\0';
  else *slash = '\0';
  return 1;
}

// Puts the folder holding host to the disk. 1/0.
int flush_host_folder(const char* host) {
  char folder[kHostPathMax];
  if (!host_folder_of(host, folder, sizeof folder)) return 0;
  stop_point();
  int fd;
  do fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) return 0;
  int ok = fsync(fd) == 0 || errno == EINVAL || errno == EROFS;
  if (!ok) report_device_error(kDeviceErrorWriteFault);
  close(fd);
  return ok;
}

// Creates host anew for reading and writing, never through a link and never
// over a file that is there: another user's link or file at the name makes
// it fail rather than be written through. The mode is the umask's.
int create_exclusive(const char* host) {
  int fd;
  do fd = open(host, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) report_errno_device_error(errno);
  return fd;
}

// A name in folder that no one can guess beforehand: ".zi93-" and twelve
// random letters and digits, hidden from DOS listings (not an 8.3 name).
int unguessable_name(const char* folder, char* out, int size) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char noise[12];
  if (getrandom(noise, sizeof noise, 0) != static_cast<ssize_t>(sizeof noise)) {
    // No kernel randomness: the exclusive create still refuses any name
    // that is taken, so a guessable name costs only a retry.
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    unsigned long mix = static_cast<unsigned long>(now.tv_nsec) ^ (static_cast<unsigned long>(getpid()) << 16);
    for (unsigned char& c : noise) {
      mix = mix * 6364136223846793005ul + 1442695040888963407ul;
      c = static_cast<unsigned char>(mix >> 33);
    }
  }
  char name[20] = ".zi93-";
  for (int i = 0; i < 12; ++i) name[6 + i] = kLetters[noise[i] % (sizeof kLetters - 1)];
  name[18] = '\0';
  return join_host(folder, name, out, size);
}

constexpr int kTemporaryNameTries = 16;

// The temporary of a file written whole, for the target host path. Null on
// failure.
DosFile* create_whole_at(const char* host_target) {
  DosFile* file = free_slot();
  if (!file) return nullptr;
  char folder[kHostPathMax];
  if (!host_folder_of(host_target, folder, sizeof folder)) return nullptr;
  stop_point();
  if (!take_allowance(&g_dos_changes_left)) return nullptr;
  char temporary[kHostPathMax];
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < kTemporaryNameTries; ++attempt) {
    if (!unguessable_name(folder, temporary, sizeof temporary)) return nullptr;
    fd = create_exclusive(temporary);
    if (fd < 0 && errno != EEXIST) return nullptr;
  }
  if (fd < 0) return nullptr;
  take_slot(file, fd, 1, 1);
  file->whole = 1;
  std::memcpy(file->temporary, temporary, std::strlen(temporary) + 1);
  std::memcpy(file->target, host_target, std::strlen(host_target) + 1);
  return file;
}

// Puts a whole file's bytes to the disk and closes it, once. 1/0; on 0 the
// temporary is gone.
int finish_whole(DosFile* file) {
  if (file->finished) return 1;
  int ok = !file->lost && dos_flush(file);
  if (file->written) stamp_with_fixed_clock(file->fd);
  if (close(file->fd) != 0) ok = 0;
  file->fd = -1;
  file->finished = 1;
  if (!ok) close_slot(file, nullptr);
  return ok;
}

}  // namespace

DosFile* dos_create_whole(const char* dos_path) {
  char host[kHostPathMax];
  if (map_dos_path(dos_path, kCreate, host, sizeof host) != kPathOk) return nullptr;
  return create_whole_at(host);
}

DosFile* host_create_whole(const char* host_path) {
  if (!host_path || !host_path[0]) return nullptr;
  return create_whole_at(host_path);
}

int dos_commit_whole(DosFile* file) {
  if (!valid_file(file) || !file->whole) return 0;
  if (!finish_whole(file)) return 0;
  stop_point();
  int placed = take_allowance(&g_dos_changes_left) && rename(file->temporary, file->target) == 0;
  if (!placed) {
    report_errno_device_error(errno);
    close_slot(file, nullptr);
    return 0;
  }
  file->whole = 0;
  close_slot(file, nullptr);
  return flush_host_folder(file->target);
}

int dos_commit_whole_new(DosFile* file, const char* host_path) {
  if (!valid_file(file) || !file->whole || !host_path) return 0;
  if (!finish_whole(file)) return 0;
  stop_point();
  if (!take_allowance(&g_dos_changes_left)) {
    close_slot(file, nullptr);
    return 0;
  }
  // A second name for the temporary that never replaces what is there.
  if (link(file->temporary, host_path) != 0) {
    if (errno == EEXIST) return kDosNameTaken;
    close_slot(file, nullptr);
    return 0;
  }
  close_slot(file, nullptr);  // the temporary's own name goes
  return flush_host_folder(host_path);
}

void dos_abort_whole(DosFile* file) {
  if (valid_file(file)) close_slot(file, nullptr);
}

int host_write_whole_file(const char* host_path, const void* bytes, int count) {
  DosFile* file = host_create_whole(host_path);
  if (!file) return 0;
  if (count > 0 && dos_write(file, bytes, count) != count) {
    dos_abort_whole(file);
    return 0;
  }
  return dos_commit_whole(file);
}

DosFile* dos_create_fresh(const char* dos_path) {
  DosFile* file = free_slot();
  if (!file) return nullptr;
  char host[kHostPathMax];
  if (map_dos_path(dos_path, kCreate, host, sizeof host) != kPathOk) return nullptr;
  stop_point();
  if (!take_allowance(&g_dos_changes_left)) return nullptr;
  // Whatever is at the name, a link included (never what it points at),
  // goes first.
  struct stat st;
  if (lstat(host, &st) == 0) {
    if (S_ISDIR(st.st_mode) || unlink(host) != 0) return nullptr;
    forget_found_name(host);
  }
  int fd = create_exclusive(host);
  if (fd < 0) return nullptr;
  return take_slot(file, fd, 1, 1);
}

int dos_flush_directory(const char* dos_path) {
  char host[kHostPathMax];
  if (map_dos_path(dos_path, kCreate, host, sizeof host) != kPathOk) return 0;
  return flush_host_folder(host);
}

int dos_exists(const char* dos_path) {
  char host[kHostPathMax];
  if (map_dos_path(dos_path, kExisting, host, sizeof host) != kPathOk) return 0;
  struct stat st;
  return stat(host, &st) == 0;
}

int dos_is_directory(const char* dos_path) {
  char host[kHostPathMax];
  if (map_dos_path(dos_path, kExisting, host, sizeof host) != kPathOk) return 0;
  return host_is_directory(host);
}

namespace {

// The host path of a file that may not exist yet, with the folder that
// would hold it resolved through its links, so that two routes to one
// folder give one text. 1/0.
int settled_host_path(const char* host, char* out, int size) {
  char folder[kHostPathMax];
  if (!copy_bounded(folder, sizeof folder, host)) return 0;
  char* slash = std::strrchr(folder, '/');
  if (!slash) return 0;
  const char* name = host + (slash - folder) + 1;
  if (slash == folder) slash[1] = '\0';
  else *slash = '\0';
  char real[kHostPathMax];
  if (!realpath(folder, real)) return 0;
  return join_host(real, name, out, size);
}

}  // namespace

int dos_is_base_name(const char* name) {
  if (!name) return 0;
  int n = 0;
  for (; name[n]; ++n)
    if (n >= 8 || !valid_short_name_char(name[n])) return 0;
  return n >= 1;
}

int dos_full_path(const char* dos_path, char* out, int size) {
  if (!out || size <= 0) return 0;
  ensure_drive_map();
  DosLocation loc;
  PathResult result = canonicalise(dos_path, &loc);
  if (result != kPathOk && result != kPathNotReady) return 0;
  upper_case(loc.dir);
  int n = std::snprintf(out, static_cast<size_t>(size), "%c:\\%s", 'A' + loc.drive, loc.dir);
  return n >= 0 && n < size;
}

int dos_names_device(const char* dos_path) {
  static const char* const kDeviceNames[] = {"CON",  "PRN",  "NUL",  "AUX",  "COM1", "COM2", "COM3",
                                             "COM4", "LPT1", "LPT2", "LPT3", "LPT4"};
  if (!dos_path) return 0;
  const char* p = dos_path;
  if (drive_of_letter(p[0]) >= 0 && p[1] == ':') p += 2;
  while (*p) {
    while (*p == '\\' || *p == '/') ++p;
    const char* start = p;
    while (*p && *p != '\\' && *p != '/' && *p != '.') ++p;
    int n = static_cast<int>(p - start);
    char base[5] = {};
    if (n >= 3 && n <= 4) {
      for (int i = 0; i < n; ++i) base[i] = upper_ascii(start[i]);
      for (const char* device : kDeviceNames)
        if (std::strcmp(base, device) == 0) return 1;
    }
    while (*p && *p != '\\' && *p != '/') ++p;
  }
  return 0;
}

int dos_same_file(const char* dos_path_a, const char* dos_path_b) {
  char host_a[kHostPathMax], host_b[kHostPathMax];
  if (map_dos_path(dos_path_a, kCreate, host_a, sizeof host_a) != kPathOk) return 0;
  if (map_dos_path(dos_path_b, kCreate, host_b, sizeof host_b) != kPathOk) return 0;
  struct stat st_a, st_b;
  int have_a = stat(host_a, &st_a) == 0;
  int have_b = stat(host_b, &st_b) == 0;
  if (have_a && have_b) return st_a.st_dev == st_b.st_dev && st_a.st_ino == st_b.st_ino;
  if (have_a != have_b) return 0;
  char settled_a[kHostPathMax], settled_b[kHostPathMax];
  if (!settled_host_path(host_a, settled_a, sizeof settled_a) ||
      !settled_host_path(host_b, settled_b, sizeof settled_b))
    return 0;
  return std::strcmp(settled_a, settled_b) == 0;
}

int dos_find_first(const char* dos_pattern, DosFindData* find, int attributes) {
  if (!find) return 0;
  find->state = nullptr;
  find->name[0] = '\0';
  find->search_attributes = attributes;
  if (!dos_pattern) return 0;

  // The directory part keeps its final separator, so "\*.NY3" is the root.
  const char* name = dos_pattern;
  for (const char* p = dos_pattern; *p; ++p)
    if (*p == '\\' || *p == '/') name = p + 1;
  if (name == dos_pattern && drive_of_letter(dos_pattern[0]) >= 0 && dos_pattern[1] == ':')
    name = dos_pattern + 2;
  if (!*name) return 0;
  int dir_len = static_cast<int>(name - dos_pattern);
  if (dir_len >= kDosDirMax) return 0;
  char dir_path[kDosDirMax];
  std::memcpy(dir_path, dos_pattern, static_cast<size_t>(dir_len));
  dir_path[dir_len] = '\0';

  char host[kHostPathMax];
  if (map_dos_path(dir_path, kExisting, host, sizeof host) != kPathOk) return 0;
  if (!host_is_directory(host) || !copy_bounded(find->host_dir, sizeof find->host_dir, host)) return 0;
  pattern_to_entry_form(name, find->pattern);
  find->pattern[11] = '\0';
  DIR* dir = opendir(host);
  if (!dir) return 0;
  find->state = dir;
  return dos_find_next(find);
}

int dos_find_next(DosFindData* find) {
  if (!find || !find->state) return 0;
  DIR* dir = static_cast<DIR*>(find->state);
  while (struct dirent* entry = readdir(dir)) {
    char upper[13];
    if (!copy_bounded(upper, sizeof upper, entry->d_name)) continue;
    upper_case(upper);
    if (!is_valid_short_name(upper)) continue;
    char form[11];
    to_entry_form(upper, form);
    if (!entry_matches(find->pattern, form)) continue;

    char path[kHostPathMax];
    struct stat st;
    if (!join_host(find->host_dir, entry->d_name, path, sizeof path) || stat(path, &st) != 0) continue;
    int is_dir = S_ISDIR(st.st_mode);
    if (is_dir ? !(find->search_attributes & kDosAttrDirectory) : !S_ISREG(st.st_mode)) continue;
    // Of names that differ only in case, list the one a lookup of the DOS
    // name finds, and that one only.
    if (std::strcmp(upper, entry->d_name) != 0) {
      char chosen[NAME_MAX + 1];
      if (!match_host_name(find->host_dir, upper, chosen, sizeof chosen) ||
          std::strcmp(chosen, entry->d_name) != 0)
        continue;
    }
    std::memcpy(find->name, upper, std::strlen(upper) + 1);
    find->size = is_dir ? 0 : capped_size(st.st_size);
    pack_dos_time(st.st_mtime, &find->dos_date, &find->dos_time);
    find->attributes = (is_dir ? kDosAttrDirectory : 0) | ((st.st_mode & S_IWUSR) ? 0 : kDosAttrReadOnly);
    return 1;
  }
  dos_find_close(find);
  return 0;
}

void dos_find_close(DosFindData* find) {
  if (!find || !find->state) return;
  closedir(static_cast<DIR*>(find->state));
  find->state = nullptr;
}

int32_t disk_free_space(char drive_letter) { return drive_space(drive_letter, 1); }

int32_t disk_total_space(char drive_letter) { return drive_space(drive_letter, 0); }
