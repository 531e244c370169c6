// The printer setup screens. Their lines are pointed at the settings (and,
// for the shown values, at texts made for the screen) before each drawing,
// so that draw_screen and edit_screen work on the settings themselves.
#include "screens/printer_setup.h"

#include <cstring>

#include "money/money.h"
#include "platform/bytes.h"
#include "platform/keys.h"
#include "print/print_options.h"
#include "print/printer_driver.h"
#include "settings/settings.h"
#include "screens/setup_menu.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "ui/entry.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace {

constexpr int kSetupPage = 3;
constexpr int kKindPage = 4;
constexpr int kCodePage = 5;
constexpr int kInitPage = 7;
constexpr int kOptionsPage = 8;
constexpr int kPortPage = 9;

constexpr int kScreenTop = 3;
constexpr int kScreenBottom = 22;

constexpr int kShownTextSize = 41;

// The setup menu's highlighted item, kept for the whole run.
int16_t g_setup_position = 0;

// Display copies for the setup menu, one per line; they are static since the page's lines point at
// them.
char g_shown[4][kShownTextSize];

// The control code editor's cells, two little-endian bytes each as the
// field editor keeps a 16-bit number.
uint8_t g_code_cells[kTableCodeCount][kTableCells][2];

// Sets up the keys common to these screens, with Esc in the first command slot. It zeroes the
// other slots, so an editor must call it before adding its own keys.
void screen_keys() {
  reset_key_bar();
  set_key_label(kKeyF10, kLabelReturn);
  for (KeyCode& key : g_ui.command_keys) key = 0;
  g_ui.command_keys[0] = kKeyEsc;
  g_ui.page_keys_move = 0;
  draw_key_bar();
}

void draw_page(int page) {
  select_form(kMenuForm);
  g_ui.current_attr = g_attrs.menu;
  draw_screen(kMenuForm, page, 1);
}

void clear_screen_area() {
  g_ui.current_attr = g_attrs.clear;
  clear_window(0, kScreenTop, 1, kScreenBottom, 80);
}

void point_setup_page() {
  const PrinterSettings& p = g_settings.printer;
  copy_text(g_shown[0], printer_kind_name(p.printer_kind), kShownTextSize - 1);
  copy_text(g_shown[1], code_mode_name(), kShownTextSize - 1);
  copy_text(g_shown[2], "LPT1", kShownTextSize - 1);
  // The port is kept as a digit character and replaces the last one of "LPT1": port '2' shows as
  // "LPT2".
  g_shown[2][3] = p.printer_port;
  // The menu shows at most 20 characters of the init string; the setting itself is not cut.
  copy_text(g_shown[3], p.init_string, 20);
  SettingSlot slots[4];
  for (int i = 0; i < 4; ++i) slots[i] = text_slot(g_shown[i], kShownTextSize);
  point_page_lines(kSetupPage, slots, 4);
}

// A menu of keys first..last; the chosen key, or 0 when it was left.
KeyCode run_choice_menu(int page, KeyCode first, KeyCode last) {
  screen_keys();
  clear_screen_area();
  draw_page(page);
  for (;;) {
    // Reset on each round, so that the menu starts from the top again after an invalid key too.
    g_menu_position = 0;
    KeyCode key = read_menu_key(page);
    if (is_menu_leave_key(key)) return 0;
    if (key >= first && key <= last) return key;
    show_message(kMsgInvalidValue);
  }
}

void printer_kind_menu() {
  KeyCode key = run_choice_menu(kKindPage, '1', '6');
  if (key == 0) return;
  PrinterSettings& p = g_settings.printer;
  // The kind is stored as the key's character, '1' to '6', not as a number.
  p.printer_kind = static_cast<char>(key);
  // Asked only if the codes were set by hand. On a no, code_mode stays 'M' while the driver is
  // still read for the new kind.
  if (p.code_mode == 'M' && ask_yes_no("Shall I reset printer codes to default values?")) p.code_mode = 'D';
  load_printer_driver();
}

void port_menu() {
  KeyCode key = run_choice_menu(kPortPage, '1', '4');
  if (key != 0) g_settings.printer.printer_port = static_cast<char>(key);
}

