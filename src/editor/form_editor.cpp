// The editing loop on one copy: the redraw in its fixed order, the key bar
// and command keys, movement, and every command key with the facility it
// reaches (saving, printing, supporting forms, the forms and copy lists, the
// calculator, the tax summary, the settings, file maintenance, help and the
// review). Each invocation keeps its own place; what nested editors share is
// g_editor and the return data store.
#include "editor/form_editor.h"

#include <cstdint>
#include <cstring>

#include "help/help.h"
#include "screens/print_dialogs.h"
#include "screens/federal_import.h"
#include "screens/file_maintenance_menu.h"
#include "screens/help_menu.h"
#include "screens/setup_menu.h"
#include "calc/form_calcs.h"
#include "calc/line_checks.h"
#include "calc/lines.h"
#include "calc/recalc.h"
#include "calc/tax_summary.h"
#include "editor/calculator.h"
#include "editor/copies.h"
#include "editor/editor_state.h"
#include "editor/result_line.h"
#include "screens/return_dialogs.h"
#include "files/return_identity.h"
#include "form_lines.h"
#include "money/money.h"
#include "platform/bytes.h"
#include "platform/keys.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/copy_table.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "ui/entry.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace {

// The copy's label as its values give it; a copy that cannot be selected
// has its trouble shown.
void label_copy(int form, int copy_index) {
  if (MessageCode trouble = set_copy_label(form, copy_index)) show_message(trouble);
}

constexpr int kTitleRow = 1;
constexpr int kNameOpenColumn = 55;
constexpr int kNameColumn = 56;
constexpr int kNameCloseColumn = 64;
constexpr int kStatusRow = 24;
constexpr int kPageLabelColumn = 69;
constexpr int kPageNumberColumn = 72;
constexpr int kPageOfColumn = 74;
constexpr int kPageCountColumn = 78;
constexpr int kKeyBarRow = 25;
constexpr int kLastFormRow = 23;
constexpr int kMarkOffset = 3;  // the "*", "O" or "C" stands this far left of a field
constexpr int kSavedTop = 3;    // the rows the editor menu covers
constexpr int kSavedBottom = 22;
constexpr int kWindowCells = (kSavedBottom - kSavedTop + 1) * 80 * 2;
constexpr int kPageKeyCount = 12;  // Alt-1 .. Alt-9, Alt-0, Alt-minus, Alt-equals
constexpr int kTitleScreen = 1;

constexpr KeyCode kKeyAltT = extended_key(0x14);
constexpr KeyCode kKeyAltQ = extended_key(0x10);
constexpr KeyCode kKeyAltD = extended_key(0x20);
constexpr KeyCode kKeyAltF = extended_key(0x21);
constexpr KeyCode kKeyAltS = extended_key(0x1F);
constexpr KeyCode kKeyAltR = extended_key(0x13);
constexpr KeyCode kKeyAltK = extended_key(0x25);
constexpr KeyCode kKeyAltA = extended_key(0x1E);

constexpr const char* kSetupScreensFile = "NYSCRN3.S93";

// The place of one invocation of the editor.
struct EditorFrame {
  int copy_index;   // CopyTable index; 0 = the main form
  int form;         // 1..18
  int copy_number;  // within the form; it changes when an earlier copy is deleted
  uint16_t key;     // copy_key: finds the copy again after renumbering
  int page;         // 1-based
  int line;         // index in the form's line table
  int refresh;      // recalculate and redraw before the next key
  int full_redraw;  // the redraw clears and draws the fixed texts too
};

// What a command asks of the loop.
enum CommandResult { kStay, kLeave };

// --- the copy of this invocation -------------------------------------------------

bool entry_holds(const EditorFrame& frame) {
  return frame.copy_index == find_copy_by_key(frame.form, frame.key);
}

// Finds the copy again by its key when the table was renumbered underneath
// this editor; false when it is no longer there. Its form and number are
// no identity: deleting a copy gives its number to the form's next copy.
bool find_own_copy(EditorFrame* frame) {
  int index = find_copy_by_key(frame->form, frame->key);
  if (index < 0) return false;
  frame->copy_index = index;
  frame->copy_number = g_return.copies.entries[index].copy_number;
  return true;
}

