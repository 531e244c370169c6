// Print jobs. A job opens the output channel once (once per return when
// saved returns are printed) and closes it at its end; a job whose output
// was lost, or that met a missing print file, stops there.
#include "print/print_jobs.h"

#include <cstring>

#include "calc/recalc.h"
#include "editor/copies.h"
#include "files/return_dialogs.h"
#include "files/return_directory.h"
#include "files/return_directory_screen.h"
#include "files/return_identity.h"
#include "files/return_memory.h"
#include "money/money.h"
#include "print/field_codes.h"
#include "print/print_engine.h"
#include "print/print_marks.h"
#include "print/print_menu.h"
#include "print/print_options.h"
#include "print/print_output.h"
#include "print/printer_driver.h"
#include "print/statements.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/copy_table.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/screen.h"

const unsigned char kPrintOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 11, kStatementsMarker,
                                     10, 14, 15, 16, 18, kEndOfFormList};
const unsigned char kBlankFormList[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,
                                        10, 11, 12, 13, 14, 15, 16, 17, 18, kEndOfFormList};

namespace {

constexpr int kEstimatedTaxRow = 10;
constexpr int kCheckListHeading = 13;
constexpr char kWholeReturn = '1';
constexpr char kSelectedForms = '2';
constexpr char kBlankForms = '4';

char g_list_marks[kMaxCopies];       // the selection marks of the copy list
unsigned char g_list_copies[kMaxCopies];
int g_list_count = 0;

int copies_setting() {
  if (print_option_is(kOptLaserExport, 'Y')) return 1;
  const char c = print_option(kOptCopies);
  return c >= '1' && c <= '9' ? c - '0' : 1;
}

void name_blank_return() {
  int blank = 1;
  for (int i = 0; i < 8; ++i) blank &= g_return_id.name[i] == ' ';
  if (blank) std::memcpy(g_return_id.name, "TAX     ", 9);
}

// Stops the job on a result of the engine other than a finished copy.
int stops_job(int result) { return result != kPrintCopyDone; }

int job_result(int result) { return result == kPrintCopyEsc ? kPrintCopyEsc : kJobStopped; }

void select_whole_list() {
  g_list_count = build_copy_list(g_list_copies);
  for (int i = 0; i < g_list_count; ++i) g_list_marks[i] = static_cast<char>(kCheckMark);
}

// The selection marks onto the copy table entries.
void mark_selected_copies() {
  std::memset(g_print_marks.selected, ' ', sizeof g_print_marks.selected);
  for (int i = 0; i < g_list_count; ++i)
    if (static_cast<uint8_t>(g_list_marks[i]) == kCheckMark && g_list_copies[i] < kMaxCopies)
      g_print_marks.selected[g_list_copies[i]] = 'Y';
}

// One pass over the print order; kJobDone, or what stopped it.
int print_pass(int copies_in_a_row) {
  clear_printed_marks();
  mark_selected_copies();
  build_print_names();
  int after_statements = 0;
  for (const unsigned char* row = kPrintOrder; *row != kEndOfFormList; ++row) {
    if (*row == kStatementsMarker) {
      g_print_engine.current_section = '1';
      g_print_engine.wanted_section = '1';
      for (int n = 0; n < copies_in_a_row; ++n) print_statements();
      if (print_output_lost()) return kJobStopped;
      after_statements = 1;
      continue;
    }
    const int r = *row;
    if (after_statements && r != kEstimatedTaxRow && print_option_is(kOptStatements, 'N') &&
        print_option_is(kOptPrintChoice, kWholeReturn))
      continue;
    for (int number = 1; number <= g_catalog[r].copy_count; ++number) {
      const int copy = find_copy(r, number);
      if (copy < 0 || copy >= kMaxCopies) continue;
      if (g_print_marks.selected[copy] != 'Y' || g_print_marks.printed[copy] == 'Y') continue;
      g_print_engine.underline = 0;
      set_print_class(r);
      for (int n = 0; n < copies_in_a_row; ++n) {
        const int result = print_form_copy(copy);
        if (stops_job(result)) return job_result(result);
      }
      g_print_marks.printed[copy] = 'Y';
    }
  }
  return kJobDone;
}

// The blank forms menu on the forms list page: the printable forms as
// items; the rest of the page's slots are no items.
int build_blank_menu() {
  int n = 0;
  for (const unsigned char* row = kBlankFormList; *row != kEndOfFormList; ++row) {
    const FormEntry& entry = g_catalog[*row];
    if (entry.definition_offset == 0) continue;
    if (entry.print_code != 'N' && *row != kEstimatedTaxRow) continue;
    if (!set_pick_slot(n, *row, 0)) break;
    ++n;
  }
  clear_pick_slots(n);
  return n;
}

void draw_blank_menu() {
  reset_key_bar();
  set_key_label(kKeyF10, kLabelReturn);
  draw_key_bar();
  g_ui.current_attr = g_attrs.clear;
  clear_window(0, 2, 1, 23, 80);
  select_form(kMenuForm);
  g_ui.current_attr = g_attrs.menu;
  draw_screen(kMenuForm, kPickPage, 1);
  draw_screen(kMenuForm, kCheckListHeading, 1);
  g_ui.current_attr = g_attrs.menu_key;
  put_char_repeat(4, 11, ' ', 59);
  g_ui.current_attr = g_attrs.menu;
  put_char_repeat(5, 11, ' ', 59);
  g_ui.current_attr = g_attrs.menu_key;
  put_text(4, 29, "PRINT BLANK TAX FORMS");
}

struct RememberedSettings {
  char choice, main_mode, other_mode, underline, to_file;
  int16_t horizontal, vertical;
};

RememberedSettings remember_settings() {
  const PrinterSettings& p = g_settings.printer;
  return RememberedSettings{print_option(kOptPrintChoice), print_option(kOptMainMode),
                            print_option(kOptOtherMode),   print_option(kOptUnderline),
                            print_option(kOptPrintToFile), p.horizontal_offset_value,
                            p.vertical_offset_value};
}

void restore_settings(const RememberedSettings& r) {
  set_print_option(kOptPrintChoice, r.choice);
  set_print_option(kOptMainMode, r.main_mode);
  set_print_option(kOptOtherMode, r.other_mode);
  set_print_option(kOptUnderline, r.underline);
  set_print_option(kOptPrintToFile, r.to_file);
  g_settings.printer.horizontal_offset_value = r.horizontal;
  g_settings.printer.vertical_offset_value = r.vertical;
}

}  // namespace

