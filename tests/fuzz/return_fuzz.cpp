// A saved return (.NY3) loaded as the return menu loads one, then computed,
// walked through in the editor and written again into a scratch file.
#include <cstddef>
#include <cstdint>

#include "calc/recalc.h"
#include "screens/return_dialogs.h"
#include "files/return_file.h"
#include "files/return_identity.h"
#include "files/return_memory.h"
#include "fuzz/fuzz_support.h"
#include "money/money.h"
#include "platform/dosfs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRun run;
  DamagedFile saved("FUZZ.NY3", data, size);
  if (prepare_work_file('2') != 0) return 0;
  reset_return();
  copy_text(g_return_id.name, "FUZZ    ", 8);
  if (load_return() != 0) return 0;
  recalculate_all();
  tour_editor();
  DosFile* out = dos_open("RESAVED.NY3", "wb");
  if (out) {
    write_return_records(out);
    dos_close(out);
  }
  return 0;
}
