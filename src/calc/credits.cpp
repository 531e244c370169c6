// The resident return's supporting forms for credits and other taxes: the
// summary (form 5), the real property tax credit (8), the minimum income tax
// (9) and the investment credit (4), which hand their results to each other
// and to the main form through ResultCells and main-form lines.
#include <cstdint>

#include "calc/form_calcs.h"
#include "calc/lines.h"
#include "form_lines.h"
#include "money/money.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/forms.h"
#include "store/result_cells.h"
#include "store/return_in_memory.h"

namespace {

// Rates count hundredths of a percent, so 10000 is 100 %, and the 2500 and 600 handed to
// apply_rate further down are 25 % and 6 %.
constexpr Rate kFullRate = 10000;

// The first operand is widened to 64 bits, so the sum cannot wrap before saturate_amount brings it
// back into the range of an Amount.
Amount add(Amount a, Amount b) { return saturate_amount(static_cast<int64_t>(a) + b); }
Amount subtract(Amount a, Amount b) { return saturate_amount(static_cast<int64_t>(a) - b); }
// Form lines of the kind "subtract, but if less than zero enter 0": 300 less 500 gives 0, not
// -200.
Amount minus_not_below_zero(Amount a, Amount b) {
  const Amount d = subtract(a, b);
  return d < 0 ? 0 : d;
}
Amount smaller(Amount a, Amount b) { return a < b ? a : b; }
// A credit limited by a share of a tax is never below zero: a share below
// zero would add to the tax it is meant to reduce.
Amount credit_not_below_zero(Amount credit) { return credit < 0 ? 0 : credit; }

// The total runs in 64 bits and is saturated once at the end, so large lines of opposite sign
// cancel exactly; a chain of add calls could clip halfway. The caller's n must match the array, as
// nothing here checks it.
Amount sum_lines(const LineRef* lines, int n) {
  int64_t total = 0;
  for (int k = 0; k < n; ++k) total += line_amount(lines[k]);
  return saturate_amount(total);
}

void zero_lines(const LineRef* lines, int n) {
  for (int k = 0; k < n; ++k) set_line_amount(lines[k], 0);
}

int holds_form(int form) { return g_return.catalog[form].copy_count != 0; }

// The main form is whatever stands first in the table of copies: 1 is the long resident return, 2
// the short one and 3 the nonresident one.
int main_form() { return g_return.copies.entries[0].form; }

// A line that the long resident and the nonresident returns both have, read
// through the ref of the main form present; the short form has no such line,
// and its slot there means something else, so it reads as zero.
Amount long_form_amount(const LineRef& resident, const LineRef& nonresident) {
  switch (main_form()) {
    case 1:
      return line_amount(resident);
    case 3:
      return line_amount(nonresident);
    default:
      return 0;
  }
}

// Lines shared by all three main forms sit in the same slot in each.
const LineRef& shared_line(const LineRef& f1, const LineRef& f2, const LineRef& f3) {
  // Anything other than 2 or 3 is read as form 1, unlike long_form_amount, which reads it as zero.
  // The result is one of the references passed in, so use it in the same expression, as the
  // callers here do.
  switch (main_form()) {
    case 2:
      return f2;
    case 3:
      return f3;
    default:
      return f1;
  }
}

// Both boxes are written on each call, so a mark from an earlier calculation does not stay beside
// the new one when the answer changes.
void set_box_pair(const LineRef& first, const LineRef& second, int first_marked) {
  set_line_char(first, first_marked ? 'X' : ' ');
  set_line_char(second, first_marked ? ' ' : 'X');
}

// Household gross income (cents) below each bound earns the rate beside it;
// an income of 1 cent misses the first row only.
struct IncomeRow {
  Amount below;
  Rate rate;
};
constexpr IncomeRow kIncomeRows[] = {{300100, 350},  {500100, 400},  {700100, 450},
                                     {900100, 500},  {1100100, 550}, {1400100, 600},
                                     {1800100, 650}};
constexpr Amount kFirstRowFloor = 2;

// An income of 1 cent skips the first row and takes 4 % from the second. Zero and negative incomes
// would do the same, so the caller has to keep them out, as calculate_property_credit does by
// asking only when the income is above zero.
Rate income_percentage(Amount income) {
  for (const IncomeRow& row : kIncomeRows) {
    if (&row == &kIncomeRows[0] && income < kFirstRowFloor) continue;
    if (income < row.below) return row.rate;
  }
  // Reached from $18,001.00 upwards. The property credit stops earlier, at 1800001 cents, so it
  // does not get this far.
  return 0;
}

// The business part of the income as a share of the whole, held to 0..100 %:
// a negative whole (a New York AGI below zero) would otherwise turn the
// share of the tax, and so the credit, negative.
Rate business_share(Amount business, Amount whole) {
  // With 20,000 of 80,000 the ratio is 2500, or 25 %. A business part larger than the whole, as
  // when other income is a loss, would give more than 10000 and is cut to the full rate.
  const Rate ratio = rate_of(business, whole);
  if (ratio < 0) return 0;
  return ratio > kFullRate ? kFullRate : ratio;
}

}  // namespace

