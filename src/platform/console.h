// The emulated PC text console: an 80x25 grid of character and attribute
// cells, the cursor, the keyboard and the lock keys. The program draws into
// g_screen; a ConsoleDriver shows it on a real terminal or keeps it for the
// scripted runner. Nothing above src/platform touches a terminal.
#pragma once
#include <cstdint>

#include "platform/keys.h"

constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;

struct Cell {
  uint8_t ch;    // code page 437 character
  uint8_t attr;  // PC attribute: bits 0-3 foreground, 4-6 background, 7 blink
};

// Bits of the BIOS shift-state word that the program reads.
constexpr uint16_t kShiftInsert = 0x80;
constexpr uint16_t kShiftCaps = 0x40;
constexpr uint16_t kShiftNum = 0x20;

// The cursor start line that hides the cursor.
constexpr uint8_t kCursorHidden = 0x20;

struct ConsoleScreen {
  Cell cells[kScreenRows][kScreenCols];  // [row 0..24][column 0..79]
  int cursor_row;          // 0-based
  int cursor_col;          // 0-based
  uint8_t cursor_start;    // scan line; kCursorHidden = hidden
  uint8_t cursor_end;      // scan line
};
extern ConsoleScreen g_screen;

// What a driver does for the console. Every entry is required.
struct ConsoleDriver {
  void (*present)();            // make the terminal show g_screen
  int (*key_waiting)();         // 1 when a key can be read without waiting
  KeyCode (*read_key)();        // waits for and removes the next key
  uint16_t (*shift_state)();    // kShiftCaps / kShiftNum as known, else 0
  void (*set_shift_state)(uint16_t state);  // the calculator's Num Lock
  void (*bell)();
  void (*suspend)();            // hand the terminal to a child program
  void (*resume)();             // take it back and repaint everything
  void (*end)(int status);      // end the program with this status; never returns
  // 1 when a key was pressed, without waiting at all (a long job's check
  // for Esc); null = never (a scripted console types keys only when the
  // program waits for them).
  int (*key_pressed)();
};
extern ConsoleDriver g_console_driver;

// Console operations; each presents the screen as needed before it waits.
void console_present();
int console_key_waiting();
int console_key_pressed();
KeyCode console_read_key();
uint16_t console_shift_state();
void console_set_shift_state(uint16_t state);
void console_bell();
void console_suspend();
void console_resume();
[[noreturn]] void console_end(int status);

// A line for standard error at the end, after the terminal is the user's
// again: why the program ended, where the last screen alone will not stay
// in view (a fatal start-up error). Kept until the end; "" = none.
void console_set_end_note(const char* text);
// Drivers' ends write the note (and a line end) once the terminal is back.
void write_console_end_note();

// Clears g_screen to spaces in attribute 0x07, cursor at 0,0 with shape 6..7.
void reset_console_screen();
