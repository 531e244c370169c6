// Fuzz target for the print file reader: the engine runs any bytes as the
// print file of a blank form in each print mode, and the skip rule's
// look-ahead scans them, without touching memory outside its buffers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/printer.h"
#include "print/print_engine.h"
#include "print/print_job.h"
#include "print/print_options.h"
#include "print/print_output.h"
#include "print/printer_driver.h"
#include "screens/print_questions_screen.h"
#include "settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 64 * 1024) return 0;
  std::vector<uint8_t> bytes(data, data + size);
  static int ready = 0;
  if (!ready) {
    default_settings();
    map_printer_port(1, "/dev/null");
    const char driver[] = "A=aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\nC=c\nD=d\nK=k\nL=l\nM=m\n";
    parse_driver_text(reinterpret_cast<const uint8_t*>(driver), sizeof driver - 1);
    ready = 1;
  }
  const int n = static_cast<int>(size);
  for (char mode : {'1', '2', '3', '4'}) {
    reset_print_engine();
    set_print_option(kOptPrintChoice, '4');
    set_print_option(kOptUnderline, 'Y');
    g_settings.printer.horizontal_offset_value = mode == '3' ? 150 : -5;
    g_settings.printer.vertical_offset_value = mode == '2' ? -3 : 2;
    PrintEngine& e = g_print_job.engine;
    e.form = 1;
    e.print_class = 'X';
    e.actual_mode = mode;
    e.wanted_section = mode == '3' ? '2' : mode;
    e.blank_forms = 1;
    fill_line_buffer(kLineBufferSize);
    if (open_print_output(screen_print_questions()) != 0) std::abort();
    print_file_bytes(bytes.data(), n);
    if (e.line_position < 0 || e.line_position > kLineBufferSize) std::abort();
    if (e.at < 0 || e.at > n) std::abort();
    // The look-ahead from the start.
    e.at = 0;
    page_is_empty();
    if (e.at < 0 || e.at > n) std::abort();
    close_print_output();
  }
  return 0;
}
