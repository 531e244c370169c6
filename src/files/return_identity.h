// The name and description of the return in memory, and the state of the
// cached list of saved returns that commands changing files mark stale.
#pragma once
#include <cstdint>

struct ReturnIdentity {
  char name[9];          // 8 characters, space-filled, NUL-terminated
  char description[26];  // 25 characters, space-filled, NUL-terminated
};
extern ReturnIdentity g_return_id;

struct ReturnDirectoryState {
  uint8_t stale;               // read the directory again before showing it
  char empty_row_text[26];     // value of the list's empty rows: all NUL
};
extern ReturnDirectoryState g_return_directory;

void blank_return_identity();
