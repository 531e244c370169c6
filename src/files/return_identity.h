// The name and description of the return in memory, and the cached list of
// saved files of one directory that commands changing files mark stale.
#pragma once
#include <cstdint>

struct ReturnIdentity {
  char name[9];          // 8 characters, space-filled, NUL-terminated
  char description[26];  // 25 characters, space-filled, NUL-terminated
};
extern ReturnIdentity g_return_id;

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

void blank_return_identity();
