// The form definitions file ZI93.S93: its header read with the catalogue,
// then every form's definition loaded, emptied and drawn page by page, and a
// return of each main form computed and walked through in the editor.
#include <cstddef>
#include <cstdint>

#include "calc/recalc.h"
#include "fuzz/fuzz_support.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "ui/menus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DamagedFile definitions("ZI93.S93", data, size);
  FuzzRun run;
  for (int form = 1; form < kFormCount; ++form) {
    if (!load_form(form)) continue;
    init_form_data(form);
    for (int page = 1; page <= g_return.catalog[form].page_count; ++page) draw_screen(form, page, 1);
  }
  for (int main_form = 1; main_form <= 3; ++main_form) tour_new_return(main_form);
  recalculate_all();
  return 0;
}
