// Runs the form calculations over the CopyTable. Supporting forms created
// after the main form stand behind it in the table, so a full recalculation
// goes backward (supporting results reach the main form) and then forward
// (forms that read main-form lines see its new values).
#include "calc/recalc.h"

#include <cstdint>
#include <cstring>

#include "calc/form_calcs.h"
#include "calc/lines.h"
#include "form_lines.h"
#include "money/money.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/copy_table.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"

RecalculationLog g_recalculation_log;

namespace {

constexpr int kStatementRowCount = 45;
constexpr int kStatementDescriptionWidth = 30;

struct StatementRow {
  LineRef description;
  LineRef amount;
};

#define ZI93_STATEMENT_ROW(n) {ref::f17::item_##n##_description, ref::f17::item_##n##_amount}
constexpr StatementRow kStatementRows[kStatementRowCount] = {
    ZI93_STATEMENT_ROW(1),  ZI93_STATEMENT_ROW(2),  ZI93_STATEMENT_ROW(3),  ZI93_STATEMENT_ROW(4),
    ZI93_STATEMENT_ROW(5),  ZI93_STATEMENT_ROW(6),  ZI93_STATEMENT_ROW(7),  ZI93_STATEMENT_ROW(8),
    ZI93_STATEMENT_ROW(9),  ZI93_STATEMENT_ROW(10), ZI93_STATEMENT_ROW(11), ZI93_STATEMENT_ROW(12),
    ZI93_STATEMENT_ROW(13), ZI93_STATEMENT_ROW(14), ZI93_STATEMENT_ROW(15), ZI93_STATEMENT_ROW(16),
    ZI93_STATEMENT_ROW(17), ZI93_STATEMENT_ROW(18), ZI93_STATEMENT_ROW(19), ZI93_STATEMENT_ROW(20),
    ZI93_STATEMENT_ROW(21), ZI93_STATEMENT_ROW(22), ZI93_STATEMENT_ROW(23), ZI93_STATEMENT_ROW(24),
    ZI93_STATEMENT_ROW(25), ZI93_STATEMENT_ROW(26), ZI93_STATEMENT_ROW(27), ZI93_STATEMENT_ROW(28),
    ZI93_STATEMENT_ROW(29), ZI93_STATEMENT_ROW(30), ZI93_STATEMENT_ROW(31), ZI93_STATEMENT_ROW(32),
    ZI93_STATEMENT_ROW(33), ZI93_STATEMENT_ROW(34), ZI93_STATEMENT_ROW(35), ZI93_STATEMENT_ROW(36),
    ZI93_STATEMENT_ROW(37), ZI93_STATEMENT_ROW(38), ZI93_STATEMENT_ROW(39), ZI93_STATEMENT_ROW(40),
    ZI93_STATEMENT_ROW(41), ZI93_STATEMENT_ROW(42), ZI93_STATEMENT_ROW(43), ZI93_STATEMENT_ROW(44),
    ZI93_STATEMENT_ROW(45)};
#undef ZI93_STATEMENT_ROW

bool has_calculation(int form) { return form >= 1 && form < kFormCount; }

// Makes the entry's copy current for its calculation. A copy that could not
// be swapped in is not computed: its routine would work on (and write into)
// whichever copy stayed resident.
bool make_current(int copy_index) {
  int form = g_return.copies.entries[copy_index].form;
  if (!has_calculation(form)) return false;
  select_form(form);
  return select_copy(form, copy_index) == 1;
}

void compute_entry(int copy_index) {
  if (!make_current(copy_index)) return;
  RecalculationLog& log = g_recalculation_log;
  if (log.count < static_cast<int>(sizeof log.copies)) log.copies[log.count++] = static_cast<uint8_t>(copy_index);
  calculate_copy(copy_index);
}

// Blank: the first 30 characters are all spaces. Most rows of a statement
// are, so this is one comparison rather than a walk of the text.
bool is_blank_description(const LineRef& description) {
  static constexpr char kBlank[kStatementDescriptionWidth + 1] = "                              ";
  if (description.width < kStatementDescriptionWidth) return false;
  // A slot outside the data area reads as "", which is not blank; any other
  // slot holds width + 1 bytes.
  const char* text = line_text(description);
  return text[0] == ' ' && std::memcmp(text, kBlank, kStatementDescriptionWidth) == 0;
}

// The message of a copy that could not be swapped in during the pass, for
// the caller to show; the work file's note is taken over.
MessageCode take_trouble() {
  MessageCode trouble = g_return.work_file.trouble;
  g_return.work_file.trouble = 0;
  return trouble;
}

// Stores the value into the line of the resident parent definition by its
// kind; a line of another kind keeps its bytes.
void store_parent_value(int form, int line, Amount value) {
  if (g_return.store.resident_definition != form || line > g_return.catalog[form].last_line) return;
  uint8_t* slot = g_return.form_tables.lines[line].value;
  if (!slot) return;
  switch (g_return.form_tables.lines[line].kind & kKindCodeMask) {
    case kKindN: case kKindDollar: case kKindPercent: case kKindZ: case kKindAt: case kKindX: {
      uint32_t u = static_cast<uint32_t>(value);
      for (int i = 0; i < 4; ++i) slot[i] = static_cast<uint8_t>(u >> (8 * i));
      break;
    }
    default:
      break;
  }
}

}  // namespace