// The form and copy of this editor made current again after anything that
// made another one current; false when that is not possible.
bool make_own_copy_resident(EditorFrame* frame) {
  if (!find_own_copy(frame)) return false;
  if (!load_form(frame->form)) return false;
  if (select_copy(frame->form, frame->copy_index) == 1) return true;
  show_store_trouble();
  return false;
}

// --- small drawing helpers ----------------------------------------------------------

void clear_rows(int top, int bottom) {
  g_ui.current_attr = g_attrs.clear;
  clear_window(0, top, 1, bottom, 80);
}

void clear_message_line() {
  clear_rows(kStatusRow, kStatusRow);
  g_ui.message_pending = 0;
}

void put_number(int row, int column, int value, int width) {
  char text[8];
  format_integer(value, text, width);
  put_text(row, column, text);
}

bool is_amount_kind(int kind) { return kind >= kKindN && kind <= kKindX; }

const LineRecord* form_line(int form, int line) {
  if (form < 1 || form >= kFormCount || line < 0 || line > g_return.catalog[form].last_line) return nullptr;
  return &g_return.form_tables.lines[line];
}

// --- the key bar -------------------------------------------------------------------

KeyCode page_key(int n) {  // n = 1..12
  if (n <= 9) return alt_digit_key(static_cast<char>('0' + n));
  if (n == 10) return alt_digit_key('0');
  return n == 11 ? kKeyAltMinus : kKeyAltEquals;
}

// The page an Alt page key asks for, 0 for any other key.
int page_of_key(KeyCode key) {
  for (int n = 1; n <= kPageKeyCount; ++n)
    if (page_key(n) == key) return n;
  return 0;
}

void set_editor_keys() {
  reset_key_bar();
  static const uint16_t kLabels[kKeyBarSlots] = {kLabelHelp,  kLabelSave,  kLabelPrime, kLabelRecalc,
                                                 kLabelMenu,  kLabelSupp,  kLabelPrint, kLabelForms,
                                                 kLabelOvride, kLabelReturn};
  for (int slot = 0; slot < kKeyBarSlots; ++slot)
    set_key_label(static_cast<KeyCode>(kKeyF1 + slot), kLabels[slot]);
  int n = 0;
  g_ui.command_keys[n++] = kKeyEsc;
  g_ui.command_keys[n++] = kKeyAltT;
  g_ui.command_keys[n++] = kKeyAltQ;
  for (int page = 1; page <= kPageKeyCount; ++page) g_ui.command_keys[n++] = page_key(page);
  g_ui.command_keys[n++] = kKeyAltD;
  g_ui.command_keys[n++] = '+';
  g_ui.command_keys[n++] = kKeyAltF;
  g_ui.command_keys[n++] = kKeyAltS;
  g_ui.command_keys[n++] = kKeyAltR;
  g_ui.command_keys[n++] = 0;  // a place that no key takes
  g_ui.command_keys[n++] = kKeyAltK;
  g_ui.page_keys_move = 1;
  g_ui.last_field_exit = 0;
}

// --- the redraw ---------------------------------------------------------------------

// The title screen of the menus carries the menus' frame below its title
// row; the editor takes only the title row from it, so that the frame never
// stands over the form's page.
void draw_title_row() {
  static uint8_t kept[(kLastFormRow - 1) * 80 * 2];
  save_window(2, 1, kLastFormRow, 80, kept);
  select_form(kMenuForm);
  g_ui.current_attr = g_attrs.normal;
  draw_screen(kMenuForm, kTitleScreen, 1);
  restore_window(2, 1, kLastFormRow, 80, kept);
}

