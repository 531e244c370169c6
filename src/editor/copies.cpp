// A return is a tree of copies: copy 0 is the main form and every other copy
// hangs below one or two lines of its parent. A copy's LineFlags byte on its
// parent lines holds its CopyTable index, so every change of indices here
// ends with those bytes rebuilt. Copies of a multi-copy form may live in the
// work file; whatever changes a copy's data or flags makes it resident first.
#include "editor/copies.h"

#include <cstring>

#include "app/menu_targets.h"
#include "calc/result_cells.h"
#include "editor/editor_state.h"
#include "files/return_identity.h"
#include "form_lines.h"
#include "money/money.h"
#include "platform/dosfs.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/definitions.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/screen.h"

CheckList g_check_list;
CopiesListState g_copies_list;

namespace {

constexpr int kTitleScreen = 1;
constexpr int kScreenTop = 2;
constexpr int kScreenBottom = 23;
constexpr int kRightEdge = 80;
constexpr int kPageHintRow = 22;
constexpr int kCheckPageUpColumn = 11;
constexpr int kCheckPageDownColumn = 17;
constexpr int kCopiesPageUpColumn = 22;
constexpr int kCopiesPageDownColumn = 28;
constexpr int kCheckFieldsPerRow = 5;
constexpr int kCopiesFieldsPerRow = 2;
constexpr int kLabelWidth = 20;
constexpr int kTitleWidth = 40;
constexpr int kCodeWidth = 6;
constexpr int kLineLabelWidth = 3;
constexpr int kRowNumberWidth = 3;
constexpr const char* kNewCopyText = "New Copy";

// --- the table and the catalogue -------------------------------------------------

int main_form() { return g_copies.entries[0].form; }

bool copy_in_use(int copy) {
  if (copy < 0 || copy >= kMaxCopies || copy > g_copies.last_copy) return false;
  int form = g_copies.entries[copy].form;
  return form >= 1 && form < kFormCount;
}

bool table_full() { return g_copies.last_copy >= kMaxCopies - 1; }

uint8_t* flags_of(int form) { return form <= 3 ? g_store.main_flags : g_store.form_flags[form]; }

int max_copies(int form) { return g_catalog[form].max_copies; }

// The resident definition's line, or null beyond its last line.
const LineRecord* definition_line(int form, int line) {
  if (g_store.resident_definition != form || line < 0 || line > g_catalog[form].last_line) return nullptr;
  return &g_form_tables.lines[line];
}

void copy_line_label(char out[4], const char* label) {
  std::memset(out, 0, 4);
  for (int i = 0; label && i < kLineLabelWidth && label[i] != 0; ++i) out[i] = label[i];
}

// The label of a line of the form, read from its definition.
void label_of_line(int form, int line, char out[4]) {
  const LineRecord* record = load_form(form) ? definition_line(form, line) : nullptr;
  copy_line_label(out, record ? record->label : nullptr);
}

int32_t temp_drive_free_space() {
  char letter = g_settings.temp_dir[0];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  if (!(letter >= 'A' && letter <= 'Z' && g_settings.temp_dir[1] == ':'))
    letter = static_cast<char>('A' + dos_current_drive());
  return disk_free_space(letter);
}

// --- the attachment table --------------------------------------------------------

bool has_attachment_rows(int form) {
  for (const AttachmentRow* row = kAttachments; row->support_form != kEndOfFormList; ++row)
    if (row->support_form == form) return true;
  return false;
}

// Whether a copy of the form can hang, through attachment rows, below this
// return's main form. The depth bound keeps a table with a cycle finite.
bool reaches_main_form(int form, int depth) {
  if (form == main_form()) return true;
  if (is_main_form(form) || depth > kFormCount) return false;
  for (const AttachmentRow* row = kAttachments; row->support_form != kEndOfFormList; ++row)
    if (row->support_form == form && reaches_main_form(row->parent_form, depth + 1)) return true;
  return false;
}

// The form's first and last attachment rows that reach this return's main
// form; both name lines of the first row's parent form. false = none.
bool find_attachment(int form, const AttachmentRow** first, const AttachmentRow** last) {
  *first = nullptr;
  *last = nullptr;
  for (const AttachmentRow* row = kAttachments; row->support_form != kEndOfFormList; ++row) {
    if (row->support_form != form || !reaches_main_form(row->parent_form, 1)) continue;
    if (*first && row->parent_form != (*first)->parent_form) continue;
    if (!*first) *first = row;
    *last = row;
  }
  return *first != nullptr;
}

// --- making entries ---------------------------------------------------------------

struct NewCopy {
  int form;
  int parent_form;
  int parent_copy_number;
  int first_line;
  int last_line;
  int chain_depth;
  char line_label[4];
};

// Appends the entry, counts it and links it after the form's last copy.
int append_copy(const NewCopy& plan) {
  int index = g_copies.last_copy + 1;
  FormEntry& form = g_catalog[plan.form];
  CopyEntry& entry = g_copies.entries[index];
  entry = CopyEntry{};
  entry.form = static_cast<uint8_t>(plan.form);
  entry.copy_number = static_cast<uint8_t>(form.copy_count + 1);
  entry.parent_form = static_cast<uint8_t>(plan.parent_form);
  entry.parent_copy = static_cast<uint8_t>(plan.parent_copy_number);
  entry.parent_line = static_cast<uint8_t>(plan.first_line);
  entry.second_parent_line = static_cast<uint8_t>(plan.last_line);
  std::memcpy(entry.line_label, plan.line_label, sizeof entry.line_label);
  entry.next_copy = static_cast<uint8_t>(index);
  entry.chain_depth = static_cast<uint8_t>(plan.chain_depth);
  std::memset(entry.description, ' ', kLabelWidth);
  entry.description[kLabelWidth] = 0;
  entry.work_file_position = -1;
  g_copies.last_copy = static_cast<uint16_t>(index);
  form.copy_count = static_cast<uint8_t>(form.copy_count + 1);
  if (entry.copy_number == 1) form.first_copy = static_cast<uint8_t>(index);
  else if (copy_in_use(form.last_copy)) g_copies.entries[form.last_copy].next_copy = static_cast<uint8_t>(index);
  form.last_copy = static_cast<uint8_t>(index);
  return index;
}

// Points the parent's two attachment lines at the copy; the whole byte, so
// an override there is cleared.
void mark_parent_lines(int parent_form, int first_line, int last_line, int copy) {
  uint8_t* flags = flags_of(parent_form);
  flags[first_line & 0xFF] = static_cast<uint8_t>(copy);
  flags[last_line & 0xFF] = static_cast<uint8_t>(copy);
}

// --- deleting ----------------------------------------------------------------------

bool is_numeric_kind(int kind) {
  switch (kind) {
    case kKindI: case kKindN: case kKindDollar: case kKindPercent: case kKindZ: case kKindAt: case kKindX:
      return true;
    default:
      return false;
  }
}

void clear_numeric_value(const LineRecord* line) {
  if (!line || !line->value) return;
  int kind = line->kind & kKindCodeMask;
  if (!is_numeric_kind(kind)) return;
  std::memset(line->value, 0, kind == kKindI ? 2 : 4);
}

// Slots k of the per-copy arrays of forms 12 and 13 follow copy number k.
void move_result_slots_down(int form, int deleted_number) {
  ResultCells& c = g_results;
  for (int k = deleted_number; k >= 1 && k + 1 < 3; ++k) {
    if (form == 12) {
      c.nyc_code[k] = c.nyc_code[k + 1];
      c.nyc_tax[k] = c.nyc_tax[k + 1];
      c.nyc_wages[k] = c.nyc_wages[k + 1];
      c.nyc_self_employment[k] = c.nyc_self_employment[k + 1];
    } else {
      c.yonkers_code[k] = c.yonkers_code[k + 1];
      c.yonkers_tax[k] = c.yonkers_tax[k + 1];
      c.yonkers_wages[k] = c.yonkers_wages[k + 1];
      c.yonkers_self_employment[k] = c.yonkers_self_employment[k + 1];
    }
  }
}

void unlink_copy(int copy) {
  CopyEntry& entry = g_copies.entries[copy];
  int form = entry.form;
  FormEntry& row = g_catalog[form];
  int successor = entry.next_copy == copy ? -1 : entry.next_copy;
  int predecessor = -1;
  for (int c = 0; c <= g_copies.last_copy; ++c)
    if (c != copy && copy_in_use(c) && g_copies.entries[c].form == form && g_copies.entries[c].next_copy == copy)
      predecessor = c;
  if (predecessor >= 0)
    g_copies.entries[predecessor].next_copy = static_cast<uint8_t>(successor >= 0 ? successor : predecessor);
  if (row.first_copy == copy) row.first_copy = static_cast<uint8_t>(successor >= 0 ? successor : 0);
  if (row.last_copy == copy) row.last_copy = static_cast<uint8_t>(predecessor >= 0 ? predecessor : 0);
  int number = entry.copy_number;
  for (int c = 1; c <= g_copies.last_copy; ++c) {
    if (c == copy || !copy_in_use(c)) continue;
    CopyEntry& other = g_copies.entries[c];
    if (other.form == form && other.copy_number > number) --other.copy_number;
    if (other.parent_form == form && other.parent_copy > number) --other.parent_copy;
  }
  if (form == 12 || form == 13) move_result_slots_down(form, number);
}

void delete_tree(int copy, int clear_parent_lines, int depth) {
  if (copy < 1 || !copy_in_use(copy) || depth > kMaxCopies) return;
  for (int c = 1; c <= g_copies.last_copy; ++c) {
    if (c == copy || !copy_in_use(c)) continue;
    const CopyEntry& self = g_copies.entries[copy];
    const CopyEntry& other = g_copies.entries[c];
    if (other.parent_form == self.form && other.parent_copy == self.copy_number) delete_tree(c, 1, depth + 1);
  }
  CopyEntry& entry = g_copies.entries[copy];
  int form = entry.form;
  // The copy that could not be brought in keeps whatever copy is resident
  // untouched: emptying the data area then would empty the wrong copy.
  if (load_form(form) && select_copy(form, copy)) init_form_data(form);
  int parent = find_copy(entry.parent_form, entry.parent_copy);
  bool parent_resident = parent >= 0 && load_form(entry.parent_form) && select_copy(entry.parent_form, parent);
  if (parent_resident && clear_parent_lines) {
    const LineRecord* first = definition_line(entry.parent_form, entry.parent_line);
    if (first && is_numeric_kind(first->kind & kKindCodeMask)) {
      clear_numeric_value(first);
      if (entry.second_parent_line != entry.parent_line)
        clear_numeric_value(definition_line(entry.parent_form, entry.second_parent_line));
    }
  }
  unlink_copy(copy);
  if (parent_resident) {
    uint8_t* flags = flags_of(entry.parent_form);
    flags[entry.parent_line] = 0;
    flags[entry.second_parent_line] = 0;
  }
  FormEntry& row = g_catalog[form];
  if (row.copy_count > 0) --row.copy_count;
  // With no copy left nothing is resident; selecting "copy 0" would treat
  // the main form's entry as a copy of this form.
  if (row.first_copy != 0 && load_form(form)) select_copy(form, row.first_copy);
  else if (row.first_copy == 0) row.resident_copy = 0;
  entry.form = 0;
}

// --- the copies list (screen 12) -------------------------------------------------

struct CopiesListRows {
  int count;            // rows that hold a copy or "New Copy"
  int copies;           // of them, rows that hold a copy
  uint8_t copy[kCopiesListRows];
};

struct CopiesListTexts {
  char title[kTitleWidth + 1];
  char number[kCopiesListPageRows][kRowNumberWidth + 1];
  char label[kCopiesListPageRows][kLabelWidth + 1];
  char empty[kLabelWidth + 1];
};
CopiesListTexts g_copies_texts;

// The copies of the form in chain order; with parent_copy >= 0 only those
// attached to that copy's line, followed by the "New Copy" rows.
CopiesListRows collect_copies(int form, int parent_copy, int line) {
  CopiesListRows rows{};
  const FormEntry& row = g_catalog[form];
  const CopyEntry* parent = parent_copy >= 0 ? &g_copies.entries[parent_copy] : nullptr;
  int k = row.first_copy;
  for (int step = 0; step < row.copy_count && rows.count < kCopiesListRows; ++step) {
    if (!copy_in_use(k) || g_copies.entries[k].form != form) break;
    const CopyEntry& entry = g_copies.entries[k];
    bool wanted = !parent || (entry.parent_form == parent->form && entry.parent_copy == parent->copy_number &&
                              (entry.parent_line == line || entry.second_parent_line == line));
    if (wanted) rows.copy[rows.count++] = static_cast<uint8_t>(k);
    if (entry.next_copy == k) break;
    k = entry.next_copy;
  }
  rows.copies = rows.count;
  if (parent) {
    int room = row.max_copies - row.copy_count;
    while (room-- > 0 && rows.count < kCopiesListRows) rows.copy[rows.count++] = 0;
  }
  return rows;
}

void trimmed_copy(char* out, const char* text, int width) {
  copy_text(out, text ? text : "", width);
  out[width] = 0;
  trim_right(out);
}

LineRecord* menu_line(int line, int page) {
  if (line < 0 || line >= g_catalog[kMenuForm].page_first_line[page + 1] || line > g_catalog[kMenuForm].last_line)
    return nullptr;
  return &g_menu_tables.lines[line];
}

void point_menu_line(int line, int page, char* value) {
  LineRecord* record = menu_line(line, page);
  if (record) record->value = reinterpret_cast<uint8_t*>(value);
}

// Repaints the cells from before the first field to the end of the last.
void paint_cells(const LineRecord* first, const LineRecord* last, uint8_t attribute) {
  if (!first || !last) return;
  g_ui.current_attr = attribute;
  int from = first->column > 1 ? first->column - 1 : first->column;
  int to = last->column + last->width;
  if (to > kRightEdge) to = kRightEdge;
  for (int column = from; column <= to; ++column) put_char(first->row, column, read_char_at(first->row, column));
}

void draw_page_hints(int top, int count, int page_rows, int up_column, int down_column) {
  g_ui.current_attr = g_attrs.emphasis;
  if (top > 0) put_text(kPageHintRow, up_column, "PGUP");
  if (top + page_rows < count) put_text(kPageHintRow, down_column, "PGDN");
}

void set_return_bar() {
  reset_key_bar();
  set_key_label(kKeyF10, kLabelReturn);
  g_ui.page_keys_move = 0;
  draw_key_bar();
}

void draw_copies_list(int form, const CopiesListRows& rows, int top, int current) {
  CopiesListTexts& t = g_copies_texts;
  trimmed_copy(t.title, g_catalog[form].title, kTitleWidth);
  t.empty[0] = 0;
  point_menu_line(line::scrn1::copies_title, kCopiesListPage, t.title);
  for (int r = 0; r < kCopiesListPageRows; ++r) {
    int row = top + r;
    int number_line = line::scrn1::copies_number + r * kCopiesFieldsPerRow;
    if (row < rows.count) {
      format_integer(row + 1, t.number[r], 2);
      t.number[r][2] = '.';
      t.number[r][3] = 0;
      if (row < rows.copies) trimmed_copy(t.label[r], g_copies.entries[rows.copy[row]].description, kLabelWidth);
      else trimmed_copy(t.label[r], kNewCopyText, kLabelWidth);
      point_menu_line(number_line, kCopiesListPage, t.number[r]);
      point_menu_line(number_line + 1, kCopiesListPage, t.label[r]);
    } else {
      point_menu_line(number_line, kCopiesListPage, t.empty);
      point_menu_line(number_line + 1, kCopiesListPage, t.empty);
    }
  }
  draw_screen(kMenuForm, kCopiesListPage, 1);
  draw_page_hints(top, rows.count, kCopiesListPageRows, kCopiesPageUpColumn, kCopiesPageDownColumn);
  if (rows.count == 0) return;
  int r = current - top;
  int number_line = line::scrn1::copies_number + r * kCopiesFieldsPerRow;
  paint_cells(menu_line(number_line, kCopiesListPage), menu_line(number_line + 1, kCopiesListPage),
              g_attrs.highlight);
}

void keep_row_on_page(int current, int* top, int page_rows) {
  if (current < *top || current >= *top + page_rows) *top = current;
}

// Screen 12: the rows of one multi-copy form. With parent_copy >= 0 the
// "New Copy" rows create a copy on that copy's line.
int run_copies_list(int form, int parent_copy, int line) {
  if (!load_form(kMenuForm)) return kNothingChosen;
  CopiesListRows rows = collect_copies(form, parent_copy, line);
  int current = g_copies_list.next_row < rows.count ? g_copies_list.next_row : 0;
  if (current < 0) current = 0;
  int top = current - current % kCopiesListPageRows;
  set_return_bar();
  for (;;) {
    draw_copies_list(form, rows, top, current);
    wait_key();
    KeyCode key = read_key();
    switch (key) {
      case kKeyTab:
      case kKeyDown:
        if (current + 1 < rows.count) ++current;
        keep_row_on_page(current, &top, kCopiesListPageRows);
        break;
      case kKeyShiftTab:
      case kKeyUp:
        if (current > 0) --current;
        keep_row_on_page(current, &top, kCopiesListPageRows);
        break;
      case kKeyPgUp:
        if (top > 0) {
          top = top >= kCopiesListPageRows ? top - kCopiesListPageRows : 0;
          current = top;
        }
        break;
      case kKeyPgDn:
        if (top + kCopiesListPageRows < rows.count) {
          top += kCopiesListPageRows;
          current = top;
        }
        break;
      case kKeyEsc:
      case kKeyF10:
        return kNothingChosen;
      case kKeyEnter: {
        if (rows.count == 0) break;
        g_copies_list.next_row = current + 1 < rows.count ? current + 1 : 0;
        if (current < rows.copies) return rows.copy[current];
        int made = create_support_copy(form, parent_copy, line);
        // The list covers the form; after a refusal the editor must draw
        // the form again, and the message stays pending over that redraw.
        return made >= 1 ? made : kNothingChosen;
      }
      default:
        break;
    }
  }
}

// --- the forms list -------------------------------------------------------------------

bool is_present(int form) {
  if (is_main_form(form)) return form == main_form();
  return g_catalog[form].copy_count > 0;
}

void offer_forms() {
  int n = 0;
  for (const uint8_t* f = kFormDisplayOrder; *f != kEndOfFormList; ++f) {
    int form = *f;
    if (form < 1 || form >= kFormCount || g_catalog[form].definition_offset == 0) continue;
    if (set_pick_slot(n, form, is_present(form) ? 1 : 0)) ++n;
  }
  clear_pick_slots(n);
}

// A multi-copy form reached through its parent's attachment line: the list
// of the copies on that line, offered again after each edit.
void open_through_parent_line(int form) {
  const AttachmentRow* first;
  const AttachmentRow* last;
  if (!find_attachment(form, &first, &last)) return;
  int parent_form = last->parent_form;
  if (!is_main_form(parent_form) && g_catalog[parent_form].copy_count == 0 &&
      create_attached_copy(parent_form) < 0) {
    show_message(kMsgCantSupportMore);
    return;
  }
  for (;;) {
    int parent = find_copy(parent_form, 1);
    if (parent < 0 || !load_form(parent_form) || !select_copy(parent_form, parent)) return;
    int chosen = open_line_support(parent, last->parent_line);
    if (chosen < 1) return;
    edit_form_copy(chosen);
    if (max_copies(form) <= 1 || g_editor.leave_request != 0) return;
  }
}

void open_listed_form(int form) {
  if (is_main_form(form)) {
    if (form == main_form()) g_editor.leave_request = 1;
    else show_message(kMsgStartNewReturn);
    return;
  }
  int refusal = attach_refusal(form);
  bool single = max_copies(form) <= 1;
  if (g_catalog[form].copy_count > 0) {
    if (single) {
      edit_form_copy(g_catalog[form].first_copy);
    } else if (refusal != 0) {
      int chosen = run_copies_list(form, -1, 0);
      if (chosen >= 1) edit_form_copy(chosen);
    } else {
      open_through_parent_line(form);
    }
    return;
  }
  if (refusal != 0) {
    show_message(static_cast<MessageCode>(refusal));
    return;
  }
  if (!single) {
    open_through_parent_line(form);
    return;
  }
  int made = create_attached_copy(form);
  if (made < 0) show_message(kMsgCantSupportMore);
  else edit_form_copy(made);
}

// --- the check-mark list (screen 10) -------------------------------------------

struct CheckListTexts {
  char mark[kCheckListPageRows][2];
  char title[kCheckListPageRows][kTitleWidth + 1];
  char code[kCheckListPageRows][kCodeWidth + 1];
  char line[kCheckListPageRows][kLineLabelWidth + 1];
  char label[kCheckListPageRows][kLabelWidth + 1];
  char return_name[sizeof g_return_id.name];
  char blank_mark[2];
  char empty[1];
};
CheckListTexts g_check_texts;

void add_to_check_list(int copy) {
  if (g_check_list.count >= kMaxCopies) return;
  g_check_list.copy[g_check_list.count] = static_cast<uint8_t>(copy);
  g_check_list.mark[g_check_list.count] = ' ';
  ++g_check_list.count;
}

void build_check_list() {
  g_check_list.count = 0;
  for (const uint8_t* f = kFormDisplayOrder; *f != kEndOfFormList; ++f) {
    int form = *f;
    if (form < 1 || form >= kFormCount) continue;
    if (is_main_form(form)) {
      if (form == main_form()) add_to_check_list(0);
      continue;
    }
    const FormEntry& row = g_catalog[form];
    int k = row.first_copy;
    for (int step = 0; step < row.copy_count; ++step) {
      if (!copy_in_use(k) || g_copies.entries[k].form != form) break;
      add_to_check_list(k);
      if (g_copies.entries[k].next_copy == k) break;
      k = g_copies.entries[k].next_copy;
    }
  }
}

int check_line(int row, int field) {
  return line::scrn1::check_mark + row * kCheckFieldsPerRow + field;
}

void fill_check_row(int r, int copy) {
  CheckListTexts& t = g_check_texts;
  const CopyEntry& entry = g_copies.entries[copy];
  trimmed_copy(t.title[r], g_catalog[entry.form].title, kTitleWidth);
  if (copy == 0) {
    t.code[r][0] = 0;
    t.line[r][0] = 0;
  } else {
    int parent = entry.parent_form < kFormCount ? entry.parent_form : 0;
    trimmed_copy(t.code[r], g_catalog[parent].code, kCodeWidth);
    trimmed_copy(t.line[r], entry.line_label, kLineLabelWidth);
  }
  trimmed_copy(t.label[r], entry.description, kLabelWidth);
}

void draw_check_list(int screen, int top, int current) {
  CheckListTexts& t = g_check_texts;
  t.blank_mark[0] = ' ';
  t.blank_mark[1] = 0;
  t.empty[0] = 0;
  // A return without a name yet shows an empty name rather than a field.
  trimmed_copy(t.return_name, g_return_id.name, static_cast<int>(sizeof t.return_name) - 1);
  point_menu_line(line::scrn1::check_return_name, kCheckListPage, t.return_name);
  for (int r = 0; r < kCheckListPageRows; ++r) {
    int row = top + r;
    bool used = row < g_check_list.count;
    if (used) {
      fill_check_row(r, g_check_list.copy[row]);
      t.mark[r][0] = g_check_list.mark[row];
      t.mark[r][1] = 0;
    }
    point_menu_line(check_line(r, 0), kCheckListPage, used ? t.mark[r] : t.blank_mark);
    point_menu_line(check_line(r, 1), kCheckListPage, used ? t.title[r] : t.empty);
    point_menu_line(check_line(r, 2), kCheckListPage, used ? t.code[r] : t.empty);
    point_menu_line(check_line(r, 3), kCheckListPage, used ? t.line[r] : t.empty);
    point_menu_line(check_line(r, 4), kCheckListPage, used ? t.label[r] : t.empty);
  }
  g_ui.current_attr = g_attrs.clear;
  clear_window(0, kScreenTop, 1, kScreenBottom, kRightEdge);
  draw_screen(kMenuForm, kTitleScreen, 1);
  draw_screen(kMenuForm, kCheckListPage, 1);
  draw_screen(kMenuForm, screen, 1);
  draw_page_hints(top, g_check_list.count, kCheckListPageRows, kCheckPageUpColumn, kCheckPageDownColumn);
  if (g_check_list.count == 0) return;
  int r = current - top;
  paint_cells(menu_line(check_line(r, 0), kCheckListPage), menu_line(check_line(r, 4), kCheckListPage),
              g_attrs.highlight);
}

bool any_marked() {
  for (int r = 0; r < g_check_list.count; ++r)
    if (g_check_list.mark[r] == kCheckMarkChar) return true;
  return false;
}

}  // namespace

