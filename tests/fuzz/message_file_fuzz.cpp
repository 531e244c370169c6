// The review's message file as the report writer reads it: the input is
// ZI93.MSG. The text of every code the review writes (and of an empty code)
// is copied into the report, which the viewer then loads and pages through
// as the review shows it.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "help/help.h"
#include "help/review_report.h"
#include "platform/dosfs.h"
#include "platform/keys.h"
#include "screens/help_viewer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzRun run;
  DamagedFile messages(kReviewMessageFile, data, size);
  DosFile* report = dos_open(kReviewReportFile, "wb");
  if (!report) return 0;
  for (const char* code : {"001", "002", "003", "004", "005", "006", "007", "008", "014", "PEN-1", ""})
    write_message(report, code);
  dos_close(report);
  if (load_help_text(0, kReviewReportFile) == 0) {
    for (int step = 0; step < 2 * kHelpBufferSize; ++step) {
      draw_help_page();
      if (help_page_end() >= g_help.text_end) break;
      move_help_view(kKeyPgDn);
    }
  }
  dos_delete(kReviewReportFile);
  return 0;
}