int build_copy_list(unsigned char* copies) {
  int count = 0;
  for (const unsigned char* row = kBlankFormList; *row != kEndOfFormList; ++row) {
    const FormEntry& entry = g_catalog[*row];
    if (entry.copy_count == 0) continue;
    int copy = is_main_form(*row) ? 0 : entry.first_copy;
    for (int n = 0; n < entry.copy_count && count < kMaxCopies; ++n) {
      if (copy < 0 || copy > g_copies.last_copy) break;
      copies[count++] = static_cast<unsigned char>(copy);
      const int next = g_copies.entries[copy].next_copy;
      if (next == copy) break;
      copy = next;
    }
  }
  return count;
}

void apply_laser_export() {
  set_print_option(kOptReserved4, 'N');
  set_print_option(kOptReserved15, 'N');
  if (!print_option_is(kOptLaserExport, 'Y')) return;
  set_print_option(kOptPrintToFile, 'Y');
  set_print_option(kOptMainMode, '2');
  set_print_option(kOptOtherMode, '2');
  set_print_option(kOptUnderline, 'N');
}

int laser_mode_refusal() {
  const int laser = main_form_mode() == '3' || other_form_mode() == '3';
  return laser && !is_hp_family(g_settings.printer.printer_kind) ? kMsgLaserNeedsHp : 0;
}

namespace {

// 1 after showing why the job may not start.
int refuse_laser_without_hp() {
  const int refusal = laser_mode_refusal();
  if (refusal) show_message(static_cast<MessageCode>(refusal));
  return refusal != 0;
}

}  // namespace