void draw_form_title(const EditorFrame& frame) {
  g_ui.current_attr = g_attrs.emphasis;
  const char* title = g_return.catalog[frame.form].title ? g_return.catalog[frame.form].title : "";
  int length = static_cast<int>(std::strlen(title));
  put_text(kTitleRow, (80 - length) / 2, title);
  put_text(kTitleRow, kNameOpenColumn, "[");
  char name[9];
  copy_text(name, g_return_id.name, 8);
  for (int i = static_cast<int>(std::strlen(name)); i < 8; ++i) name[i] = ' ';
  name[8] = 0;
  put_text(kTitleRow, kNameColumn, name);
  put_text(kTitleRow, kNameCloseColumn, "]");
}

void draw_page_number(const EditorFrame& frame) {
  g_ui.current_attr = g_attrs.title;
  put_text(kStatusRow, kPageLabelColumn, "PG ");
  put_number(kStatusRow, kPageNumberColumn, frame.page, 2);
  put_text(kStatusRow, kPageOfColumn, " of ");
  put_number(kStatusRow, kPageCountColumn, g_return.catalog[frame.form].page_count, 2);
}

// false when the copy of this editor is gone.
bool redraw(EditorFrame* frame) {
  // The copy is found again first, so that the recalculation is of this
  // copy and not of whatever now stands at its old index.
  if (!entry_holds(*frame) && !make_own_copy_resident(frame)) return false;
  recalculate_copy(frame->copy_index);
  if (frame->full_redraw) {
    clear_rows(1, kLastFormRow);
    clear_rows(kKeyBarRow, kKeyBarRow);
  }
  if (!g_ui.message_pending) clear_rows(kStatusRow, kStatusRow);
  set_editor_keys();
  draw_key_bar();
  update_lock_indicators(1);
  draw_title_row();
  g_ui.last_clock[0] = 0;
  select_form(frame->form);
  draw_screen(frame->form, frame->page, frame->full_redraw);
  frame->full_redraw = 1;
  draw_form_title(*frame);
  draw_page_number(*frame);
  if (!g_ui.message_pending) show_return_summary();
  return true;
}

// --- the statement form ---------------------------------------------------------------

// The detail rows of the statement: each a description line followed by its
// amount line, from the first row on; lines that only keep places between
// the pages are no rows.
struct StatementRow {
  const LineRecord* description;
  const LineRecord* amount;
};

int statement_rows(StatementRow rows[kStatementRows]) {
  int count = 0;
  int last = g_return.catalog[kStatementForm].last_line;
  for (int m = kStatementFirstRowLine; m < last && count < kStatementRows; ++m) {
    const LineRecord* description = form_line(kStatementForm, m);
    const LineRecord* amount = form_line(kStatementForm, m + 1);
    if (!description || !amount || !description->value || !amount->value) continue;
    if ((description->kind & kKindCodeMask) != kKindA || !is_amount_kind(amount->kind & kKindCodeMask))
      continue;
    rows[count++] = StatementRow{description, amount};
    ++m;
  }
  return count;
}

Amount statement_total() {
  StatementRow rows[kStatementRows];
  int count = statement_rows(rows);
  // Summed wide and limited to the amount range, as the calculation's own
  // statement total is, so the total shown never wraps.
  int64_t total = 0;
  for (int i = 0; i < count; ++i) total += get_i32le(rows[i].amount->value);
  return saturate_amount(total);
}

void show_statement_total() {
  const LineRecord* line = form_line(kStatementForm, kStatementTotalLine);
  if (!line || line->width == 0) return;
  char text[kEditBufferSize];
  int width = line->width < kEditBufferSize ? line->width : kEditBufferSize - 1;
  format_number(statement_total(), text, width, 2);
  g_ui.current_attr = g_attrs.value;
  put_text(line->row, line->column, text);
}

bool statement_is_empty() {
  StatementRow rows[kStatementRows];
  int count = statement_rows(rows);
  for (int i = 0; i < count; ++i) {
    for (int c = 0; c < rows[i].description->width; ++c) {
      uint8_t ch = rows[i].description->value[c];
      if (ch != ' ' && ch != 0) return false;
    }
    if (get_i32le(rows[i].amount->value) != 0) return false;
  }
  return true;
}