// Recalculates forms 4 and 9 where the return holds them, takes their results from the result
// cells, then totals credits, state taxes and city taxes in turn. Each total is written twice, on
// form 5 and on the main form's line for it.
void calculate_resident_summary() {
  namespace l = ref::f5;
  namespace m = ref::f1;
  // Every main-form line this form reads or writes is the long resident
  // return's; on another main form those slots hold other lines.
  if (main_form() != 1) return;
  switch_data_page(5);

  // Without form 4 both lines keep the values they already have, and those still count in the
  // totals below.
  if (holds_form(4)) {
    calculate_investment_credit();
    // calculate_investment_credit leaves form 4's page selected, so form 5's page must be selected
    // again before any of its lines is touched. For the same reason the results come back through
    // cells and not through form 4's lines.
    switch_data_page(5);
    set_line_amount(l::f5_investment_credit, g_return.results.investment_credit);
    // A protected recapture line keeps its own value, and the sum of other taxes below reads the
    // line, not the cell, so the override is what counts.
    set_amount_unless_protected(l::f5_recapture, g_return.results.investment_second);
  }

  const LineRef credits[6] = {l::f5_investment_credit, l::f5_credit_2, l::f5_credit_3,
                              l::f5_credit_4,          l::f5_credit_5, l::f5_credit_6};
  const Amount total_credits = sum_lines(credits, 6);
  set_line_amount(l::f5_total_credits, total_credits);
  set_line_amount(m::other_credits, total_credits);

  if (holds_form(9)) {
    calculate_minimum_tax();
    // The minimum tax calculation has selected page 9, so the switch back is needed here too.
    switch_data_page(5);
    set_line_amount(l::f5_minimum_tax, g_return.results.state_minimum_tax);
    set_line_amount(l::f5_city_minimum_tax, g_return.results.city_minimum_tax);
  }

  const Amount net_tax =
      minus_not_below_zero(line_amount(l::f5_tax_base), line_amount(l::f5_tax_reduction));
  set_line_amount(l::f5_net_tax, net_tax);

  const Amount special_base = line_amount(l::f5_special_base);
  // With no special base the four dependent lines are cleared, so figures from an earlier
  // calculation cannot stay in the total of other taxes.
  if (special_base == 0) {
    const LineRef special[4] = {l::f5_main_credits, l::f5_main_tax, l::f5_excess_credits,
                                l::f5_special_tax};
    zero_lines(special, 4);
  } else {
    const Amount main_credits = line_amount(m::total_credits);
    set_line_amount(l::f5_main_credits, main_credits);
    const Amount main_tax = line_amount(m::state_tax);
    set_line_amount(l::f5_main_tax, main_tax);
    // Only the credits that the regular tax could not absorb reduce the special tax. With credits
    // of 900, a tax of 700 and a special base of 500, the excess is 200 and the special tax 300;
    // with credits of 700 or less the base is taxed in full.
    const Amount excess = minus_not_below_zero(main_credits, main_tax);
    set_line_amount(l::f5_excess_credits, excess);
    set_line_amount(l::f5_special_tax, minus_not_below_zero(special_base, excess));
  }

  // Only the state minimum tax belongs here; the city one goes into the city total further down.
  // The recapture is the second result of form 4, which is how an investment credit calculation
  // can raise the tax.
  const LineRef other_taxes[5] = {l::f5_minimum_tax, l::f5_tax_2, l::f5_special_tax, l::f5_tax_3,
                                  l::f5_recapture};
  const Amount total_other_taxes = add(net_tax, sum_lines(other_taxes, 5));
  set_line_amount(l::f5_total_other_taxes, total_other_taxes);
  set_line_amount(m::other_taxes, total_other_taxes);

  const Amount city_base = line_amount(l::f5_city_base);
  if (city_base == 0) {
    const LineRef city[4] = {l::f5_city_credit_copy, l::f5_city_tax_copy, l::f5_city_excess,
                             l::f5_city_special};
    zero_lines(city, 4);
  } else {
    const Amount city_credit = line_amount(m::nyc_household_credit);
    set_line_amount(l::f5_city_credit_copy, city_credit);
    const Amount city_tax = line_amount(m::nyc_tax);
    set_line_amount(l::f5_city_tax_copy, city_tax);
    // The same scheme as for the special state tax: the part of the city household credit above
    // the city tax is taken off the city base, and the rest of that credit is ignored here.
    const Amount excess = minus_not_below_zero(city_credit, city_tax);
    set_line_amount(l::f5_city_excess, excess);
    set_line_amount(l::f5_city_special, minus_not_below_zero(city_base, excess));
  }

  const LineRef city_taxes[4] = {l::f5_city_tax_1, l::f5_city_minimum_tax, l::f5_city_special,
                                 l::f5_city_tax_3};
  const Amount total_city_taxes = sum_lines(city_taxes, 4);
  set_line_amount(l::f5_total_city_taxes, total_city_taxes);
  set_line_amount(m::nyc_other_taxes, total_city_taxes);

  // The fifth credit line is not one the minimum tax counts: cell 5 is the
  // sixth.
  g_return.results.credit[0] = line_amount(l::f5_investment_credit);
  // These cells are what calculate_minimum_tax subtracts when it works out its tax offset, so
  // their order matters less than which lines are among them.
  g_return.results.credit[1] = line_amount(l::f5_credit_2);
  g_return.results.credit[2] = line_amount(l::f5_credit_3);
  g_return.results.credit[3] = line_amount(l::f5_credit_4);
  g_return.results.credit[4] = line_amount(l::f5_credit_6);
  // Both calculate_minimum_tax and calculate_investment_credit add this cell to the main form's
  // state tax.
  g_return.results.special_base = special_base;
}

