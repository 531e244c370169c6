// The nonresident and part-year resident return (form 3): the tax on the
// whole income as for a resident, allocated by the New York share of the
// income; with its credits and other taxes summary (6) and its wage
// allocation by days worked (7).
#include <cstdint>

#include "calc/form_calcs.h"
#include "calc/lines.h"
#include "calc/return_steps.h"
#include "calc/tax_rules.h"
#include "form_lines.h"
#include "money/money.h"
#include "store/catalog.h"
#include "store/forms.h"
#include "store/result_cells.h"
#include "store/return_in_memory.h"

namespace {

// Calculates form 3 from income down to the settlement, writing each result to a line that later
// steps read back. The summary is called partway through and hands its totals for credits, state
// taxes and city taxes to the main form through three lines there. The wage allocation is not
// called from here; it fills the wage line of both income columns, so it has to run before the
// main calculation if that is to use its figures. Both of these return at once, changing nothing,
// when the main form is not form 3.
constexpr int kNonresidentForm = 3;

// A form counts as present when the catalog holds at least one copy, and the optional calculations
// below depend on this test.
int holds_form(int form) { return g_return.catalog[form].copy_count != 0; }

// The summary and the wage allocation fill lines that only the nonresident
// main form has.
int main_form_is_nonresident() { return g_return.copies.entries[0].form == kNonresidentForm; }

// Goes through sum_of so that a sum of two terms is treated just like the longer totals.
Amount sum2(Amount a, Amount b) {
  const Amount values[2] = {a, b};
  return sum_of(values, 2);
}

// Day counts are 16-bit, as the lines that hold them.
int16_t days_not_below_zero(int16_t a, int16_t b) {
  // Excess days give zero instead of a negative count: 10 less 12 is -2, which returns 0.
  const int16_t difference = static_cast<int16_t>(a - b);
  return difference < 0 ? 0 : difference;
}

}  // namespace

