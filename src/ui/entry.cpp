// Typing a line's value in place on the screen, through the typing rules of
// store/line_typing, and moving between the input lines and pages of a form.
#include "ui/entry.h"

#include <cstring>

#include "files/file_maintenance.h"
#include "money/money.h"
#include "platform/bytes.h"
#include "platform/dosfs.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/screen.h"

EntryState g_entry;

namespace {

enum KeyClass {
  kClassCommand = -1,
  kClassEditing = 0,
  kClassDigit = 1,
  kClassLetter = 2,
  kClassSpace = 3,
  kClassPunctuation = 4,
  kClassMovement = 5,
};

// The rows a page change clears before the new page is drawn.
constexpr int kPageTop = 3;
constexpr int kPageBottom = 22;
constexpr int kRightEdge = 80;

// Pages and lines of the setup and printer screens whose values are checked.
constexpr int kGeneralPage = 3;
constexpr int kSortOrderLine = 6;
constexpr int kColourPage = 4;
constexpr int kColourLines = 10;
constexpr int kHighestColour = 15;
constexpr int kPrinterPage = 8;
constexpr int kPrinterPortLine = 4;
constexpr int kControlCodePage = 5;
constexpr int kHighestByte = 255;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_printable(KeyCode key) { return key >= 33 && key <= 126; }
char upper_case(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool same_ignoring_case(const char* a, const char* b) {
  for (int i = 0;; ++i) {
    if (upper_case(a[i]) != upper_case(b[i])) return false;
    if (a[i] == 0) return true;
  }
}

// tab_leaves: Tab and Shift-Tab go to the next or previous field even in a
// long field (a directory, where nobody tabs inside the path).
int key_class(KeyCode key, int width, bool tab_leaves) {
  if (is_command_key(key)) return kClassCommand;
  if (key >= '0' && key <= '9') return kClassDigit;
  if (key < 128 && is_letter(static_cast<char>(key))) return kClassLetter;
  if (key == kKeySpace) return kClassSpace;
  if (is_printable(key)) return kClassPunctuation;
  switch (key) {
    case kKeyTab:
    case kKeyShiftTab:
      if (tab_leaves) return kClassMovement;
      [[fallthrough]];
    case kKeyHome:
    case kKeyEnd:
      // A long text field uses these to move inside itself.
      return width >= kWideFieldWidth ? kClassEditing : kClassMovement;
    case kKeyEnter:
    case kKeyUp:
    case kKeyDown:
      return kClassMovement;
    case kKeyPgUp:
    case kKeyPgDn:
      return g_ui.page_keys_move ? kClassMovement : kClassEditing;
    default:
      return kClassEditing;
  }
}

// --- lines and pages -------------------------------------------------------

bool valid_form(int form) { return form >= 0 && form < kFormCount; }

int line_count(int form) { return valid_form(form) ? g_return.catalog[form].last_line + 1 : 0; }

const LineRecord* form_lines(int form) {
  return form == kMenuForm ? g_return.menu_tables.lines : g_return.form_tables.lines;
}

bool is_input_line(int form, int line) {
  if (line < 0 || line >= line_count(form)) return false;
  return (form_lines(form)[line].kind & kKindNotInput) == 0;
}

// --- the field ---------------------------------------------------------------

void set_insert_mode(int on) {
  g_ui.insert_mode = static_cast<uint8_t>(on ? 1 : 0);
  g_ui.current_attr = on ? g_attrs.title : g_attrs.clear;
  put_text(kInsertRow, kInsertColumn, on ? "INS" : "   ");
}

// The field with a space on either side, as it is shown while it is typed.
void draw_field(const LineRecord& line, uint8_t attribute) {
  g_ui.current_attr = attribute;
  put_char(line.row, line.column - 1, ' ');
  for (int i = 0; i < g_entry.field.width; ++i)
    put_char(line.row, line.column + i, static_cast<uint8_t>(g_entry.field.text[i]));
  put_char(line.row, line.column + g_entry.field.width, ' ');
}

// One editing key at place n; returns the key when it ends the entry.
KeyCode apply_editing_key(KeyCode key, int* n) {
  char* buffer = g_entry.field.text;
  int width = g_entry.field.width;
  int last = width - 1;
  switch (key) {
    case kKeyBackspace:
      rub_out_character(&g_entry.field, n);
      return 0;
    case kKeyLeft:
      if (*n > 0) --*n;
      return 0;
    case kKeyRight:
      if (*n < last) ++*n;
      return 0;
    case kKeyIns:
      set_insert_mode(!g_ui.insert_mode);
      return 0;
    case kKeyDel:
      std::memmove(buffer + *n, buffer + *n + 1, static_cast<size_t>(last - *n));
      buffer[last] = ' ';
      return 0;
    case kKeyCtrlEnd:
      for (int i = *n; i < width; ++i) buffer[i] = ' ';
      return 0;
    default:
      break;
  }
  if (width >= kWideFieldWidth) {
    switch (key) {
      case kKeyTab:
        *n += 5;
        if (*n > last) return kKeyTab;
        return 0;
      case kKeyShiftTab:
        *n -= 5;
        if (*n < 0) return kKeyShiftTab;
        return 0;
      case kKeyEnd:
        *n = end_of_text(buffer);
        return 0;
      case kKeyHome:
        *n = 0;
        return 0;
      default:
        break;
    }
  }
  beep();
  return 0;
}

// --- checks of menu-form values ---------------------------------------------

// The text value of a line, cut after its last non-space character.
void trimmed_text_value(const LineRecord& line, char* out) {
  out[0] = 0;
  if (!line.value || (line.kind & kKindCodeMask) != kKindA) return;
  int width = line.width < kEditBufferSize ? line.width : kEditBufferSize - 1;
  copy_text(out, reinterpret_cast<const char*>(line.value), width);
  trim_right(out);
}

void store_text_value(const LineRecord& line, const char* text) {
  char* value = reinterpret_cast<char*>(line.value);
  int i = 0;
  for (; i < line.width && text[i] != 0; ++i) value[i] = text[i];
  for (; i < line.width; ++i) value[i] = ' ';
  value[line.width] = 0;
}

int check_directory(int page, const LineRecord& line) {
  if (!line.value || (line.kind & kKindCodeMask) != kKindA) return 1;
  char text[kEditBufferSize];
  trimmed_text_value(line, text);
  if (text[0] == 0) return 1;
  char letter = upper_case(text[0]);
  if (letter < 'A' || letter > 'Z') {
    show_message(kMsgPathInvalid);
    return 0;
  }
  if (std::strlen(text) > 3) {
    if (!dos_exists(text)) {
      show_message(kMsgPathInvalid);
      return 0;
    }
    return 1;
  }
  const char root[4] = {letter, ':', '\\', 0};
  store_text_value(line, root);
  // The field shows the stored text from now on, and the next edit of it
  // starts from what it shows.
  draw_screen(kMenuForm, page, 0);
  return 1;
}

// A TO directory is checked as the copy will use it: completed the way DOS
// completes a path, so that a short text such as "CON" or "B:X" is not
// taken for a drive's root.
int check_destination(int page, int line) {
  const LineRecord& to = g_return.menu_tables.lines[line];
  if (!to.value || (to.kind & kKindCodeMask) != kKindA) return 1;
  char from_text[kEditBufferSize];
  char to_text[kEditBufferSize];
  from_text[0] = 0;
  if (line > 0) trimmed_text_value(g_return.menu_tables.lines[line - 1], from_text);
  trimmed_text_value(to, to_text);
  if (to_text[0] == 0) return 1;
  if (line > 0 && same_ignoring_case(from_text, to_text)) {
    show_message(kMsgToSameAsFrom);
    return 0;
  }
  char completed[kEditBufferSize];
  int refused = complete_copy_destination(to_text, completed, to.width + 1 < kEditBufferSize ? to.width + 1 : kEditBufferSize);
  if (refused == 0 && line > 0 && same_ignoring_case(from_text, completed)) refused = kMsgToSameAsFrom;
  if (refused != 0) {
    show_message(static_cast<MessageCode>(refused));
    return 0;
  }
  store_text_value(to, completed);
  // The field shows the completed directory from now on.
  draw_screen(kMenuForm, page, 0);
  return 1;
}

// The field's text without its blanks and underscores is one character in
// low..high.
int check_choice(char low, char high) {
  char kept[kEditBufferSize];
  int n = 0;
  for (int i = 0; i < g_entry.field.width; ++i) {
    char c = g_entry.field.text[i];
    if (c != ' ' && c != '_') kept[n++] = c;
  }
  if (n == 1 && kept[0] >= low && kept[0] <= high) return 1;
  show_message(kMsgInvalidValue);
  return 0;
}

// The field's digits, blanks and underscores aside, as a number 0 to
// highest (none is 0).
int check_number_up_to(int highest) {
  int number = 0;
  for (int i = 0; i < g_entry.field.width; ++i) {
    char c = g_entry.field.text[i];
    if (c == ' ' || c == '_') continue;
    if (!is_digit(c) || number > highest) {
      show_message(kMsgInvalidValue);
      return 0;
    }
    number = number * 10 + (c - '0');
  }
  if (number > highest) {
    show_message(kMsgInvalidValue);
    return 0;
  }
  return 1;
}

// A line labelled "NAM" holds the name of a saved return: a bare DOS base
// name, so that it can never lead out of its directory. A name not typed
// yet does not keep the user from going back to the fields above it (the
// save refuses it all the same).
int check_file_name(const LineRecord& line, int result) {
  char text[kEditBufferSize];
  trimmed_text_value(line, text);
  if (dos_is_base_name(text)) return 1;
  bool back = result == kKeyUp || result == kKeyShiftTab || result == kKeyHome;
  if (back && text[0] == 0) return 1;
  show_message(kMsgInvalidValue);
  return 0;
}

// The fields of the dialogs that hold a directory, checked as they are left.
bool is_directory_field(const LineRecord& record) {
  return record.label && (std::strcmp(record.label, "DIR") == 0 || std::strcmp(record.label, "TO") == 0);
}

// result: the key that ended the field, as edit_field returns it.
int check_menu_value(int page, int line, int result) {
  if (line < 0 || line >= line_count(kMenuForm)) return 1;
  const LineRecord& record = g_return.menu_tables.lines[line];
  if (record.label && std::strcmp(record.label, "DIR") == 0) return check_directory(page, record);
  if (record.label && std::strcmp(record.label, "NAM") == 0) return check_file_name(record, result);
  if (record.label && std::strcmp(record.label, "TO") == 0) return check_destination(page, line);
  int place = line - page_range(kMenuForm, page).begin;
  if (same_ignoring_case(g_return.store.screens_file_name, "NYSCRN3.S93")) {
    if (page == kGeneralPage && place == kSortOrderLine) return check_choice('1', '4');
    if (page == kColourPage && place < kColourLines) return check_number_up_to(kHighestColour);
  }
  if (same_ignoring_case(g_return.store.screens_file_name, "NYSCRN2.S93") && page == kPrinterPage) {
    if (place == 0 || place == 1) return check_choice('1', '3');
    if (place == kPrinterPortLine) return check_choice('1', '9');
  }
  if (same_ignoring_case(g_return.store.screens_file_name, "NYSCRN2.S93") && page == kControlCodePage)
    return check_number_up_to(kHighestByte);  // a control code cell
  return 1;
}

// The keys of one field until one ends its entry: the key, as edit_field
// returns it. *n is the place in the field; *changed is set by every key
// that edits it.
int read_field_keys(const LineRecord& record, char kind, uint8_t flags, uint8_t editing_attr,
                    int* n, bool* changed) {
  int width = record.width;
  bool tab_leaves = g_return.active.form == kMenuForm && is_directory_field(record);
  for (;;) {
    if (width != 0) draw_field(record, editing_attr);
    set_cursor(record.row, record.column + *n);
    wait_key();
    KeyCode key = read_key();
    int key_kind = key_class(key, width, tab_leaves);
    if (key_kind == kClassCommand) return -static_cast<int>(key);
    if (key_kind == kClassMovement) return key;
    if (flags >= 1 && flags <= kLineCopyMask) {
      show_message(kMsgEntryNotPermitted);
      continue;
    }
    if (width == 0) continue;
    char ch;
    if (stored_character(key, kind, &ch)) {
      *changed = true;
      g_entry.field.insert_mode = g_ui.insert_mode;
      int typed = type_character(&g_entry.field, ch, record.label, n, g_settings.auto_advance);
      if (typed & kTypedReplaced) set_insert_mode(0);
      if (typed & kTypedFull) return kKeyTab;
      continue;
    }
    if (key_kind != kClassEditing) {
      beep();
      continue;
    }
    *changed = true;
    KeyCode ending = apply_editing_key(key, n);
    if (ending != 0) return ending;
  }
}

}  // namespace

// A key that leaves the screen without its values checked (EntryState).
bool leaves_unchecked(int result) {
  if (result >= 0) return false;
  for (KeyCode key : g_entry.unchecked_exits)
    if (key != 0 && result == -static_cast<int>(key)) return true;
  return false;
}

// --- interfaces ----------------------------------------------------------------

void set_unchecked_exits(KeyCode first, KeyCode second, KeyCode third) {
  g_entry.unchecked_exits[0] = first;
  g_entry.unchecked_exits[1] = second;
  g_entry.unchecked_exits[2] = third;
}

int edit_field(int line) {
  // A line outside the active form's table is edited as a field of width 0:
  // only the keys that end entry do anything.
  LineRecord record = {};
  uint8_t flags = 0;
  if (g_return.active.lines && line >= 0 && line < line_count(g_return.active.form)) {
    record = g_return.active.lines[line];
    if (g_return.active.line_flags) flags = g_return.active.line_flags[line];
  }
  int width = record.width < kEditBufferSize ? record.width : kEditBufferSize - 1;
  record.width = static_cast<uint8_t>(width);
  char kind = kind_letter(record.kind);
  g_entry.field.width = width;
  for (int i = 0; i < width; ++i) {
    uint8_t c = read_char_at(record.row, record.column + i);
    g_entry.field.text[i] = c == 0 ? ' ' : static_cast<char>(c);
  }
  g_entry.field.text[width] = 0;

  uint8_t editing_attr = (record.kind & kKindHighlighted) ? g_attrs.highlight : g_attrs.key_label;
  show_cursor();
  g_entry.stored = 0;
  int n = 0;
  bool changed = false;
  int result = 0;
  for (;;) {
    result = read_field_keys(record, kind, flags, editing_attr, &n, &changed);
    if (!changed) break;
    // A number that does not fit is refused, and the field is read again
    // with the text as typed.
    char typed[kEditBufferSize];
    std::memcpy(typed, g_entry.field.text, sizeof typed);
    if (store_value(record, kind, &g_entry.field)) {
      g_entry.stored = 1;
      break;
    }
    if (leaves_unchecked(result)) break;
    std::memcpy(g_entry.field.text, typed, sizeof typed);
    show_message(kMsgInvalidValue);
    n = 0;
  }
  if (width != 0)
    draw_field(record, (record.kind & kKindHighlighted) ? g_attrs.menu_key : g_attrs.value);
  hide_cursor();
  return result;
}

KeyCode edit_screen(int form, int page, int start_line) {
  if (select_form(form) < 0) return kKeyEsc;
  int line = on_page(form, page, start_line) && is_input_line(form, start_line)
                 ? start_line
                 : first_input_line(form, page);
  for (;;) {
    if (!on_page(form, page, line)) {
      page = page_of_line(form, line);
      g_ui.current_attr = g_attrs.clear;
      clear_window(0, kPageTop, 1, kPageBottom, kRightEdge);
      draw_screen(form, page, 1);
    }
    int result = edit_field(line);
    if (result == -kKeyF1 || result == -kKeyAltF1 || result == -alt_digit_key('1'))
      return static_cast<KeyCode>(-result);
    // Leaving a screen that throws its values away needs no valid values.
    if (form == kMenuForm && !leaves_unchecked(result) && !check_menu_value(page, line, result)) continue;
    if (result < 0) return static_cast<KeyCode>(-result);
    switch (result) {
      case kKeyTab:
      case kKeyEnter: {
        int next = next_input_line(form, page, line);
        if (next <= line && g_ui.last_field_exit != 0)
          return static_cast<KeyCode>(g_ui.last_field_exit);
        line = next;
        break;
      }
      case kKeyShiftTab:
      case kKeyUp:
        line = previous_input_line(form, page, line);
        break;
      case kKeyHome:
        line = first_input_line(form, page);
        break;
      case kKeyEnd:
        line = last_input_line(form, page);
        break;
      case kKeyDown:
        line = next_row_line(form, page, line);
        break;
      case kKeyPgUp:
        line = previous_page(form, page);
        break;
      case kKeyPgDn:
        line = next_page(form, page);
        break;
      default:
        return static_cast<KeyCode>(result);
    }
  }
}

int first_input_line(int form, int page) {
  PageRange range = page_range(form, page);
  int count = line_count(form);
  for (int line = range.begin; line < count; ++line)
    if (is_input_line(form, line)) return line;
  // Nothing to type from here on: the page's first line still takes the keys
  // that end entry.
  return range.begin < count ? range.begin : (count > 0 ? count - 1 : 0);
}

int last_input_line(int form, int page) {
  PageRange range = page_range(form, page);
  for (int line = range.end - 1; line >= 0; --line)
    if (is_input_line(form, line)) return line;
  return first_input_line(form, page);
}

int next_input_line(int form, int page, int line) {
  int count = line_count(form);
  int next = line;
  for (int steps = 0; steps < count; ++steps) {
    next = (next + 1 >= count || next + 1 < 0) ? 0 : next + 1;
    if (is_input_line(form, next)) break;
  }
  if (!on_page(form, page, next)) return first_input_line(form, page);
  return next;
}

int previous_input_line(int form, int page, int line) {
  int previous = line - 1;
  while (previous >= 0 && !is_input_line(form, previous)) --previous;
  if (previous < 0 || !on_page(form, page, previous)) return last_input_line(form, page);
  return previous;
}

int next_row_line(int form, int page, int line) {
  int count = line_count(form);
  const LineRecord* lines = form_lines(form);
  int row = (line >= 0 && line < count) ? lines[line].row : -1;
  int next = line + 1 < 0 ? 0 : line + 1;
  while (next < count && (!is_input_line(form, next) || lines[next].row == row)) ++next;
  if (next >= count || !on_page(form, page, next)) return first_input_line(form, page);
  return next;
}

int next_page(int form, int page) {
  int count = valid_form(form) ? g_return.catalog[form].page_count : 0;
  int target = page + 1;
  if (target > count) target = 1;
  return first_input_line(form, target);
}

int previous_page(int form, int page) {
  int count = valid_form(form) ? g_return.catalog[form].page_count : 0;
  int target = page - 1;
  if (target < 1) target = count;
  return first_input_line(form, target);
}

void complete_drive_root(char* directory) {
  trim_right(directory);
  const size_t length = std::strlen(directory);
  if (length == 1) std::strcat(directory, ":\\");
  else if (length == 2 && directory[1] == ':') std::strcat(directory, "\\");
}
