// Steps that the long resident return (1) and the nonresident return (3)
// take in the same way. Each is given the table of the main form being
// computed, since LineFlags are kept per line index of that form.
#pragma once
#include <cstdint>

#include "calc/main_form_lines.h"
#include "money/money.h"

// The other-income description gets "See Statement" while the line has a
// statement and keeps it afterwards; the adjustments, other additions and
// other subtractions descriptions are also blanked again once their
// statement is gone.
void mark_statement_descriptions(const LongFormLines& l);

// Total income and federal AGI of the federal column; the AGI.
Amount compute_federal_agi(const LongFormLines& l);

// The additions, the subtractions with the pension exclusions, and New York
// AGI, which it returns. With keep_overridden_exclusions an overridden
// exclusion stands as entered (the resident form); otherwise both are
// computed whatever their LineFlags hold (the nonresident form).
Amount compute_ny_agi(const LongFormLines& l, Amount federal_agi, char filing_status,
                      int keep_overridden_exclusions);

// The itemized deduction after the worksheet's subtraction, the addition
// and the adjustment for high incomes; the New York itemized deduction.
Amount compute_ny_itemized(const LongFormLines& l, Amount ny_agi, char filing_status);

// Income less the deduction, the dependent exemption and taxable income
// (unless overridden); then the state tax, from the high-income worksheet
// (added or removed by New York AGI) or from the schedule.
void compute_taxable_income_and_tax(const LongFormLines& l, Amount ny_agi_again, Amount deduction,
                                    char filing_status, char claimed_as_dependent);

// The household figures: the spouse's lines count only for filing status 3
// and are cleared otherwise; the household credit unless overridden.
struct Household {
  Amount agi;
  int32_t exemptions;
  Amount credit;
};
Household compute_household_credit(const LongFormLines& l, Amount federal_agi, char filing_status,
                                   char claimed_as_dependent);

// The child care credit (20 % of the federal one), the total of the credits
// with the other credits and the household credit, and the state tax after
// them, which it returns.
Amount compute_tax_after_credits(const LongFormLines& l, Amount other_credits, Amount household);

// The earnings-tax lines from the copies of forms 12 and 13 that the return
// holds; a line is left as it stands when there is no copy.
void compute_earnings_taxes(const LongFormLines& l);

// Contributions in whole dollars and the total tax of the state part, the
// contributions and the city part.
void compute_total_tax(const LongFormLines& l, Amount state_part, Amount city_part);

// Overpayment, refund, the part applied to next year's estimate and the
// balance due; then the underpayment penalty (form 11 when the return holds
// it) taken from the refund or added to the balance due.
void settle_return(const LongFormLines& l);

// A pension exclusion as entered, limited to $20,000 for a filer who is 60
// or older in the tax year (or 59 and born in January to May), 0 for anyone
// younger.
Amount limited_pension_exclusion(Amount entered, const char* birth_date);

// The sum of the nonresident earnings tax results of the copies of form 12
// or 13 that the return holds.
Amount earnings_tax_of_copies(int form);

// Gifts are always whole dollars, whatever the rounding setting.
Amount whole_dollars(Amount amount);

// The paid-preparer block from the preparer details of the settings, when
// the main form's use-preparer line says "Y". A blank line counts as "Y"
// when blank_means_yes is 1.
void fill_preparer_block(int main_form, int blank_means_yes);

// a - b, or 0 when that is negative.
Amount not_below_zero(Amount a, Amount b);
// The sum of n amounts.
Amount sum_of(const Amount* values, int n);
