// Steps that the long resident return and the nonresident return take in
// the same way. Each is given the lines of the main form being computed,
// since LineFlags are kept per line index of that form.
#pragma once

#include "money/money.h"
#include "store/line_ref.h"

// An amount line whose attached statement (or override) puts "See Statement"
// in the description beside it.
struct DescribedLine {
  LineRef description;
  LineRef amount;
};

// The other-income description gets "See Statement" while the line has a
// statement and keeps it afterwards; the other three are also blanked again
// once their statement is gone.
void mark_statement_descriptions(const DescribedLine& other_income, const DescribedLine others[3]);

// A pension exclusion as entered, limited to $20,000 for a filer who is 60
// or older in the tax year (or 59 and born in January to May), 0 for anyone
// younger.
Amount limited_pension_exclusion(Amount entered, const char* birth_date);

// Adds the high-income worksheet when New York AGI is above $100,000 and
// removes it when it is not; then the state tax comes from that worksheet
// or from the schedule.
void compute_state_tax(Amount ny_agi_again, const LineRef& taxable_income, const LineRef& state_tax,
                       char filing_status);

// The sum of the nonresident earnings tax results of the copies of form 12
// or 13 that the return holds.
Amount earnings_tax_of_copies(int form);

// Gifts are always whole dollars, whatever the rounding setting.
Amount whole_dollars(Amount amount);

struct SettlementLines {
  LineRef total_tax;
  LineRef total_payments;
  LineRef overpayment;
  LineRef applied_to_estimate;
  LineRef refund;
  LineRef balance_due;
  LineRef penalty;
  LineRef penalty_box;
};

// Overpayment, refund, the part applied to next year's estimate and the
// balance due; then the underpayment penalty (form 11 when the return holds
// it) taken from the refund or added to the balance due.
void settle_return(const SettlementLines& lines);

// The paid-preparer block from the preparer details of the settings, when
// the main form's use-preparer line says "Y". A blank line counts as "Y"
// when blank_means_yes is 1.
void fill_preparer_block(int main_form, int blank_means_yes);

// a - b, or 0 when that is negative.
Amount not_below_zero(Amount a, Amount b);
// The sum of n amounts.
Amount sum_of(const Amount* values, int n);
