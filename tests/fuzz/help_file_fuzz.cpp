// The help files as the viewer reads them: the first byte of the input
// chooses the topic (0 to 20; 0 reads a file without the header of topics),
// the rest is ZI93.H93. The topic and the text without its header are
// loaded, every page is drawn from every anchor and moved through with the
// viewer's keys, and the help menu opens the topic at a page as F1 does.
// Nothing may be read or written outside the viewer's buffer and the screen.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "help/help.h"
#include "platform/keys.h"
#include "screens/help_menu.h"
#include "screens/help_viewer.h"
#include "store/definitions.h"
#include "store/forms.h"

namespace {

void walk_pages() {
  for (int anchor = -1; anchor <= kHelpAnchorCount; ++anchor) {
    g_help.first_shown = anchor >= 0 && anchor < kHelpAnchorCount ? g_help.anchors[anchor] : 0;
    draw_help_page();
  }
  for (KeyCode key : {kKeyPgDn, kKeyDown, kKeyEnd, kKeyUp, kKeyPgUp, kKeyHome, KeyCode{'x'}}) {
    move_help_view(key);
    draw_help_page();
  }
  // To the last line, a page and a line at a time.
  for (int step = 0; step < 2 * kHelpBufferSize && help_page_end() < g_help.text_end; ++step) {
    move_help_view(step % 2 ? kKeyDown : kKeyPgDn);
    draw_help_page();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FuzzRun run;
  const int topic = data[0] % (kHelpHeaderOffsets + 2);
  DamagedFile help(kFormHelpFile, data + 1, size - 1);
  if (load_help_text(topic, kFormHelpFile) == 0) walk_pages();
  if (load_help_text(0, kFormHelpFile) == 0) walk_pages();
  // F1 and 1 on the topic's form, at a page that may be past the anchors.
  if (topic >= 1 && topic < kFormCount && load_form(topic)) {
    queue_keys({'1', kKeyPgDn, kKeyEnd, kKeyPgUp, kKeyEsc});
    help_menu(data[0] / (kHelpHeaderOffsets + 2));
  }
  return 0;
}
