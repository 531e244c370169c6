// The menu screens files as the program reads and draws them: the first byte
// of the input chooses NYSCRN1.S93 (even) or NYSCRN3.S93 (odd), the rest is
// the file. Every page is drawn and run as a menu,
// then the editor's screens that point their fields at the program's own
// texts (lists, calculator, tax summary, setup, dialogs) are walked through.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "money/money.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "ui/menus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FuzzRun run;
  // The screens are first used with the good files, so the damaged file is
  // read over what they left, as when the program changes screens files.
  tour_new_return(1);
  const char* name = (data[0] & 1) ? "NYSCRN3.S93" : "NYSCRN1.S93";
  DamagedFile screens(name, data + 1, size - 1);
  copy_text(g_return.store.screens_file_name, name, 12);
  g_return.catalog[kMenuForm].copy_count = 0;  // read the file again
  if (!load_form(kMenuForm)) return 0;
  for (int page = 1; page <= kMaxPages; ++page) {
    draw_screen(kMenuForm, page, 1);
  }
  // Every page as a menu: moving over its items, then leaving.
  for (int page = 1; page <= kMaxPages; ++page) {
    queue_keys({kKeyDown, kKeyDown, kKeyUp, kKeyRight, kKeyEsc});
    read_menu_key(page);
  }
  copy_text(g_return.store.screens_file_name, "NYSCRN1.S93", 12);
  tour_new_return(1);
  return 0;
}