// Copies the code table into the cells and points the page's lines at them, row by row: cell 0 of
// row 1 belongs to the line kTableCells after the page's first.
void point_code_page() {
  PrinterSettings& p = g_settings.printer;
  const FormEntry& menu = g_return.catalog[kMenuForm];
  int line = menu.page_first_line[kCodePage];
  const int end = menu.page_first_line[kCodePage + 1];
  for (int row = 0; row < kTableCodeCount; ++row) {
    for (int cell = 0; cell < kTableCells; ++cell, ++line) {
      put_u16le(g_code_cells[row][cell], static_cast<uint16_t>(p.control_codes[row][cell]));
      // A cell past the end of the page gets no line, but it has been filled, so cells_to_table
      // writes its old value back unchanged.
      if (line < end && line <= menu.last_line)
        point_line_value(&g_return.menu_tables.lines[line], g_code_cells[row][cell], sizeof g_code_cells[row][cell]);
    }
  }
}

// The cells are read as signed numbers: a code of -1 is held as bytes FF FF and comes back as -1.
void cells_to_table() {
  PrinterSettings& p = g_settings.printer;
  for (int row = 0; row < kTableCodeCount; ++row)
    for (int cell = 0; cell < kTableCells; ++cell) p.control_codes[row][cell] = get_i16le(g_code_cells[row][cell]);
}

void control_code_editor() {
  screen_keys();
  g_ui.command_keys[1] = kKeyF2;
  g_ui.command_keys[2] = kKeyF1;
  g_ui.command_keys[3] = kKeyF10;
  point_code_page();
  clear_screen_area();
  draw_page(kCodePage);
  for (;;) {
    KeyCode key = edit_screen(kMenuForm, kCodePage);
    if (key == kKeyEsc || key == kKeyF10) break;
    draw_page(kCodePage);
  }
  // The table takes the edits before the question is asked, after Esc as well as F10, so that it
  // holds them when the codes are rebuilt. On a no, the driver is read again and code_mode keeps
  // its value.
  cells_to_table();
  PrinterSettings& p = g_settings.printer;
  if (ask_yes_no("Are you sure you want to change control codes?")) {
    p.code_mode = 'M';
    rebuild_codes_from_table();
  } else {
    load_printer_driver();
  }
}

void init_string_editor() {
  screen_keys();
  g_ui.command_keys[1] = kKeyEnter;
  g_ui.command_keys[2] = kKeyF10;
  g_ui.command_keys[3] = kKeyF1;
  PrinterSettings& p = g_settings.printer;
  // The field is pointed at the setting itself and no copy is kept here, so there is nothing to
  // put back on Esc.
  const SettingSlot slot = text_slot(p.init_string, sizeof p.init_string);
  point_page_lines(kInitPage, &slot, 1);
  clear_screen_area();
  draw_page(kInitPage);
  for (;;) {
    KeyCode key = edit_screen(kMenuForm, kInitPage);
    if (key == kKeyEnter || key == kKeyEsc || key == kKeyF10) break;
    draw_page(kInitPage);
  }
}

// The setup menu's box is smaller than the print menu's it replaces: the
// area is cleared first so that no row of the other box stays behind.
void draw_setup_menu() {
  // The shown texts must be refreshed before draw_page, or the box would show the values from
  // before the last choice.
  screen_keys();
  point_setup_page();
  clear_screen_area();
  draw_page(kSetupPage);
}

}  // namespace

void load_printer_driver() {
  if (MessageCode message = read_printer_driver()) show_message(message);
}

const char* code_mode_name() {
  const PrinterSettings& p = g_settings.printer;
  // Tested before code_mode, so an HP kind shows "N/A" even if the mode is still 'M' from another
  // printer.
  if (is_hp_family(p.printer_kind)) return "N/A";
  return p.code_mode == 'M' ? "Manually Set" : "Default Codes";
}

