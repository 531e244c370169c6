// The spine of the program: start-up (the screen around the engine's own),
// the main menu, the return menu and the orderly end.
#include "app/program.h"

#include <cstdio>
#include <cstring>

#include "editor/editor_state.h"
#include "editor/form_editor.h"
#include "engine/engine.h"
#include "files/return_identity.h"
#include "files/return_memory.h"
#include "money/money.h"
#include "platform/console.h"
#include "screens/federal_link.h"
#include "screens/file_maintenance_menu.h"
#include "screens/print_dialogs.h"
#include "screens/return_dialogs.h"
#include "screens/return_list.h"
#include "screens/setup_menu.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/result_cells.h"
#include "store/return_in_memory.h"
#include "store/transfer_area.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/screen.h"

// Brings the program up, runs its two menu loops and takes it down again. The menus turn keys into
// commands; the return menu prepares the work file and resets the return before it starts or loads
// one, then hands over to the form editor. The handle in g_work_file and the main form's entry in
// g_copies are shared by these steps: leaving the return menu closes the files but keeps the
// return in memory, and resuming opens the work file again. Settings must be loaded before the
// work file's path is made, because its directory comes from them.
ProgramState g_program;

namespace {

// The menu pages of the main menu screens file.
constexpr int kTitlePage = 1;
constexpr int kMainMenuPage = 2;
constexpr int kReturnMenuPage = 3;

void close_program_files() {
  dos_close_all();
  g_return.work_file.file = nullptr;
}

// The return menu's load command: 0 when a return was loaded;
// kMsgNoReturnsFound when there is nothing to load; kMsgLeftByUser when the
// list was left; the load's message (shown) when it failed.
MessageCode load_command() {
  char name[13];
  MessageCode chosen = choose_return_file(name);
  if (chosen != 0) return chosen;
  copy_text(g_return_id.name, name, 8);
  show_status("Loading tax return...");
  if (MessageCode failed = load_return()) return failed;
  clear_status();
  return 0;
}

// 1 when the editor ran on the return in memory.
int resume_return() {
  if (!return_in_memory()) {
    show_message(kMsgFirstLoadReturn);
    return 0;
  }
  if (g_return.work_file.mode == 2 && g_return.work_file.file == nullptr) {
    g_return.work_file.file = dos_open(g_return.work_file.path, "r+b");
    if (!g_return.work_file.file) g_return.work_file.file = dos_create_fresh(g_return.work_file.path);
    if (!g_return.work_file.file) {
      show_message(kMsgFirstLoadReturn);
      return 0;
    }
  }
  edit_form_copy(0);
  return 1;
}

}  // namespace

void critical_error_handler(int device_error_code) {
  g_program_place.last_device_error = static_cast<uint16_t>(device_error_code & 0x0F);
}

namespace {

// The file a failed start-up load could not use, named on the message row
// after the message; the line for standard error names its host path too.
void name_troubled_file(MessageCode code) {
  const DataFileTrouble& trouble = g_data_file_trouble;
  if (code == kMsgProgramDisk && trouble.name[0] != '\0') {
    char shown[kScreenCols + 1];
    std::snprintf(shown, sizeof shown, "(%s %s)", trouble.name, trouble.damaged ? "damaged" : "not found");
    add_to_message(code, shown);
  }
  char note[kDosPathMax * 4 + 160];
  describe_start_failure(code, note, sizeof note);
  console_set_end_note(note);
}

}  // namespace

void fatal_error(MessageCode code) {
  show_message(code);
  name_troubled_file(code);
  show_cursor();
  console_end(8);
}

namespace {

// The screen's steps between the engine's: the driver's notice on row 24,
// the cursor hidden from then on, and the definitions' status texts; then,
// once the memory is ready, the screen cleared for the menus.
void show_driver_notice(MessageCode notice) {
  if (notice) show_message(notice);
  save_cursor_shape();
  hide_cursor();
  g_definition_notice = {show_status, clear_status};
}

void clear_for_menus() {
  g_ui.current_attr = g_attrs.normal;
  clear_window(0, 1, 1, 25, 80);
}

}  // namespace

