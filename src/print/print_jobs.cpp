// Print jobs. A job opens the output channel once (once per return when
// saved returns are printed) and closes it at its end; a job whose output
// was lost, or that met a missing print file, stops there.
#include "print/print_jobs.h"

#include <cstring>

#include "calc/recalc.h"
#include "files/return_identity.h"
#include "money/money.h"
#include "print/field_codes.h"
#include "print/print_engine.h"
#include "print/print_job.h"
#include "print/print_marks.h"
#include "print/print_options.h"
#include "print/print_output.h"
#include "print/printer_driver.h"
#include "print/print_questions.h"
#include "print/statements.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/copy_table.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"

// The rows before the marker print first, then the attached statements, then rows 10, 14, 15, 16
// and 18, which the statements option can drop. Row 17 has no place here, so a pass does not start
// its copies by itself, although the list below holds it.
const unsigned char kPrintOrder[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 11, kStatementsMarker,
                                     10, 14, 15, 16, 18, kEndOfFormList};
// build_copy_list walks this list too, so changing its order also reorders the copies listed for a
// return.
const unsigned char kBlankFormList[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,
                                        10, 11, 12, 13, 14, 15, 16, 17, 18, kEndOfFormList};

namespace {

constexpr int kEstimatedTaxRow = 10;
constexpr char kWholeReturn = '1';
constexpr char kSelectedForms = '2';

int copies_setting() {
  if (print_option_is(kOptLaserExport, 'Y')) return 1;
  const char c = print_option(kOptCopies);
  return c >= '1' && c <= '9' ? c - '0' : 1;
}

// Stops the job on a result of the engine other than a finished copy.
int stops_job(int result) { return result != kPrintCopyDone; }

// What stopped the job, from what stopped its copy: the message it was told.
MessageCode job_result(int result) {
  switch (result) {
    case kPrintCopyEsc:
      return kMsgLeftByUser;
    case kPrintCopyNoFile:
      return g_print_job.engine.actual_mode == '3' ? kMsgLaserNotInstalled : kMsgNoPrintFile;
    case kPrintCopyLost:
      // The channel noted its own message when it failed, and that message was already told. The
      // diskette message stands in only when none was noted.
      if (g_print_job.output.failure) return g_print_job.output.failure;
      return kMsgDisketteError;
    default:
      // Other results keep their number as the message, so kPrintCopyNoData comes out as message
      // 19.
      return static_cast<MessageCode>(result);
  }
}

// Overwrites the job's own copies record, so any choice held there is gone afterwards.
void select_whole_list() {
  PrintCopies& list = g_print_job.copies;
  list.count = build_copy_list(list.copy);
  for (int i = 0; i < list.count; ++i) list.mark[i] = static_cast<char>(kChosenMark);
}

// The selection marks onto the copy table entries.
void mark_selected_copies() {
  const PrintCopies& list = g_print_job.copies;
  // The marks are indexed by copy table index, not by place in the list: a chosen first entry
  // holding copy 7 sets selected[7]. Clearing first drops the choices of an earlier pass or job.
  std::memset(g_print_job.marks.selected, ' ', sizeof g_print_job.marks.selected);
  for (int i = 0; i < list.count; ++i)
    if (static_cast<uint8_t>(list.mark[i]) == kChosenMark && list.copy[i] < kMaxCopies)
      g_print_job.marks.selected[list.copy[i]] = 'Y';
}

// One pass over the print order; kJobDone, or what stopped it.
MessageCode print_pass(int copies_in_a_row) {
  // Without this, a second pass would find every copy marked printed and print none of them.
  clear_printed_marks();
  mark_selected_copies();
  build_print_names();
  int after_statements = 0;
  for (const unsigned char* row = kPrintOrder; *row != kEndOfFormList; ++row) {
    if (*row == kStatementsMarker) {
      // Both sections are set to Draft, so the statements do not run under the section the last
      // form left in force.
      g_print_job.engine.current_section = '1';
      g_print_job.engine.wanted_section = '1';
      for (int n = 0; n < copies_in_a_row; ++n) print_statements();
      if (print_output_lost()) return job_result(kPrintCopyLost);
      after_statements = 1;
      continue;
    }
    const int r = *row;
    // With statements off and the whole return chosen, rows 14, 15, 16 and 18 are passed over
    // while row 10 still prints. Under print choice '2' this test never applies, so chosen copies
    // of those rows print.
    if (after_statements && r != kEstimatedTaxRow && print_option_is(kOptStatements, 'N') &&
        print_option_is(kOptPrintChoice, kWholeReturn))
      continue;
    for (int number = 1; number <= g_return.catalog[r].copy_count; ++number) {
      const int copy = find_copy(r, number);
      // The bound keeps the index inside the two mark arrays, which hold kMaxCopies entries.
      if (copy < 0 || copy >= kMaxCopies) continue;
      // A copy may already be marked printed because a field code placed it on another form's
      // page. Asking here, as each copy is reached, avoids printing it twice.
      if (g_print_job.marks.selected[copy] != 'Y' || g_print_job.marks.printed[copy] == 'Y') continue;
      g_print_job.engine.underline = 0;
      set_print_class(r);
      for (int n = 0; n < copies_in_a_row; ++n) {
        const int result = print_form_copy(copy);
        if (stops_job(result)) return job_result(result);
      }
      // Marked only after the whole run in a row, so the repeats are not held back by the mark.
      g_print_job.marks.printed[copy] = 'Y';
    }
  }
  return kJobDone;
}

}  // namespace

