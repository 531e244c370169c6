// The settings file ZI93.OPT, read at start-up: the colours, printer and
// entry settings it gives are then used to draw and run a return, and the
// settings are written back as at the end of a session.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "settings/settings.h"
#include "store/forms.h"
#include "ui/menus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DamagedFile options("ZI93.OPT", data, size);
  FuzzRun run;
  for (int page = 1; page <= kMaxPages; ++page) draw_screen(kMenuForm, page, 1);
  tour_new_return(1);
  save_settings();
  return 0;
}
