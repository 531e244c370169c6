// Statement pages. Every line is built in the engine's line buffer and sent
// cut at 80 columns with CR LF; the engine's page line counter decides when
// a new page begins.
#include "files/return_identity.h"
#include "print/statements.h"

#include <cstring>

#include "platform/bytes.h"
#include "print/field_codes.h"
#include "print/print_engine.h"
#include "print/print_job.h"
#include "print/print_marks.h"
#include "print/print_options.h"
#include "print/print_output.h"
#include "print/print_questions.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"

namespace {

// Prints the selected supporting statement copies as 80-column text pages. print_statements
// filters the copies, and print_statement_copy makes one the active form, then sends its heading,
// its filled rows and its total. The small helpers read values from that active form, so they work
// only after select_form. Line ends go through send_line_end, which advances the shared counter
// E.page_lines; the page breaks depend on that count. A lost output is looked for between copies,
// not between rows.
constexpr int kDescriptionColumn = 5;
constexpr int kAmountColumn = 46;
constexpr int kSsnColumn = 64;
constexpr int kHeadingLine = 0;
constexpr int kTotalLine = 1;
constexpr int kLabelLine = 2;
constexpr int kPairsPerGroup = 15;
constexpr int kGroupFirstLines[3] = {3, 36, 69};
constexpr int kNewPageAt = 50;
constexpr int kRowsUpTo = 55;
constexpr char kPrintChoiceWhole = '1';

PrintEngine& E = g_print_job.engine;

void send_line_end() {
  send_byte('\r');
  send_byte('\n');
  ++E.page_lines;
}

void send_string(const char* text) { send_text(text); }

// The line buffer's first 80 characters and CR LF.
void send_built_line() {
  for (int i = 0; i < kPrintedLineWidth; ++i) send_byte(static_cast<uint8_t>(E.line[i]));
  send_line_end();
}

// Overwrites only the columns the text covers and adds no closing 0, so several texts can share
// one line. The buffer must have been refilled first, or parts of the previous line show through.
void put_at(int column, const char* text) {
  for (int i = 0; text[i] != 0 && column + i < kLineBufferSize; ++i) E.line[column + i] = text[i];
}

void empty_line() {
  fill_line_buffer(kLineBufferSize);
  send_built_line();
}

void closing_rule() {
  empty_line();
  std::memset(E.line, '=', kPrintedLineWidth);
  send_built_line();
  // Without this refill the '=' characters would stay in the buffer for the next line built.
  fill_line_buffer(kLineBufferSize);
}

PrintProgress statements_progress() {
  return PrintProgress{kProgressStatements, E.page_character, "", g_return_id.name, g_print_job.output.to_file};
}

void wait_for_paper(const char* first_text) {
  // Bytes still in the buffer would otherwise reach the printer only after the user had answered
  // the pause.
  flush_print_output();
  const PrintQuestions& questions = job_questions();
  questions.wait_for_paper(questions.context, statements_progress(), first_text);
}

int line_is_blank_text(int line) {
  const LineRecord& record = g_return.active.lines[line];
  if (!record.value) return 1;
  for (int i = 0; i < record.width && record.value[i] != 0; ++i)
    if (record.value[i] != ' ') return 0;
  return 1;
}

int32_t line_amount_value(int line) {
  const LineRecord& record = g_return.active.lines[line];
  if (!record.value) return 0;
  return get_i32le(record.value);
}

void send_line_text(int line) {
  char text[kFieldTextSize];
  format_line_value(line, text);
  send_string(text);
  send_line_end();
}

void statement_heading() {
  send_line_end();
  send_line_text(kLabelLine);
  send_line_text(kHeadingLine);
}

}  // namespace

int statement_row_lines(int pair, int* description, int* amount) {
  if (pair < 0 || pair >= 3 * kPairsPerGroup) return 0;
  const int first = kGroupFirstLines[pair / kPairsPerGroup] + 2 * (pair % kPairsPerGroup);
  if (first >= g_return.catalog[kStatementForm].last_line) return 0;
  *description = first;
  *amount = first + 1;
  return 1;
}