// --- operations -------------------------------------------------------------------

int find_copy(int form, int copy_number) {
  if (is_main_form(form)) return 0;
  if (form < 4 || form >= kFormCount) return -1;
  const FormEntry& row = g_catalog[form];
  if (copy_number < 1 || copy_number > row.copy_count) return -1;
  int k = row.first_copy;
  for (int step = 1; step < copy_number; ++step) {
    if (!copy_in_use(k)) return -1;
    k = g_copies.entries[k].next_copy;
  }
  return copy_in_use(k) && g_copies.entries[k].form == form ? k : -1;
}

int create_support_copy(int form, int parent_copy, int line) {
  if (form < 4 || form >= kFormCount || !copy_in_use(parent_copy) || line < 0 || line >= kMaxLines)
    return kRefused;
  const FormEntry& row = g_catalog[form];
  const CopyEntry& parent = g_copies.entries[parent_copy];
  // Every refusal that applies is checked; the last one named is shown.
  int refusal = -1;
  if (row.definition_offset == 0) refusal = kMsgFormNotAvailable;
  if (row.max_copies >= 2 && temp_drive_free_space() < kTempSpaceForCopy) refusal = kMsgNoTempSpace;
  if (table_full()) refusal = kMsgCantSupportMore;
  if (parent.chain_depth >= kMaxChainDepth) refusal = kMsgCantChainMore;
  if (refusal >= 0) {
    show_message(static_cast<MessageCode>(refusal));
    return kRefused;
  }
  NewCopy plan{};
  plan.form = form;
  plan.parent_form = parent.form;
  plan.parent_copy_number = parent.copy_number;
  const AttachmentRow* first;
  const AttachmentRow* last;
  if (find_attachment(form, &first, &last)) {
    plan.first_line = first->parent_line;
    plan.last_line = last->parent_line;
  } else {
    plan.first_line = line;
    plan.last_line = line;
  }
  plan.chain_depth = parent.chain_depth + 1;
  label_of_line(parent.form, line, plan.line_label);
  int index = append_copy(plan);
  mark_parent_lines(plan.parent_form, plan.first_line, plan.last_line, index);
  return index;
}

