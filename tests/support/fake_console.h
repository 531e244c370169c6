// A scripted console driver for the unit tests: keys fed from a queue, the
// bell counted, the shift state held, and what the program showed while it
// waited for a key noted for the test to look at.
#pragma once
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/keys.h"

struct FakeConsole {
  std::deque<KeyCode> keys;
  // Read once the queue is empty: a key that ends whatever screen is open,
  // so that a loop that refuses to end cannot hang a test.
  KeyCode fallback_key = kKeyEsc;
  // With a limit, a test that keeps reading the fallback key (a screen that
  // refuses it) is aborted after that many reads rather than left to spin.
  int fallback_limit = 0;
  int fallback_reads = 0;
  int bells = 0;
  uint16_t shift = 0;
  std::vector<uint16_t> shift_while_reading;
  // Keys become waiting only after idle_polls polls; Caps Lock switches on
  // poll number caps_toggle_at (0 = never).
  int polls = 0;
  int idle_polls = 0;
  int caps_toggle_at = 0;
  // A message is cleared by the first key after it, so row 24 is noted while
  // the program polls for that key.
  std::vector<std::string> messages_seen;
  // With keep_screens, the whole screen as it stood at every key read.
  bool keep_screens = false;
  std::vector<ConsoleScreen> screens_read;
  void (*on_present)() = nullptr;
  // A long job's checks for a key pressed while it works: the first key of
  // the queue counts as pressed from check number press_at on (0 = never).
  int press_at = 0;
  int press_checks = 0;
  // Called before each key is read, with the queue as it stands.
  void (*on_read_key)() = nullptr;
};
extern FakeConsole g_fake_console;

// Puts the fake in place of the console driver, emptied and with the given
// fallback key; remove_fake_console puts the driver from before back.
void install_fake_console(KeyCode fallback_key = kKeyEsc);
void remove_fake_console();
// Empties the fake without touching the installed driver.
void clear_fake_console(KeyCode fallback_key = kKeyEsc);

void set_keys(std::initializer_list<KeyCode> keys);  // replaces the queue
void add_keys(std::initializer_list<KeyCode> keys);  // appends to it
void add_text(const std::string& text);               // one key per character

// Screen text at row, column (1-based), one byte per cell.
std::string screen_text(int row, int column, int count);
// Without trailing blanks and NULs.
std::string trimmed(std::string text);
// The message area of row 24 as shown, trimmed.
std::string message_text();
bool message_seen(const std::string& text);