void calculate_nonresident_return() {
  namespace l = ref::f3;
  // Followed without a null test because the constant 3 is one of the two form numbers that have a
  // table.
  const LongFormLines& lines = *long_form_lines(kNonresidentForm);

  // Blanked because shared code can reach both lines through the main form table; an old answer
  // there would still be read.
  set_line_char(l::yonkers_resident, ' ');
  set_line_char(l::nyc_resident, ' ');

  mark_statement_descriptions(lines);

  // A blank or any other character becomes 'N', so the steps below see just 'Y' or 'N'.
  if (line_char(l::claimed_as_dependent) != 'Y') set_line_char(l::claimed_as_dependent, 'N');
  const char status = line_char(l::filing_status);
  const char dependent = line_char(l::claimed_as_dependent);

  const Amount federal_agi = compute_federal_agi(lines);
  const LineRef ny_lines[16] = {
      l::ny_income_1,  l::ny_income_2,  l::ny_income_3,  l::ny_income_4,
      l::ny_income_5,  l::ny_income_6,  l::ny_income_7,  l::ny_income_8,
      l::ny_income_9,  l::ny_income_10, l::ny_income_11, l::ny_income_12,
      l::ny_income_13, l::ny_income_14, l::ny_income_15, l::ny_income_16};
  // The New York column is summed here because the shared long form table holds the federal column
  // alone.
  Amount ny_amounts[16];
  for (int k = 0; k < 16; ++k) ny_amounts[k] = line_amount(ny_lines[k]);
  const Amount ny_total_income = sum_of(ny_amounts, 16);
  set_line_amount(l::ny_total_income, ny_total_income);
  // Adjustments larger than the income give zero, which keeps the numerator of the income
  // percentage from going negative.
  const Amount ny_column_agi = not_below_zero(ny_total_income, line_amount(l::ny_adjustments));
  set_line_amount(l::ny_column_agi, ny_column_agi);

  // Unlike the resident form, the exclusions are recomputed whatever their
  // LineFlags hold.
  const Amount ny_agi = compute_ny_agi(lines, federal_agi, status, 0);
  const Amount ny_itemized = compute_ny_itemized(lines, ny_agi, status);

  const Amount ny_agi_again = ny_agi;
  set_line_amount(l::ny_agi_again, ny_agi_again);
  const Amount standard = standard_deduction(status, dependent);
  // The larger amount wins: 9,500 itemized against 6,000 standard gives 9,500. A protected line
  // keeps its own figure, and the steps below use the returned amount, not the one proposed here.
  const Amount deduction = set_amount_unless_protected(
      l::deduction, ny_itemized > standard ? ny_itemized : standard);
  // The boxes follow the deduction even when it was overridden.
  const int itemizing = ny_itemized == deduction;
  // One box gets the X and the other is blanked. An overridden deduction marks the standard box
  // unless it equals the itemized amount; when both deductions are equal, the itemized box is
  // marked.
  set_line_char(l::itemized_box, itemizing ? 'X' : ' ');
  set_line_char(l::standard_box, itemizing ? ' ' : 'X');
  compute_taxable_income_and_tax(lines, ny_agi_again, deduction, status, dependent);

  const Household household = compute_household_credit(lines, federal_agi, status, dependent);

  // Comes before the allocation because it fills the other credits, other taxes and city taxes
  // lines read further down. Without form 6 those lines keep what they hold.
  if (holds_form(6)) calculate_nonresident_summary();

  // The household credit comes off before the allocation, so it counts by the New York share: a
  // credit of 100 at 75 % lowers the allocated tax by 75.
  const Amount tax_after_credits = compute_tax_after_credits(lines, 0, household.credit);

  // Not limited to 100 %: a New York column above the federal one allocates
  // more than the whole tax.
  const Rate percentage = rate_of(ny_column_agi, federal_agi);
  set_line_amount(l::income_percentage, percentage);
  // Rates are in hundredths of a percent, so 10000 is the whole. New York income of 30,000 out of
  // 40,000 gives 7500, and a tax of 2,000 becomes 1,500; with 50,000 out of 40,000 the rate is
  // 12500 and the tax 2,500.
  const Amount allocated = apply_rate(tax_after_credits, percentage);
  set_line_amount(l::allocated_tax, allocated);
  // These credits come off at full value after the allocation and stop at zero, so an excess does
  // not reduce the other taxes added next.
  const Amount allocated_after_credits = not_below_zero(allocated, line_amount(l::nr_other_credits));
  set_line_amount(l::allocated_tax_after_credits, allocated_after_credits);
  const Amount total_state_tax = sum2(allocated_after_credits, line_amount(l::nr_other_taxes));
  set_line_amount(l::nr_total_state_tax, total_state_tax);

  compute_earnings_taxes(lines);
  // Has to precede the payments sum, because it writes the form 14 total to the estimated payments
  // line read there.
  if (holds_form(14)) calculate_estimated_payments();

  const Amount city_taxes[4] = {line_amount(l::nr_yonkers_earnings_tax),
                                line_amount(l::nr_other_city_tax),
                                line_amount(l::nr_nyc_earnings_tax), line_amount(l::nr_city_taxes)};
  const Amount total_city_taxes = sum_of(city_taxes, 4);
  set_line_amount(l::nr_total_city_taxes, total_city_taxes);

  compute_total_tax(lines, total_state_tax, total_city_taxes);

  // The real property tax credit has no place on this return.
  const Amount payments[4] = {line_amount(l::state_tax_withheld), line_amount(l::nyc_tax_withheld),
                              line_amount(l::yonkers_tax_withheld),
                              line_amount(l::estimated_payments)};
  set_line_amount(l::total_payments, sum_of(payments, 4));

  // Receives nothing but the table, so total tax and total payments must be on their lines by now.
  settle_return(lines);

  if (holds_form(10)) calculate_estimated_tax();
  fill_preparer_block(kNonresidentForm, 0);
}