void name_blank_return() {
  int blank = 1;
  for (int i = 0; i < 8; ++i) blank &= g_return_id.name[i] == ' ';
  // Nine bytes take the eight-character padded name and its terminating zero.
  if (blank) std::memcpy(g_return_id.name, "TAX     ", 9);
}

int build_copy_list(unsigned char* copies) {
  int count = 0;
  for (const unsigned char* row = kBlankFormList; *row != kEndOfFormList; ++row) {
    const FormEntry& entry = g_return.catalog[*row];
    if (entry.copy_count == 0) continue;
    // Main forms start at copy table entry 0; other forms start at their first copy and follow the
    // next_copy links.
    int copy = is_main_form(*row) ? 0 : entry.first_copy;
    for (int n = 0; n < entry.copy_count && count < kMaxCopies; ++n) {
      // A link outside the table ends this form's chain before it can be used as an index.
      if (copy < 0 || copy > g_return.copies.last_copy) break;
      copies[count++] = static_cast<unsigned char>(copy);
      const int next = g_return.copies.entries[copy].next_copy;
      // The last copy of a chain links to itself.
      if (next == copy) break;
      copy = next;
    }
  }
  return count;
}

void apply_laser_export() {
  set_print_option(kOptReserved4, 'N');
  set_print_option(kOptReserved15, 'N');
  // The two options above are set to 'N' for every job; the rest changes only under the export.
  if (!print_option_is(kOptLaserExport, 'Y')) return;
  set_print_option(kOptPrintToFile, 'Y');
  set_print_option(kOptMainMode, '2');
  set_print_option(kOptOtherMode, '2');
  set_print_option(kOptUnderline, 'N');
}

MessageCode laser_mode_refusal() {
  // Must be asked after apply_laser_export, which turns both modes to '2' under the export, so an
  // export job is not refused for a Laser setting.
  const int laser = main_form_mode() == '3' || other_form_mode() == '3';
  return laser && !is_hp_family(g_settings.printer.printer_kind) ? kMsgLaserNeedsHp : 0;
}

MessageCode begin_print_return(const PrintQuestions& questions) {
  g_print_job.questions = &questions;
  if (MessageCode trouble = recalculate_all()) {
    tell_job(trouble);
    return trouble;
  }
  apply_laser_export();
  if (MessageCode refusal = laser_mode_refusal()) {
    tell_job(refusal);
    return refusal;
  }
  g_print_job.missing_laser_forms = MissingLaserForms{};
  questions.begin_job(questions.context);
  return kJobDone;
}

MessageCode print_begun_return(const PrintCopies& chosen, const PrintQuestions& questions) {
  g_print_job.questions = &questions;
  const int copies = copies_setting();
  const int per_form = print_option_is(kOptCopiesPerForm, 'Y');
  const int passes = per_form ? 1 : copies;
  // With 3 copies and the per-form option on, one pass prints each copy 3 times in a row; with it
  // off, 3 passes each print the whole set once.
  const int in_a_row = per_form ? copies : 1;
  for (int pass = 0; pass < passes; ++pass) {
    // The list and the channel are set up once, so all passes go into the same output.
    if (pass == 0) {
      if (print_option_is(kOptPrintChoice, kSelectedForms)) {
        // The caller may hand in the job's own record, which then needs no copying.
        if (&chosen != &g_print_job.copies) g_print_job.copies = chosen;
      } else {
        select_whole_list();
      }
      if (MessageCode trouble = open_print_output(questions)) return trouble;
    }
    const MessageCode result = print_pass(in_a_row);
    if (result != kJobDone) return result;
  }
  return kJobDone;
}

MessageCode print_return(const PrintCopies& chosen, const PrintQuestions& questions) {
  if (MessageCode trouble = begin_print_return(questions)) return trouble;
  return print_begun_return(chosen, questions);
}

MessageCode begin_blank_forms(const PrintQuestions& questions) {
  g_print_job.questions = &questions;
  apply_laser_export();
  if (MessageCode refusal = laser_mode_refusal()) {
    tell_job(refusal);
    return refusal;
  }
  g_print_job.missing_laser_forms = MissingLaserForms{};
  // The name must be settled before the output is opened, since the file path or the printer's job
  // name is built from it.
  name_blank_return();
  return open_print_output(questions);
}

MessageCode print_blank_forms(const unsigned char* forms, int count, const PrintQuestions& questions) {
  g_print_job.questions = &questions;
  MessageCode result = kJobDone;
  // As for a return: one copy under the laser data export, and a copies
  // value outside 1..9 counts as one.
  const int copies = copies_setting();
  for (int n = 0; n < count && result == kJobDone; ++n) {
    const int form = forms[n];
    if (form <= 0 || form >= kFormCount) continue;
    set_print_class(form);
    for (int k = 0; k < copies; ++k) {
      // Under print choice '4' the engine takes this argument as a form number, so that choice
      // must be in force here; end_blank_forms resets it.
      const int printed = print_form_copy(form);
      // Esc leaves result at kJobDone, so only this form's remaining copies are dropped.
      if (printed == kPrintCopyEsc) break;
      if (printed != kPrintCopyDone) {
        result = job_result(printed);
        break;
      }
    }
  }
  return end_blank_forms(result);
}

MessageCode end_blank_forms(MessageCode result) {
  set_print_option(kOptPrintChoice, kWholeReturn);
  // The output is closed even after a failure, and the earlier message then wins over the one from
  // closing.
  const MessageCode closed = close_print_output();
  return result != kJobDone ? result : closed;
}
