// File maintenance on the screen: its menu (page 14 of the menu screens),
// the copy and move dialog (page 15) with the progress box, deleting and
// restoring saved returns from the file list, and deleting forms from the
// return in memory through the check-mark list of copies.
#include <cstdio>
#include <cstring>

#include "editor/copies.h"
#include "files/file_maintenance.h"
#include "screens/file_maintenance_menu.h"
#include "screens/return_list.h"
#include "files/return_file.h"
#include "files/return_identity.h"
#include "form_lines.h"
#include "money/money.h"
#include "platform/dosfs.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/copy_table.h"
#include "store/definitions.h"
#include "store/return_in_memory.h"
#include "ui/entry.h"
#include "ui/kept_keys.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace {

constexpr int kTitlePage = 1;
constexpr int kMaintenancePage = 14;
constexpr int kCopyDialogPage = 15;
constexpr int kSavedTop = 3;
constexpr int kSavedBottom = 22;
constexpr int kScreenWidth = 80;

// The progress box of a copy or move.
constexpr int kBoxTop = 12;
constexpr int kBoxBottom = 15;
constexpr int kBoxLeft = 17;
constexpr int kBoxRight = 80;
constexpr int kVerbRow = 13;
constexpr int kToRow = 14;
constexpr int kVerbColumn = 19;
constexpr int kPathColumn = 29;
constexpr int kPathRoom = kBoxRight - 1 - kPathColumn;

constexpr const char* kDeleteQuestion = "Are you sure you want to delete?";
constexpr const char* kDeletingStatus = "Deleting forms...";

void show_return_only_bar() {
  reset_key_bar();
  set_key_label(kKeyF10, kLabelReturn);
  draw_key_bar();
}

bool any_marked(const char* marks, int count) {
  for (int e = 0; e < count; ++e)
    if (marks[e] != kMarkBlank) return true;
  return false;
}

void point_menu_line(int line, char* value, int size) {
  if (line >= 0 && line < kMaxLines) point_line_text(&g_return.menu_tables.lines[line], value, size);
}

int field_width(int line) { return g_return.menu_tables.lines[line].width; }

void blank_field(char* text, int width) {
  std::memset(text, ' ', static_cast<size_t>(width));
  text[width] = 0;
}

// The page of the menu screens over the title screen, rows 2 to 23 cleared
// first.
void draw_over_title(int page) {
  select_form(kMenuForm);
  load_form(kMenuForm);
  g_ui.current_attr = g_attrs.clear;
  clear_window(0, 2, 1, 23, kScreenWidth);
  g_ui.current_attr = g_attrs.normal;
  draw_screen(kMenuForm, kTitlePage, 1);
  g_ui.current_attr = g_attrs.menu;
  draw_screen(kMenuForm, page, 1);
}

// The two directories, edited until the user goes on (1) or leaves (0).
// The field checks of the dialog refuse a TO directory equal to the FROM
// one as it is left; the same checks run again when F2 is pressed on the
// FROM field.
int run_copy_dialog(char* from, char* to) {
  prepare_dialog_keys();
  load_form(kMenuForm);
  point_menu_line(line::scrn1::copy_from_directory, from, kDirectoryWidth + 1);
  point_menu_line(line::scrn1::copy_to_directory, to, kDirectoryWidth + 1);
  for (;;) {
    draw_over_title(kCopyDialogPage);
    // Esc and F10 throw both directories away, so they leave whatever the
    // fields hold: a mistyped drive must not keep the user in the dialog.
    set_unchecked_exits(kKeyEsc, kKeyF10);
    KeyCode key = edit_screen(kMenuForm, kCopyDialogPage);
    set_unchecked_exits();
    if (key == kKeyEsc || key == kKeyF10) return 0;
    if (key != kKeyF2 && key != '+') {
      beep();
      continue;
    }
    complete_drive_root(from);
    trim_right(to);
    // TO is completed the way the paths built from it will be resolved, so
    // that what is checked is where the files go.
    char destination[kDirectoryWidth + 1];
    int refused = same_path_text(from, to) ? kMsgToSameAsFrom
                                           : complete_copy_destination(to, destination, sizeof destination);
    if (refused == 0) {
      copy_text(to, destination, kDirectoryWidth);
      if (same_path_text(from, to)) refused = kMsgToSameAsFrom;
    }
    if (refused == 0) return 1;
    show_message(static_cast<MessageCode>(refused));
    // The fields show the completed directories when the dialog comes back.
    int from_width = field_width(line::scrn1::copy_from_directory);
    int to_width = field_width(line::scrn1::copy_to_directory);
    for (int i = static_cast<int>(std::strlen(from)); i < from_width; ++i) from[i] = ' ';
    from[from_width] = 0;
    for (int i = static_cast<int>(std::strlen(to)); i < to_width; ++i) to[i] = ' ';
    to[to_width] = 0;
  }
}

