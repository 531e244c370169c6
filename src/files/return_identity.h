// The name and description of the return in memory, the saved file it
// stands for with the lock held on it, and the cached list of saved files
// of one directory that commands changing files mark stale. They sit beside
// the return in memory (store/return_in_memory.h) and not in it, as the
// files layer's own records. reset_return blanks the identity and releases
// the file (blank_return_identity) and marks the empty return saved; a save
// or a load names the return and holds its file; an edit marks it unsaved.
// The directory list outlives returns: the engine's start and every command
// that adds, renames or deletes a file mark it stale. All live for the run.
#pragma once
#include <cstdint>

#include "platform/dosfs.h"
#include "platform/file_lock.h"

struct ReturnIdentity {
  char name[9];          // 8 characters, space-filled, NUL-terminated
  char description[26];  // 25 characters, space-filled, NUL-terminated
  uint8_t saved;         // 1 = no unsaved changes since it was loaded, saved or begun
};
extern ReturnIdentity g_return_id;

// The ".NY3" file the return in memory was loaded from or last saved as,
// while the return is in memory: what that file was then, so that a save
// can tell that another program changed or replaced it meanwhile, and the
// lock on it, so that no other station changes it while this one may save
// over it.
struct ReturnFileHold {
  char path[kDosPathMax];     // its DOS path; empty when there is none
  FileIdentity identity;      // the file as it was read or written
  StationLock lock;           // no fd while another station holds it
  uint8_t in_use_elsewhere;   // another station held it when it was read
};
extern ReturnFileHold g_return_file;

// Forgets the file of the return in memory and lets its lock go.
void release_return_file();

constexpr int kDirectoryEntryMax = 500;  // files listed at most
constexpr int kDirectoryNameSlot = 10;   // name without extension, NUL-terminated

struct DirectoryEntry {
  char name[kDirectoryNameSlot];  // at most 8 characters
  uint16_t dos_date;              // DOS packed date: year-1980 << 9, month << 5, day
  uint16_t dos_time;              // DOS packed time: hours << 11, minutes << 5, seconds / 2
};

// One cache, kept between uses: it is reused while its first file still
// exists and nothing has marked it stale.
struct ReturnDirectory {
  DirectoryEntry entries[kDirectoryEntryMax];
  int16_t count;               // entries in use, 0..500
  uint8_t stale;               // read the directory again before showing it
  char empty_row_text[26];     // value of the list's empty rows: all NUL
};
extern ReturnDirectory g_return_directory;

// Blanks the name and description and releases the file: the return in
// memory is no longer the one that was saved.
void blank_return_identity();