// --- leaving -----------------------------------------------------------------------------

// Leaves the form as F10 does; kStay when the main form's save failed.
CommandResult leave_form(EditorFrame* frame) {
  if (frame->form == kStatementForm && statement_is_empty()) {
    delete_copy(frame->copy_index, 0);
    compact_copies();
    // The statement is gone; its parent's editor recalculates its own copy
    // when it draws again.
    return kLeave;
  }
  recalculate_copy(frame->copy_index);
  label_copy(frame->form, frame->copy_index);
  if (frame->form > 3 || g_return_id.saved) return kLeave;
  g_editor.leave_request = 0;
  if (ask_yes_no(kQuitQuestion)) {
    clear_message_line();
    return kLeave;
  }
  recalculate_copy(frame->copy_index);
  g_return_id.saved = save_return() == 0;
  if (g_return_id.saved) {
    clear_message_line();
    return kLeave;
  }
  make_own_copy_resident(frame);
  frame->refresh = 1;
  return kStay;
}

// --- the commands ------------------------------------------------------------------------

void toggle_override(EditorFrame* frame) {
  const LineRecord* line = form_line(frame->form, frame->line);
  if (line && g_return.active.line_flags) {
    uint8_t mark = read_char_at(line->row, line->column - kMarkOffset);
    if (mark == 'C' || mark == 'O') {
      uint8_t& flags = g_return.active.line_flags[frame->line];
      bool was_overridden = (flags & kLineOverride) != 0;
      flags = static_cast<uint8_t>(flags ^ kLineOverride);
      g_ui.current_attr = was_overridden ? g_attrs.normal : g_attrs.emphasis;
      put_char(line->row, line->column - kMarkOffset, was_overridden ? 'C' : 'O');
    }
  }
  frame->refresh = 1;
  frame->full_redraw = 0;
}

void open_supporting_form(EditorFrame* frame) {
  reset_copies_list_position();
  const LineRecord* line = form_line(frame->form, frame->line);
  int support = line ? line->support_form : 0;
  for (;;) {
    recalculate_copy(frame->copy_index);
    label_copy(frame->form, frame->copy_index);
    int chosen = open_line_support(frame->copy_index, frame->line);
    if (chosen < 1) {
      if (chosen != kRefused) frame->refresh = 1;
      return;
    }
    edit_form_copy(chosen);
    make_own_copy_resident(frame);
    frame->refresh = 1;
    bool room = support >= 1 && support < kFormCount &&
                g_return.catalog[support].copy_count < g_return.catalog[support].max_copies;
    if (!room || g_editor.leave_request != 0 || support == kStatementForm) return;
  }
}

void open_forms_list(EditorFrame* frame) {
  recalculate_copy(frame->copy_index);
  label_copy(frame->form, frame->copy_index);
  reset_copies_list_position();
  forms_list(frame->form);
  make_own_copy_resident(frame);
}

void print_return_from_editor(EditorFrame* frame) {
  recalculate_copy(frame->copy_index);
  print_from_editor();
  make_own_copy_resident(frame);
}

void import_federal_data(EditorFrame* frame) {
  import_prime_data();
  g_return_id.saved = 0;
  make_own_copy_resident(frame);
}

// Deleting forms; kLeave when this editor's copy was deleted. A copy that
// only moved up in the table is followed.
CommandResult delete_forms_from_editor(EditorFrame* frame) {
  label_copy(frame->form, frame->copy_index);
  if (delete_forms() == 0) recalculate_with_notice();
  if (!make_own_copy_resident(frame)) return kLeave;
  return kStay;
}

void open_copy_list(EditorFrame* frame) {
  KeyCode key = check_copies(kCopyListHeadingPage);
  int chosen = first_marked_copy();
  if (key == kKeyEnter && chosen > 0) edit_form_copy(chosen);
  make_own_copy_resident(frame);
}

// --- the tax summary -----------------------------------------------------------------