void change_paper() {
  send_byte('\f');
  if (print_option_is(kOptPause, 'Y')) wait_for_paper("Change paper...                         ");
}

void statement_page_heading() {
  // The marker 99 cannot be mistaken for a real count: rows stop at 56 and the total block adds
  // four lines, so a page ends at 60 at most.
  if (E.page_lines != kNoStatementPage) change_paper();
  for (int i = 0; i < 3; ++i) {
    send_byte('\r');
    send_byte('\n');
  }
  send_string("(1993)  Other Supporting Detail");
  send_byte('\r');
  send_byte('\n');
  // Set outright rather than counted, since the old value belongs to the previous page or is the
  // marker. It covers the three empty lines and the title, sent without send_line_end.
  E.page_lines = 4;
  send_line_end();
  fill_line_buffer(kLineBufferSize);
  put_at(kDescriptionColumn, g_print_job.names.name);
  char ssn[12];
  field_code_text("SSN", -1, ssn);
  ssn[11] = 0;
  put_at(kSsnColumn, ssn);
  send_built_line();
  closing_rule();
}

void print_statement_copy(int copy) {
  if (!load_form(kStatementForm) || !select_copy(kStatementForm, copy)) return;
  select_form(kStatementForm);
  // A new block needs room for its headings and some rows, so it starts a page sooner than a
  // running block does. The marker 99 also passes this test, which gives the first copy its page
  // heading.
  if (E.page_lines > kNewPageAt) statement_page_heading();
  send_line_end();
  statement_heading();
  if (copy >= 0 && copy < kMaxCopies) g_print_job.marks.printed[copy] = 'Y';
  char text[kFieldTextSize];
  for (int pair = 0;; ++pair) {
    int description, amount;
    if (!statement_row_lines(pair, &description, &amount)) break;
    if (E.page_lines > kRowsUpTo) {
      statement_page_heading();
      statement_heading();
    }
    // A row is dropped only when both halves are empty; a description with a zero amount still
    // prints.
    if (line_is_blank_text(description) && line_amount_value(amount) == 0) continue;
    fill_line_buffer(kLineBufferSize);
    format_line_value(description, text);
    put_at(kDescriptionColumn, text);
    format_line_value(amount, text);
    put_at(kAmountColumn, text);
    send_built_line();
  }
  empty_line();
  fill_line_buffer(kLineBufferSize);
  put_at(kDescriptionColumn, "TOTAL");
  format_line_value(kTotalLine, text);
  put_at(kAmountColumn, text);
  send_built_line();
  closing_rule();
}

void print_statements() {
  if (!g_print_job.output.open || print_output_lost()) return;
  // Clears the marks of an earlier pass, since a copy still marked 'Y' would be skipped below.
  for (int copy = 0; copy <= g_return.copies.last_copy && copy < kMaxCopies; ++copy)
    if (g_return.copies.entries[copy].form == kStatementForm) g_print_job.marks.printed[copy] = ' ';
  job_questions().show_progress(job_questions().context, statements_progress());
  if (print_option_is(kOptPause, 'Y')) wait_for_paper(nullptr);
  if (print_option_is(kOptPrintChoice, kPrintChoiceWhole) && print_option_is(kOptStatements, 'N')) return;
  E.page_lines = kNoStatementPage;
  int printed = 0;
  for (int copy = 0; copy <= g_return.copies.last_copy && copy < kMaxCopies; ++copy) {
    if (g_return.copies.entries[copy].form != kStatementForm) continue;
    if (g_print_job.marks.printed[copy] == 'Y' || g_print_job.marks.selected[copy] != 'Y') continue;
    if (print_output_lost()) return;
    print_statement_copy(copy);
    printed = 1;
  }
  // Ejects the last page, as page headings feed only the page before them. With no copy chosen, no
  // feed is sent.
  if (printed) change_paper();
}
