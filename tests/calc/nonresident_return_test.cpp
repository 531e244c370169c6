// The nonresident return over the real definitions: the tax on the federal
// column allocated by the income percentage, its deduction boxes and
// exclusions, its credits and other taxes summary and its wage allocation.
#include <gtest/gtest.h>

#include "calc/form_calcs.h"
#include "calc/lines.h"
#include "calc/main_form_fixture.h"
#include "form_lines.h"
#include "store/catalog.h"
#include "store/result_cells.h"
#include "store/return_in_memory.h"

namespace {

namespace f3 = ref::f3;
namespace f4 = ref::f4;
namespace f6 = ref::f6;
namespace f7 = ref::f7;

// Runs the nonresident calculations on a main form 3 started afresh for each test, and compares
// the resulting lines with amounts worked out by hand. Inputs go in through the line setters, a
// calculation routine is called, and results are read back from the main form, the supporting
// forms and the shared result cells. Supporting forms must be held by the return before their
// lines are filled. Some tests call the wage allocation or the summary directly, others reach the
// summary through the main form's own calculation. Amounts are whole cents.
class NonresidentReturn : public MainFormTest {
 protected:
  void SetUp() override { start_return(3); }

  // Fills only the first income line, once in the federal column and once in the New York column,
  // so with no other income these two amounts decide both AGI totals and the percentage between
  // them.
  static void single_with_wages(Amount federal, Amount new_york) {
    set_line_char(f3::filing_status, '1');
    set_line_amount(f3::income_line_1, federal);
    set_line_amount(f3::ny_income_1, new_york);
  }
};

// Federal AGI $40,000.00, New York column $30,000.00, single: taxable
// $34,000.00 taxed at the midpoint $34,025.00: $665 + 7.875 % of $21,025 =
// $2,320.72 -> $2,321; 75 % of it is $1,740.75. The real property tax
// credit is no payment on this return.
TEST_F(NonresidentReturn, TheTaxIsAllocatedByTheNewYorkShareOfIncome) {
  single_with_wages(4000000, 3000000);
  // Both residence answers start as Y so that the blanks expected below prove the calculation
  // cleared them.
  set_line_char(f3::nyc_resident, 'Y');
  set_line_char(f3::yonkers_resident, 'Y');
  set_line_amount(f3::state_tax_withheld, 150000);
  set_line_amount(f3::real_property_tax_credit, 10000);
  calculate_nonresident_return();
  EXPECT_EQ(line_char(f3::nyc_resident), ' ');
  EXPECT_EQ(line_char(f3::yonkers_resident), ' ');
  EXPECT_EQ(line_amount(f3::federal_agi), 4000000);
  EXPECT_EQ(line_amount(f3::ny_column_agi), 3000000);
  EXPECT_EQ(line_amount(f3::taxable_income), 3400000);
  EXPECT_EQ(line_amount(f3::state_tax), 232100);
  EXPECT_EQ(line_amount(f3::nr_tax_after_credits), 232100);
  // The percentage is kept in ten-thousandths: 3,000,000 / 4,000,000 is stored as 7500, and
  // 232,100 x 7500 / 10,000 gives the 174,075 of allocated tax.
  EXPECT_EQ(line_amount(f3::income_percentage), 7500);
  EXPECT_EQ(line_amount(f3::allocated_tax), 174075);
  EXPECT_EQ(line_amount(f3::nr_total_state_tax), 174075);
  EXPECT_EQ(line_amount(f3::total_tax), 174075);
  // Only the withholding counts; with the $100.00 property tax credit included this would be
  // 160,000 and the balance due 14,075.
  EXPECT_EQ(line_amount(f3::total_payments), 150000);
  EXPECT_EQ(line_amount(f3::overpayment), 0);
  EXPECT_EQ(line_amount(f3::balance_due), 24075);
}

TEST_F(NonresidentReturn, TheIncomePercentageIsNotLimited) {
  const struct {
    Amount federal;
    Amount new_york;
    Amount percentage;
  } cases[] = {
      {4000000, 3000000, 7500},
      {3000000, 2000000, 6667},   // 2/3 rounded half up
      {4000000, 5000000, 12500},  // more than the federal amount
      {0, 1000000, 0},            // no federal AGI
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.new_york);
    // Each case needs a new return, because the lines filled by the case before would otherwise
    // still be there when the next one is computed.
    start_return(3);
    single_with_wages(c.federal, c.new_york);
    calculate_nonresident_return();
    EXPECT_EQ(line_amount(f3::income_percentage), c.percentage);
  }
}