void put_clipped(int row, int column, const char* text, int room) {
  char clipped[kScreenWidth + 1];
  copy_text(clipped, text, room < kScreenWidth ? room : kScreenWidth);
  put_text(row, column, clipped);
}

void show_progress(int move, const char* from_path, const char* to_path) {
  g_ui.current_attr = g_attrs.box;
  draw_box(kBoxTop, kBoxLeft, kBoxBottom, kBoxRight);
  g_ui.current_attr = g_attrs.menu;
  put_text(kVerbRow, kVerbColumn, move ? "Moving...." : "Copying...");
  put_clipped(kVerbRow, kPathColumn, from_path, kPathRoom);
  put_text(kToRow, kVerbColumn, "     to...");
  put_clipped(kToRow, kPathColumn, to_path, kPathRoom);
}

// What a file command did, on the message row until the next key: "2
// returns copied to B:\", "1 return deleted". done is the verb with what
// follows it; directory, when given, is where the returns went, left out
// when the line would not hold it. A command that did nothing (every file
// passed over as its own destination) says nothing.
void show_done(int count, const char* done, const char* directory) {
  if (count <= 0) return;
  char text[kNoticeMax + 1];
  std::snprintf(text, sizeof text, "%d %s %s", count, count == 1 ? "return" : "returns", done);
  if (directory && directory[0] != 0) {
    size_t length = std::strlen(directory);
    const char* end = directory[length - 1] == '\\' ? "" : "\\";
    char place[kNoticeMax + 1];
    int n = std::snprintf(place, sizeof place, "%s to %s%s", text, directory, end);
    if (n > 0 && n <= kNoticeMax) copy_text(text, place, kNoticeMax);
  }
  show_notice(text);
}

// The list of the data directory's files with the extension, read afresh,
// the screen's keys kept around it; choose_files's result.
MessageCode choose_in_data_dir(const char* extension, FileListMode mode, char* marks) {
  g_return_directory.stale = 1;
  KeptKeys kept = keep_keys_of_screen();
  MessageCode chosen = choose_files(g_settings.data_dir, extension, mode, marks);
  restore_keys_of_screen(kept);
  return chosen;
}

}  // namespace

void copy_or_move_returns(int move) {
  static char from[kDirectoryWidth + 1];
  static char to[kDirectoryWidth + 1];
  copy_text(from, g_settings.data_dir, kDirectoryWidth);
  blank_field(to, kDirectoryWidth);
  KeptKeys kept = keep_keys_of_screen();
  int accepted = run_copy_dialog(from, to);
  restore_keys_of_screen(kept);
  if (!accepted) return;
  g_return_directory.stale = 1;
  char marks[kDirectoryEntryMax];
  MessageCode chosen = choose_files(from, kReturnExtension, kListCopyMove, marks);
  restore_keys_of_screen(kept);
  int done = 0;
  bool failed = false;
  if (chosen == 0 && any_marked(marks, g_return_directory.count)) {
    for (int e = 0; e < g_return_directory.count; ++e) {
      if (marks[e] == kMarkBlank) continue;
      char from_path[kDosPathMax];
      char to_path[kDosPathMax];
      make_path(from_path, from, g_return_directory.entries[e].name, kReturnExtension);
      make_path(to_path, to, g_return_directory.entries[e].name, kReturnExtension);
      // Equal paths, or two spellings of one file, are passed over: a copy
      // onto itself would empty the return, and a move then delete it.
      if (same_file_path(from_path, to_path)) continue;
      show_progress(move, from_path, to_path);
      int result = copy_return_file(from_path, to_path, move);
      if (result == 0) ++done;
      if (result == 0 || result == kCopySameFile) continue;
      show_message(static_cast<MessageCode>(result));
      failed = true;
      if (result == kMsgCantOpenTaxFile || result == kMsgCantCreateTaxFile) break;
    }
    // A failure's message is what must be read; it stays.
    if (!failed) show_done(done, move ? "moved" : "copied", to);
  }
  g_return_directory.stale = 1;
}