void initialise_program(const char* program_path) {
  // The video layer: the console keeps an 80x25 colour text screen.
  reset_console_screen();
  g_ui.display_kind = 'C';
  std::memset(g_return_directory.empty_row_text, 0, sizeof g_return_directory.empty_row_text);
  g_critical_error_hook = critical_error_handler;
  g_program_place.last_device_error = 255;
  // The settings loaded by the engine colour the screen through these.
  g_settings_notice = kScreenSettingsNotice;

  MessageCode fatal = 0;
  if (!start_engine(program_path, {show_driver_notice, clear_for_menus}, &fatal)) fatal_error(fatal);
}

// A key other than a blank is handled as if it had been typed at the first menu, so '1' goes
// straight to the return menu. Later keys are read from the keyboard.
void run_main_menu(char initial_key) {
  clear_window(0, 1, 1, 25, 80);
  int redraw = 1;
  KeyCode pending = initial_key == ' ' ? 0 : static_cast<uint8_t>(initial_key);
  for (;;) {
    prepare_menu_keys();
    if (redraw) {
      g_ui.current_attr = g_attrs.clear;
      // A pending message keeps rows 24 and 25 from being cleared, so it can still be read under
      // the new menu.
      clear_window(0, 1, 1, g_ui.message_pending ? 23 : 25, 80);
      g_ui.last_clock[0] = '\0';
      draw_key_bar();
      select_form(kMenuForm);
      g_ui.current_attr = g_attrs.title;
      draw_screen(kMenuForm, kTitlePage, 1);
      g_ui.current_attr = g_attrs.menu;
      draw_screen(kMenuForm, kMainMenuPage, 1);
    }
    KeyCode key;
    if (pending != 0) {
      key = pending;
      pending = 0;
    } else {
      // g_menu_position is shared with the return menu, which sets it to 0, so this menu keeps its
      // own copy between keys.
      g_menu_position = g_program.main_menu_position;
      key = read_menu_key(kMainMenuPage);
      g_program.main_menu_position = g_menu_position;
      // Redrawing is the rule after each key read; only an invalid key or the result of
      // print_from_disk can turn it off.
      redraw = 1;
    }
    if (is_menu_leave_key(key)) return;
    switch (key) {
      case '1': run_return_menu(); break;
      case '2': redraw = print_from_disk(); break;
      case '4': setup_menu(); break;
      case '5': file_maintenance_menu(); break;
      case '6': federal_link_menu(); break;
      default:
        show_message(kMsgInvalidValue);
        redraw = 0;
        break;
    }
  }
}

void run_return_menu() {
  prepare_menu_keys();
  int leave = 0;
  while (!leave) {
    select_form(kMenuForm);
    draw_key_bar();
    g_ui.current_attr = g_attrs.normal;
    draw_screen(kMenuForm, kTitlePage, 1);
    g_ui.current_attr = g_attrs.menu;
    draw_screen(kMenuForm, kReturnMenuPage, 1);
    g_menu_position = 0;
    KeyCode key = read_menu_key(kReturnMenuPage);
    int main_form = 0;
    switch (key) {
      case '1': main_form = 1; break;
      case 'A': case 'a': main_form = 2; break;
      case 'N': case 'n': main_form = 3; break;
      case '2':
        if (MessageCode refused = prepare_work_file('2')) {
          show_message(refused);
        } else {
          reset_return();
          MessageCode result = load_command();
          if (result == 0) edit_form_copy(0);
          leave = result != kMsgNoReturnsFound;
        }
        break;
      case '3':
        leave = resume_return();
        break;
      default:
        if (is_menu_leave_key(key)) leave = 1;
        else show_message(kMsgInvalidValue);
        break;
    }
    if (main_form != 0) {
      if (MessageCode refused = prepare_work_file('1')) {
        show_message(refused);
      } else {
        reset_return();
        start_new_return(main_form);
        leave = 1;
      }
    }
  }
  close_program_files();
}

void start_new_return(int main_form) {
  g_ui.message_pending = 0;
  begin_new_return(main_form);
  edit_form_copy(0);
}

void shut_down() {
  g_ui.current_attr = g_attrs.normal;
  clear_window(0, 1, 1, 25, 80);
  show_cursor();
  save_settings();
  close_program_files();
  dos_delete(g_return.work_file.path);
}

int run_program(int argc, char** argv) {
  initialise_program(argc > 0 ? argv[0] : "");
  char initial_key = ' ';
  if (argc > 1 && argv[1][0] != '\0') initial_key = argv[1][0];
  run_main_menu(initial_key);
  shut_down();
  put_text(10, 27, "THANK YOU for using Quillex");
  return 0;
}
