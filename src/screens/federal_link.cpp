// Running the federal program. The module steps aside as at its orderly end
// (settings saved, files closed), but a return still in memory keeps its
// work file, so that resuming it afterwards finds every copy it swapped out.
#include "screens/federal_link.h"

#include "money/money.h"
#include "platform/dosfs.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "settings/settings.h"
#include "screens/setup_menu.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "ui/entry.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace {

const char kLinkScreens[] = "NYSCRN3.S93";
const char kFederalProgram[] = "VAD93.EXE";

constexpr int kLinkPage = 7;

void load_screens(const char* name) {
  select_form(kMenuForm);
  copy_text(g_return.store.screens_file_name, name, 12);
  g_return.catalog[kMenuForm].copy_count = 0;  // read it again
  load_form(kMenuForm);
}

int point_directory_line() {
  Settings& s = g_settings;
  const SettingSlot slot = text_slot(s.federal_program_dir, sizeof s.federal_program_dir);
  return point_page_lines(kLinkPage, &slot, 1);
}

}  // namespace

int run_federal_program() {
  g_ui.current_attr = g_attrs.normal;
  clear_window(0, 1, 1, 25, 80);
  // The clock and lock indicators come back with the next key.
  g_ui.last_clock[0] = '\0';
  g_ui.last_lock_state = 0xFFFF;
  show_cursor();
  save_settings();
  dos_close_all();
  g_return.work_file.file = nullptr;
  if (!return_in_memory()) dos_delete(g_return.work_file.path);
  show_cursor();

  char path[kDosPathMax];
  make_path(path, g_settings.federal_program_dir, kFederalProgram, "");
  int status = 0;
  switch (run_child_program(path, &status)) {
    case kChildNotFound:
      show_message(kMsgFederalNotFound);
      return 0;
    case kChildNoMemory:
      show_message(kMsgNoMemory);
      return 0;
    default:
      return 1;
  }
}

void federal_link_menu() {
  load_screens(kLinkScreens);
  if (!point_directory_line()) {
    // Without its directory field the screen would run a program from a
    // place nobody can see or change.
    show_message(kMsgProgramDisk);
    load_screens(kMainScreensFile);
    return;
  }

  prepare_menu_keys();

  for (;;) {
    select_form(kMenuForm);
    draw_key_bar();
    g_ui.current_attr = g_attrs.menu;
    draw_screen(kMenuForm, kLinkPage, 1);
    KeyCode key = edit_screen(kMenuForm, kLinkPage);
    // The settings keep the directory as typed, without the field's blanks.
    trim_right(g_settings.federal_program_dir);
    if (key == kKeyEsc || key == kKeyF10) break;
    if (key == kKeyEnter) run_federal_program();
    point_directory_line();
  }
  load_screens(kMainScreensFile);
}