void print_mode_line(char* text) {
  static const char* const kMain[] = {"Draft; ", "Data Only; ", "Laser; ", "Graphic; "};
  static const char* const kOther[] = {"Substitute", "Data Only", "Laser"};
  // The modes are digit characters used as indexes from '1'. Main mode '2' and other mode '1' give
  // "Data Only; Substitute", the longest line, 22 bytes with its NUL. The main mode must lie in
  // '1' to '4' and the other in '1' to '3'.
  std::strcpy(text, kMain[main_form_mode() - '1']);
  std::strcat(text, kOther[other_form_mode() - '1']);
}

// Reads "  -12x" as -12: the blanks are skipped, the sign taken and the digits read up to the x.
int offset_value(const char* text) {
  int i = 0;
  while (text[i] == ' ') ++i;
  int sign = 1;
  if (text[i] == '-' || text[i] == '+') sign = text[i++] == '-' ? -1 : 1;
  // Digits are taken only while the value is below 10000, so it never passes 99999 and the int
  // can't overflow: "123456" stops at 12345.
  int value = 0;
  while (text[i] >= '0' && text[i] <= '9' && value < 10000) value = value * 10 + (text[i++] - '0');
  return sign * value;
}

// An invalid key keeps the menu open; a valid one runs its sub-screen and ends the call with 1,
// because the screen must be redrawn by the print menu.
int printer_setup_menu() {
  draw_setup_menu();
  for (;;) {
    KeyCode key = read_menu_key_at(kSetupPage, &g_setup_position);
    if (is_menu_leave_key(key)) return 0;
    if (key < '1' || key > '4') {
      show_message(kMsgInvalidValue);
      continue;
    }
    // Refused before the position moves on, so the highlight stays where it was.
    if (key == '2' && is_hp_family(g_settings.printer.printer_kind)) {
      show_message(kMsgHpControlCodes);
      continue;
    }
    // Kept in a variable that outlives the call, so the menu opened again after this choice starts
    // at the next item.
    g_setup_position = static_cast<int16_t>(next_item(kSetupPage, g_setup_position));
    // The range check above leaves only '4' for the default case.
    switch (key) {
      case '1': printer_kind_menu(); break;
      case '2': control_code_editor(); break;
      case '3': port_menu(); break;
      default: init_string_editor(); break;
    }
    return 1;
  }
}

void print_options_screen() {
  screen_keys();
  g_ui.command_keys[1] = kKeyF2;
  g_ui.command_keys[2] = kKeyF10;
  g_ui.command_keys[3] = kKeyF1;
  Settings& s = g_settings;
  PrinterSettings& p = s.printer;
  char* o = p.print_options;
  // Slots are matched to the page's lines by order, so one moved here would edit another option's
  // setting.
  const SettingSlot slots[] = {
      char_slot(&o[kOptMainMode]),      char_slot(&o[kOptOtherMode]),
      char_slot(&o[kOptStatements]),    char_slot(&o[kOptUnderline]),
      char_slot(&o[kOptCopies]),        char_slot(&o[kOptCopiesPerForm]),
      char_slot(&o[kOptPrintToFile]),   text_slot(s.print_dir, sizeof s.print_dir),
      char_slot(&o[kOptSkipEmpty]),     char_slot(&o[kOptPause]),
      text_slot(p.horizontal_offset, sizeof p.horizontal_offset),
      text_slot(p.vertical_offset, sizeof p.vertical_offset),
  };
  point_page_lines(kOptionsPage, slots, sizeof slots / sizeof slots[0]);
  clear_screen_area();
  draw_page(kOptionsPage);
  for (;;) {
    KeyCode key = edit_screen(kMenuForm, kOptionsPage);
    // Other keys that end the editor, such as F1, only redraw the page and go on editing.
    if (key == kKeyF2 || key == kKeyEsc || key == kKeyF10) break;
    draw_page(kOptionsPage);
  }
  // The field leaves blanks after what was typed, and they must not become part of the directory.
  trim_right(s.print_dir);
  // The offset texts are what the user edits; their numbers are refreshed here, whichever key
  // ended the screen.
  p.horizontal_offset_value = static_cast<int16_t>(offset_value(p.horizontal_offset));
  p.vertical_offset_value = static_cast<int16_t>(offset_value(p.vertical_offset));
}