void show_tax_summary(EditorFrame* frame) {
  // Figures of the entries as they now stand: a value typed since the last
  // redraw has not been through the calculations yet.
  recalculate_copy(frame->copy_index);
  Amount figures[kTaxSummaryFigures];
  tax_summary_figures(figures);
  if (use_screens_file(kSetupScreensFile)) {
    // The screen's value fields show the figures from their own places,
    // which live only while the screen is shown.
    static uint8_t values[kTaxSummaryFigures][4];
    const FormEntry& menu = g_return.catalog[kMenuForm];
    int first = menu.page_first_line[kTaxSummaryPage];
    int end = menu.page_first_line[kTaxSummaryPage + 1];
    for (int i = 0; i < kTaxSummaryFigures && first + i < end && first + i <= menu.last_line; ++i) {
      LineRecord& line = g_return.menu_tables.lines[first + i];
      if (!is_amount_kind(line.kind & kKindCodeMask)) continue;
      put_u32le(values[i], static_cast<uint32_t>(figures[i]));
      line.value = values[i];
    }
    select_form(kMenuForm);
    g_ui.current_attr = g_attrs.menu;
    draw_screen(kMenuForm, kTaxSummaryPage, 1);
    hide_cursor();
    wait_key();
    read_key();
    for (int i = 0; i < kTaxSummaryFigures && first + i < end && first + i <= menu.last_line; ++i)
      g_return.menu_tables.lines[first + i].value = nullptr;
  }
  use_screens_file(kMainScreensFile);
}

// --- the editor menu -------------------------------------------------------------------

void set_editor_menu_keys() {
  reset_key_bar();
  set_key_label(kKeyF10, kLabelReturn);
  static const KeyCode kMenuKeys[] = {kKeyEnter, kKeyEsc, kKeyF8, kKeyAltD, kKeyF2,
                                      kKeyF7,    '+',     kKeyAltT, kKeyAltS, kKeyAltF,
                                      kKeyF3,    kKeyAltR, kKeyAltQ, kKeyAltA, kKeyAltK};
  int n = 0;
  for (KeyCode key : kMenuKeys) g_ui.command_keys[n++] = key;
  g_ui.page_keys_move = 0;
}

CommandResult run_editor_menu(EditorFrame* frame) {
  uint8_t kept[kWindowCells];
  save_window(kSavedTop, 1, kSavedBottom, 80, kept);
  set_editor_menu_keys();
  draw_key_bar();
  g_menu_position = 0;
  for (;;) {
    select_form(kMenuForm);
    g_ui.current_attr = g_attrs.menu;
    draw_screen(kMenuForm, kEditorMenuPage, 1);
    KeyCode choice = read_menu_key(kEditorMenuPage);
    switch (choice) {
      case '1':
        open_forms_list(frame);
        return kStay;
      case '2':
        return delete_forms_from_editor(frame);
      case '3': {
        restore_window(kSavedTop, 1, kSavedBottom, 80, kept);
        recalculate_copy(frame->copy_index);
        uint8_t saved = g_return_id.saved;
        save_return();
        g_return_id.saved = saved;
        make_own_copy_resident(frame);
        return kStay;
      }
      case '4':
        print_return_from_editor(frame);
        return kStay;
      case '5':
        restore_window(kSavedTop, 1, kSavedBottom, 80, kept);
        calculator_on_line(frame->form, frame->line);
        return kStay;
      case '6':
        restore_window(kSavedTop, 1, kSavedBottom, 80, kept);
        show_tax_summary(frame);
        return kStay;
      case '7':
        restore_window(kSavedTop, 1, kSavedBottom, 80, kept);
        setup_menu();
        make_own_copy_resident(frame);
        return kStay;
      case '8':
        restore_window(kSavedTop, 1, kSavedBottom, 80, kept);
        file_maintenance_menu();
        make_own_copy_resident(frame);
        return kStay;
      case '9':
        open_copy_list(frame);
        return kStay;
      case 'K':
        review_return();
        make_own_copy_resident(frame);
        return kStay;
      case 'P':
        import_federal_data(frame);
        return kStay;
      case 'Q':
        g_editor.leave_request = 2;
        return kStay;
      case kKeyEsc:
      case kKeyF10:
        return kStay;
      default:
        show_message(kMsgInvalidValue);
        break;
    }
  }
}