int create_attached_copy(int form) {
  if (form < 4 || form >= kFormCount) return kRefused;
  const AttachmentRow* first;
  const AttachmentRow* last;
  if (!find_attachment(form, &first, &last)) return kRefused;
  int parent_form = first->parent_form;
  int before_form = g_store.resident_definition;
  int before_copy = before_form >= 1 && before_form < kFormCount ? g_catalog[before_form].resident_copy : 0;
  // The parent copy resident now sets the chain depth; with no parent copy
  // yet that is entry 0, so the new copy gets depth 1.
  int noted = is_main_form(parent_form) ? 0 : g_catalog[parent_form].resident_copy;
  if (!copy_in_use(noted)) noted = 0;
  int noted_depth = g_copies.entries[noted].chain_depth;
  if (!is_main_form(parent_form) && g_catalog[parent_form].copy_count == 0 && create_attached_copy(parent_form) < 0)
    return kRefused;
  if (table_full()) return kRefused;
  int parent = find_copy(parent_form, 1);
  if (parent < 0 || !load_form(parent_form) || !select_copy(parent_form, parent)) return kRefused;
  NewCopy plan{};
  plan.form = form;
  plan.parent_form = parent_form;
  plan.parent_copy_number = 1;
  plan.first_line = first->parent_line;
  plan.last_line = last->parent_line;
  plan.chain_depth = noted_depth + 1;
  label_of_line(parent_form, first->parent_line, plan.line_label);
  int index = append_copy(plan);
  mark_parent_lines(parent_form, plan.first_line, plan.last_line, index);
  if (load_form(form) && select_copy(form, index)) init_form_data(form);
  if (before_form >= 1 && before_form < kFormCount && load_form(before_form)) {
    if (copy_in_use(before_copy) && g_copies.entries[before_copy].form == before_form)
      select_copy(before_form, before_copy);
  }
  return index;
}