void calculate_nonresident_summary() {
  namespace l = ref::f6;
  namespace m = ref::f3;
  if (!main_form_is_nonresident()) return;

  if (holds_form(4)) {
    // Runs first because the two results are taken from the cells it leaves. The credit line is
    // overwritten, while a protected recapture keeps its figure; the recapture is later added to
    // the other taxes, not to the credits.
    calculate_investment_credit();
    set_line_amount(l::f6_investment_credit, g_return.results.investment_credit);
    set_amount_unless_protected(l::f6_recapture, g_return.results.investment_second);
  }

  const Amount credits[6] = {line_amount(l::f6_investment_credit), line_amount(l::f6_credit_2),
                             line_amount(l::f6_credit_3),          line_amount(l::f6_credit_4),
                             line_amount(l::f6_credit_5),          line_amount(l::f6_credit_6)};
  const Amount total_credits = sum_of(credits, 6);
  set_line_amount(l::f6_total_credits, total_credits);
  set_line_amount(m::nr_other_credits, total_credits);

  if (holds_form(9)) {
    // Its two results part ways: the state amount joins the other taxes and the city amount joins
    // the city taxes.
    calculate_minimum_tax();
    set_line_amount(l::f6_minimum_tax, g_return.results.state_minimum_tax);
    set_line_amount(l::f6_city_minimum_tax, g_return.results.city_minimum_tax);
  }

  const Amount net_tax = not_below_zero(line_amount(l::f6_tax_base), line_amount(l::f6_tax_reduction));
  set_line_amount(l::f6_net_tax, net_tax);

  const Amount special_base = line_amount(l::f6_special_base);
  // Without a special base the ten lines that the other branch fills are set to zero, so an
  // earlier calculation leaves nothing behind and the special tax adds nothing to the total.
  if (special_base == 0) {
    const LineRef special_lines[] = {
        l::f6_main_credits,      l::f6_main_tax,           l::f6_excess_credits,
        l::f6_special_after_credits, l::f6_percentage,     l::f6_special_allocated,
        l::f6_other_credits_copy, l::f6_allocated_tax_copy, l::f6_excess_other_credits,
        l::f6_special_tax};
    for (const LineRef& line : special_lines) set_line_amount(line, 0);
  } else {
    const Amount main_credits = line_amount(m::nr_credits);
    set_line_amount(l::f6_main_credits, main_credits);
    const Amount main_tax = line_amount(m::state_tax);
    set_line_amount(l::f6_main_tax, main_tax);
    // Just the credits that the regular tax could not absorb reduce the special base: credits of
    // 500 against a tax of 300 leave 200, and a base of 1,000 becomes 800.
    const Amount excess_credits = not_below_zero(main_credits, main_tax);
    set_line_amount(l::f6_excess_credits, excess_credits);
    const Amount after_credits = not_below_zero(special_base, excess_credits);
    set_line_amount(l::f6_special_after_credits, after_credits);
    const Rate percentage = line_amount(m::income_percentage);
    set_line_amount(l::f6_percentage, percentage);
    const Amount allocated = apply_rate(after_credits, percentage);
    set_line_amount(l::f6_special_allocated, allocated);
    const Amount other_credits = line_amount(m::nr_other_credits);
    set_line_amount(l::f6_other_credits_copy, other_credits);
    const Amount allocated_tax = line_amount(m::allocated_tax);
    set_line_amount(l::f6_allocated_tax_copy, allocated_tax);
    // The same carry-over again for the other credits: 900 against an allocated tax of 700 leaves
    // 200 to take off the allocated special amount.
    const Amount excess_other = not_below_zero(other_credits, allocated_tax);
    set_line_amount(l::f6_excess_other_credits, excess_other);
    set_line_amount(l::f6_special_tax, not_below_zero(allocated, excess_other));
  }

  const Amount other_taxes[6] = {net_tax,
                                 line_amount(l::f6_minimum_tax),
                                 line_amount(l::f6_tax_2),
                                 line_amount(l::f6_special_tax),
                                 line_amount(l::f6_tax_3),
                                 line_amount(l::f6_recapture)};
  const Amount total_other_taxes = sum_of(other_taxes, 6);
  set_line_amount(l::f6_total_other_taxes, total_other_taxes);
  set_line_amount(m::nr_other_taxes, total_other_taxes);

  // With no city base the two credit lines are cleared as well as the results, so a base entered
  // later starts without them.
  if (line_amount(l::f6_city_base) == 0) {
    set_line_amount(l::f6_city_credit_1, 0);
    set_line_amount(l::f6_city_credit_2, 0);
    set_line_amount(l::f6_city_credit_net, 0);
    set_line_amount(l::f6_city_net, 0);
  } else {
    const Amount credit_net =
        not_below_zero(line_amount(l::f6_city_credit_1), line_amount(l::f6_city_credit_2));
    // The second line reduces the first before the rest comes off the base: 300 less 100 is 200,
    // and a base of 500 leaves 300.
    set_line_amount(l::f6_city_credit_net, credit_net);
    set_line_amount(l::f6_city_net, not_below_zero(line_amount(l::f6_city_base), credit_net));
  }
  const Amount city_taxes[4] = {line_amount(l::f6_city_tax_1), line_amount(l::f6_city_minimum_tax),
                                line_amount(l::f6_city_tax_3), line_amount(l::f6_city_net)};
  const Amount total_city_taxes = sum_of(city_taxes, 4);
  set_line_amount(l::f6_total_city_taxes, total_city_taxes);
  set_line_amount(m::nr_city_taxes, total_city_taxes);

  // Credit cell 5 is the sixth credit line: the fifth is not one the
  // minimum tax counts.
  g_return.results.credit[0] = line_amount(l::f6_investment_credit);
  g_return.results.credit[1] = line_amount(l::f6_credit_2);
  g_return.results.credit[2] = line_amount(l::f6_credit_3);
  g_return.results.credit[3] = line_amount(l::f6_credit_4);
  g_return.results.credit[4] = line_amount(l::f6_credit_6);
  g_return.results.special_base = special_base;
}

