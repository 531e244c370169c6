// The return in memory as a whole: the work file's preparation, the reset
// of every record the return is held in, and the empty return on its main
// form.
#include "files/return_memory.h"

#include "store/result_cells.h"
#include "store/return_in_memory.h"
#include "store/transfer_area.h"
#include "files/return_identity.h"
#include "money/money.h"
#include "platform/dosfs.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/definitions.h"
#include "store/forms.h"

void drop_return_in_memory() {
  g_return.copies.entries[0].form = 0;
  g_return.copies.last_copy = 0;
  // Nothing in memory can be saved over its file any more: other stations
  // may have it.
  release_return_file();
}

MessageCode prepare_work_file(char purpose) {
  // Every device error is counted as the critical-error hook hears of it,
  // so a count that moved says the drive was not ready.
  const int device_errors = g_dos_device_errors;
  if (g_return.work_file.file) {
    dos_close(g_return.work_file.file);
    g_return.work_file.file = nullptr;
    dos_delete(g_return.work_file.path);
    drop_return_in_memory();
  }
  if (g_return.work_file.mode == 1) return 0;
  g_return.work_file.file = dos_create_fresh(g_return.work_file.path);
  if (!g_return.work_file.file)
    return g_dos_device_errors == device_errors ? kMsgInvalidTempDrive : kMsgTempDriveNotReady;
  int32_t needed = purpose == '1' ? 20000 : 12000;
  if (disk_free_space(g_return.work_file.temp_dir[0]) >= needed) return 0;
  return kMsgNoTempSpace;
}

void reset_return() {
  clear_copy_bookkeeping();
  drop_return_in_memory();
  clear_result_cells(&g_return.results);
  clear_federal_transfer_area();
  for (int slot = 1; slot <= g_return.catalog[12].max_copies && slot < 3; ++slot) g_return.results.nyc_code[slot] = ' ';
  for (int slot = 1; slot <= g_return.catalog[13].max_copies && slot < 3; ++slot) g_return.results.yonkers_code[slot] = ' ';
  blank_return_identity();
  g_return_id.saved = 1;
}

void begin_new_return(int main_form) {
  clear_copy_bookkeeping();
  g_return.active.page_holder = 0;
  g_return.store.resident_definition = -1;
  g_return.catalog[main_form].copy_count = 0;
  load_form(main_form);
  init_form_data(main_form);
  CopyEntry& main = g_return.copies.entries[0];
  main.form = static_cast<uint8_t>(main_form);
  main.copy_number = 1;
  main.parent_form = 0;
  main.parent_copy = 0;
  main.parent_line = 0;
  main.second_parent_line = 0;
  copy_text(main.line_label, "   ", 3);
  main.next_copy = 0;
  main.chain_depth = 0;
  main.work_file_position = -1;
  fill_text(main.description, ' ', 20);
}