int open_line_support(int copy_index, int line) {
  if (!copy_in_use(copy_index)) return kNothingChosen;
  int form = g_copies.entries[copy_index].form;
  const LineRecord* record = load_form(form) ? definition_line(form, line) : nullptr;
  int support = record ? record->support_form : 0;
  if (support < 4 || support >= kFormCount) {
    show_message(kMsgNoSupportingDetail);
    return kRefused;
  }
  char label[4];
  copy_line_label(label, record->label);
  const FormEntry& row = g_catalog[support];
  int result;
  if (row.max_copies <= 1 || support == kStatementForm) {
    int attached = flags_of(form)[line] & kLineCopyMask;
    if (copy_in_use(attached) && g_copies.entries[attached].form == support) {
      result = attached;
    } else if (row.copy_count >= (row.max_copies > 1 ? row.max_copies : 1)) {
      // A single-copy form whose copy hangs on another line gets no second
      // copy: both would share the form's one data area.
      show_message(kMsgMaxCopies);
      result = kNothingChosen;
    } else {
      result = create_support_copy(support, copy_index, line);
    }
  } else if (row.definition_offset == 0) {
    show_message(kMsgFormNotAvailable);
    result = kRefused;
  } else {
    result = run_copies_list(support, copy_index, line);
  }
  load_form(form);
  if (result >= 1) std::memcpy(g_copies.entries[result].line_label, label, sizeof label);
  return result;
}

