/*
 * Stands in for the console driver with functions that share one global FakeConsole.
 * install_fake_console saves the driver in place, resets the fake and points the driver's entries
 * at these functions; a test then queues keys, runs program code and looks at what was noted.
 * Messages are noted while the program polls for a key, before fake_read_key hands that key over.
 * Keys queued before an install are lost, since it empties the queue.
 */
#include "support/fake_console.h"

#include <cstdio>
#include <cstdlib>

FakeConsole g_fake_console;

namespace {

ConsoleDriver g_saved_driver;
bool g_installed = false;

void fake_present() {
  if (g_fake_console.on_present) g_fake_console.on_present();
}

int fake_key_waiting() {
  FakeConsole& fake = g_fake_console;
  ++fake.polls;
  if (fake.polls == fake.caps_toggle_at) fake.shift ^= kShiftCaps;
  std::string message = message_text();
  // Compared with the last noted message alone: one that stays up over many polls is noted once,
  // but is noted again after a different one.
  if (!message.empty() && (fake.messages_seen.empty() || fake.messages_seen.back() != message))
    fake.messages_seen.push_back(message);
  // With idle_polls 2, polls 1 and 2 answer 0 and poll 3 answers 1, even on an empty queue, since
  // the fallback key can still be read.
  return fake.polls > fake.idle_polls;
}

int fake_key_pressed() {
  FakeConsole& fake = g_fake_console;
  ++fake.press_checks;
  return fake.press_at > 0 && fake.press_checks >= fake.press_at && !fake.keys.empty();
}

KeyCode fake_read_key() {
  FakeConsole& fake = g_fake_console;
  if (fake.on_read_key) fake.on_read_key();
  fake.shift_while_reading.push_back(fake.shift);
  if (fake.keep_screens) fake.screens_read.push_back(g_screen);
  if (fake.keys.empty()) {
    // With a limit of 3, three reads get the fallback key and the fourth aborts.
    if (fake.fallback_limit > 0 && ++fake.fallback_reads > fake.fallback_limit) {
      std::fprintf(stderr, "the keys ran out on a screen that does not end\n");
      std::abort();
    }
    return fake.fallback_key;
  }
  KeyCode key = fake.keys.front();
  fake.keys.pop_front();
  return key;
}

uint16_t fake_shift_state() { return g_fake_console.shift; }
void fake_set_shift_state(uint16_t state) { g_fake_console.shift = state; }
void fake_bell() { ++g_fake_console.bells; }

}  // namespace

void clear_fake_console(KeyCode fallback_key) {
  g_fake_console = FakeConsole{};
  g_fake_console.fallback_key = fallback_key;
}

void install_fake_console(KeyCode fallback_key) {
  // A second install must not save the fake itself as the driver to put back.
  if (!g_installed) g_saved_driver = g_console_driver;
  g_installed = true;
  clear_fake_console(fallback_key);
  g_console_driver.present = fake_present;
  g_console_driver.key_waiting = fake_key_waiting;
  g_console_driver.read_key = fake_read_key;
  g_console_driver.shift_state = fake_shift_state;
  g_console_driver.set_shift_state = fake_set_shift_state;
  g_console_driver.bell = fake_bell;
  g_console_driver.key_pressed = fake_key_pressed;
}

void remove_fake_console() {
  if (g_installed) g_console_driver = g_saved_driver;
  g_installed = false;
}

void set_keys(std::initializer_list<KeyCode> keys) { g_fake_console.keys.assign(keys); }

void add_keys(std::initializer_list<KeyCode> keys) {
  for (KeyCode key : keys) g_fake_console.keys.push_back(key);
}

void add_text(const std::string& text) {
  // Through uint8_t a byte such as 0xE4 stays 0xE4 where char is signed, instead of turning
  // negative.
  for (char c : text) g_fake_console.keys.push_back(static_cast<uint8_t>(c));
}

std::string screen_text(int row, int column, int count) {
  std::string text;
  for (int i = 0; i < count; ++i)
    text += static_cast<char>(g_screen.cells[row - 1][column - 1 + i].ch);
  return text;
}

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

std::string message_text() { return trimmed(screen_text(24, 3, 51)); }

bool message_seen(const std::string& text) {
  for (const std::string& seen : g_fake_console.messages_seen)
    if (seen == text) return true;
  return false;
}
