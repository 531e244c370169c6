// The key bar and entry keys of a screen, kept while a command sets up its
// own and put back when it returns, so the caller's screen goes on with the
// keys it had.
#pragma once
#include <cstdint>

#include "ui/screen.h"

struct KeptKeys {
  uint16_t key_bar[kKeyBarSlots];
  KeyCode command_keys[kCommandKeyMax];
  uint8_t page_keys_move;
  int16_t last_field_exit;
};

KeptKeys keep_keys_of_screen();
// Puts the keys back and draws the key bar.
void restore_keys_of_screen(const KeptKeys& kept);