// Works from eligibility to taxes paid, household income, the share of income that is not
// credited, and finally the limit. Two early exits leave the credit at zero: a marked
// ineligibility box and an income above the ceiling.
void calculate_property_credit() {
  namespace l = ref::f8;
  switch_data_page(8);

  const char dependent = line_char(shared_line(ref::f1::claimed_as_dependent,
                                               ref::f2::claimed_as_dependent,
                                               ref::f3::claimed_as_dependent));
  // This must come before the eligibility loop, because rp_dependent_yes is one of the boxes
  // tested there. Any answer other than 'Y' marks the "no" box.
  set_box_pair(l::rp_dependent_yes, l::rp_dependent_no, dependent == 'Y');

  const LineRef computed[9] = {l::rp_taxes,        l::rp_household_income_copy,
                               l::rp_income_pct,   l::rp_income_share,
                               l::rp_excess_taxes, l::rp_credit_before_limit,
                               l::rp_limit,        l::rp_credit,
                               l::rp_credit_computed};
  // One marked box is enough. The computed lines are then cleared, while the entries for rent,
  // owner taxes and other income stay as they were.
  const LineRef ineligible[4] = {l::rp_ineligible_1, l::rp_ineligible_2, l::rp_ineligible_3,
                                 l::rp_dependent_yes};
  for (const LineRef& box : ineligible) {
    if (line_char(box) == 'X') {
      zero_lines(computed, 9);
      return;
    }
  }

  const LineRef owner[3] = {l::rp_owner_3, l::rp_owner_1, l::rp_owner_2};
  const Amount owner_total = sum_lines(owner, 3);
  set_line_amount(l::rp_owner_total, owner_total);
  // The box is more than display: the credit rate is chosen from it further down, 25 % when
  // rp_owner_3 holds an amount and 50 % otherwise.
  set_box_pair(l::rp_rate_box_25, l::rp_rate_box_50, line_amount(l::rp_owner_3) != 0);

  // The limit of 50 % is written back to the line, so the form shows the percentage that was
  // really used.
  if (line_amount(l::rp_rent_pct) > 5000) set_line_amount(l::rp_rent_pct, 5000);
  const Amount rent = line_amount(l::rp_rent);
  const Amount reduction = apply_rate(rent, line_amount(l::rp_rent_pct));
  set_line_amount(l::rp_rent_reduction, reduction);
  const Amount adjusted_rent = subtract(rent, reduction);
  set_line_amount(l::rp_adjusted_rent, adjusted_rent);
  Amount rent_taxes = apply_rate(adjusted_rent, 2500);
  // This is a cut-off, not a cap. An adjusted rent of $5,400 gives 135000 and counts in full; one
  // of $5,600 gives 140000 and counts as nothing.
  if (rent_taxes > 135000) rent_taxes = 0;
  set_line_amount(l::rp_rent_taxes, rent_taxes);

  // On a nonresident return both stay zero, so the household income then comes only from the five
  // lines entered on form 8.
  Amount agi = 0;
  Amount additions = 0;
  if (main_form() == 1) {
    agi = line_amount(ref::f1::federal_agi);
    additions = saturate_amount(static_cast<int64_t>(line_amount(ref::f1::retirement_addition)) +
                         line_amount(ref::f1::other_additions) + line_amount(ref::f1::addition_1));
  } else if (main_form() == 2) {
    agi = line_amount(ref::f2::short_federal_agi);
    additions = add(line_amount(ref::f2::short_retirement_addition),
                    line_amount(ref::f2::short_addition_2));
  }
  set_line_amount(l::rp_agi, agi);
  set_line_amount(l::rp_additions, additions);
  const LineRef other_income[5] = {l::rp_income_3, l::rp_income_4, l::rp_income_5, l::rp_income_6,
                                   l::rp_income_7};
  const Amount income = add(add(additions, sum_lines(other_income, 5)), agi);
  set_line_amount(l::rp_household_income, income);
  set_line_amount(l::rp_household_income_copy, income);

  // A protected line keeps its amount and that amount is returned, so the excess below is worked
  // out from the override when there is one.
  const Amount taxes = set_amount_unless_protected(l::rp_taxes, add(owner_total, rent_taxes));

  // $18,000.00 still qualifies, one cent more does not. The taxes line keeps its value here,
  // unlike in the ineligible case.
  if (income >= 1800001) {
    const LineRef credit_lines[7] = {l::rp_income_pct,   l::rp_income_share,
                                     l::rp_excess_taxes, l::rp_credit_before_limit,
                                     l::rp_limit,        l::rp_credit_computed,
                                     l::rp_credit};
    zero_lines(credit_lines, 7);
    return;
  }

  Rate pct = 0;
  Amount share = 0;
  // With no income above zero, nothing is held back and the whole of the taxes counts as excess.
  if (income > 0) {
    pct = income_percentage(income);
    share = apply_rate(income, pct);
  }
  set_line_amount(l::rp_income_pct, pct);
  set_line_amount(l::rp_income_share, share);

  // For example, an income of $10,000 takes 5.5 %, a share of $550; taxes of $1,200 leave an
  // excess of $650, and at 50 % that is $325 before the limit.
  const Amount excess = minus_not_below_zero(taxes, share);
  set_line_amount(l::rp_excess_taxes, excess);
  const Rate credit_rate = line_char(l::rp_rate_box_25) == 'X' ? 2500 : 5000;
  const Amount before_limit = apply_rate(excess, credit_rate);
  set_line_amount(l::rp_credit_before_limit, before_limit);

  // Each full $1,000 of income above the first cent takes a step off the
  // limit. An income below zero takes none: it would add steps back and
  // lift the limit above the most the credit can be.
  const int32_t steps = income > 0 ? (income - 1) / 100000 : 0;
  // An income of $10,000 makes 9 steps, as the first cent is left out of the division. The limit
  // is then 37500 - 15300 = 22200 with the elderly box marked and 7500 - 1800 = 5700 without. The
  // ceiling above allows at most 17 steps, which leaves 8600 and 4100, so neither limit reaches
  // zero.
  const int64_t limit = line_char(l::rp_elderly_box) == 'X' ? 37500 - 1700 * int64_t{steps}
                                                           : 7500 - 200 * int64_t{steps};
  const Amount rounded_limit = round_amount(saturate_amount(limit));
  set_line_amount(l::rp_limit, rounded_limit);

  // The computed credit has its own line, so the figure from the calculation stays visible when
  // rp_credit is overridden.
  const Amount credit_computed = smaller(rounded_limit, before_limit);
  set_line_amount(l::rp_credit_computed, credit_computed);
  // An overridden credit may be lowered by the calculation, never raised.
  if (line_protected(l::rp_credit))
    set_line_amount(l::rp_credit, smaller(line_amount(l::rp_credit), credit_computed));
  else
    set_line_amount(l::rp_credit, credit_computed);
}

