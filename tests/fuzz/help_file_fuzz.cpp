// Fuzz target of the help file reader: the input is a help file, loaded as
// the topic its first byte picks (through the header of offsets) and as a
// text without a header, and every page of it is drawn and moved through
// with the viewer's keys. Nothing may be read or written outside the
// viewer's buffer and the screen.
#include <cstddef>
#include <cstdint>

#include "fuzz_directory.h"
#include "help/help_text.h"
#include "platform/keys.h"

namespace {

void walk_pages() {
  for (int anchor = -1; anchor <= kHelpAnchorCount; ++anchor) {
    g_help.first_shown = anchor >= 0 && anchor < kHelpAnchorCount ? g_help.anchors[anchor] : 0;
    draw_help_page();
  }
  const KeyCode keys[] = {kKeyPgDn, kKeyDown, kKeyEnd, kKeyUp, kKeyPgUp, kKeyHome, 'x'};
  for (KeyCode key : keys) {
    move_help_view(key);
    draw_help_page();
  }
  // Down to the last line, a page and a line at a time.
  for (int step = 0; step < 2 * kHelpBufferSize && help_page_end() < g_help.text_end; ++step) {
    move_help_view(step % 2 ? kKeyDown : kKeyPgDn);
    draw_help_page();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!write_fuzz_file("FUZZ.H93", data, size)) return 0;
  int topic = size > 0 ? data[0] % (kHelpHeaderOffsets + 2) : 1;
  if (load_help_text(topic, "FUZZ.H93")) walk_pages();
  if (load_help_text(0, "FUZZ.H93")) walk_pages();
  return 0;
}
