// The form catalogue NYFORMS.S93, read at start-up; its titles, codes and
// copy limits then reach the forms lists, the copy lists and the editor.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DamagedFile catalogue("NYFORMS.S93", data, size);
  FuzzRun run;
  tour_new_return(1);
  tour_new_return(3);
  return 0;
}