void delete_copy(int copy_index, int clear_parent_lines) { delete_tree(copy_index, clear_parent_lines, 0); }

void compact_copies() {
  int last = g_copies.last_copy < kMaxCopies ? g_copies.last_copy : kMaxCopies - 1;
  int i = 1;
  while (i <= last) {
    if (g_copies.entries[i].form != 0) {
      ++i;
      continue;
    }
    for (int k = i; k < last; ++k) g_copies.entries[k] = g_copies.entries[k + 1];
    g_copies.entries[last] = CopyEntry{};
    --last;
    for (int k = 0; k <= last; ++k) {
      uint8_t& next = g_copies.entries[k].next_copy;
      if (next != 255 && next > i) --next;
    }
    for (int form = 1; form < kFormCount; ++form) {
      FormEntry& row = g_catalog[form];
      if (row.first_copy > i) --row.first_copy;
      if (row.last_copy > i) --row.last_copy;
      if (row.resident_copy > i) --row.resident_copy;
    }
  }
  g_copies.last_copy = static_cast<uint16_t>(last);
  for (int k = 1; k <= g_copies.last_copy; ++k) {
    const CopyEntry& entry = g_copies.entries[k];
    int parent = find_copy(entry.parent_form, entry.parent_copy);
    if (parent < 0 || !load_form(entry.parent_form) || !select_copy(entry.parent_form, parent)) continue;
    mark_parent_lines(entry.parent_form, entry.parent_line, entry.second_parent_line, k);
  }
}