// On this form an overridden exclusion is still limited by the age rule.
TEST_F(NonresidentReturn, PensionExclusionsAreAlwaysRecomputed) {
  // A joint return is needed for both exclusions to be in play. The birth dates lie one month
  // apart, on either side of the age rule: the taxpayer's $25,000.00 is cut to $20,000.00, while
  // the spouse's $5,000.00 drops to 0 although it is below that limit.
  set_line_char(f3::filing_status, '2');
  set_line_text(f3::taxpayer_birth_date, "05/01/34");
  set_line_amount(f3::pension_exclusion_taxpayer, 2500000);
  set_flags(f3::pension_exclusion_taxpayer, kLineOverride);
  set_line_text(f3::spouse_birth_date, "06/01/34");
  set_line_amount(f3::pension_exclusion_spouse, 500000);
  set_flags(f3::pension_exclusion_spouse, kLineOverride);
  calculate_nonresident_return();
  EXPECT_EQ(line_amount(f3::pension_exclusion_taxpayer), 2000000);
  EXPECT_EQ(line_amount(f3::pension_exclusion_spouse), 0);
  EXPECT_EQ(line_amount(f3::pension_exclusion_total), 2000000);
}

// The boxes follow whichever amount the deduction holds, overridden or not.
TEST_F(NonresidentReturn, TheDeductionBoxesFollowTheDeduction) {
  // The standard amount here is $6,000.00. An itemized amount equal to it takes the itemized box,
  // and one cent less takes the standard box. In the last row the override of $8,000.00 differs
  // from the $6,000.00 itemized, so the standard box is marked even though the itemized amount
  // alone would have won.
  const struct {
    Amount federal_itemized;
    Amount overridden;  // 0 = computed
    Amount deduction;
    char standard_box;
    char itemized_box;
  } cases[] = {
      {600000, 0, 600000, ' ', 'X'},
      {599999, 0, 600000, 'X', ' '},
      {700000, 700000, 700000, ' ', 'X'},
      {600000, 800000, 800000, 'X', ' '},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.federal_itemized + c.overridden);
    start_return(3);
    single_with_wages(3000000, 3000000);
    set_line_amount(f3::federal_itemized, c.federal_itemized);
    // Zero stands for no override, so the deduction is left unflagged and the calculation fills
    // it.
    if (c.overridden != 0) {
      set_line_amount(f3::deduction, c.overridden);
      set_flags(f3::deduction, kLineOverride);
    }
    calculate_nonresident_return();
    EXPECT_EQ(line_amount(f3::deduction), c.deduction);
    EXPECT_EQ(line_char(f3::standard_box), c.standard_box);
    EXPECT_EQ(line_char(f3::itemized_box), c.itemized_box);
  }
}

TEST_F(NonresidentReturn, StatementReferencesFollowTheResidentRule) {
  // The two lines test opposite directions: a flagged amount without the text gains the reference,
  // and a reference whose amount has no flag is blanked. Both results are padded to their line's
  // width.
  set_flags(f3::other_income, 4);
  set_line_text(f3::other_subtractions_description, "See Statement");
  calculate_nonresident_return();
  EXPECT_STREQ(line_text(f3::other_income_description), "See Statement            ");
  EXPECT_STREQ(line_text(f3::other_subtractions_description), "                    ");
}

