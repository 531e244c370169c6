// DOS files and drives on the host file system. A DOS path ("C:\DIR\FILE.EXT",
// case-insensitive, 8.3 names) is mapped onto a host path through the drive
// map: by default C: is the host root; other letters exist only when mapped in
// ZI93_DRIVES ("A=/some/dir,B=/other/dir"), the emulated machine's own set-up.
// A host folder that a drive is mapped to but that does not exist is a drive
// that is not ready: operations on it call g_critical_error_hook before they
// fail, while a letter that is not mapped fails without it (an invalid drive).
// Components resolve case-insensitively (an exact match first, else the
// byte-wise smallest host name that matches, remembered while its folder is
// unchanged); host names of any length are found, but a name created where
// none matches must be a valid 8.3 name and is created upper-case. While a fixed clock is set, files written get its
// time as their date, as DOS stamps files with its own clock.
#pragma once
#include <cstdint>

constexpr int kDosPathMax = 128;  // longest DOS path the program handles, + NUL

// DOS critical-error codes (low four bits), as a critical-error handler sees
// them.
constexpr int kDeviceErrorWriteProtect = 0;
constexpr int kDeviceErrorNotReady = 2;
constexpr int kDeviceErrorWriteFault = 10;
constexpr int kDeviceErrorReadFault = 11;

// Called on a device error (a drive that is not ready, a failing read or
// write), before the failing operation returns its error. Null = none.
extern void (*g_critical_error_hook)(int device_error_code);

// Test hooks standing in for a full disk and for a machine that stops.
// g_dos_writes_left: how many more dos_write calls may write; after that each
// writes nothing, as on a full disk. g_dos_changes_left: how many more
// changes to the disk (a write, a create or truncate, a rename, a delete) may
// happen; after that each fails and changes nothing, as if the machine had
// stopped there. -1 = no limit (the default).
extern int g_dos_writes_left;
extern int g_dos_changes_left;
// Test hook standing in for a process killed halfway: the count of file
// operations (an open for writing, a write, a flush, a rename or exchange, a
// delete) still allowed; the next one raises SIGKILL before it acts. Only a
// test's child process sets it. -1 = never (the default).
extern int g_dos_kill_after;
// Test hook standing in for a file system that cannot swap two files in one
// step (a FAT diskette or stick): while set, dos_exchange reports that it
// cannot, as the host would. Only tests set it. 0 = off (the default).
extern int g_dos_exchange_unsupported;
// Device errors reported so far (each also goes to g_critical_error_hook),
// so that a caller can tell whether its own operation met one.
extern int g_dos_device_errors;
// How many folders have been read to match a name that differs from the
// host's only in case; names found that way are remembered while their
// folder stays unchanged, so repeated lookups do not add to it.
extern int g_dos_name_scans;

// Drive map. Reads ZI93_DRIVES once; tests may set it directly. Letters are
// 'A'..'Z'; a null host root unmaps the drive.
void init_drive_map();
void map_drive(char letter, const char* host_root);
int drive_exists(char letter);  // mapped (whether or not ready)

// Maps a DOS path (absolute or relative to the current drive and directory)
// to the host path of an existing file, or of the file it would create. 1/0.
int dos_to_host_path(const char* dos_path, char* host_out, int host_size);
// The DOS name of a host path ("/home/x" -> "C:\HOME\X"). 1/0.
int host_to_dos_path(const char* host_path, char* dos_out, int dos_size);

// Current drive (0 = A:) and directory ("C:\HOME\X"; "C:\" at a root).
int dos_current_drive();
int dos_current_directory(char* out, int size);
int dos_select_drive(int drive);        // 1/0
int dos_change_directory(const char* dos_path);  // 1/0; the process cwd follows

struct DosFile;  // an open file
// Modes as stdio's: "r", "rb", "r+b", "w", "wb", "w+b", "a". Text and binary
// read the same bytes; text readers use dos_read_line. An open for writing
// fails on a link at the name rather than write through it. Null on
// failure.
DosFile* dos_open(const char* dos_path, const char* mode);
int dos_read(DosFile* file, void* buffer, int count);         // bytes read
int dos_write(DosFile* file, const void* buffer, int count);  // bytes written
int dos_seek(DosFile* file, int32_t offset, int whence);      // SEEK_*; 1/0
int32_t dos_tell(DosFile* file);
int32_t dos_file_size(DosFile* file);   // -1 on error
// One line ended by a line feed, carriage returns dropped, without the line
// feed; a longer line is cut to size - 1 and its rest skipped. 1 for a line;
// 0 at the end of the file and for a last line without a line feed.
int dos_read_line(DosFile* file, char* buffer, int size);
// A read-write file without a name, in the host's folder for temporary
// files ($TMPDIR, else /tmp), that is gone once closed: a work file for a
// run that must leave nothing behind. Null on failure.
DosFile* dos_open_scratch();
// Writing a file whole, so that its name holds either the file that was
// there or every byte of the new one, never part of it, and never writes
// through a link planted at the name. dos_create_whole opens, for reading
// and writing, an empty temporary under a name of its own that no one can
// guess, beside dos_path (created exclusively, never through a link, with
// the mode the umask leaves of 0666). Writes go through dos_write; one that
// falls short marks the file lost. dos_commit_whole puts the bytes to the
// disk, renames the temporary over dos_path in one step (a link there is
// replaced, not followed) and puts the folder to the disk: 1 when all of
// that worked; 0 when anything failed, the file lost included, with the
// temporary removed and dos_path as it was. Either way the file is closed.
// dos_abort_whole, and dos_close or dos_close_all before a commit, remove
// the temporary. Null on failure to create.
DosFile* dos_create_whole(const char* dos_path);
// The same for a host path (a relative one is taken from the current
// directory at the create and at the commit).
DosFile* host_create_whole(const char* host_path);
int dos_commit_whole(DosFile* file);
// Commits under host_path (in the temporary's folder) only when nothing is
// there: 1 when it took the name; kDosNameTaken when the name is taken,
// the file kept (put to the disk and closed) for another name or
// dos_abort_whole; 0 on failure, the file gone.
constexpr int kDosNameTaken = -2;
int dos_commit_whole_new(DosFile* file, const char* host_path);
void dos_abort_whole(DosFile* file);
// count bytes as the whole file host_path. 1/0 as dos_commit_whole.
int host_write_whole_file(const char* host_path, const void* bytes, int count);
// A work file or temporary of a fixed name: whatever is at dos_path (a
// file, or a link, which is removed, never followed) goes, and an empty
// file is created there exclusively, for reading and writing. Null on
// failure, also when the name is taken again in between.
DosFile* dos_create_fresh(const char* dos_path);
int dos_flush(DosFile* file);  // to the disk (fsync); 1/0
int dos_close(DosFile* file);  // 1/0
// Closes every file still open (the orderly end).
void dos_close_all();

