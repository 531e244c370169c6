// The lists a preparer moves through the copies of a return with: the
// copies of one multi-copy form, the forms list (F8), the check-mark list,
// and the way from a line to its supporting copy (F6). What they change in
// the CopyTable goes through the store's bookkeeping.
#include "editor/copies.h"

#include <cstring>

#include "editor/form_editor.h"
#include "editor/editor_state.h"
#include "editor/result_line.h"
#include "files/return_identity.h"
#include "form_lines.h"
#include "money/money.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/definitions.h"
#include "store/return_in_memory.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/screen.h"

// Lets the user move through the tree of form copies, choosing rows from full-screen lists drawn
// on pages of the menu form. A forms-list choice goes through open_listed_form, which either edits
// a copy at once or goes by the parent's line to open_line_support. That function reuses the
// line's copy, creates one, or runs the copies list. The lists load the menu form, so the working
// form must be loaded again before its lines are read. The check-mark list stands apart:
// check_copies fills g_check_list and the caller reads the marks afterwards.
CheckList g_check_list;
// One starting row is shared by the lists of all multi-copy forms. It outlasts each call, so
// reset_copies_list_position is needed when a list should open on its first row.
CopiesListState g_copies_list;

namespace {

constexpr int kScreenTop = 2;
constexpr int kScreenBottom = 23;
constexpr int kRightEdge = 80;
constexpr int kPageHintRow = 22;
constexpr int kCheckPageUpColumn = 11;
constexpr int kCheckPageDownColumn = 17;
constexpr int kCopiesPageUpColumn = 22;
constexpr int kCopiesPageDownColumn = 28;
// The distance in line numbers from one row of the list to the next: mark, title, code, line and
// label lie in consecutive lines of the page.
constexpr int kCheckFieldsPerRow = 5;
constexpr int kCopiesFieldsPerRow = 2;
constexpr int kLabelWidth = 20;
constexpr int kTitleWidth = 40;
constexpr int kCodeWidth = 6;
constexpr int kLineLabelWidth = 3;
// Two digits and a period, which is enough because the list stops at kCopiesListRows, 50.
constexpr int kRowNumberWidth = 3;
constexpr const char* kNewCopyText = "New Copy";

// --- the catalogue ----------------------------------------------------------------

int max_copies(int form) { return g_return.catalog[form].max_copies; }

// --- the copies list (screen 12) -------------------------------------------------

struct CopiesListRows {
  // Rows 0 to copies - 1 hold copies and rows copies to count - 1 are "New Copy", so comparing a
  // row with copies tells which kind it is.
  int count;            // rows that hold a copy or "New Copy"
  int copies;           // of them, rows that hold a copy
  // CopyTable indices; "New Copy" rows hold 0 here, which must not be taken for a copy.
  uint8_t copy[kCopiesListRows];
};

// The menu form's lines are pointed at these buffers and draw_screen reads them from there, so
// they need static storage and must be filled before the page is drawn.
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
  // Walks the form's chain from first_copy for at most copy_count steps. An entry that is free,
  // belongs to another form or links to itself ends the walk, so a broken chain can neither loop
  // nor bring in foreign copies.
  CopiesListRows rows{};
  const FormEntry& row = g_return.catalog[form];
  const CopyEntry* parent = parent_copy >= 0 ? &g_return.copies.entries[parent_copy] : nullptr;
  int k = row.first_copy;
  for (int step = 0; step < row.copy_count && rows.count < kCopiesListRows; ++step) {
    if (!copy_in_use(k) || g_return.copies.entries[k].form != form) break;
    const CopyEntry& entry = g_return.copies.entries[k];
    // A copy can hang on two lines of its parent, and a match on either one lists it.
    bool wanted = !parent || (entry.parent_form == parent->form && entry.parent_copy == parent->copy_number &&
                              (entry.parent_line == line || entry.second_parent_line == line));
    if (wanted) rows.copy[rows.count++] = static_cast<uint8_t>(k);
    if (entry.next_copy == k) break;
    k = entry.next_copy;
  }
  rows.copies = rows.count;
  // The room is what the whole form has left, not this line. With max_copies 5, three copies in
  // the return and two of them on this line, the list shows two copies and two "New Copy" rows.
  if (parent) {
    int room = row.max_copies - row.copy_count;
    while (room-- > 0 && rows.count < kCopiesListRows) rows.copy[rows.count++] = 0;
  }
  return rows;
}