// 250 days, 110 off, 35 outside New York: 140 worked, 105 in New York,
// ratio 7500 of $40,000.00 wages = $30,000.00, plus $500.00 other.
TEST_F(NonresidentReturn, WagesAreAllocatedByTheDaysWorkedInNewYork) {
  // Holding the form initialises its data, so this has to come before its lines are filled.
  hold_form(7);
  set_line_amount(f7::alloc_federal_wages, 4500000);
  set_line_amount(f7::alloc_wages, 4000000);
  set_line_count(f7::alloc_total_days, 250);
  set_line_count(f7::alloc_days_off_1, 104);
  set_line_count(f7::alloc_days_off_2, 6);
  set_line_count(f7::alloc_days_outside, 35);
  set_line_amount(f7::alloc_other_ny_wages, 50000);
  calculate_wage_allocation();
  EXPECT_EQ(line_count(f7::alloc_days_off), 110);
  EXPECT_EQ(line_count(f7::alloc_days_worked), 140);
  EXPECT_EQ(line_count(f7::alloc_days_in_ny), 105);
  EXPECT_EQ(line_amount(f7::alloc_ratio), 7500);
  EXPECT_EQ(line_amount(f7::alloc_allocated_wages), 3000000);
  EXPECT_EQ(line_amount(f7::alloc_ny_wages), 3050000);
  // The allocation also writes to the main form: total federal wages go to the federal column, and
  // the allocated wages plus the other New York wages go to the New York column.
  EXPECT_EQ(line_amount(f3::income_line_1), 4500000);
  EXPECT_EQ(line_amount(f3::ny_income_1), 3050000);
}

TEST_F(NonresidentReturn, MoreDaysOffThanDaysGiveNothingInNewYork) {
  hold_form(7);
  set_line_amount(f7::alloc_wages, 4000000);
  set_line_count(f7::alloc_total_days, 100);
  // 100 - 120 would be -20 days worked; it is held at 0, and the ratio must then come out as 0
  // instead of dividing by zero days.
  set_line_count(f7::alloc_days_off_5, 120);
  calculate_wage_allocation();
  EXPECT_EQ(line_count(f7::alloc_days_worked), 0);
  EXPECT_EQ(line_count(f7::alloc_days_in_ny), 0);
  EXPECT_EQ(line_amount(f7::alloc_ratio), 0);
  EXPECT_EQ(line_amount(f7::alloc_ny_wages), 0);
}

// Adds a held summary form with a common set of credits and taxes. The credits come to 70,000 +
// 900 + 300 = 71,200 and the net tax to 10,000 - 4,000 = 6,000. The special and city bases stay
// empty, so a test that wants those parts sets them itself.
class NonresidentSummary : public NonresidentReturn {
 protected:
  void SetUp() override {
    // The return must be started first: it resets the copy table, and holding a form reads the
    // main form's number from entry 0.
    NonresidentReturn::SetUp();
    hold_form(6);
    set_line_amount(f6::f6_credit_2, 70000);
    set_line_amount(f6::f6_credit_5, 900);
    set_line_amount(f6::f6_credit_6, 300);
    set_line_amount(f6::f6_tax_base, 10000);
    set_line_amount(f6::f6_tax_reduction, 4000);
    set_line_amount(f6::f6_tax_2, 1000);
    set_line_amount(f6::f6_city_tax_1, 500);
    // What the main form holds from its last computation.
    set_line_amount(f3::nr_credits, 50000);
    set_line_amount(f3::state_tax, 30000);
    set_line_amount(f3::income_percentage, 7500);
    set_line_amount(f3::allocated_tax, 50000);
  }
};

// Credits $712.00 to the main form; special tax: excess credits $200.00,
// $1,000.00 - $200.00 = $800.00 at 75 % = $600.00, less the other credits'
// excess over the allocated tax ($712.00 - $500.00) = $388.00; other taxes
// $60.00 net + $10.00 + $388.00 = $458.00.
TEST_F(NonresidentSummary, TheSpecialTaxAndTheCityPartReachTheMainForm) {
  set_line_amount(f6::f6_special_base, 100000);
  set_line_amount(f6::f6_city_base, 30000);
  set_line_amount(f6::f6_city_credit_1, 10000);
  set_line_amount(f6::f6_city_credit_2, 4000);
  calculate_nonresident_summary();
  EXPECT_EQ(line_amount(f6::f6_total_credits), 71200);
  EXPECT_EQ(line_amount(f3::nr_other_credits), 71200);
  EXPECT_EQ(line_amount(f6::f6_net_tax), 6000);
  EXPECT_EQ(line_amount(f6::f6_excess_credits), 20000);
  EXPECT_EQ(line_amount(f6::f6_special_after_credits), 80000);
  EXPECT_EQ(line_amount(f6::f6_special_allocated), 60000);
  EXPECT_EQ(line_amount(f6::f6_excess_other_credits), 21200);
  EXPECT_EQ(line_amount(f6::f6_special_tax), 38800);
  EXPECT_EQ(line_amount(f3::nr_other_taxes), 6000 + 1000 + 38800);
  EXPECT_EQ(line_amount(f6::f6_city_credit_net), 6000);
  EXPECT_EQ(line_amount(f6::f6_city_net), 24000);
  EXPECT_EQ(line_amount(f3::nr_city_taxes), 24500);
  // Credit cell 5 takes the sixth credit line.
  EXPECT_EQ(g_return.results.credit[1], 70000);
  EXPECT_EQ(g_return.results.credit[4], 300);
  EXPECT_EQ(g_return.results.special_base, 100000);
}