int attach_refusal(int form) {
  if (is_main_form(form)) return form == main_form() ? 0 : kMsgStartNewReturn;
  if (!has_attachment_rows(form)) return kMsgUseF6;
  if (!reaches_main_form(form, 1)) return kMsgCantAttach;
  return 0;
}

void forms_list(int current_form) {
  g_menu_position = 0;
  for (;;) {
    if (!load_form(kMenuForm)) return;
    set_return_bar();
    offer_forms();
    g_ui.current_attr = g_attrs.clear;
    clear_window(0, kScreenTop, 1, kScreenBottom, kRightEdge);
    draw_screen(kMenuForm, kPickPage, 1);
    int item = pick_form(kPickPage);
    if (item < 0) return;
    int form = picked_form(kPickPage, item);
    if (form < 1 || form >= kFormCount) continue;
    int16_t chosen_position = g_menu_position;
    open_listed_form(form);
    g_menu_position = chosen_position;
    if (g_editor.leave_request != 0) return;
    if (current_form >= 1 && current_form < kFormCount) load_form(current_form);
  }
}

void reset_copies_list_position() { g_copies_list.next_row = 0; }

KeyCode check_copies(int screen) {
  build_check_list();
  if (!load_form(kMenuForm)) return kKeyEsc;
  set_return_bar();
  int top = 0;
  int current = 0;
  int last = g_check_list.count - 1;
  for (;;) {
    draw_check_list(screen, top, current);
    wait_key();
    KeyCode key = read_key();
    switch (key) {
      case kKeySpace:
      case '+':
      case '-':
        if (last < 0) break;
        if (key == kKeySpace)
          g_check_list.mark[current] = g_check_list.mark[current] == kCheckMarkChar ? ' ' : kCheckMarkChar;
        else
          g_check_list.mark[current] = key == '+' ? kCheckMarkChar : ' ';
        if (current < last) ++current;
        keep_row_on_page(current, &top, kCheckListPageRows);
        break;
      case kKeyTab:
      case kKeyDown:
        if (current < last) ++current;
        keep_row_on_page(current, &top, kCheckListPageRows);
        break;
      case kKeyShiftTab:
      case kKeyUp:
        if (current > 0) --current;
        keep_row_on_page(current, &top, kCheckListPageRows);
        break;
      case kKeyPgUp:
        top = top >= kCheckListPageRows ? top - kCheckListPageRows : 0;
        current = top;
        break;
      case kKeyHome:
        current = 0;
        keep_row_on_page(current, &top, kCheckListPageRows);
        break;
      case kKeyEnd:
        if (last < 0) break;
        current = last;
        keep_row_on_page(current, &top, kCheckListPageRows);
        break;
      case kKeyPgDn:
        if (top + kCheckListPageRows <= last) {
          top += kCheckListPageRows;
          current = top;
        }
        break;
      case kKeyEnter:
        if (!any_marked() && last >= 0) g_check_list.mark[current] = kCheckMarkChar;
        return kKeyEnter;
      case kKeyEsc:
      case kKeyF10:
        return key;
      default:
        break;
    }
  }
}

int first_marked_copy() {
  for (int r = 0; r < g_check_list.count; ++r)
    if (g_check_list.mark[r] == kCheckMarkChar) return g_check_list.copy[r];
  return -1;
}
