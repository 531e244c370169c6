// Swaps the copies of multi-copy forms between their data area and the work
// file. A copy's record there is its data area (the form's data size) then
// its LineFlags (last line + 1 bytes); a record is appended the first time
// its copy goes out and rewritten in place after that.
#include "store/copies.h"

#include <cstdio>
#include <cstring>

#include "platform/dosfs.h"
#include "store/catalog.h"
#include "store/copy_table.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/message_codes.h"
#include "store/return_in_memory.h"

namespace {

int keeps_file_open() { return g_return.work_file.mode == 2; }

// In mode 2 the file stays open from prepare_work_file on; in mode 1 it is
// opened for each transfer, so the diskette may change between transfers.
int open_for_transfer(int may_create) {
  if (keeps_file_open() || g_return.work_file.file) return g_return.work_file.file != nullptr;
  g_return.work_file.file = dos_open(g_return.work_file.path, "r+b");
  if (!g_return.work_file.file && may_create) g_return.work_file.file = dos_create_fresh(g_return.work_file.path);
  return g_return.work_file.file != nullptr;
}

void end_transfer() {
  if (keeps_file_open() || !g_return.work_file.file) return;
  dos_close(g_return.work_file.file);
  g_return.work_file.file = nullptr;
}

// The store draws nothing: the failure waits in the record for the screen
// that owns the operation, which may be several calls up.
int fail_transfer() {
  end_transfer();
  g_return.work_file.trouble = kMsgTempStorage;
  return 0;
}

}  // namespace

char temp_drive_letter() {
  char letter = g_return.work_file.temp_dir[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (letter >= 'A' && letter <= 'Z' && g_return.work_file.temp_dir[1] == ':') return letter;
  return static_cast<char>('A' + dos_current_drive());
}

int write_copy(int copy) {
  if (!copy_in_use(copy)) return fail_transfer();
  CopyEntry& entry = g_return.copies.entries[copy];
  int form = entry.form;
  if (!open_for_transfer(1)) return fail_transfer();
  if (!keeps_file_open() && disk_free_space(temp_drive_letter()) < kWorkFileSpaceNeeded)
    return fail_transfer();
  if (!load_form(form)) return fail_transfer();
  int moved = entry.work_file_position < 0
                  ? dos_seek(g_return.work_file.file, 0, SEEK_END)
                  : dos_seek(g_return.work_file.file, entry.work_file_position, SEEK_SET);
  if (!moved) return fail_transfer();
  int32_t position = dos_tell(g_return.work_file.file);
  if (position < 0) return fail_transfer();
  entry.work_file_position = position;
  int data_bytes = g_return.catalog[form].data_size;
  int flag_bytes = g_return.catalog[form].last_line + 1;
  if (dos_write(g_return.work_file.file, g_return.active.data, data_bytes) != data_bytes) return fail_transfer();
  if (dos_write(g_return.work_file.file, g_return.active.line_flags, flag_bytes) != flag_bytes)
    return fail_transfer();
  end_transfer();
  return 1;
}

int read_copy(int copy) {
  if (!copy_in_use(copy)) return fail_transfer();
  const CopyEntry& entry = g_return.copies.entries[copy];
  int form = entry.form;
  if (!open_for_transfer(0)) return fail_transfer();
  if (entry.work_file_position < 0 ||
      !dos_seek(g_return.work_file.file, entry.work_file_position, SEEK_SET))
    return fail_transfer();
  if (!load_form(form)) return fail_transfer();
  int data_bytes = g_return.catalog[form].data_size;
  int flag_bytes = g_return.catalog[form].last_line + 1;
  if (data_bytes > kLargestDataSize) return fail_transfer();
  // The whole record is read before any of it is used, so a short record
  // leaves the data area as it was.
  uint8_t record[kLargestDataSize + kMaxLines];
  if (dos_read(g_return.work_file.file, record, data_bytes + flag_bytes) != data_bytes + flag_bytes)
    return fail_transfer();
  std::memcpy(g_return.active.data, record, static_cast<size_t>(data_bytes));
  std::memcpy(g_return.active.line_flags, record + data_bytes, static_cast<size_t>(flag_bytes));
  end_transfer();
  return 1;
}

void clear_copy_bookkeeping() {
  for (int form = 1; form < kFormCount; ++form) {
    FormEntry& row = g_return.catalog[form];
    row.copy_count = 0;
    row.first_copy = 0;
    row.last_copy = 0;
    row.resident_copy = 0;
  }
  g_return.copies.last_copy = 0;
}

int return_in_memory() { return is_main_form(g_return.copies.entries[0].form); }

int select_copy(int form, int copy) {
  if (form < 1 || form >= kFormCount) return 0;
  FormEntry& entry = g_return.catalog[form];
  int resident = entry.resident_copy;
  if (entry.max_copies <= 1 || resident == 0) {
    entry.resident_copy = static_cast<uint8_t>(copy);
    return 1;
  }
  if (resident == copy) return 1;
  // A copy that could not be written out stays resident: reading the next
  // copy over it would lose its data.
  if (!write_copy(resident)) return 0;
  if (copy_in_use(copy) && g_return.copies.entries[copy].work_file_position < 0) {
    init_form_data(form);
  } else if (!read_copy(copy)) {
    return 0;
  }
  entry.resident_copy = static_cast<uint8_t>(copy);
  return 1;
}