TEST_F(NonresidentSummary, ZeroBasesClearTheirLines) {
  const LineRef special_lines[] = {
      f6::f6_main_credits,       f6::f6_main_tax,        f6::f6_excess_credits,
      f6::f6_special_after_credits, f6::f6_percentage,   f6::f6_special_allocated,
      f6::f6_other_credits_copy, f6::f6_allocated_tax_copy, f6::f6_excess_other_credits,
      f6::f6_special_tax};
  for (const LineRef& line : special_lines) set_line_amount(line, 1234);
  const LineRef city_lines[] = {f6::f6_city_credit_1, f6::f6_city_credit_2, f6::f6_city_credit_net,
                                f6::f6_city_net};
  for (const LineRef& line : city_lines) set_line_amount(line, 4321);
  g_return.results.special_base = 5555;
  calculate_nonresident_summary();
  for (const LineRef& line : special_lines) EXPECT_EQ(line_amount(line), 0) << int(line.index);
  for (const LineRef& line : city_lines) EXPECT_EQ(line_amount(line), 0) << int(line.index);
  EXPECT_EQ(line_amount(f3::nr_other_taxes), 6000 + 1000);
  EXPECT_EQ(line_amount(f3::nr_city_taxes), 500);
  EXPECT_EQ(g_return.results.special_base, 0);
}

// Run from the main form, the summary's credits come off the allocated tax.
TEST_F(NonresidentSummary, TheMainFormRunsTheSummary) {
  single_with_wages(4000000, 3000000);
  calculate_nonresident_return();
  // The 50,000 stored during setup is replaced by the newly computed tax before the credits are
  // taken off, leaving 102,875; the other taxes of 7,000 then bring the state total to 109,875.
  EXPECT_EQ(line_amount(f3::allocated_tax), 174075);
  EXPECT_EQ(line_amount(f3::nr_other_credits), 71200);
  EXPECT_EQ(line_amount(f3::allocated_tax_after_credits), 174075 - 71200);
  EXPECT_EQ(line_amount(f3::nr_other_taxes), 7000);
  EXPECT_EQ(line_amount(f3::nr_total_state_tax), 174075 - 71200 + 7000);
  EXPECT_EQ(line_amount(f3::nr_total_city_taxes), 500);
}

// A joint return with $1,000 of income, all of it business income in New
// York: no tax and a $90 household credit. The investment credit takes no
// share of a tax below zero, so the credits add nothing to the tax.
TEST_F(NonresidentReturn, AHouseholdCreditAboveTheTaxAddsNothingToTheTax) {
  hold_form(6);
  hold_form(4);
  set_line_char(f3::filing_status, '2');
  set_line_count(f3::federal_exemptions, 1);
  set_line_amount(f3::income_line_1, 100000);
  set_line_amount(f3::ny_income_1, 100000);
  set_line_amount(f4::ic_business_1, 100000);
  calculate_nonresident_return();
  EXPECT_EQ(line_amount(f3::state_tax), 0);
  EXPECT_EQ(line_amount(f3::household_credit_amount), 9000);
  EXPECT_EQ(line_amount(f4::ic_ratio), 10000);
  EXPECT_EQ(line_amount(f4::ic_tax), 0);
  EXPECT_EQ(line_amount(f6::f6_investment_credit), 0);
  EXPECT_EQ(line_amount(f3::nr_other_credits), 0);
  EXPECT_EQ(line_amount(f3::allocated_tax_after_credits), 0);
  EXPECT_EQ(line_amount(f3::nr_total_state_tax), 0);
  EXPECT_EQ(line_amount(f3::total_tax), 0);
}

}  // namespace
