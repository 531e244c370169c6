// The review of the open return: the tests of its main form (and two of the
// underpayment-penalty form), the report NYAUDIT.RPT that explains each
// finding with a text of ZI93.MSG, and the report printed.
#include "help/review_report.h"

#include <cstring>

#include "calc/lines.h"
#include "form_lines.h"
#include "help/help_file.h"
#include "money/money.h"
#include "platform/dosfs.h"
#include "print/field_codes.h"
#include "print/print_job.h"
#include "print/print_output.h"
#include "print/print_questions.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/forms.h"
#include "store/return_in_memory.h"

namespace {

constexpr int kPenaltyForm = 11;
constexpr Amount kPenaltyTaxThreshold = 10000;  // cents
constexpr int kMessageLineSize = 256;
constexpr int kDateTextSize = 9;  // MM/DD/YY and its end

void write_bytes(DosFile* report, const char* text) {
  dos_write(report, text, static_cast<int>(std::strlen(text)));
}

void end_report_line(DosFile* report) {
  const uint8_t end = kHelpLineEnd;
  dos_write(report, &end, 1);
}

// Blank: nothing but spaces up to the text's end.
bool blank(const LineRef& line) {
  const char* text = line_text(line);
  for (int i = 0; i < line.width && text[i] != 0; ++i)
    if (text[i] != ' ') return false;
  return true;
}

// The penalty form's data made resident; false when the return holds none.
bool select_penalty_form() {
  const FormEntry& form = g_return.catalog[kPenaltyForm];
  if (form.copy_count == 0 || form.first_copy == 0) return false;
  return select_copy(kPenaltyForm, form.first_copy);
}

// Its tax after withholding is above $100 with no tax for the prior year.
bool penalty_needs_prior_year_tax() {
  return line_amount(ref::f11::pen_tax_after_withholding) > kPenaltyTaxThreshold &&
         line_amount(ref::f11::pen_prior_year_tax) == 0;
}

// A payment with an amount whose date the penalty cannot read: it counts as
// day 0, paid before the first due date, so the penalty comes out too low
// without a word. A blank date of the balance paid with the return is no
// such date: the penalty takes it as April 15, 1994.
bool penalty_payment_without_date() {
  struct Payment {
    LineRef amount, date;
    bool blank_is_due_date;
  };
  namespace p = ref::f11;
  const Payment payments[] = {
      {p::pen_payment_1, p::pen_payment_1_date, false}, {p::pen_payment_2, p::pen_payment_2_date, false},
      {p::pen_payment_3, p::pen_payment_3_date, false}, {p::pen_payment_4, p::pen_payment_4_date, false},
      {p::pen_payment_5, p::pen_payment_5_date, true},
  };
  for (const Payment& payment : payments) {
    if (line_amount(payment.amount) == 0) continue;
    if (payment.blank_is_due_date && blank(payment.date)) continue;
    // The date as the penalty reads it: its width, whatever follows.
    char date[kDateTextSize] = {};
    std::strncpy(date, line_text(payment.date), sizeof date - 1);
    if (payment.date.width < kDateTextSize - 1) date[payment.date.width] = 0;
    if (day_number(date) == 0) return true;
  }
  return false;
}

constexpr uint8_t kFormFeed = 12;

// The page heading: the title with the tax year, the print name, two empty
// lines.
int print_review_heading() {
  char title[64];
  std::strcpy(title, kReviewHeading);
  std::memcpy(std::strstr(title, "XXXX"), kReviewTaxYear, 4);
  return send_text(title) && send_text("\r\n") && send_text(g_print_job.names.name) &&
         send_text("\r\n\r\n\r\n");
}

}  // namespace

void print_review_report(const PrintQuestions& questions) {
  build_print_names();
  if (printer_ready(questions) || open_print_output(questions)) return;
  // Only the report just written here is printed: one left on B: by an
  // earlier run would be another return's.
  DosFile* report = dos_open(kReviewReportFile, "rb");
  if (!report) {
    close_print_output();
    return;
  }
  // The channel shows its own message when a byte cannot go out; the rest
  // of the report is then not sent.
  int lines = 0;
  int working = print_review_heading();
  uint8_t buffer[512];
  int got;
  while (working && (got = dos_read(report, buffer, static_cast<int>(sizeof buffer))) > 0) {
    for (int i = 0; working && i < got; ++i) {
      if (buffer[i] == kHelpLineEnd) {
        working = send_text("\r\n");
        ++lines;
      } else {
        working = send_byte(buffer[i]);
      }
      if (working && lines > kReviewPageLines) {
        working = send_byte(kFormFeed) && print_review_heading();
        lines = 0;
      }
    }
  }
  if (working) send_byte(kFormFeed);
  dos_close(report);
  close_print_output();
}

void write_message(DosFile* report, const char* code) {
  DosFile* messages = open_program_file(kReviewMessageFile, "r");
  if (!messages) {
    write_bytes(report, kMessageFileMissing);
    end_report_line(report);
    return;
  }
  char key[kMessageLineSize];
  key[0] = '#';
  std::strncpy(key + 1, code, sizeof key - 2);
  key[sizeof key - 1] = 0;
  char line[kMessageLineSize];
  bool found = false;
  while (!found && dos_read_line(messages, line, sizeof line)) found = std::strcmp(line, key) == 0;
  if (found) {
    while (dos_read_line(messages, line, sizeof line) && line[0] != '#') {
      write_bytes(report, line);
      end_report_line(report);
    }
    write_bytes(report, " ");
    end_report_line(report);
  }
  dos_close(messages);
}

int write_review_report() {
  // Written whole: a report cut short by a full disk would read as a
  // return with fewer findings than it has.
  DosFile* report = dos_create_whole(kReviewReportFile);
  if (!report) return 0;
  // The main forms share these places, so form 1's names serve all three.
  namespace f = ref::f1;
  const char status = line_char(f::filing_status);
  const bool joint = status == '2';
  const bool spouse_filing = status == '2' || status == '3';
  const bool spouse_name = !blank(f::spouse_first_name);
  const bool spouse_ssn = !blank(f::spouse_ssn);
  if (spouse_name && !joint) write_message(report, "001");
  if (!spouse_name && joint) write_message(report, "002");
  if (spouse_ssn && !spouse_filing) write_message(report, "003");
  if (!spouse_ssn && spouse_filing) write_message(report, "004");
  if (blank(f::mailing_address) || blank(f::mailing_city) || blank(f::mailing_state) ||
      blank(f::mailing_zip))
    write_message(report, "005");
  if (blank(f::county)) write_message(report, "006");
  if (blank(f::school_district_name)) write_message(report, "007");
  if (blank(f::school_code)) write_message(report, "008");
  if (blank(f::taxpayer_ssn)) write_message(report, "014");
  const bool penalty_form = select_penalty_form();
  if (penalty_form && penalty_needs_prior_year_tax()) write_message(report, "PEN-1");
  if (penalty_form && penalty_payment_without_date()) write_message(report, "PEN-2");
  if (dos_tell(report) == 0) {
    write_bytes(report, kNothingToReport);
    end_report_line(report);
  }
  return dos_commit_whole(report) ? 1 : -1;
}