// Adds up two columns side by side, but only column b leads on to the tax. The state and city
// results go onto form 9 and into cells, from which calculate_resident_summary copies them to form
// 5.
void calculate_minimum_tax() {
  namespace l = ref::f9;
  switch_data_page(9);

  set_box_pair(l::mt_box_resident, l::mt_box_nonresident, main_form() != 3);

  const LineRef prefs_a[5] = {l::mt_pref_1_a, l::mt_pref_2_a, l::mt_pref_3_a, l::mt_pref_4_a,
                              l::mt_pref_5_a};
  const LineRef prefs_b[5] = {l::mt_pref_1_b, l::mt_pref_2_b, l::mt_pref_3_b, l::mt_pref_4_b,
                              l::mt_pref_5_b};
  const Amount total_a = sum_lines(prefs_a, 5);
  const Amount total_b = sum_lines(prefs_b, 5);
  set_line_amount(l::mt_total_a, total_a);
  set_line_amount(l::mt_total_b, total_b);
  const Amount gross_a = add(total_a, line_amount(l::mt_extra_a));
  const Amount gross_b = add(line_amount(l::mt_extra_b), total_b);
  set_line_amount(l::mt_gross_a, gross_a);
  set_line_amount(l::mt_gross_b, gross_b);

  set_line_amount(l::mt_copy_2a, line_amount(l::mt_pref_2_a));
  set_line_amount(l::mt_copy_2b, line_amount(l::mt_pref_2_b));
  set_line_amount(l::mt_copy_3a, line_amount(l::mt_pref_3_a));
  set_line_amount(l::mt_copy_3b, line_amount(l::mt_pref_3_b));
  // Preferences 2 and 3 are in the total and again among the reductions, so they cancel out in the
  // net. With 1,000 on the first preference and 400 on the second, the gross is 1,400, the
  // reductions 400 and the net 1,000.
  const LineRef reductions_a[5] = {l::mt_pref_2_a, l::mt_pref_3_a, l::mt_reduce_1_a,
                                   l::mt_reduce_2_a, l::mt_reduce_3_a};
  const LineRef reductions_b[5] = {l::mt_pref_2_b, l::mt_pref_3_b, l::mt_reduce_1_b,
                                   l::mt_reduce_2_b, l::mt_reduce_3_b};
  const Amount reduce_a = sum_lines(reductions_a, 5);
  const Amount reduce_b = sum_lines(reductions_b, 5);
  set_line_amount(l::mt_reductions_a, reduce_a);
  set_line_amount(l::mt_reductions_b, reduce_b);
  set_line_amount(l::mt_net_a, minus_not_below_zero(gross_a, reduce_a));
  const Amount net_b = minus_not_below_zero(gross_b, reduce_b);
  set_line_amount(l::mt_net_b, net_b);

  // On the long resident return column a is cleared, entries included. This has to follow the
  // arithmetic above, which would otherwise fill its totals again.
  if (main_form() == 1) {
    const LineRef column_a[15] = {l::mt_pref_1_a,     l::mt_pref_2_a,     l::mt_pref_3_a,
                                  l::mt_pref_4_a,     l::mt_pref_5_a,     l::mt_reduce_1_a,
                                  l::mt_gross_a,      l::mt_extra_a,      l::mt_total_a,
                                  l::mt_reductions_a, l::mt_copy_2a,      l::mt_copy_3a,
                                  l::mt_reduce_2_a,   l::mt_reduce_3_a,   l::mt_net_a};
    zero_lines(column_a, 15);
  }

  const char status = line_char(
      shared_line(ref::f1::filing_status, ref::f2::filing_status, ref::f3::filing_status));
  // Filing status 3 gets half of the deduction, $2,500 instead of $5,000.
  const Amount specific = status == '3' ? 250000 : 500000;
  set_line_amount(l::mt_specific_deduction, specific);
  const Amount after_deduction = minus_not_below_zero(net_b, specific);
  set_line_amount(l::mt_after_deduction, after_deduction);

  // The offset is the state tax left after credits. It is summed in 64 bits and held at zero only
  // at the end; a negative offset would raise the amount taxed when it is subtracted below.
  int64_t offset = static_cast<int64_t>(g_return.results.special_base) +
                   long_form_amount(ref::f1::state_tax, ref::f3::state_tax);
  for (Amount credit : g_return.results.credit) offset -= credit;
  offset -= long_form_amount(ref::f1::child_care_credit, ref::f3::child_care_credit);
  // All three main forms have this line, hence shared_line; the state tax and child care lines go
  // through long_form_amount and read as zero on the short form.
  offset -= line_amount(shared_line(ref::f1::real_property_tax_credit,
                                    ref::f2::real_property_tax_credit,
                                    ref::f3::real_property_tax_credit));
  const Amount tax_offset = offset < 0 ? 0 : saturate_amount(offset);
  set_line_amount(l::mt_tax_offset, tax_offset);

  const Amount after_offset = minus_not_below_zero(after_deduction, tax_offset);
  set_line_amount(l::mt_after_offset, after_offset);
  const Amount base = minus_not_below_zero(after_offset, line_amount(l::mt_other_offset));
  set_line_amount(l::mt_base, base);

  // A base of $10,000 gives a state tax of $600 and, for a New York City resident, a city tax of
  // $285.
  const Amount state_tax = apply_rate(base, 600);
  const char nyc_resident = line_char(
      shared_line(ref::f1::nyc_resident, ref::f2::nyc_resident, ref::f3::nyc_resident));
  const Amount city_tax = nyc_resident == 'Y' ? apply_rate(base, 285) : 0;
  set_line_amount(l::mt_state_tax, state_tax);
  set_line_amount(l::mt_city_tax, city_tax);
  g_return.results.state_minimum_tax = state_tax;
  g_return.results.city_minimum_tax = city_tax;
}

