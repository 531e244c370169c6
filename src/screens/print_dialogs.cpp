// The print dialogs: what a print job asks before it runs (the print menu,
// the printer check, the check list of copies, the menu of blank forms) and
// the loop over marked saved returns, which loads each one through its
// dialog. The job runs with the screen's questions.
#include "screens/print_dialogs.h"

#include <cstring>

#include "editor/copies.h"
#include "files/return_memory.h"
#include "print/print_job.h"
#include "screens/return_dialogs.h"
#include "files/return_directory.h"
#include "screens/return_list.h"
#include "files/return_identity.h"
#include "money/money.h"
#include "print/print_engine.h"
#include "print/print_jobs.h"
#include "screens/print_menu.h"
#include "print/print_options.h"
#include "print/print_output.h"
#include "print/printer_driver.h"
#include "screens/print_questions_screen.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/screen.h"

static_assert(kChosenMark == kCheckMark, "the job reads the check list's marks");

namespace {

constexpr int kEstimatedTaxRow = 10;
constexpr int kCheckListHeading = 13;
constexpr char kSelectedForms = '2';
constexpr char kBlankForms = '4';

// The blank forms menu on the forms list page: the printable forms as
// items; the rest of the page's slots are no items.
int build_blank_menu() {
  int n = 0;
  for (const unsigned char* row = kBlankFormList; *row != kEndOfFormList; ++row) {
    const FormEntry& entry = g_return.catalog[*row];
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

// 1 after showing why the job may not start.
int refuse_laser_without_hp() {
  const MessageCode refusal = laser_mode_refusal();
  if (refusal) show_message(refusal);
  return refusal != 0;
}

// 1 when the printer is ready (or the job prints to file), 0 when the user
// cancelled while it was not.
int printer_is_ready() { return printer_ready(screen_print_questions()) == 0; }

}  // namespace

MessageCode print_return_with_choice(const PrintQuestions& questions) {
  if (MessageCode trouble = begin_print_return(questions)) return trouble;
  if (print_option_is(kOptPrintChoice, kSelectedForms)) {
    const KeyCode key = check_copies(kCheckListHeading);
    if (key == kKeyEsc || key == kKeyF10) return kMsgLeftByUser;
    PrintCopies& chosen = g_print_job.copies;
    chosen.count = g_check_list.count;
    for (int i = 0; i < chosen.count; ++i) {
      chosen.copy[i] = g_check_list.copy[i];
      chosen.mark[i] = g_check_list.mark[i];
    }
  }
  return print_begun_return(g_print_job.copies, questions);
}

MessageCode print_blank_forms_from_menu(const PrintQuestions& questions) {
  if (MessageCode trouble = begin_blank_forms(questions)) return trouble;
  if (!load_form(kMenuForm)) {
    show_message(kMsgProgramDisk);
    return end_blank_forms(kPrintCopyNoData);
  }
  build_blank_menu();
  clear_pick_marks();
  draw_blank_menu();
  g_menu_position = 0;
  if (pick_form(kPickPage) < 0) return end_blank_forms(kMsgLeftByUser);
  unsigned char forms[kPickSlotCount];
  int count = 0;
  for (int n = 0; n < kPickSlotCount; ++n) {
    const int form = g_pick_form_numbers[n];
    if (form <= 0 || form >= kFormCount || !g_pick_marks[form]) continue;
    forms[count++] = static_cast<unsigned char>(form);
  }
  return print_blank_forms(forms, count, questions);
}

void print_from_editor() {
  if (print_menu() != kKeyF2) return;
  apply_laser_export();
  // Refused before the printer is asked after.
  if (refuse_laser_without_hp() || !printer_is_ready()) return;
  name_blank_return();
  compile_init_string();
  if (print_option_is(kOptPrintChoice, kBlankForms)) {
    print_blank_forms_from_menu(screen_print_questions());
    return;
  }
  print_return_with_choice(screen_print_questions());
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
  if (refuse_laser_without_hp() || !printer_is_ready()) {
    restore_settings(remembered);
    return 1;
  }
  if (print_option_is(kOptPrintChoice, kBlankForms)) {
    compile_init_string();
    print_blank_forms_from_menu(screen_print_questions());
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
      const MessageCode result = print_return_with_choice(screen_print_questions());
      const MessageCode closed = close_print_output();
      if (result != kJobDone || closed != 0) break;
    }
  }
  restore_settings(remembered);
  return 1;
}