void calculate_wage_allocation() {
  namespace l = ref::f7;
  if (!main_form_is_nonresident()) return;

  const LineRef days_off_lines[5] = {l::alloc_days_off_1, l::alloc_days_off_2, l::alloc_days_off_3,
                                     l::alloc_days_off_4, l::alloc_days_off_5};
  int16_t days_off = 0;
  // The sum is cast back to 16 bits because the addition itself is done in int.
  for (const LineRef& line : days_off_lines)
    days_off = static_cast<int16_t>(days_off + line_count(line));
  set_line_count(l::alloc_days_off, days_off);
  // Each step takes from the one before: 365 days less 125 off are 240 worked, and 60 of those
  // outside leave 180 in New York.
  const int16_t days_worked = days_not_below_zero(line_count(l::alloc_total_days), days_off);
  set_line_count(l::alloc_days_worked, days_worked);
  const int16_t days_in_ny = days_not_below_zero(days_worked, line_count(l::alloc_days_outside));
  set_line_count(l::alloc_days_in_ny, days_in_ny);

  // Day counts can stand in for amounts because just their ratio matters: 180 of 240 gives 7500,
  // so wages of 40,000 allocate to 30,000.
  const Rate ratio = rate_of(days_in_ny, days_worked);
  set_line_amount(l::alloc_ratio, ratio);
  const Amount allocated = apply_rate(line_amount(l::alloc_wages), ratio);
  set_line_amount(l::alloc_allocated_wages, allocated);
  // Other New York wages are added whole, after the day ratio has been applied to the rest.
  const Amount ny_wages = sum2(line_amount(l::alloc_other_ny_wages), allocated);
  set_line_amount(l::alloc_ny_wages, ny_wages);

  // The full wages go to the federal column and the New York wages to the New York column, which
  // is how the day ratio reaches the income percentage.
  set_line_amount(ref::f3::income_line_1, line_amount(l::alloc_federal_wages));
  set_line_amount(ref::f3::ny_income_1, ny_wages);
}