int print_return() {
  // The figures on paper are those of the whole return: a copy computed on
  // its own leaves a sibling that reads its results behind, and a saved
  // file holds what was current when it was written. Done before the copy
  // list is built, since the main form may remove its worksheet.
  if (MessageCode trouble = recalculate_all()) {
    show_message(trouble);
    return kJobStopped;
  }
  apply_laser_export();
  if (refuse_laser_without_hp()) return kJobStopped;
  g_missing_laser_forms = MissingLaserForms{};
  const int copies = copies_setting();
  const int per_form = print_option_is(kOptCopiesPerForm, 'Y');
  const int passes = per_form ? 1 : copies;
  const int in_a_row = per_form ? copies : 1;
  for (int pass = 0; pass < passes; ++pass) {
    if (pass == 0) {
      g_ui.message_pending = 0;
      clear_status();
      if (print_option_is(kOptPrintChoice, kSelectedForms)) {
        KeyCode key = check_copies(kCheckListHeading);
        if (key == kKeyEsc || key == kKeyF10) return kJobStopped;
        g_list_count = g_check_list.count;
        for (int i = 0; i < g_list_count; ++i) {
          g_list_copies[i] = g_check_list.copy[i];
          g_list_marks[i] = g_check_list.mark[i];
        }
      } else {
        select_whole_list();
      }
      if (!open_print_output()) return kJobStopped;
    }
    const int result = print_pass(in_a_row);
    if (result != kJobDone) return result;
  }
  return kJobDone;
}

int print_blank_forms() {
  apply_laser_export();
  if (refuse_laser_without_hp()) return kJobStopped;
  g_missing_laser_forms = MissingLaserForms{};
  name_blank_return();
  if (!open_print_output()) return kJobStopped;
  int result = kJobDone;
  if (!load_form(kMenuForm)) {
    show_message(kMsgProgramDisk);
    result = kJobStopped;
  } else {
    build_blank_menu();
    clear_pick_marks();
    draw_blank_menu();
    g_menu_position = 0;
    if (pick_form(kPickPage) < 0) {
      result = kJobStopped;
    } else {
      // As for a return: one copy under the laser data export, and a
      // copies value outside 1..9 counts as one.
      const int copies = copies_setting();
      for (int n = 0; n < kPickSlotCount && result == kJobDone; ++n) {
        const int form = g_pick_form_numbers[n];
        if (form <= 0 || form >= kFormCount || !g_pick_marks[form]) continue;
        set_print_class(form);
        for (int k = 0; k < copies; ++k) {
          const int printed = print_form_copy(form);
          if (printed == kPrintCopyEsc) break;
          if (printed != kPrintCopyDone) {
            result = kJobStopped;
            break;
          }
        }
      }
    }
  }
  set_print_option(kOptPrintChoice, kWholeReturn);
  if (!close_print_output()) result = kJobStopped;
  return result;
}

void print_from_editor() {
  if (print_menu() != kKeyF2) return;
  apply_laser_export();
  // Refused before the printer is asked after.
  if (refuse_laser_without_hp() || !printer_ready()) return;
  name_blank_return();
  compile_init_string();
  if (print_option_is(kOptPrintChoice, kBlankForms)) {
    print_blank_forms();
    return;
  }
  print_return();
  close_print_output();
}

int print_from_disk() {
  char marks[kDirectoryEntryMax];
  const MessageCode chosen = choose_files(g_settings.data_dir, ".NY3", kListPrint, marks);
  if (chosen == kMsgNoReturnsFound) return 0;
  if (chosen != 0) return 1;
  int marked = 0;
  for (int e = 0; e < g_return_directory.count; ++e) marked += marks[e] != kMarkBlank;
  if (marked && print_menu() != kKeyF2) return 1;
  const RememberedSettings remembered = remember_settings();
  apply_laser_export();
  if (refuse_laser_without_hp() || !printer_ready()) {
    restore_settings(remembered);
    return 1;
  }
  if (print_option_is(kOptPrintChoice, kBlankForms)) {
    compile_init_string();
    print_blank_forms();
  } else {
    // The list may be read again by a load; the names are kept first.
    char names[kDirectoryEntryMax][kDirectoryNameSlot];
    int count = 0;
    for (int e = 0; e < g_return_directory.count; ++e)
      if (marks[e] != kMarkBlank) copy_text(names[count++], g_return_directory.entries[e].name, 8);
    for (int i = 0; i < count; ++i) {
      compile_init_string();
      reset_return();
      std::memset(g_return_id.name, ' ', 8);
      std::memcpy(g_return_id.name, names[i], std::strlen(names[i]));
      g_return_id.name[8] = 0;
      if (MessageCode refused = prepare_work_file('2')) {
        show_message(refused);
        break;
      }
      // A return that cannot be loaded has had its message; the job goes
      // on with the next.
      if (load_return() != 0) continue;
      const int result = print_return();
      const int whole = close_print_output();
      if (result != kJobDone || !whole) break;
    }
  }
  restore_settings(remembered);
  return 1;
}