int dos_delete(const char* dos_path);                    // 1/0, files only
// Replaces an existing target in one step; both paths on the same drive. 1/0.
int dos_rename(const char* from_path, const char* to_path);
// Swaps two existing files in one step, so that each name always names a
// whole file; both on the same drive. 1 when swapped; 0, changing nothing,
// when they cannot be swapped; kDosCannotExchange, changing nothing, when
// the host's file system has no such step (FAT has none), so that the
// caller can take another safe road.
constexpr int kDosCannotExchange = -1;
int dos_exchange(const char* path_a, const char* path_b);
// Copies every byte of from, read from its start, into to. 1 when all were
// copied; 0 when a read fell short of the file's size (a read error); -1
// when a write fell short (a full disk).
int dos_copy_contents(DosFile* from, DosFile* to);
// Copies the file from_path into to_path (created afresh by
// dos_create_fresh) byte for byte and with from_path's date, as DOS's own copy keeps
// it, and puts the copy to the disk. 1 when copied; 0 when from_path cannot
// be read or to_path cannot be created; -1 when a write or the flush fell
// short. After a failure to_path may hold part of the file: the caller
// deletes it.
int dos_copy_file(const char* from_path, const char* to_path);
// Puts the folder holding dos_path to the disk, so that the renames and
// deletes made in it survive a machine that stops. 1/0.
int dos_flush_directory(const char* dos_path);
int dos_exists(const char* dos_path);  // file or directory; 1/0
int dos_is_directory(const char* dos_path);
// 1 when name is a bare DOS base name: 1 to 8 characters that a DOS file
// name may hold, with no extension, separator, drive colon or blank.
int dos_is_base_name(const char* name);
// The absolute DOS form of a path ("B:\X\Y"), as DOS's own name service
// gives it without looking at the disk: a path without a drive is taken on
// the current drive, one without a backslash after the drive colon from that
// drive's current directory ("C:" alone is C:'s current directory, "B:X" is
// X in B:'s), "." and ".." are taken out, and letters are upper-cased. 0 for
// a letter that is not mapped, a name DOS cannot hold, a step above the root
// or a result longer than size - 1. A drive that is not ready still has its
// full path: only its disk is missing.
int dos_full_path(const char* dos_path, char* out, int size);
// 1 when some step of the path, its extension put aside, is a DOS device
// name (CON, PRN, NUL, AUX, COM1 to COM4, LPT1 to LPT4): DOS takes such a
// name for the device in whatever folder it stands, "C:\DATA\NUL.TXT"
// included, so it never names a file or folder there.
int dos_names_device(const char* dos_path);
// 1 when two DOS paths name the same file or folder once resolved: other
// spellings ("C:\X\D", "c:\x\..\x\D\."), and two drive letters mapped
// to one host folder. What exists on both sides is compared by device and
// inode; otherwise the resolved host paths are compared (the folder that
// would hold the file, with its links resolved, and the name). 0 otherwise,
// and for a path that cannot be resolved.
int dos_same_file(const char* dos_path_a, const char* dos_path_b);

// Directory entry attributes.
constexpr int kDosAttrReadOnly = 0x01;
constexpr int kDosAttrDirectory = 0x10;

struct DosFindData {
  char name[13];       // "NAME.EXT", upper-case
  int32_t size;        // bytes (2,147,483,647 at most)
  uint16_t dos_date;   // DOS packed date
  uint16_t dos_time;   // DOS packed time
  int attributes;      // kDosAttrDirectory, kDosAttrReadOnly
  // Search state: the remaining matches.
  char host_dir[512];
  char pattern[13];    // the name and extension parts, 8 + 3, '?' wild
  int search_attributes;
  void* state;
};
// Lists the files matching a DOS pattern such as "C:\DATA\*.NY3": "*" and "?"
// apply to the name and the extension separately, so "*" alone matches names
// without an extension and "*.*" every name. Only names that are valid 8.3
// names are listed. With kDosAttrDirectory in attributes, directories are
// listed too; otherwise only files. 1 when one was found; the search is
// released when it runs out, or by dos_find_close.
int dos_find_first(const char* dos_pattern, DosFindData* find, int attributes = 0);
int dos_find_next(DosFindData* find);
void dos_find_close(DosFindData* find);

// Bytes free and total on a drive ('A'..'Z'), at most 2,147,483,647; -1 for
// a drive that does not exist or is not ready.
int32_t disk_free_space(char drive_letter);
int32_t disk_total_space(char drive_letter);
