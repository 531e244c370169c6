// The console cell buffer and the dispatch to the installed driver.
#include "platform/console.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

ConsoleScreen g_screen;

namespace {
struct ConsoleEndNote {
  char text[256];
};
ConsoleEndNote g_end_note;

void null_present() {}
int null_key_waiting() { return 0; }
KeyCode null_read_key() { return kKeyEsc; }
uint16_t null_shift_state() { return 0; }
void null_set_shift_state(uint16_t) {}
void null_bell() {}
void null_suspend() {}
void null_resume() {}
[[noreturn]] void null_end(int status) {
  write_console_end_note();
  std::exit(status);
}
}  // namespace

// Until a driver is installed (unit tests), the console draws into memory,
// has no keys and ends the process plainly.
ConsoleDriver g_console_driver = {null_present, null_key_waiting, null_read_key,
                                  null_shift_state, null_set_shift_state, null_bell,
                                  null_suspend, null_resume, null_end};

void console_present() { g_console_driver.present(); }
int console_key_waiting() { return g_console_driver.key_waiting(); }
int console_key_pressed() { return g_console_driver.key_pressed ? g_console_driver.key_pressed() : 0; }
KeyCode console_read_key() { return g_console_driver.read_key(); }
uint16_t console_shift_state() { return g_console_driver.shift_state(); }
void console_set_shift_state(uint16_t state) { g_console_driver.set_shift_state(state); }
void console_bell() { g_console_driver.bell(); }
void console_suspend() { g_console_driver.suspend(); }
void console_resume() { g_console_driver.resume(); }
// A driver's end does not come back; if one ever did, the process still ends
// here with the status asked for, as every caller expects.
void console_end(int status) {
  g_console_driver.end(status);
  std::exit(status);
}

void console_set_end_note(const char* text) {
  std::snprintf(g_end_note.text, sizeof g_end_note.text, "%s", text ? text : "");
}

void write_console_end_note() {
  if (g_end_note.text[0] == '\0') return;
  std::fprintf(stderr, "%s\n", g_end_note.text);
  std::fflush(stderr);
}

void reset_console_screen() {
  for (auto& row : g_screen.cells)
    for (auto& cell : row) cell = Cell{' ', 0x07};
  g_screen.cursor_row = 0;
  g_screen.cursor_col = 0;
  g_screen.cursor_start = 6;
  g_screen.cursor_end = 7;
}
