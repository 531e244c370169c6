// The cached list of one directory's saved files that every file command
// starts from: reading a directory into ReturnDirectory, with its sort
// orders, and the texts of DOS date and time words. Nothing here draws: the
// list screen and the picker are in screens/return_list.h.
#pragma once
#include <cstdint>

#include "files/return_identity.h"

// 1 when the cached list may be shown again for the directory without
// reading it: nothing has marked it stale and its first file is still there.
int return_directory_fresh(const char* directory, const char* extension);

// Reads the files "*" + extension of the directory (normal files, at most
// kDirectoryEntryMax) into g_return_directory, in the directory's own
// order. The count of entries; *device_error (may be null) is 1 when a disk
// error was met.
int scan_return_directory(const char* directory, const char* extension, int* device_error);

// Sorts the entries by the directory sort setting ("2" by name, "3" oldest
// first, "4" newest first) and marks the list fresh; "1" leaves the
// directory's order and the list stale.
void sort_return_directory(char order);

// The first n characters of name against text, as bytes, -1, 0 or 1; a name
// that ends sooner compares as if padded with NULs.
int compare_name_prefix(const char* name, const char* text, int n);

// The last two decimal digits of a value into out[0..1], no terminator.
void put_two_digits(char* out, int value);

// The text of a DOS date and time word: "MM-DD-YY" and "HH:MM".
void format_dos_date(uint16_t dos_date, char* text);
void format_dos_time(uint16_t dos_time, char* text);