// The buffer out must hold width + 1 bytes. A null text is treated as an empty one.
void trimmed_copy(char* out, const char* text, int width) {
  copy_text(out, text ? text : "", width);
  out[width] = 0;
  trim_right(out);
}

// Gives null for a line at or beyond the first line of the next page, or past the form's last
// line, so that a caller's line number can't reach another page's fields further on.
LineRecord* menu_line(int line, int page) {
  if (line < 0 || line >= g_return.catalog[kMenuForm].page_first_line[page + 1] || line > g_return.catalog[kMenuForm].last_line)
    return nullptr;
  return &g_return.menu_tables.lines[line];
}

void point_menu_line(int line, int page, char* value, int size) {
  point_line_text(menu_line(line, page), value, size);
}

// Repaints the cells from before the first field to the end of the last.
void paint_cells(const LineRecord* first, const LineRecord* last, uint8_t attribute) {
  // Either end is null when menu_line refused the line; the row then goes without its highlight.
  if (!first || !last) return;
  g_ui.current_attr = attribute;
  // The bar takes in one cell on each side of the fields. A first field at column 10 and a last
  // one at column 40 with width 20 give columns 9 to 60, cut off at the right edge.
  int from = first->column > 1 ? first->column - 1 : first->column;
  int to = last->column + last->width;
  if (to > kRightEdge) to = kRightEdge;
  for (int column = from; column <= to; ++column) put_char(first->row, column, read_char_at(first->row, column));
}

// With 30 rows and 13 to a page, top 0 shows PGDN, top 13 shows both hints, and top 26 shows PGUP
// alone because 26 + 13 is not below 30.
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

// Points every row of the page at a text, used or not. Rows past the end get the empty text, since
// otherwise they would still show what an earlier page or list left there.
void draw_copies_list(int form, const CopiesListRows& rows, int top, int current) {
  CopiesListTexts& t = g_copies_texts;
  trimmed_copy(t.title, g_return.catalog[form].title, kTitleWidth);
  t.empty[0] = 0;
  point_menu_line(line::scrn1::copies_title, kCopiesListPage, t.title, sizeof t.title);
  for (int r = 0; r < kCopiesListPageRows; ++r) {
    int row = top + r;
    int number_line = line::scrn1::copies_number + r * kCopiesFieldsPerRow;
    if (row < rows.count) {
      // The number takes two places, then the period and the NUL go in by index: row 0 becomes "
      // 1." and row 12 becomes "13.".
      format_integer(row + 1, t.number[r], 2);
      t.number[r][2] = '.';
      t.number[r][3] = 0;
      if (row < rows.copies) trimmed_copy(t.label[r], g_return.copies.entries[rows.copy[row]].description, kLabelWidth);
      else trimmed_copy(t.label[r], kNewCopyText, kLabelWidth);
      point_menu_line(number_line, kCopiesListPage, t.number[r], sizeof t.number[r]);
      point_menu_line(number_line + 1, kCopiesListPage, t.label[r], sizeof t.label[r]);
    } else {
      point_menu_line(number_line, kCopiesListPage, t.empty, sizeof t.empty);
      point_menu_line(number_line + 1, kCopiesListPage, t.empty, sizeof t.empty);
    }
  }
  draw_screen(kMenuForm, kCopiesListPage, 1);
  draw_page_hints(top, rows.count, kCopiesListPageRows, kCopiesPageUpColumn, kCopiesPageDownColumn);
  // With no rows there is nothing to highlight, and current - top would point at an unused row.
  if (rows.count == 0) return;
  int r = current - top;
  int number_line = line::scrn1::copies_number + r * kCopiesFieldsPerRow;
  paint_cells(menu_line(number_line, kCopiesListPage), menu_line(number_line + 1, kCopiesListPage),
              g_attrs.highlight);
}

