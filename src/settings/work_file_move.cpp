// Carrying the work file to a new temporary-work directory, so that the
// copies of the return in memory that live in it survive the change.
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "money/money.h"
#include "platform/dosfs.h"
#include "settings/settings.h"
#include "store/forms.h"
#include "store/message_codes.h"
#include "store/return_in_memory.h"

namespace {

constexpr int kCopyChunk = 4096;

// Two DOS names of one file would make the new file's creation empty the
// old one.
int same_file(const char* a, const char* b) {
  if (strcasecmp(a, b) == 0) return 1;
  char host_a[512];
  char host_b[512];
  if (!dos_to_host_path(a, host_a, sizeof host_a)) return 0;
  if (!dos_to_host_path(b, host_b, sizeof host_b)) return 0;
  return std::strcmp(host_a, host_b) == 0;
}

int copy_contents(DosFile* from, DosFile* to) {
  if (!dos_seek(from, 0, SEEK_SET) || !dos_seek(to, 0, SEEK_SET)) return 0;
  char buffer[kCopyChunk];
  for (;;) {
    int got = dos_read(from, buffer, kCopyChunk);
    if (got <= 0) break;
    if (dos_write(to, buffer, got) != got) return 0;
  }
  int32_t size = dos_file_size(from);
  return size >= 0 && dos_tell(to) == size && dos_flush(to);
}

}  // namespace

MessageCode move_work_file() {
  char new_path[kDosPathMax];
  make_path(new_path, g_return.work_file.temp_dir, "TEMP!", ".S93");
  if (g_return.work_file.path[0] == '\0' || same_file(new_path, g_return.work_file.path)) {
    copy_text(g_return.work_file.path, new_path, static_cast<int>(sizeof g_return.work_file.path) - 1);
    return 0;
  }

  // Mode 1 keeps the work file closed between uses; a closed one that still
  // holds copies is carried all the same.
  DosFile* old_file = g_return.work_file.file;
  const int reopened = old_file == nullptr;
  if (reopened) old_file = dos_open(g_return.work_file.path, "r+b");
  if (!old_file) {
    copy_text(g_return.work_file.path, new_path, static_cast<int>(sizeof g_return.work_file.path) - 1);
    return 0;
  }

  const int32_t old_position = dos_tell(old_file);
  DosFile* new_file = dos_create_fresh(new_path);
  int moved = new_file != nullptr && copy_contents(old_file, new_file);
  if (!moved) {
    if (new_file) {
      dos_close(new_file);
      dos_delete(new_path);
    }
    if (reopened) dos_close(old_file);
    else if (old_position >= 0) dos_seek(old_file, old_position, SEEK_SET);
    return kMsgTempStorage;
  }

  dos_close(old_file);
  dos_delete(g_return.work_file.path);
  g_return.work_file.file = new_file;
  copy_text(g_return.work_file.path, new_path, static_cast<int>(sizeof g_return.work_file.path) - 1);
  return 0;
}