void calculate_copy(int copy_index) {
  if (copy_index < 0 || copy_index > g_return.copies.last_copy || copy_index >= kMaxCopies) return;
  const CopyEntry& entry = g_return.copies.entries[copy_index];
  switch (entry.form) {
    case 1: calculate_resident_return(); break;
    case 2: calculate_short_return(); break;
    case 3: calculate_nonresident_return(); break;
    case 4: calculate_investment_credit(); break;
    case 5: calculate_resident_summary(); break;
    case 6: calculate_nonresident_summary(); break;
    case 7: calculate_wage_allocation(); break;
    case 8: calculate_property_credit(); break;
    case 9: calculate_minimum_tax(); break;
    case 10: calculate_estimated_tax(); break;
    case 11: calculate_penalty(); break;
    case 12: calculate_nyc_earnings_tax(entry.copy_number); break;
    case 13: calculate_yonkers_earnings_tax(entry.copy_number); break;
    case 14: calculate_estimated_payments(); break;
    case 15: calculate_high_income_tax(); break;
    case 16: calculate_itemized_worksheet(); break;
    case 17: total_statement(copy_index); break;
    default: break;  // form 18 has no calculation; others are no forms
  }
}

MessageCode recalculate_all() {
  g_recalculation_log.count = 0;
  int last = g_return.copies.last_copy < kMaxCopies ? g_return.copies.last_copy : kMaxCopies - 1;
  for (int k = last; k >= 0; --k) compute_entry(k);
  // The main form's routine may add or remove its worksheet copy, so the
  // forward pass runs to the table's end as it now stands.
  for (int k = 1; k <= g_return.copies.last_copy && k < kMaxCopies; ++k) compute_entry(k);
  return take_trouble();
}

MessageCode recalculate(int copy_index) {
  if (copy_index < 0 || copy_index > g_return.copies.last_copy || copy_index >= kMaxCopies) return 0;
  // The main form's routine may renumber the table (its worksheet copy), so
  // the starting copy is found again by form and number at the end.
  int start_form = g_return.copies.entries[copy_index].form;
  int start_number = g_return.copies.entries[copy_index].copy_number;
  g_recalculation_log.count = 0;
  int k = copy_index;
  // A chain is at most a few copies deep; the bound only guards a table
  // whose parent links run in a circle.
  for (int steps = 0; k >= 0 && steps < kMaxCopies; ++steps) {
    CopyEntry entry = g_return.copies.entries[k];
    compute_entry(k);
    if (is_main_form(entry.form) || !has_calculation(entry.form)) break;
    k = find_copy(entry.parent_form, entry.parent_copy);
  }
  if (!has_calculation(start_form)) return take_trouble();
  int start = find_copy(start_form, is_main_form(start_form) ? 1 : start_number);
  if (start >= 0 && load_form(start_form)) select_copy(start_form, start);
  return take_trouble();
}

void total_statement(int copy_index) {
  if (copy_index < 1 || copy_index > g_return.copies.last_copy || copy_index >= kMaxCopies) return;
  switch_data_page(kStatementForm);
  int64_t total = 0;
  bool empty = true;
  for (const StatementRow& row : kStatementRows) {
    Amount amount = line_amount(row.amount);
    if (!is_blank_description(row.description) || amount != 0) empty = false;
    total += amount;
  }
  Amount sum = saturate_amount(total);
  set_line_amount(ref::f17::statement_total, sum);
  const CopyEntry& entry = g_return.copies.entries[copy_index];
  if (empty) return;
  Amount carried = entry.parent_form == kStatementForm ? sum : round_amount(sum);
  int parent = find_copy(entry.parent_form, entry.parent_copy);
  if (parent < 0) return;
  if (load_form(entry.parent_form) && select_copy(entry.parent_form, parent))
    store_parent_value(entry.parent_form, entry.parent_line, carried);
  if (load_form(kStatementForm)) select_copy(kStatementForm, copy_index);
}