// A row off the page becomes the page's top row. With rows 0 to 12 shown, moving down to row 13
// starts a page at 13; moving back up to 12 makes 12 the top.
void keep_row_on_page(int current, int* top, int page_rows) {
  if (current < *top || current >= *top + page_rows) *top = current;
}

// Screen 12: the rows of one multi-copy form. With parent_copy >= 0 the
// "New Copy" rows create a copy on that copy's line.
int run_copies_list(int form, int parent_copy, int line) {
  // Returns a copy index of at least 1, or kNothingChosen. The menu form is loaded on the way, so
  // the caller has to load its own form again.
  if (!load_form(kMenuForm)) return kNothingChosen;
  CopiesListRows rows = collect_copies(form, parent_copy, line);
  // The kept row may come from a longer list or another form, so one beyond the end falls back to
  // the first row.
  int current = g_copies_list.next_row < rows.count ? g_copies_list.next_row : 0;
  if (current < 0) current = 0;
  // Starts on a whole page: a kept row of 15 gives top 13, with the highlight on the page's third
  // row.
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
          // Single-row steps can leave top off a page boundary, so a top below 13 goes to 0
          // instead of below it.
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
        // The next call starts on the row after the chosen one, so that repeated visits step
        // through the copies; after the last row it wraps to the first.
        g_copies_list.next_row = current + 1 < rows.count ? current + 1 : 0;
        if (current < rows.copies) return rows.copy[current];
        // Reached with a parent copy alone: without one, collect_copies adds no "New Copy" rows
        // and every row has already returned above.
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
  // A main form counts as present when it is the one this return uses, whatever the copy counts
  // say.
  if (is_main_form(form)) return form == return_main_form();
  return g_return.catalog[form].copy_count > 0;
}

void offer_forms() {
  int n = 0;
  for (const uint8_t* f = kFormDisplayOrder; *f != kEndOfFormList; ++f) {
    int form = *f;
    if (form < 1 || form >= kFormCount || g_return.catalog[form].definition_offset == 0) continue;
    // The slot number moves on only when the slot was accepted, so the offered forms stay
    // consecutive and the rest can be cleared from n on.
    if (set_pick_slot(n, form, is_present(form) ? 1 : 0)) ++n;
  }
  clear_pick_slots(n);
}

// A copy that could not be made: a work-file failure on the way is shown
// first, then the refusal itself over it.
void refuse_copy() {
  show_store_trouble();
  show_message(kMsgCantSupportMore);
}

// A multi-copy form reached through its parent's attachment line: the list
// of the copies on that line, offered again after each edit.
void open_through_parent_line(int form) {
  const AttachmentRow* first;
  const AttachmentRow* last;
  if (!find_attachment(form, &first, &last)) return;
  // Of the attachment rows found for the form, the last one decides the parent form and line.
  int parent_form = last->parent_form;
  // The parent must have a copy before anything can hang on its line, so a missing parent other
  // than a main form is created first.
  if (!is_main_form(parent_form) && g_return.catalog[parent_form].copy_count == 0 &&
      create_attached_copy(parent_form) < 0) {
    refuse_copy();
    return;
  }
  // Each round finds, loads and selects the parent again, because editing the chosen copy may have
  // changed the copies and the form that is loaded.
  for (;;) {
    int parent = find_copy(parent_form, 1);
    if (parent < 0 || !load_form(parent_form)) return;
    if (!select_copy(parent_form, parent)) {
      show_store_trouble();
      return;
    }
    int chosen = open_line_support(parent, last->parent_line);
    if (chosen < 1) return;
    edit_form_copy(chosen);
    // A pending leave request ends the loop here, so that it reaches the editors further out
    // instead of being held up by another list.
    if (max_copies(form) <= 1 || g_editor.leave_request != 0) return;
  }
}

