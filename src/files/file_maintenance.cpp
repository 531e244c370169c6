// Copying, moving, deleting and restoring saved returns as files.
#include "files/file_maintenance.h"

#include <cstring>

#include "files/return_file.h"
#include "money/money.h"
#include "platform/dosfs.h"
#include "settings/settings.h"
#include "store/message_codes.h"

namespace {

// Copies the whole file; 0, or the message.
int copy_bytes(DosFile* from, DosFile* to) {
  int copied = dos_copy_contents(from, to);
  // The result 1 is success, 0 a failed read, and other values count as a failed write.
  if (copied == 1) return 0;
  return copied == 0 ? kMsgDiskDriveError : kMsgDisketteError;
}

// 1 when both files hold the same bytes.
bool files_equal(const char* a_path, const char* b_path) {
  DosFile* a = dos_open(a_path, "rb");
  DosFile* b = a ? dos_open(b_path, "rb") : nullptr;
  // A failed open or a negative size leaves this false, so the loop is skipped and the files count
  // as different.
  bool equal = a && b && dos_file_size(a) == dos_file_size(b) && dos_file_size(a) >= 0;
  static uint8_t block_a[kCopyBlockSize];
  static uint8_t block_b[kCopyBlockSize];
  while (equal) {
    int got_a = dos_read(a, block_a, kCopyBlockSize);
    int got_b = dos_read(b, block_b, kCopyBlockSize);
    if (got_a != got_b || std::memcmp(block_a, block_b, static_cast<size_t>(got_a)) != 0) equal = false;
    // A short block ends the file. Two files of 8192 bytes take three reads: 4096, 4096 and 0.
    if (got_a < kCopyBlockSize) break;
  }
  if (a) dos_close(a);
  if (b) dos_close(b);
  return equal;
}

}  // namespace

int same_path_text(const char* a, const char* b) {
  for (;; ++a, ++b) {
    // Folds a to z only, 'a' (97) becoming 'A' (65); other characters must match exactly.
    char x = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 32) : *a;
    char y = *b >= 'a' && *b <= 'z' ? static_cast<char>(*b - 32) : *b;
    if (x != y) return 0;
    if (x == 0) return 1;
  }
}

int same_file_path(const char* a, const char* b) { return same_path_text(a, b) || dos_same_file(a, b); }

int complete_copy_destination(const char* text, char* out, int size) {
  char typed[kDosPathMax];
  copy_text(typed, text ? text : "", kDosPathMax - 1);
  remove_spaces(typed);
  if (typed[0] == 0 || dos_names_device(typed)) return kMsgPathInvalid;
  // A lone letter has always meant its drive here, never a folder named so.
  if (typed[1] == 0) {
    typed[1] = ':';
    typed[2] = 0;
  }
  char full[kDosPathMax];
  if (!dos_full_path(typed, full, sizeof full)) return kMsgPathInvalid;
  if (static_cast<int>(std::strlen(full)) > kDirectoryWidth || static_cast<int>(std::strlen(full)) >= size)
    return kMsgPathInvalid;
  int device_errors = g_dos_device_errors;
  if (!dos_is_directory(full)) return g_dos_device_errors != device_errors ? kMsgDiskDriveError : kMsgPathInvalid;
  std::memcpy(out, full, std::strlen(full) + 1);
  return 0;
}

int copy_return_file(const char* from_path, const char* to_path, int move) {
  if (same_file_path(from_path, to_path)) return kCopySameFile;
  DosFile* from = dos_open(from_path, "rb");
  if (!from) return kMsgCantOpenTaxFile;
  // The copy takes the TO name only once it is whole on the disk, so the
  // TO folder holds its older file or the whole copy, never part of one.
  DosFile* to = dos_create_whole(to_path);
  if (!to) {
    dos_close(from);
    return kMsgCantCreateTaxFile;
  }
  int failure = copy_bytes(from, to);
  dos_close(from);
  if (failure != 0) {
    dos_abort_whole(to);
    return failure;
  }
  if (!dos_commit_whole(to)) return kMsgDisketteError;
  if (move) {
    // The return leaves its place only when its copy reads back whole.
    if (!files_equal(from_path, to_path)) return kMsgDiskDriveError;
    if (!dos_delete(from_path)) return kMsgDiskDriveError;
  }
  return 0;
}

int delete_saved_file(const char* path) { return dos_delete(path) ? 0 : kMsgDiskDriveError; }

int restore_backup_file(const char* directory, const char* name) {
  char backup[kDosPathMax];
  char saved[kDosPathMax];
  make_path(backup, directory, name, kBackupExtension);
  make_path(saved, directory, name, kReturnExtension);
  // Success uses up the backup: its bytes are then found only under the return's name.
  return dos_rename(backup, saved) ? 0 : kMsgDiskDriveError;
}
