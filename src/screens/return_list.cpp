// The return directory's list screen: menu screen 8 with its mode and
// marking screens, the "File Search", the marking keys, and the picker that
// reads and shows the list until the user has chosen. Every row of the list
// screen is five fields of screen 8 whose values point at the entry's mark,
// its name and the row's texts, or at the all-NUL empty-row text for the
// rows past the last entry.
#include "screens/return_list.h"

#include <cstring>

#include "files/return_file.h"
#include "money/money.h"
#include "platform/dosfs.h"
#include "settings/settings.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "ui/entry.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/screen.h"

#include "form_lines.h"
#include "store/return_in_memory.h"

FileListState g_file_list;

namespace {


// Pages of the menu screens file.
constexpr int kListPage = 8;
constexpr int kMarkingHelpPage = 22;
constexpr int kChangeDirectoryPage = 29;

// Screen 8: the directory field, then five fields per row.
constexpr int kFieldsPerRow = 5;
enum RowField { kFieldMark = 0, kFieldName, kFieldDate, kFieldTime, kFieldDescription };

constexpr int kListTop = 3;
constexpr int kListBottom = 22;
constexpr int kSearchRow = 4;
constexpr int kSearchColumn = 35;
constexpr int kSearchTextColumn = 49;
constexpr int kPageHintRow = 22;
constexpr int kPageUpColumn = 11;
constexpr int kPageDownColumn = 17;

struct ModeRow {
  uint8_t screen;   // the mode's screen, drawn over the list
  uint8_t several;  // Space and "+" mark, the marking help is shown
  uint8_t all;      // F9 marks every entry
  uint8_t unmark;   // "-" clears a mark
  // An empty directory still shows the (empty) list with its F3, rather
  // than ending the command at the message: the federal program keeps its
  // files in a directory of its own, which a new user has rarely set yet.
  uint8_t list_when_empty;
};

constexpr ModeRow kModes[] = {
    {18, 0, 0, 0, 0},  // load
    {21, 1, 1, 1, 0},  // restore
    {20, 1, 0, 1, 0},  // delete
    {19, 1, 1, 1, 0},  // copy or move
    {9, 0, 0, 0, 1},   // federal import
    {23, 1, 1, 1, 0},  // print
};

const ModeRow& mode_row(FileListMode mode) {
  int index = mode <= kListPrint ? mode : kListLoad;
  return kModes[index];
}

// --- the list screen ------------------------------------------------------

// The description a row shows: the header's text with its trailing blanks
// cut, so that a return without a description shows nothing rather than
// the underscores of an empty field.
void fill_description(const DirectoryEntry& entry, FileListMode mode, char* description) {
  std::memset(description, 0, sizeof g_file_list.rows[0].description);
  if (g_settings.show_descriptions != 'Y') return;
  char path[kDosPathMax];
  if (mode == kListFederal) make_path(path, g_settings.federal_data_dir, entry.name, ".R93");
  else make_path(path, g_settings.data_dir, entry.name, kReturnExtension);
  char text[kDescriptionWidth + 1];
  int device_error = 0;
  if (!read_return_description(path, text, &device_error)) {
    if (device_error) show_message(kMsgDiskDriveError);
    return;
  }
  trim_right(text);
  copy_text(description, text, kDescriptionWidth);
}

void fill_rows(int count, FileListMode mode) {
  for (int r = 0; r < kListRowsPerPage; ++r) {
    FileListRow& row = g_file_list.rows[r];
    std::memset(&row, 0, sizeof row);
    int e = g_file_list.page_top + r;
    if (e >= count) continue;
    const DirectoryEntry& entry = g_return_directory.entries[e];
    fill_description(entry, mode, row.description);
    format_dos_date(entry.dos_date, row.date);
    format_dos_time(entry.dos_time, row.time);
  }
}

LineRecord* list_line(int r, int field) {
  int line = line::scrn1::list_directory + 1 + r * kFieldsPerRow + field;
  if (line >= g_return.catalog[kMenuForm].page_first_line[kListPage + 1]) return nullptr;
  return &g_return.menu_tables.lines[line];
}

void point_line(LineRecord* line, char* text, int size) { point_line_text(line, text, size); }

// The fields stop pointing at the caller's directory and marks once the
// list is left; with no value they draw nothing.
void release_list_fields() {
  point_line(&g_return.menu_tables.lines[line::scrn1::list_directory], nullptr, 0);
  for (int r = 0; r < kListRowsPerPage; ++r)
    for (int field = 0; field < kFieldsPerRow; ++field) point_line(list_line(r, field), nullptr, 0);
}

void point_list_fields(int count, char* directory, char* marks) {
  point_line(&g_return.menu_tables.lines[line::scrn1::list_directory], directory, kDirectoryWidth + 1);
  // An empty row's text stands in for every field, so it is as wide as the
  // widest of them.
  char* empty = g_return_directory.empty_row_text;
  static_assert(sizeof g_return_directory.empty_row_text >= sizeof FileListRow{}.description);
  for (int r = 0; r < kListRowsPerPage; ++r) {
    int e = g_file_list.page_top + r;
    FileListRow& row = g_file_list.rows[r];
    int used = e < count;
    point_line(list_line(r, kFieldMark), used ? marks + e : empty, 1);
    point_line(list_line(r, kFieldName), used ? g_return_directory.entries[e].name : empty,
               kDirectoryNameSlot);
    point_line(list_line(r, kFieldDate), used ? row.date : empty, sizeof row.date);
    point_line(list_line(r, kFieldTime), used ? row.time : empty, sizeof row.time);
    point_line(list_line(r, kFieldDescription), used ? row.description : empty, sizeof row.description);
  }
}

// Repaints the cells of a row, from before its mark to the end of its
// description, in the attribute.
void paint_row(int r, uint8_t attribute) {
  const LineRecord* mark = list_line(r, kFieldMark);
  const LineRecord* description = list_line(r, kFieldDescription);
  if (!mark || !description) return;
  g_ui.current_attr = attribute;
  int first = mark->column > 1 ? mark->column - 1 : mark->column;
  int last = description->column + description->width;
  if (last > 80) last = 80;
  for (int column = first; column <= last; ++column)
    put_char(mark->row, column, read_char_at(mark->row, column));
}

void set_list_keys(const ModeRow& mode) {
  reset_key_bar();
  set_key_label(kKeyF3, kLabelChgDir);
  if (mode.all) set_key_label(kKeyF9, kLabelAll);
  set_key_label(kKeyF10, kLabelReturn);
  draw_key_bar();
}

void draw_file_list(int count, char* directory, FileListMode mode, char* marks) {
  const ModeRow& row = mode_row(mode);
  set_list_keys(row);
  load_form(kMenuForm);
  point_list_fields(count, directory, marks);
  g_ui.current_attr = g_attrs.clear;
  clear_window(0, kListTop, 1, kListBottom, 80);
  draw_screen(kMenuForm, kListPage, 1);
  if (row.several) draw_screen(kMenuForm, kMarkingHelpPage, 1);
  draw_screen(kMenuForm, row.screen, 1);

  g_ui.current_attr = g_attrs.normal;
  put_text(kSearchRow, kSearchColumn, "File Search: [        ]");
  put_text(kSearchRow, kSearchTextColumn, g_file_list.search);
  g_ui.current_attr = g_attrs.emphasis;
  if (g_file_list.page_top != 0) put_text(kPageHintRow, kPageUpColumn, "PGUP");
  if (g_file_list.page_top + kListRowsPerPage < count)
    put_text(kPageHintRow, kPageDownColumn, "PGDN");
  if (count > 0) paint_row(g_file_list.current - g_file_list.page_top, g_attrs.highlight);
  set_cursor(kSearchRow, kSearchTextColumn + g_file_list.search_position);
  show_cursor();
}

void keep_on_page(int entry) {
  if (entry < g_file_list.page_top || entry >= g_file_list.page_top + kListRowsPerPage)
    g_file_list.page_top = entry;
}

void move_down(int count) {
  if (g_file_list.current < count - 1) ++g_file_list.current;
  keep_on_page(g_file_list.current);
}

void move_up() {
  if (g_file_list.current > 0) --g_file_list.current;
  keep_on_page(g_file_list.current);
}

void search_entries(int count) {
  int n = 0;
  while (n < kSearchWidth && g_file_list.search[n] != ' ') ++n;
  int found = -1;
  for (int e = 0; e < count && found < 0; ++e)
    if (compare_name_prefix(g_return_directory.entries[e].name, g_file_list.search, n) == 0) found = e;
  for (int e = 0; e < count && found < 0; ++e)
    if (compare_name_prefix(g_return_directory.entries[e].name, g_file_list.search, n) > 0) found = e;
  if (found < 0) return;
  g_file_list.current = found;
  keep_on_page(found);
}

int is_search_character(KeyCode key) { return key > ' ' && key < 127; }

// Screen 29: the list's directory edited in place. Whatever ends it, the
// list is read again from the directory as it then stands. Esc and F10
// leave without the field's check and put back the directory the list
// showed, so a mistyped drive neither keeps the user in the dialog nor
// becomes the list's directory.
void change_directory(char* directory) {
  g_return_directory.stale = 1;
  char before[kDosPathMax];
  copy_text(before, directory, kDosPathMax - 1);
  prepare_dialog_keys();
  load_form(kMenuForm);
  point_line(&g_return.menu_tables.lines[line::scrn1::change_directory], directory, kDirectoryWidth + 1);
  g_ui.current_attr = g_attrs.menu;
  draw_screen(kMenuForm, kChangeDirectoryPage, 1);
  set_unchecked_exits(kKeyEsc, kKeyF10);
  KeyCode key = edit_screen(kMenuForm, kChangeDirectoryPage);
  set_unchecked_exits();
  if (key == kKeyEsc || key == kKeyF10) std::strcpy(directory, before);
  point_line(&g_return.menu_tables.lines[line::scrn1::change_directory], nullptr, 0);
  g_ui.last_field_exit = 0;
  // The field keeps the blanks after what was typed; the directory does not.
  trim_right(directory);
}

int any_marked(int count, const char* marks) {
  for (int e = 0; e < count; ++e)
    if (marks[e] != kMarkBlank) return 1;
  return 0;
}

// The list's key loop; 0 after Enter, else the key that left it.
int run_file_list(int count, char* directory, FileListMode mode, char* marks) {
  if (count < 0) count = 0;
  if (count > kDirectoryEntryMax) count = kDirectoryEntryMax;
  const ModeRow& row = mode_row(mode);
  std::memset(marks, kMarkBlank, kDirectoryEntryMax);
  fill_text(g_file_list.search, ' ', kSearchWidth);
  g_file_list.search_position = 0;
  g_file_list.current = 0;
  g_file_list.page_top = 0;
  g_ui.current_attr = g_attrs.clear;
  clear_window(0, kListTop, 1, kListBottom, 80);
  int filled_top = -1;
  for (;;) {
    if (filled_top != g_file_list.page_top) {
      fill_rows(count, mode);
      filled_top = g_file_list.page_top;
    }
    draw_file_list(count, directory, mode, marks);
    wait_key();
    KeyCode key = read_key();
    int& current = g_file_list.current;
    int& top = g_file_list.page_top;
    switch (key) {
      case kKeyTab:
      case kKeyDown: move_down(count); break;
      case kKeyShiftTab:
      case kKeyUp: move_up(); break;
      case kKeyPgDn:
        if (top + kListRowsPerPage < count) {
          top += kListRowsPerPage;
          current = top;
        }
        break;
      case kKeyPgUp:
        if (top != 0) {
          top -= kListRowsPerPage;
          if (top < 0) top = 0;
          current = top;
        }
        break;
      case kKeyHome: top = current = 0; break;
      case kKeyEnd:
        if (count > 0) current = count - 1;
        keep_on_page(current);
        break;
      case kKeyF9:
        if (row.all) std::memset(marks, kCheckMark, static_cast<size_t>(count));
        break;
      case kKeyEnter:
        if (count > 0 && !any_marked(count, marks)) marks[current] = static_cast<char>(kCheckMark);
        hide_cursor();
        return 0;
      case kKeyEsc:
      case kKeyF10: hide_cursor(); return key;
      case kKeyF3:
        hide_cursor();
        change_directory(directory);
        return kKeyF3;
      case kKeyBackspace:
      case kKeyLeft:
        if (g_file_list.search_position > 0) --g_file_list.search_position;
        g_file_list.search[g_file_list.search_position] = ' ';
        search_entries(count);
        break;
      default:
        if (count > 0 && row.several && (key == kKeySpace || key == '+')) {
          char& mark = marks[current];
          mark = (key == '+' || mark == kMarkBlank) ? static_cast<char>(kCheckMark) : kMarkBlank;
          move_down(count);
        } else if (count > 0 && row.unmark && key == '-') {
          marks[current] = kMarkBlank;
          move_down(count);
        } else if (is_search_character(key) && key != '+') {
          char c = static_cast<char>(key);
          if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
          g_file_list.search[g_file_list.search_position] = c;
          if (g_file_list.search_position < kSearchWidth - 1) ++g_file_list.search_position;
          search_entries(count);
        }
        break;
    }
  }
}

}  // namespace