void open_listed_form(int form) {
  if (is_main_form(form)) {
    // Choosing the return's own main form doesn't open it again; the request makes the lists and
    // editors above it close.
    if (form == return_main_form()) g_editor.leave_request = 1;
    else show_message(kMsgStartNewReturn);
    return;
  }
  // A nonzero result is both the reason nothing can be attached and the message to show for it.
  // Existing copies can still be opened in spite of it.
  int refusal = attach_refusal(form);
  bool single = max_copies(form) <= 1;
  if (g_return.catalog[form].copy_count > 0) {
    if (single) {
      edit_form_copy(g_return.catalog[form].first_copy);
    } else if (refusal != 0) {
      // Without a parent the list shows every copy of the form and offers no "New Copy", which
      // fits a form that can't be attached now.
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
  if (made < 0) refuse_copy();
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
  char empty[kTitleWidth + 1];  // as wide as any field it stands in for
};
CheckListTexts g_check_texts;

void add_to_check_list(int copy) {
  // The arrays hold kMaxCopies entries; further copies are left out.
  if (g_check_list.count >= kMaxCopies) return;
  g_check_list.copy[g_check_list.count] = static_cast<uint8_t>(copy);
  g_check_list.mark[g_check_list.count] = ' ';
  ++g_check_list.count;
}

// Starts over with blank marks each time. The main form is entered as copy 0 and other forms by
// their chains, with the same guards against broken links as collect_copies.
void build_check_list() {
  g_check_list.count = 0;
  for (const uint8_t* f = kFormDisplayOrder; *f != kEndOfFormList; ++f) {
    int form = *f;
    if (form < 1 || form >= kFormCount) continue;
    if (is_main_form(form)) {
      if (form == return_main_form()) add_to_check_list(0);
      continue;
    }
    const FormEntry& row = g_return.catalog[form];
    int k = row.first_copy;
    for (int step = 0; step < row.copy_count; ++step) {
      if (!copy_in_use(k) || g_return.copies.entries[k].form != form) break;
      add_to_check_list(k);
      if (g_return.copies.entries[k].next_copy == k) break;
      k = g_return.copies.entries[k].next_copy;
    }
  }
}

int check_line(int row, int field) {
  // Row 2, field 3 is line check_mark + 13, from 2 * 5 + 3.
  return line::scrn1::check_mark + row * kCheckFieldsPerRow + field;
}

void fill_check_row(int r, int copy) {
  CheckListTexts& t = g_check_texts;
  const CopyEntry& entry = g_return.copies.entries[copy];
  trimmed_copy(t.title[r], g_return.catalog[entry.form].title, kTitleWidth);
  // Copy 0 is the main form's and has no parent, so its code and line stay empty.
  if (copy == 0) {
    t.code[r][0] = 0;
    t.line[r][0] = 0;
  } else {
    // A parent number outside the catalog is replaced by 0 to keep the index within the table.
    int parent = entry.parent_form < kFormCount ? entry.parent_form : 0;
    trimmed_copy(t.code[r], g_return.catalog[parent].code, kCodeWidth);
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
  point_menu_line(line::scrn1::check_return_name, kCheckListPage, t.return_name, sizeof t.return_name);
  for (int r = 0; r < kCheckListPageRows; ++r) {
    int row = top + r;
    bool used = row < g_check_list.count;
    if (used) {
      fill_check_row(r, g_check_list.copy[row]);
      t.mark[r][0] = g_check_list.mark[row];
      t.mark[r][1] = 0;
    }
    // An unused row gets a blank mark instead of the empty text, so the mark field always holds
    // one character.
    point_menu_line(check_line(r, 0), kCheckListPage, used ? t.mark[r] : t.blank_mark, sizeof t.mark[r]);
    point_menu_line(check_line(r, 1), kCheckListPage, used ? t.title[r] : t.empty, sizeof t.title[r]);
    point_menu_line(check_line(r, 2), kCheckListPage, used ? t.code[r] : t.empty, sizeof t.code[r]);
    point_menu_line(check_line(r, 3), kCheckListPage, used ? t.line[r] : t.empty, sizeof t.line[r]);
    point_menu_line(check_line(r, 4), kCheckListPage, used ? t.label[r] : t.empty, sizeof t.label[r]);
  }
  g_ui.current_attr = g_attrs.clear;
  clear_window(0, kScreenTop, 1, kScreenBottom, kRightEdge);
  // The lists are drawn on a clean screen: the title banner of the menus
  // does not belong behind a list of the return's forms.
  draw_screen(kMenuForm, kCheckListPage, 1);
  // The caller's heading page goes on top of the list page, which lets one list serve several
  // purposes.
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

int create_support_copy(int form, int parent_copy, int line) {
  // Stays 0 unless the store gives a reason, and a message for the refusal is shown only if it
  // did. Trouble in the store is shown first.
  MessageCode refusal = 0;
  int made = add_support_copy(form, parent_copy, line, &refusal);
  if (made < 0) show_store_trouble();
  if (made < 0 && refusal != 0) show_message(refusal);
  return made;
}

int open_line_support(int copy_index, int line) {
  if (!copy_in_use(copy_index)) return kNothingChosen;
  int form = g_return.copies.entries[copy_index].form;
  const LineRecord* record = load_form(form) ? resident_line(form, line) : nullptr;
  int support = record ? record->support_form : 0;
  // Form numbers below 4 are not accepted as supporting forms; 0 also stands for a line that could
  // not be found.
  if (support < 4 || support >= kFormCount) {
    show_message(kMsgNoSupportingDetail);
    return kRefused;
  }
  char label[4];
  // Taken now, while the form's own lines are loaded, because the copies list loads the menu form
  // before the label is used.
  copy_line_label(label, record->label);
  const FormEntry& row = g_return.catalog[support];
  int result;
  if (row.max_copies <= 1 || support == kStatementForm) {
    // The low bits of the line's flags are the index of the attached copy. The form is compared as
    // well, since 0, for no attachment, is the main form's copy.
    int attached = line_flags_of(form)[line] & kLineCopyMask;
    if (copy_in_use(attached) && g_return.copies.entries[attached].form == support) {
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
  // The list or the new copy may have left another form loaded, and callers rely on this one being
  // active again.
  load_form(form);
  // Written on each visit, so a copy reached by its second parent line takes the label of the line
  // it was last opened from.
  if (result >= 1) std::memcpy(g_return.copies.entries[result].line_label, label, sizeof label);
  return result;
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
    // Puts the highlight back on the form just visited, whatever the screens opened from it did to
    // the shared position.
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
  // Is -1 for an empty list; the keys that would touch a row test for that first.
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
        // Moving on after each mark lets repeated presses mark a run of rows.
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
        // If the last row is off the page it becomes the top one: with 30 rows, End shows row 29
        // alone.
        current = last;
        keep_row_on_page(current, &top, kCheckListPageRows);
        break;
      case kKeyPgDn:
        // Moves on only if the next page has a row: with 20 rows, top 0 goes to 14, and there 28
        // is past the last row, 19.
        if (top + kCheckListPageRows <= last) {
          top += kCheckListPageRows;
          current = top;
        }
        break;
      case kKeyEnter:
        // Enter without any marks means the highlighted row, so after Enter a list that isn't
        // empty has at least one mark.
        if (!any_marked() && last >= 0) g_check_list.mark[current] = kCheckMarkChar;
        return kKeyEnter;
      case kKeyEsc:
      case kKeyF10:
        // Marks set before leaving this way stay in g_check_list, so the caller must look at the
        // key before using them.
        return key;
      default:
        break;
    }
  }
}

int first_marked_copy() {
  for (int r = 0; r < g_check_list.count; ++r)
    if (g_check_list.mark[r] == kCheckMarkChar) return g_check_list.copy[r];
  // Can't be 0, since 0 is the main form's copy and a valid answer.
  return -1;
}