void delete_returns() {
  char marks[kDirectoryEntryMax];
  MessageCode chosen = choose_in_data_dir(kReturnExtension, kListDelete, marks);
  g_return_directory.stale = 1;
  if (chosen != 0 || !any_marked(marks, g_return_directory.count)) return;
  if (!ask_yes_no(kDeleteQuestion)) return;
  int done = 0;
  MessageCode failure = 0;
  for (int e = 0; e < g_return_directory.count; ++e) {
    if (marks[e] == kMarkBlank) continue;
    char path[kDosPathMax];
    make_path(path, g_settings.data_dir, g_return_directory.entries[e].name, kReturnExtension);
    failure = static_cast<MessageCode>(delete_saved_file(path));
    if (failure != 0) break;
    ++done;
  }
  if (failure != 0) show_message(failure);
  else show_done(done, "deleted", nullptr);
  g_return_directory.stale = 1;
}

void restore_backups() {
  char marks[kDirectoryEntryMax];
  MessageCode chosen = choose_in_data_dir(kBackupExtension, kListRestore, marks);
  int done = 0;
  MessageCode failure = 0;
  for (int e = 0; chosen == 0 && e < g_return_directory.count; ++e) {
    if (marks[e] == kMarkBlank) continue;
    failure = static_cast<MessageCode>(restore_backup_file(g_settings.data_dir, g_return_directory.entries[e].name));
    if (failure != 0) break;
    ++done;
  }
  if (failure != 0) show_message(failure);
  else show_done(done, done == 1 ? "restored from its backup" : "restored from their backups", nullptr);
  g_return_directory.stale = 1;
}

void file_maintenance_menu() {
  static uint8_t saved_rows[(kSavedBottom - kSavedTop + 1) * kScreenWidth * 2];
  save_window(kSavedTop, 1, kSavedBottom, kScreenWidth, saved_rows);
  KeptKeys kept = keep_keys_of_screen();
  int16_t position = 0;
  for (;;) {
    show_return_only_bar();
    draw_over_title(kMaintenancePage);
    KeyCode key = read_menu_key_at(kMaintenancePage, &position);
    if (is_menu_leave_key(key)) break;
    switch (key) {
      case '1': copy_or_move_returns(0); break;
      case '2': delete_returns(); break;
      case '3': restore_backups(); break;
      case '4': copy_or_move_returns(1); break;
      default:
        show_message(kMsgInvalidValue);
        continue;
    }
    restore_window(kSavedTop, 1, kSavedBottom, kScreenWidth, saved_rows);
  }
  restore_window(kSavedTop, 1, kSavedBottom, kScreenWidth, saved_rows);
  restore_keys_of_screen(kept);
}

namespace {

void show_deleting_status() { show_status(kDeletingStatus); }

}  // namespace

MessageCode delete_forms() {
  if (check_copies(kDeleteFormsPage) != kKeyEnter) return kMsgLeftByUser;
  const CheckList& list = g_check_list;
  bool marked = false;
  for (int r = 0; r < list.count; ++r) marked = marked || list.mark[r] != kMarkBlank;
  if (list.count > 0 && list.mark[0] != kMarkBlank) {
    show_message(kMsgCantDeleteMain);
    return 0;
  }
  if (!marked || !ask_yes_no(kDeleteQuestion)) return 0;
  static_assert(kMarkBlank == ' ', "delete_marked_copies passes over blank marks");
  if (delete_marked_copies(list.copy, list.mark, list.count, show_deleting_status) > 0) {
    clear_status();
    g_return_id.saved = 0;
  }
  return 0;
}
