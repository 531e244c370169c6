// The save dialog (screen 4 over the title screen), the question over an
// existing file (screen 5) or over one changed since it was loaded (screen
// 25) and the messages of a save or load, around the headless save and load
// of return_file.cpp.
#include "screens/return_dialogs.h"

#include "editor/result_line.h"

#include <cstring>

#include "files/return_directory.h"
#include "files/return_file.h"
#include "files/return_identity.h"
#include "files/return_memory.h"
#include "money/money.h"
#include "platform/dosfs.h"
#include "settings/settings.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "ui/entry.h"
#include "ui/kept_keys.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/screen.h"

#include "form_lines.h"
#include "store/return_in_memory.h"

namespace {

// Pages of the menu screens file that the save uses.
constexpr int kTitlePage = 1;
constexpr int kSaveDialogPage = 4;
constexpr int kOverwritePage = 5;
constexpr int kChangedFilePage = 25;

constexpr int kStatusRow = 24;
constexpr int kStatusColumn = 3;

void point_menu_line(int line, char* value, int size) {
  if (line >= 0 && line < kMaxLines) point_line_text(&g_return.menu_tables.lines[line], value, size);
}

// 1 when the directory, completed as a save completes it, is one to save in.
int directory_usable(const char* directory) {
  char completed[kDirectoryWidth + 4];
  copy_text(completed, directory, kDirectoryWidth);
  complete_drive_root(completed);
  return dos_is_directory(completed);
}

// Shows the dialog over the title screen and lets the user fill it in (the
// directory is kDirectoryWidth + 1 bytes); the key that ended it. The
// cursor starts on the name when the directory can be saved in as it
// stands, so that what is typed first is the name.
KeyCode run_save_dialog(char* directory) {
  prepare_dialog_keys();
  load_form(kMenuForm);
  point_menu_line(line::scrn1::save_directory, directory, kDirectoryWidth + 1);
  point_menu_line(line::scrn1::save_name, g_return_id.name, sizeof g_return_id.name);
  point_menu_line(line::scrn1::save_description, g_return_id.description, sizeof g_return_id.description);
  g_ui.current_attr = g_attrs.clear;
  clear_window(0, 2, 1, 23, 80);
  g_ui.current_attr = g_attrs.normal;
  draw_screen(kMenuForm, kTitlePage, 1);
  g_ui.current_attr = g_attrs.menu;
  draw_screen(kMenuForm, kSaveDialogPage, 1);
  // Esc and F10 leave without saving whatever the fields hold; the fields
  // are checked when the return is to be saved.
  set_unchecked_exits(kKeyEsc, kKeyF10);
  int start = directory_usable(directory) ? line::scrn1::save_name : line::scrn1::save_directory;
  KeyCode key = edit_screen(kMenuForm, kSaveDialogPage, start);
  set_unchecked_exits();
  return key;
}

// The question when the return file exists (screen 5), or when it changed
// since it was loaded (screen 25): '1' keep the file on the disk as the
// backup, '2' replace it, 0 do not save.
int ask_save_choice(int page) {
  load_form(kMenuForm);
  g_ui.current_attr = g_attrs.menu;
  draw_screen(kMenuForm, page, 1);
  hide_cursor();
  for (;;) {
    wait_key();
    KeyCode key = read_key();
    if (key == '1' || key == '2') return key;
    if (key == '3') return 0;
    beep();
    if (key == kKeyEsc) return 0;
  }
}

}  // namespace

MessageCode store_return(const char* directory) {
  int existing = 0;
  if (MessageCode error = find_saved_return(directory, g_return_id.name, &existing)) {
    show_message(error);
    return error;
  }
  // Another station's work is never replaced without the user's word: a
  // file it holds is not saved over, and one changed behind this return's
  // back is asked about in place of the plain question.
  MessageCode refused = check_save_target(directory, g_return_id.name);
  if (refused == kMsgReturnInUse) {
    show_message(refused);
    return refused;
  }
  int changed = refused == kMsgReturnChanged;
  int choice = '2';
  if (existing || changed) {
    choice = ask_save_choice(changed ? kChangedFilePage : kOverwritePage);
    if (choice == 0) return kMsgLeftByUser;
  }
  // Written directly rather than as a status text: it must not blink, and it
  // shows even while a message is pending. The header takes its time from
  // the clock as row 1 now shows it.
  update_clock();
  g_ui.current_attr = g_attrs.message;
  put_text(kStatusRow, kStatusColumn, kSavingStatus);
  MessageCode error = save_return_to(directory, g_return_id.name, choice == '1', changed);
  if (error != 0) show_message(error);
  return error;
}

MessageCode save_return() {
  char remembered_name[sizeof g_return_id.name];
  std::memcpy(remembered_name, g_return_id.name, sizeof remembered_name);
  // The dialog's field points at the directory, so it outlives the call.
  static char directory[kDirectoryWidth + 1];
  copy_text(directory, g_settings.data_dir, kDirectoryWidth);
  KeptKeys kept = keep_keys_of_screen();
  for (;;) {
    KeyCode key = run_save_dialog(directory);
    if (key == kKeyEsc || key == kKeyF10) {
      // A name left unchecked that no save would take is not kept.
      if (!is_return_name(g_return_id.name))
        std::memcpy(g_return_id.name, remembered_name, sizeof remembered_name);
      restore_keys_of_screen(kept);
      return kMsgLeftByUser;
    }
    if (key != kKeyF2 && key != '+') {
      beep();
      continue;
    }
    complete_drive_root(directory);
    if (!dos_is_directory(directory)) {
      show_message(kMsgPathInvalid);
      continue;
    }
    if (store_return(directory) != 0) continue;
    restore_keys_of_screen(kept);
    if (std::memcmp(remembered_name, g_return_id.name, sizeof remembered_name) != 0)
      g_return_directory.stale = 1;
    return 0;
  }
}

MessageCode load_return() {
  MessageCode error = load_return_from(g_settings.data_dir, g_return_id.name, recalculate_with_notice);
  if (error == 0) return 0;
  // The temp-storage failure has shown its message already.
  if (error != kMsgTempStorage) show_message(error);
  reset_return();
  return error;
}