int read_return_directory(const char* directory, const char* extension) {
  if (return_directory_fresh(directory, extension)) return g_return_directory.count;
  show_status(kReadingStatus);
  int device_error = 0;
  int count = scan_return_directory(directory, extension, &device_error);
  // With the order "1" the list stays marked stale, so the directory is
  // read afresh next time.
  if (g_settings.sort_order != '1') {
    show_status(kSortingStatus);
    sort_return_directory(g_settings.sort_order);
  }
  clear_status();
  if (device_error) show_message(kMsgDiskDriveError);
  else if (count == 0) show_message(kMsgNoReturnsFound);
  else if (count == kDirectoryEntryMax) show_message(kMsgMaxReturnsListed);
  return count;
}

int show_file_list(int count, char* directory, FileListMode mode, char* marks) {
  int key = run_file_list(count, directory, mode, marks);
  release_list_fields();
  return key;
}

MessageCode choose_files(char* directory, const char* extension, FileListMode mode, char* marks) {
  char remembered[kDirectoryWidth + 1];
  copy_text(remembered, directory, kDirectoryWidth);
  std::memset(marks, kMarkBlank, kDirectoryEntryMax);
  const int list_when_empty = mode_row(mode).list_when_empty;
  for (;;) {
    int count = read_return_directory(directory, extension);
    if (count <= 0 && !list_when_empty) {
      if (std::strcmp(directory, remembered) == 0) return kMsgNoReturnsFound;
      copy_text(directory, remembered, kDirectoryWidth);
      std::memset(marks, kMarkBlank, kDirectoryEntryMax);
      return 0;
    }
    int key = show_file_list(count, directory, mode, marks);
    if (key == kKeyF3) continue;
    if (count > 0) return key == 0 ? 0 : kMsgLeftByUser;
    // Left from an empty list: nothing was chosen, and a directory without
    // a file to choose does not replace the one the list started from.
    copy_text(directory, remembered, kDirectoryWidth);
    std::memset(marks, kMarkBlank, kDirectoryEntryMax);
    return kMsgLeftByUser;
  }
}

MessageCode choose_return_file(char* name) {
  char marks[kDirectoryEntryMax];
  MessageCode chosen = choose_files(g_settings.data_dir, kReturnExtension, kListLoad, marks);
  if (chosen != 0) return chosen;
  for (int e = 0; e < g_return_directory.count; ++e) {
    if (marks[e] == kMarkBlank) continue;
    copy_text(name, g_return_directory.entries[e].name, 8);
    return 0;
  }
  return kMsgLeftByUser;
}