// --- one key ---------------------------------------------------------------------------

CommandResult act_on_command(EditorFrame* frame, KeyCode key) {
  frame->refresh = 1;
  int page = page_of_key(key);
  if (page != 0) {
    int count = g_return.catalog[frame->form].page_count;
    frame->line = first_input_line(frame->form, page < count ? page : count);
    return kStay;
  }
  switch (key) {
    case kKeyF1:
      help_menu(frame->page);
      make_own_copy_resident(frame);
      return kStay;
    case kKeyF2:
      recalculate_copy(frame->copy_index);
      g_return_id.saved = save_return() == 0;
      make_own_copy_resident(frame);
      return kStay;
    case kKeyF3:
      import_federal_data(frame);
      return kStay;
    case kKeyF4:
      frame->full_redraw = 0;
      return kStay;
    case kKeyF5:
      return run_editor_menu(frame);
    case kKeyF6:
      frame->refresh = 0;
      open_supporting_form(frame);
      return kStay;
    case kKeyF7:
      print_return_from_editor(frame);
      return kStay;
    case kKeyF8:
      open_forms_list(frame);
      return kStay;
    case kKeyF9:
      toggle_override(frame);
      return kStay;
    case kKeyF10:
    case kKeyEsc:
      return leave_form(frame);
    case '+':
      calculator_on_line(frame->form, frame->line);
      return kStay;
    case kKeyAltT:
      show_tax_summary(frame);
      return kStay;
    case kKeyAltQ:
      g_editor.leave_request = 2;
      recalculate_copy(frame->copy_index);
      return leave_form(frame);
    case kKeyAltD:
      return delete_forms_from_editor(frame);
    case kKeyAltF:
      file_maintenance_menu();
      make_own_copy_resident(frame);
      return kStay;
    case kKeyAltS:
      setup_menu();
      make_own_copy_resident(frame);
      return kStay;
    case kKeyAltR:
      open_copy_list(frame);
      return kStay;
    case kKeyAltK:
      review_return();
      make_own_copy_resident(frame);
      return kStay;
    default:
      frame->refresh = 0;
      beep();
      return kStay;
  }
}

void act_on_movement(EditorFrame* frame, KeyCode key) {
  int form = frame->form;
  switch (key) {
    case kKeyTab:
    case kKeyEnter:
      frame->line = next_input_line(form, frame->page, frame->line);
      break;
    case kKeyDown:
      frame->line = next_row_line(form, frame->page, frame->line);
      break;
    case kKeyUp:
    case kKeyShiftTab:
      frame->line = previous_input_line(form, frame->page, frame->line);
      break;
    case kKeyHome:
      frame->line = first_input_line(form, frame->page);
      break;
    case kKeyEnd:
      frame->line = last_input_line(form, frame->page);
      break;
    case kKeyPgDn:
      frame->line = next_page(form, frame->page);
      break;
    case kKeyPgUp:
      frame->line = previous_page(form, frame->page);
      break;
    default:
      beep();
      break;
  }
}

// The stored bytes of a line, to tell whether its check normalised it.
struct StoredValue {
  uint8_t bytes[kEditBufferSize];
  int size;
};

StoredValue stored_value(const EditorFrame& frame) {
  StoredValue kept = {};
  const LineRecord* line = form_line(frame.form, frame.line);
  if (!line || !line->value) return kept;
  int kind = line->kind & kKindCodeMask;
  kept.size = kind == kKindA ? line->width + 1 : (kind == kKindB || kind == kKindY) ? 1 : kind == kKindI ? 2 : 4;
  if (kept.size > kEditBufferSize) kept.size = kEditBufferSize;
  std::memcpy(kept.bytes, line->value, static_cast<size_t>(kept.size));
  return kept;
}

}  // namespace

