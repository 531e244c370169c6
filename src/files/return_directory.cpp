// The cached list of one directory's saved files: reading the directory
// into ReturnDirectory, its sort orders, and the texts of the DOS date and
// time words. Nothing here draws; the list screen is
// screens/return_list.cpp.
#include "files/return_directory.h"

#include <cstring>

#include "money/money.h"
#include "platform/dosfs.h"

namespace {

// The first n characters of name against text, as bytes; a name that ends
// sooner compares as if padded with NULs.
int compare_prefix_bytes(const char* name, const char* text, int n) {
  for (int i = 0; i < n; ++i) {
    uint8_t a = static_cast<uint8_t>(name[i]);
    uint8_t b = static_cast<uint8_t>(text[i]);
    if (a != b) return a < b ? -1 : 1;
    if (a == 0) return 0;
  }
  return 0;
}

int compare_names(const DirectoryEntry& a, const DirectoryEntry& b) {
  return compare_prefix_bytes(a.name, b.name, kDirectoryNameSlot);
}

// Whether entry j must stand before entry i in the sort order.
int comes_first(const DirectoryEntry& j, const DirectoryEntry& i, char order) {
  switch (order) {
    case '2': return compare_names(j, i) < 0;
    case '3':
      return j.dos_date < i.dos_date || (j.dos_date == i.dos_date && j.dos_time < i.dos_time);
    case '4':
      return j.dos_date > i.dos_date || (j.dos_date == i.dos_date && j.dos_time > i.dos_time);
    default: return 0;
  }
}

void sort_entries_by(char order) {
  ReturnDirectory& d = g_return_directory;
  for (int i = 0; i < d.count; ++i) {
    for (int j = i + 1; j < d.count; ++j) {
      if (!comes_first(d.entries[j], d.entries[i], order)) continue;
      DirectoryEntry swap = d.entries[i];
      d.entries[i] = d.entries[j];
      d.entries[j] = swap;
    }
  }
}

void take_entry(const DosFindData& find) {
  ReturnDirectory& d = g_return_directory;
  DirectoryEntry& entry = d.entries[d.count];
  int n = 0;
  for (; n < 8 && find.name[n] != 0 && find.name[n] != '.'; ++n) entry.name[n] = find.name[n];
  std::memset(entry.name + n, 0, static_cast<size_t>(kDirectoryNameSlot - n));
  entry.dos_date = find.dos_date;
  entry.dos_time = find.dos_time;
  ++d.count;
}

}  // namespace

int compare_name_prefix(const char* name, const char* text, int n) {
  return compare_prefix_bytes(name, text, n);
}

void put_two_digits(char* out, int value) {
  out[0] = static_cast<char>('0' + value / 10 % 10);
  out[1] = static_cast<char>('0' + value % 10);
}

void format_dos_date(uint16_t dos_date, char* text) {
  put_two_digits(text, (dos_date >> 5) & 0x0F);
  text[2] = '-';
  put_two_digits(text + 3, dos_date & 0x1F);
  text[5] = '-';
  put_two_digits(text + 6, ((dos_date >> 9) + 80) % 100);
  text[8] = 0;
}

void format_dos_time(uint16_t dos_time, char* text) {
  put_two_digits(text, (dos_time >> 11) & 0x1F);
  text[2] = ':';
  put_two_digits(text + 3, (dos_time >> 5) & 0x3F);
  text[5] = 0;
}

int return_directory_fresh(const char* directory, const char* extension) {
  const ReturnDirectory& d = g_return_directory;
  if (d.stale || d.count <= 0) return 0;
  char first[kDosPathMax];
  make_path(first, directory, d.entries[0].name, extension);
  return dos_exists(first);
}

int scan_return_directory(const char* directory, const char* extension, int* device_error) {
  ReturnDirectory& d = g_return_directory;
  int device_errors = g_dos_device_errors;
  d.count = 0;
  char pattern[kDosPathMax];
  make_path(pattern, directory, "*", extension);
  DosFindData find;
  if (dos_find_first(pattern, &find)) {
    do take_entry(find);
    while (d.count < kDirectoryEntryMax && dos_find_next(&find));
    dos_find_close(&find);
  }
  if (device_error) *device_error = g_dos_device_errors != device_errors;
  return d.count;
}

void sort_return_directory(char order) {
  if (order == '1') return;
  g_return_directory.stale = 0;
  sort_entries_by(order);
}
