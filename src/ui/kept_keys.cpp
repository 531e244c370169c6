// Keeping and restoring a screen's keys around a command.
#include "ui/kept_keys.h"

#include <cstring>

// Saves the key state of g_ui by value and writes it back later, so that nested commands can each
// hold a copy of their own.
KeptKeys keep_keys_of_screen() {
  KeptKeys kept;
  std::memcpy(kept.key_bar, g_ui.key_bar, sizeof kept.key_bar);
  std::memcpy(kept.command_keys, g_ui.command_keys, sizeof kept.command_keys);
  kept.page_keys_move = g_ui.page_keys_move;
  kept.last_field_exit = g_ui.last_field_exit;
  return kept;
}

void restore_keys_of_screen(const KeptKeys& kept) {
  std::memcpy(g_ui.key_bar, kept.key_bar, sizeof kept.key_bar);
  std::memcpy(g_ui.command_keys, kept.command_keys, sizeof kept.command_keys);
  g_ui.page_keys_move = kept.page_keys_move;
  g_ui.last_field_exit = kept.last_field_exit;
  // The bar is drawn last so that it shows the restored labels.
  draw_key_bar();
}
