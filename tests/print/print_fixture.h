// What the printing tests share: the print settings of a job printed to a
// file in the current directory, blank-padded settings texts, host files.
#pragma once
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "files/return_identity.h"
#include "platform/dosfs.h"
#include "print/print_engine.h"
#include "print/printer_driver.h"
#include "settings/settings.h"

inline std::string read_host_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A settings text of width characters, blank-padded.
inline void set_settings_text(char* field, int width, const char* text) {
  std::memset(field, ' ', static_cast<size_t>(width));
  std::memcpy(field, text, std::strlen(text));
  field[width] = 0;
}

// The 17 print options (the settings file's D record), an Epson 9-pin, no
// offsets, no init string, output to the current directory, the return
// named R1; the engine as at start-up.
inline void prepare_print_settings(const char* options) {
  PrinterSettings& p = g_settings.printer;
  std::memcpy(p.print_options, options, 17);
  p.printer_kind = '1';
  p.horizontal_offset_value = 0;
  p.vertical_offset_value = 0;
  set_settings_text(p.init_string, 40, "");
  compile_init_string();
  char here[kDosPathMax];
  dos_current_directory(here, kDosPathMax);
  std::strcpy(g_settings.print_dir, here);
  std::memcpy(g_return_id.name, "R1      ", 9);
  reset_print_engine();
}