// Finds the share of the tax that belongs to the business and limits two credits by it: the one
// available now and the one carried in. The sum of both and the second result are left in cells
// for form 5.
void calculate_investment_credit() {
  namespace l = ref::f4;
  switch_data_page(4);

  const LineRef return_rows[19] = {
      l::ic_return_1,  l::ic_return_2,  l::ic_return_3,  l::ic_return_4,  l::ic_return_5,
      l::ic_return_6,  l::ic_return_7,  l::ic_return_8,  l::ic_return_9,  l::ic_return_10,
      l::ic_return_11, l::ic_return_12, l::ic_return_13, l::ic_return_14, l::ic_return_15,
      l::ic_return_16, l::ic_return_17, l::ic_return_18, l::ic_return_19};
  if (main_form() == 1) {
    namespace m = ref::f1;
    // The order must match return_rows position by position. Row 19 has to stay the adjusted gross
    // income, because the New York figure below is built on it.
    const LineRef sources[19] = {
        m::income_line_1,  m::income_line_2,  m::income_line_3,     m::taxable_refunds,
        m::income_line_5,  m::income_line_6,  m::income_line_7,     m::income_line_8,
        m::income_line_9,  m::income_line_10, m::income_line_11,    m::income_line_12,
        m::income_line_13, m::income_line_14, m::taxable_social_security, m::other_income,
        m::total_income,   m::federal_adjustments, m::federal_agi};
    for (int k = 0; k < 19; ++k) set_line_amount(return_rows[k], line_amount(sources[k]));
  } else if (main_form() == 3) {
    namespace m = ref::f3;
    const LineRef sources[19] = {
        m::ny_income_1,  m::ny_income_2,  m::ny_income_3,  m::ny_income_4,  m::ny_income_5,
        m::ny_income_6,  m::ny_income_7,  m::ny_income_8,  m::ny_income_9,  m::ny_income_10,
        m::ny_income_11, m::ny_income_12, m::ny_income_13, m::ny_income_14, m::ny_income_15,
        m::ny_income_16, m::ny_total_income, m::ny_adjustments, m::ny_column_agi};
    for (int k = 0; k < 19; ++k) set_line_amount(return_rows[k], line_amount(sources[k]));
  }

  const LineRef business_rows[16] = {
      l::ic_business_1,  l::ic_business_2,  l::ic_business_3,  l::ic_business_4,
      l::ic_business_5,  l::ic_business_6,  l::ic_business_7,  l::ic_business_8,
      l::ic_business_9,  l::ic_business_10, l::ic_business_11, l::ic_business_12,
      l::ic_business_13, l::ic_business_14, l::ic_business_15, l::ic_business_16};
  const Amount business_total = sum_lines(business_rows, 16);
  set_line_amount(l::ic_business_17, business_total);
  // Row 18 is the deduction from the sixteen business rows, and the result is not allowed below
  // zero, so a business loss gives a share of zero unless ic_extra adds to it.
  const Amount business_agi = minus_not_below_zero(business_total, line_amount(l::ic_business_18));
  set_line_amount(l::ic_business_19, business_agi);

  const int64_t modifications =
      static_cast<int64_t>(long_form_amount(ref::f1::retirement_addition,
                                            ref::f3::retirement_addition)) -
      long_form_amount(ref::f1::total_subtractions, ref::f3::total_subtractions) +
      long_form_amount(ref::f1::other_additions, ref::f3::other_additions) +
      long_form_amount(ref::f1::addition_1, ref::f3::addition_1);
  set_line_amount(l::ic_modifications, saturate_amount(modifications));
  // The modifications are read back from their line, already saturated. On the short form they are
  // zero, as long_form_amount finds no lines there.
  const Amount ny_agi = add(line_amount(l::ic_modifications), line_amount(l::ic_return_19));
  set_line_amount(l::ic_ny_agi, ny_agi);
  set_line_amount(l::ic_business_agi, business_agi);
  const Amount income_all = add(ny_agi, line_amount(l::ic_mod_business));
  set_line_amount(l::ic_income_all, income_all);
  const Amount income_business = add(business_agi, line_amount(l::ic_extra));
  set_line_amount(l::ic_income_business, income_business);

  // Household and child care credits above the tax leave no tax for the
  // business to claim a share of, not a tax below zero.
  const int64_t tax = static_cast<int64_t>(g_return.results.special_base) +
                      long_form_amount(ref::f1::state_tax, ref::f3::state_tax) -
                      long_form_amount(ref::f1::household_credit_amount,
                                       ref::f3::household_credit_amount) -
                      long_form_amount(ref::f1::child_care_credit, ref::f3::child_care_credit);
  // The returned amount is the override if the line is protected. It is also the starting value
  // for the carryover tax further down.
  const Amount ic_tax =
      set_amount_unless_protected(l::ic_tax, tax < 0 ? 0 : saturate_amount(tax));

  const Rate ratio = business_share(income_business, income_all);
  set_line_amount(l::ic_ratio, ratio);
  // With 20,000 of 80,000 as business income and a tax of $3,000, the share is $750; an available
  // credit of $1,000 is then allowed only up to $750.
  const Amount tax_share = apply_rate(ic_tax, ratio);
  set_line_amount(l::ic_tax_share, tax_share);
  // An overridden tax below zero still gives no credit below zero.
  const Amount credit_allowed =
      credit_not_below_zero(smaller(line_amount(l::ic_credit_available), tax_share));
  set_line_amount(l::ic_credit_allowed, credit_allowed);

  Amount carry_credit = 0;
  Amount second_result = 0;
  // Without a carried credit the whole block is cleared, including lines that are otherwise
  // inputs, such as the additions and reductions, and the second result stays zero.
  if (line_amount(l::ic_carry) <= 0) {
    const LineRef block[20] = {
        l::ic_carry_used_1, l::ic_carry_used_2, l::ic_carry_used,   l::ic_carry_left,
        l::ic_carry_add,    l::ic_carry_total,  l::ic_carry_reduce, l::ic_carry_net,
        l::ic_carry_tax,    l::ic_carry_ratio,  l::ic_carry_share,  l::ic_carry_allowed,
        l::ic_recap_1,      l::ic_recap_2,      l::ic_recap_net,    l::ic_carry_sum,
        l::ic_carry_limit,  l::ic_carry_room,   l::ic_carry_credit, l::ic_second_result};
    zero_lines(block, 20);
  } else {
    const Amount used = add(line_amount(l::ic_carry_used_1), line_amount(l::ic_carry_used_2));
    set_line_amount(l::ic_carry_used, used);
    // Traced with a carry of 1,000, 300 used, 200 added and 50 reduced: 700 is left, the total is
    // 900 and the net 850.
    const Amount left = minus_not_below_zero(line_amount(l::ic_carry), used);
    set_line_amount(l::ic_carry_left, left);
    const Amount carry_add = line_amount(l::ic_carry_add);
    const Amount total = add(left, carry_add);
    set_line_amount(l::ic_carry_total, total);
    const Amount carry_reduce = line_amount(l::ic_carry_reduce);
    const Amount net = minus_not_below_zero(total, carry_reduce);
    set_line_amount(l::ic_carry_net, net);
    const Amount carry_tax = set_amount_unless_protected(l::ic_carry_tax, ic_tax);
    const Rate carry_ratio = business_share(income_business, income_all);
    set_line_amount(l::ic_carry_ratio, carry_ratio);
    const Amount share = apply_rate(carry_tax, carry_ratio);
    set_line_amount(l::ic_carry_share, share);
    // The net can exceed what was left when additions outweigh reductions, so both limit the
    // credit, together with the share of the tax. In the example 700 is allowed if the share is at
    // least that.
    const Amount allowed = credit_not_below_zero(smaller(smaller(net, left), share));
    set_line_amount(l::ic_carry_allowed, allowed);
    set_line_amount(l::ic_recap_1, carry_add);
    set_line_amount(l::ic_recap_2, carry_reduce);
    // Only additions above the reductions count, 150 in the example, which makes the sum 850.
    const Amount recap_net = minus_not_below_zero(carry_add, carry_reduce);
    set_line_amount(l::ic_recap_net, recap_net);
    const Amount sum = add(allowed, recap_net);
    set_line_amount(l::ic_carry_sum, sum);
    const Amount limit = line_amount(l::ic_carry_limit);
    const Amount room = minus_not_below_zero(sum, limit);
    set_line_amount(l::ic_carry_room, room);
    carry_credit = smaller(allowed, room);
    set_line_amount(l::ic_carry_credit, carry_credit);
    // Room and second result are the same difference taken in opposite directions, so at most one
    // is above zero. With a sum of 850, a limit of 100 gives room of 750, a credit of 700 and no
    // second result; a limit of 1,000 gives no credit and a second result of 150.
    second_result = minus_not_below_zero(limit, sum);
    set_line_amount(l::ic_second_result, second_result);
  }

  // Page 4 is still selected when this returns; callers take the results from these two cells
  // after selecting their own page.
  g_return.results.investment_credit = add(carry_credit, credit_allowed);
  g_return.results.investment_second = second_result;
}