int validate_line(int form, int line) {
  MessageCode refused = check_line(form, line);
  if (refused != 0) show_message(refused);
  return refused == 0;
}

void edit_form_copy(int copy_index) {
  if (copy_index < 0 || copy_index > g_return.copies.last_copy) return;
  const CopyEntry& entry = g_return.copies.entries[copy_index];
  EditorFrame frame = {};
  frame.copy_index = copy_index;
  frame.form = entry.form;
  frame.copy_number = entry.copy_number;
  frame.key = copy_key(copy_index);
  g_editor.leave_request = 0;
  clear_rows(1, kKeyBarRow);
  // A return another station holds is shown, and its save refused, with
  // this message.
  if (copy_index == 0 && g_return_file.in_use_elsewhere) show_message(kMsgReturnInUse);
  if (frame.form < 1 || frame.form >= kFormCount || !load_form(frame.form)) return;
  if (g_return.catalog[frame.form].resident_copy == 0 && frame.form > 3) init_form_data(frame.form);
  // Editing another copy's data under this copy's name would change the
  // wrong copy, so a copy that cannot be brought in is not edited.
  if (!select_copy(frame.form, copy_index)) {
    show_store_trouble();
    return;
  }
  if (frame.form == kStatementForm) {
    if (MessageCode trouble = set_statement_heading(frame.form, copy_index)) show_message(trouble);
  }
  frame.page = 1;
  frame.line = first_input_line(frame.form, 1);
  frame.refresh = 1;
  frame.full_redraw = 1;

  for (;;) {
    if (page_of_line(frame.form, frame.line) != frame.page) {
      frame.refresh = 1;
      frame.page = page_of_line(frame.form, frame.line);
    }
    if (g_editor.leave_request == 1 && frame.copy_index == 0) {
      g_editor.leave_request = 0;
      frame.refresh = 1;
    }
    if (frame.refresh && g_editor.leave_request == 0) {
      frame.refresh = 0;
      if (!redraw(&frame)) return;
    }
    int result;
    bool unwinding = g_editor.leave_request == 1 || g_editor.leave_request == 2;
    if (unwinding) {
      result = -static_cast<int>(kKeyF10);
    } else {
      select_form(frame.form);
      result = edit_field(frame.line);
      // The field editor serves the settings screens too; only a line of
      // the return changes what a save would write.
      if (g_entry.stored) g_return_id.saved = 0;
    }
    StoredValue before = stored_value(frame);
    // A line whose value comes from its supporting copy takes no typing, nor
    // does a field of width 0, so a value there that fails its check (only a
    // damaged saved return or definition holds one) cannot be corrected and
    // must not hold the cursor.
    bool flagged = g_return.active.line_flags && frame.line >= 0 && frame.line < kMaxLines;
    uint8_t line_flags = flagged ? g_return.active.line_flags[frame.line] : 0;
    const LineRecord* record = form_line(frame.form, frame.line);
    bool takes_typing = (line_flags == 0 || line_flags > kLineCopyMask) && record && record->width > 0;
    if (result != -static_cast<int>(kKeyF1) && takes_typing && !validate_line(frame.form, frame.line)) {
      // A value left invalid (its check depends on another line that has
      // changed since) stops the unwinding here rather than refusing the
      // same forced key for ever; the user corrects the line first.
      g_editor.leave_request = 0;
      continue;
    }
    // A check that normalised the value (a default, capitals) shows what
    // it stored, so that the next edit of the line starts from that.
    StoredValue after = stored_value(frame);
    if (std::memcmp(before.bytes, after.bytes, static_cast<size_t>(after.size)) != 0)
      draw_screen(frame.form, frame.page, 0);
    if (frame.form == kStatementForm) show_statement_total();
    if (result < 0) {
      if (act_on_command(&frame, static_cast<KeyCode>(-result)) == kLeave) return;
    } else {
      act_on_movement(&frame, static_cast<KeyCode>(result));
    }
  }
}
