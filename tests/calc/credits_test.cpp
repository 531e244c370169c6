// The resident return's credit and other-tax forms over the real
// definitions: the summary (5), the real property tax credit (8), the
// minimum income tax (9) and the investment credit (4), with the results
// they hand on through ResultCells and main-form lines.
#include <gtest/gtest.h>

#include <cstdint>

#include "calc/form_calcs.h"
#include "calc/lines.h"
#include "calc/main_form_fixture.h"
#include "form_lines.h"
#include "store/result_cells.h"
#include "store/return_in_memory.h"

namespace {

namespace f1 = ref::f1;
namespace f2 = ref::f2;
namespace f3 = ref::f3;
namespace f4 = ref::f4;
namespace f5 = ref::f5;
namespace f8 = ref::f8;
namespace f9 = ref::f9;

// A line carrying this flag bit holds a value typed over the computed one. The tests set it with
// set_flags before the amount and then check what the calculation keeps: taxes stay as entered,
// while a credit may still be lowered to the computed figure.
constexpr uint8_t kOverride = 0x80;

// Starts each test on main form 1 with form 8 held. A test that needs another main form, or clean
// lines part way through, calls start_return and hold_form again.
class PropertyCredit : public MainFormTest {
 protected:
  void SetUp() override {
    start_return(1);
    hold_form(8);
  }
  // Household income all from federal AGI, $2,000.00 of owner's taxes.
  static void owner_with_income(Amount income, char elderly) {
    // Only the first owner's line is filled, so the third one stays empty and the 50 % rate
    // applies. The elderly mark is 'X' or a blank.
    set_line_amount(f1::federal_agi, income);
    set_line_amount(f8::rp_owner_1, 200000);
    set_line_char(f8::rp_elderly_box, elderly);
  }
};

// Worked by hand, owner's taxes $2,000.00, the 50 % rate:
//  $18,000.00: 6.5 % = $1,170; excess $830 -> $415; 17 steps, $75 - $34 = $41.
//  elderly $5,000.00: 4 % = $200; excess $1,800 -> $900; 4 steps, $375 - $68.
//  elderly $5,000.01: still 4 % ($500,100 is the row's bound); 5 steps, $290.
//  1 cent: 4 % of it is nothing; no step: the full $75.
TEST_F(PropertyCredit, TheIncomeSetsThePercentageAndTheLimit) {
  // Amounts are in cents and rates in hundredths of a percent, so 650 is 6.5 %. The limit loses
  // one step for each $1,000, or part of it, above the first $1,000: $2 a step from $75, or $17 a
  // step from $375 for an elderly filer. The credit is the lower of before_limit and limit. At
  // zero or negative income no share is taken off, so all $2,000 counts as excess and half of it
  // is $1,000.
  const struct {
    Amount income;
    char elderly;
    Rate pct;
    Amount share;
    Amount before_limit;
    Amount limit;
    Amount credit;
  } cases[] = {
      {1800000, ' ', 650, 117000, 41500, 4100, 4100},
      {500000, 'X', 400, 20000, 90000, 30700, 30700},
      {500001, 'X', 400, 20000, 90000, 29000, 29000},
      {1, ' ', 400, 0, 100000, 7500, 7500},
      {0, ' ', 0, 0, 100000, 7500, 7500},
      {-50000, ' ', 0, 0, 100000, 7500, 7500},
      // An income below -$1,000 takes no step back above the most there is.
      {-250000, ' ', 0, 0, 100000, 7500, 7500},
      {-250000, 'X', 0, 0, 100000, 37500, 37500},
  };
  // The cases share one return with no restart between them, so each calculation has to overwrite
  // what the case before it left in the lines.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "income " << c.income << " elderly " << c.elderly);
    owner_with_income(c.income, c.elderly);
    calculate_property_credit();
    EXPECT_EQ(line_amount(f8::rp_household_income_copy), c.income);
    EXPECT_EQ(line_amount(f8::rp_taxes), 200000);
    EXPECT_EQ(line_amount(f8::rp_income_pct), c.pct);
    EXPECT_EQ(line_amount(f8::rp_income_share), c.share);
    EXPECT_EQ(line_amount(f8::rp_credit_before_limit), c.before_limit);
    EXPECT_EQ(line_amount(f8::rp_limit), c.limit);
    EXPECT_EQ(line_amount(f8::rp_credit_computed), c.credit);
    EXPECT_EQ(line_amount(f8::rp_credit), c.credit);
  }
}

// A rate changes at a whole dollar plus one, not right after the round thousand: $3,000.99 is
// still at 3.5 % and $3,001.00 is the first amount at 4 %. The last step, to 6.5 %, comes at
// $14,001 and that rate holds up to the $18,000 ceiling. Each pair of neighbouring rows pins one
// side of such a step.
TEST_F(PropertyCredit, TheIncomePercentageTableBoundaries) {
  const struct {
    Amount income;
    Rate pct;
  } cases[] = {{2, 350},        {300099, 350},  {300100, 400},  {500100, 450},
               {700099, 450},   {700100, 500},  {900100, 550},  {1100100, 600},
               {1400099, 600},  {1400100, 650}, {1800000, 650}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "income " << c.income);
    owner_with_income(c.income, ' ');
    calculate_property_credit();
    EXPECT_EQ(line_amount(f8::rp_income_pct), c.pct);
  }
}

// One cent above the ceiling is enough to lose the credit. Income and taxes are still worked out,
// but the lines from the percentage down to the credit must be cleared.
TEST_F(PropertyCredit, AboveEighteenThousandDollarsThereIsNoCredit) {
  owner_with_income(1800001, 'X');
  // Left-over results of an earlier calculation at $18,000.00. Without them the zeros below would
  // also pass if the calculation simply stopped early and cleared nothing.
  set_line_amount(f8::rp_income_pct, 650);
  set_line_amount(f8::rp_limit, 4100);
  set_line_amount(f8::rp_credit, 4100);
  calculate_property_credit();
  EXPECT_EQ(line_amount(f8::rp_household_income_copy), 1800001);
  EXPECT_EQ(line_amount(f8::rp_taxes), 200000);
  for (const LineRef& line : {f8::rp_income_pct, f8::rp_income_share, f8::rp_excess_taxes,
                              f8::rp_credit_before_limit, f8::rp_limit, f8::rp_credit_computed,
                              f8::rp_credit})
    EXPECT_EQ(line_amount(line), 0) << "line " << line.index;
}

// The reduction percentage is held to 50 %; a rent part above $1,350 is
// dropped entirely.
TEST_F(PropertyCredit, TheRentPart) {
  // The adjusted rent is the rent less the percentage, and a quarter of it counts as taxes.
  // $7,200.04 less 25 % is $5,400.03, a quarter of which rounds to $1,350.01 and so falls away. In
  // the last row $20,000 gives $5,000, far above the bound. Only the tax part is dropped; the
  // adjusted rent line keeps its amount.
  const struct {
    Amount rent;
    Rate pct;
    Rate pct_after;
    Amount adjusted;
    Amount rent_taxes;
  } cases[] = {
      {600000, 6000, 5000, 300000, 75000},
      {720000, 2500, 2500, 540000, 135000},  // exactly $1,350 stays
      {720004, 2500, 2500, 540003, 0},       // $1,350.01 is dropped
      {2000000, 0, 0, 2000000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "rent " << c.rent);
    set_line_amount(f1::federal_agi, 1000000);
    set_line_amount(f8::rp_rent, c.rent);
    set_line_amount(f8::rp_rent_pct, c.pct);
    calculate_property_credit();
    // The percentage line is both input and output: an entry of 60 % is replaced on the line
    // itself by 50 %. For that reason each case enters its percentage again.
    EXPECT_EQ(line_amount(f8::rp_rent_pct), c.pct_after);
    EXPECT_EQ(line_amount(f8::rp_adjusted_rent), c.adjusted);
    EXPECT_EQ(line_amount(f8::rp_rent_taxes), c.rent_taxes);
    // No owner's taxes are entered here, so the taxes line holds the rent part alone.
    EXPECT_EQ(line_amount(f8::rp_taxes), c.rent_taxes);
  }
}

// Owner's taxes on line 3 take the 25 % rate: $10,000 income, 5.5 % =
// $550; owner's taxes $300 + $1,000 + $700 = $2,000, excess $1,450 ->
// $362.50, limited for an elderly filer to $375 - 9 x $17 = $222.
TEST_F(PropertyCredit, TheThirdOwnerLineSelectsTheQuarterRate) {
  // The three owner lines are added together for the total, but the third one also chooses the
  // rate for the whole excess, not just for its own $300.
  set_line_amount(f1::federal_agi, 1000000);
  set_line_amount(f8::rp_owner_1, 100000);
  set_line_amount(f8::rp_owner_2, 70000);
  set_line_amount(f8::rp_owner_3, 30000);
  set_line_char(f8::rp_elderly_box, 'X');
  calculate_property_credit();
  EXPECT_EQ(line_amount(f8::rp_owner_total), 200000);
  EXPECT_EQ(line_char(f8::rp_rate_box_25), 'X');
  EXPECT_EQ(line_char(f8::rp_rate_box_50), ' ');
  EXPECT_EQ(line_amount(f8::rp_excess_taxes), 145000);
  EXPECT_EQ(line_amount(f8::rp_credit_before_limit), 36250);
  EXPECT_EQ(line_amount(f8::rp_limit), 22200);  // elderly: $375 - 9 x $17
  EXPECT_EQ(line_amount(f8::rp_credit), 22200);
  // With the third line back at zero the boxes must swap again. Both are rewritten on every run,
  // otherwise two rates could end up marked at once.
  set_line_amount(f8::rp_owner_3, 0);
  calculate_property_credit();
  EXPECT_EQ(line_char(f8::rp_rate_box_25), ' ');
  EXPECT_EQ(line_char(f8::rp_rate_box_50), 'X');
}

// The three additions on the main form make $600 and land on one line of form 8. The form's own
// income lines, $10 and $20 here, are not part of that line but go into the household total:
// $5,000 + $600 + $30 = $5,630.
TEST_F(PropertyCredit, HouseholdIncomeGathersTheMainFormsAdditions) {
  set_line_amount(f1::federal_agi, 500000);
  set_line_amount(f1::retirement_addition, 10000);
  set_line_amount(f1::other_additions, 20000);
  set_line_amount(f1::addition_1, 30000);
  set_line_amount(f8::rp_income_3, 1000);
  set_line_amount(f8::rp_income_7, 2000);
  calculate_property_credit();
  EXPECT_EQ(line_amount(f8::rp_agi), 500000);
  EXPECT_EQ(line_amount(f8::rp_additions), 60000);
  EXPECT_EQ(line_amount(f8::rp_household_income), 563000);
  EXPECT_EQ(line_amount(f8::rp_household_income_copy), 563000);
}

TEST_F(PropertyCredit, TheShortFormSuppliesItsOwnIncomeLines) {
  // Replaces the return made by SetUp. Main form 2 keeps its AGI and additions under line
  // references of its own, so the calculation must pick its sources by the main form in use: $50 +
  // $70 = $120 of additions.
  start_return(2);
  hold_form(8);
  set_line_amount(f2::short_federal_agi, 400000);
  set_line_amount(f2::short_retirement_addition, 5000);
  set_line_amount(f2::short_addition_2, 7000);
  calculate_property_credit();
  EXPECT_EQ(line_amount(f8::rp_agi), 400000);
  EXPECT_EQ(line_amount(f8::rp_additions), 12000);
  EXPECT_EQ(line_amount(f8::rp_household_income_copy), 412000);
}

TEST_F(PropertyCredit, AnIneligibleFilerGetsNothing) {
  const LineRef boxes[] = {f8::rp_ineligible_1, f8::rp_ineligible_2, f8::rp_ineligible_3};
  for (const LineRef& box : boxes) {
    SCOPED_TRACE(testing::Message() << "box " << box.index);
    // A new return for each box, so that exactly one box is marked and each is shown to be enough
    // by itself.
    start_return(1);
    hold_form(8);
    // Income and taxes that would earn an elderly filer $307, so the zeros can only come from the
    // marked box. The credit and taxes set below stand for results that have to be cleared.
    owner_with_income(500000, 'X');
    set_line_char(box, 'X');
    set_line_amount(f8::rp_credit, 30700);
    set_line_amount(f8::rp_taxes, 200000);
    calculate_property_credit();
    EXPECT_EQ(line_amount(f8::rp_credit), 0);
    EXPECT_EQ(line_amount(f8::rp_taxes), 0);
    EXPECT_EQ(line_amount(f8::rp_limit), 0);
  }
  // Claimed as a dependent on another return: the dependent box says so.
  start_return(1);
  hold_form(8);
  owner_with_income(500000, 'X');
  set_line_char(f1::claimed_as_dependent, 'Y');
  calculate_property_credit();
  EXPECT_EQ(line_char(f8::rp_dependent_yes), 'X');
  EXPECT_EQ(line_char(f8::rp_dependent_no), ' ');
  EXPECT_EQ(line_amount(f8::rp_credit), 0);
  // The same return turned back to not a dependent: both boxes swap and the full $307 returns, so
  // the earlier refusal leaves nothing behind that blocks a later calculation.
  set_line_char(f1::claimed_as_dependent, 'N');
  calculate_property_credit();
  EXPECT_EQ(line_char(f8::rp_dependent_yes), ' ');
  EXPECT_EQ(line_char(f8::rp_dependent_no), 'X');
  EXPECT_EQ(line_amount(f8::rp_credit), 30700);
}

// The computed elderly credit at $5,000.00 is $307; an override above it
// comes down to it, one below it stays; protected taxes are kept.
TEST_F(PropertyCredit, ProtectedLines) {
  owner_with_income(500000, 'X');
  set_flags(f8::rp_credit, kOverride);
  set_line_amount(f8::rp_credit, 50000);
  calculate_property_credit();
  EXPECT_EQ(line_amount(f8::rp_credit), 30700);
  // The previous run wrote $307 over the overridden $500 on the line itself, so the lower override
  // has to be entered afresh before it can be tested.
  set_line_amount(f8::rp_credit, 10000);
  calculate_property_credit();
  EXPECT_EQ(line_amount(f8::rp_credit), 10000);

  set_flags(f8::rp_taxes, kOverride);
  set_line_amount(f8::rp_taxes, 30000);  // excess $100 -> $50
  calculate_property_credit();
  EXPECT_EQ(line_amount(f8::rp_taxes), 30000);
  EXPECT_EQ(line_amount(f8::rp_credit_computed), 5000);
  // The credit line is still protected at $100 from the step above. The lower taxes bring the
  // computed credit down to $50, and the override follows it down.
  EXPECT_EQ(line_amount(f8::rp_credit), 5000);
}

// There is no SetUp here because the main form decides whether column a is kept, so each test
// starts its own return. The helper may only be called after that, since a new return would drop
// its entries.
class MinimumTax : public MainFormTest {
 protected:
  // Column b: preferences $30,000 + $1,000 + $2,000, extra $5,000, first
  // reduction $3,000: gross $38,000, reductions $6,000, net $32,000.
  static void enter_preferences() {
    // The second and third preferences count twice: once in the total and again, through their
    // copies, among the reductions. That makes the reductions $3,000 + $1,000 + $2,000 = $6,000,
    // so these two preferences cancel out of the net amount.
    set_line_amount(f9::mt_pref_1_b, 3000000);
    set_line_amount(f9::mt_pref_2_b, 100000);
    set_line_amount(f9::mt_pref_3_b, 200000);
    set_line_amount(f9::mt_extra_b, 500000);
    set_line_amount(f9::mt_reduce_1_b, 300000);
    set_line_amount(f9::mt_pref_1_a, 100000);
    set_line_amount(f9::mt_pref_2_a, 10000);
    set_line_amount(f9::mt_extra_a, 50000);
    // This $200 is taken off the base separately, after the tax offset. It is not part of the
    // $1,800 and still counts when that offset is zero.
    set_line_amount(f9::mt_other_offset, 20000);
  }
};

// Offset: special base $100 + state tax $2,000 - credits $50 - child care
// $200 - property credit $50 = $1,800. Status 1: $32,000 - $5,000 - $1,800
// - $200 = $25,000, 6 % $1,500, city 2.85 % $712.50. Status 3: $2,500
// deduction, base $27,500, 6 % $1,650.
TEST_F(MinimumTax, TheBaseAfterDeductionAndOffsetsIsTaxed) {
  const struct {
    char status;
    char nyc;
    Amount specific;
    Amount base;
    Amount state;
    Amount city;
  } cases[] = {
      {'1', 'Y', 500000, 2500000, 150000, 71250},
      {'3', 'N', 250000, 2750000, 165000, 0},
  };
  // Filing status selects the specific deduction, $5,000 for status 1 and $2,500 for status 3. The
  // city tax is charged on the same base as the state tax, but only when the New York City mark is
  // 'Y'.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status);
    start_return(1);
    hold_form(9);
    enter_preferences();
    set_line_char(f1::filing_status, c.status);
    set_line_char(f1::nyc_resident, c.nyc);
    set_line_amount(f1::state_tax, 200000);
    set_line_amount(f1::child_care_credit, 20000);
    set_line_amount(f1::real_property_tax_credit, 5000);
    // These cells are what the summary fills when it runs. Here they are set by hand, so the
    // minimum tax can be tested without form 5. Cells 0 and 4 together make the $50 of credits.
    g_return.results.special_base = 10000;
    g_return.results.credit[0] = 2000;
    g_return.results.credit[4] = 3000;
    calculate_minimum_tax();
    EXPECT_EQ(line_char(f9::mt_box_resident), 'X');
    EXPECT_EQ(line_char(f9::mt_box_nonresident), ' ');
    EXPECT_EQ(line_amount(f9::mt_total_b), 3300000);
    EXPECT_EQ(line_amount(f9::mt_gross_b), 3800000);
    EXPECT_EQ(line_amount(f9::mt_copy_2b), 100000);
    EXPECT_EQ(line_amount(f9::mt_copy_3b), 200000);
    EXPECT_EQ(line_amount(f9::mt_reductions_b), 600000);
    EXPECT_EQ(line_amount(f9::mt_net_b), 3200000);
    EXPECT_EQ(line_amount(f9::mt_specific_deduction), c.specific);
    EXPECT_EQ(line_amount(f9::mt_tax_offset), 180000);
    EXPECT_EQ(line_amount(f9::mt_base), c.base);
    EXPECT_EQ(line_amount(f9::mt_state_tax), c.state);
    EXPECT_EQ(line_amount(f9::mt_city_tax), c.city);
    // The taxes go to the cells as well as to the lines of form 9, and the summary takes them over
    // from there.
    EXPECT_EQ(g_return.results.state_minimum_tax, c.state);
    EXPECT_EQ(g_return.results.city_minimum_tax, c.city);
    // A resident return has no use for column a.
    for (const LineRef& line : {f9::mt_pref_1_a, f9::mt_pref_2_a, f9::mt_extra_a, f9::mt_total_a,
                                f9::mt_gross_a, f9::mt_copy_2a, f9::mt_reductions_a, f9::mt_net_a})
      EXPECT_EQ(line_amount(line), 0) << "line " << line.index;
  }
}

// On the nonresident return column a is kept: $1,000 + $100 + $500 extra =
// $1,600 gross, less the second preference again, $1,500 net. Credits above
// the tax leave no offset: $32,000 - $5,000 - $200 = $26,800 at 6 %.
TEST_F(MinimumTax, TheNonresidentReturnKeepsColumnAAndTheOffsetStopsAtZero) {
  start_return(3);
  hold_form(9);
  enter_preferences();
  set_line_char(f3::filing_status, '1');
  set_line_amount(f3::state_tax, 100000);
  // Credit cell 2 counts against the tax just like cells 0 and 4 in the test above. $1,000 of tax
  // less $5,000 of credits would be -$4,000; a negative offset would raise the base, so it is held
  // at zero.
  g_return.results.credit[2] = 500000;
  calculate_minimum_tax();
  EXPECT_EQ(line_char(f9::mt_box_resident), ' ');
  EXPECT_EQ(line_char(f9::mt_box_nonresident), 'X');
  EXPECT_EQ(line_amount(f9::mt_total_a), 110000);
  EXPECT_EQ(line_amount(f9::mt_gross_a), 160000);
  EXPECT_EQ(line_amount(f9::mt_reductions_a), 10000);
  EXPECT_EQ(line_amount(f9::mt_net_a), 150000);
  EXPECT_EQ(line_amount(f9::mt_tax_offset), 0);
  EXPECT_EQ(line_amount(f9::mt_base), 2680000);
  EXPECT_EQ(line_amount(f9::mt_state_tax), 160800);
}

// $1,000 of preferences against $3,000 of reductions would be -$2,000. The net amount stops at
// zero, and so does the amount after the specific deduction, so no negative tax can follow.
TEST_F(MinimumTax, ReductionsAboveTheGrossLeaveNothing) {
  start_return(1);
  hold_form(9);
  set_line_amount(f9::mt_pref_1_b, 100000);
  set_line_amount(f9::mt_reduce_2_b, 300000);
  calculate_minimum_tax();
  EXPECT_EQ(line_amount(f9::mt_net_b), 0);
  EXPECT_EQ(line_amount(f9::mt_after_deduction), 0);
  EXPECT_EQ(line_amount(f9::mt_state_tax), 0);
}

class InvestmentCredit : public MainFormTest {
 protected:
  void SetUp() override {
    start_return(1);
    hold_form(4);
  }
  // Federal AGI $48,000 with $1,000 of retirement addition and $3,000 of
  // subtractions: $46,000; business rows $10,000 + $2,000 less $1,000 of
  // adjustments: $11,000; 11,000 / 46,000 = 0.23913 -> 2391; state tax
  // $3,000 gives a share of $717.30.
  static void business_return() {
    // The first income line and the social security line are only copied to form 4. The AGI is
    // taken from its own line and not added up from the rows, which is why the figures here need
    // not agree with each other.
    set_line_amount(f1::income_line_1, 5000000);
    set_line_amount(f1::taxable_social_security, 7000);
    set_line_amount(f1::federal_agi, 4800000);
    set_line_amount(f1::retirement_addition, 100000);
    set_line_amount(f1::total_subtractions, 300000);
    // The tax the credit is measured against is what remains after two other credits: $3,200 - $50
    // household - $150 child care = $3,000.
    set_line_amount(f1::state_tax, 320000);
    set_line_amount(f1::household_credit_amount, 5000);
    set_line_amount(f1::child_care_credit, 15000);
    set_line_amount(f4::ic_business_1, 1000000);
    set_line_amount(f4::ic_business_2, 200000);
    set_line_amount(f4::ic_business_18, 100000);
    set_line_amount(f4::ic_credit_available, 50000);
  }
};

TEST_F(InvestmentCredit, TheCreditIsLimitedToTheBusinessShareOfTheTax) {
  business_return();
  calculate_investment_credit();
  EXPECT_EQ(line_amount(f4::ic_return_1), 5000000);
  EXPECT_EQ(line_amount(f4::ic_return_15), 7000);
  EXPECT_EQ(line_amount(f4::ic_return_19), 4800000);
  EXPECT_EQ(line_amount(f4::ic_business_17), 1200000);
  EXPECT_EQ(line_amount(f4::ic_business_19), 1100000);
  EXPECT_EQ(line_amount(f4::ic_modifications), -200000);
  EXPECT_EQ(line_amount(f4::ic_income_all), 4600000);
  EXPECT_EQ(line_amount(f4::ic_income_business), 1100000);
  EXPECT_EQ(line_amount(f4::ic_tax), 300000);
  EXPECT_EQ(line_amount(f4::ic_ratio), 2391);
  EXPECT_EQ(line_amount(f4::ic_tax_share), 71730);
  EXPECT_EQ(line_amount(f4::ic_credit_allowed), 50000);
  EXPECT_EQ(g_return.results.investment_credit, 50000);
  EXPECT_EQ(g_return.results.investment_second, 0);

  // With $900 available the business share of $717.30 becomes the lower figure. In the first run
  // the $500 available was lower.
  set_line_amount(f4::ic_credit_available, 90000);
  calculate_investment_credit();
  EXPECT_EQ(g_return.results.investment_credit, 71730);
}

// More business income than income overall is held to the whole tax; an
// overridden tax is used as it stands.
TEST_F(InvestmentCredit, TheRatioIsLimitedAndTheTaxMayBeProtected) {
  business_return();
  // This line adds to the business income only: $11,000 + $50,000 = $61,000 against $46,000
  // overall. The ratio would be about 1.33 and is held at 10000, which stands for the whole.
  set_line_amount(f4::ic_extra, 5000000);
  set_flags(f4::ic_tax, kOverride);
  set_line_amount(f4::ic_tax, 40000);
  calculate_investment_credit();
  EXPECT_EQ(line_amount(f4::ic_ratio), 10000);
  EXPECT_EQ(line_amount(f4::ic_tax), 40000);
  EXPECT_EQ(line_amount(f4::ic_tax_share), 40000);
  EXPECT_EQ(g_return.results.investment_credit, 40000);
}

// A New York AGI below zero makes the share negative; it counts as none, so
// neither the credit nor the carried credit turns negative.
TEST_F(InvestmentCredit, ANegativeIncomeGivesNoNegativeCredit) {
  business_return();
  // -$10,000 with $2,000 of net subtractions gives -$12,000 overall, while the business income
  // stays at $11,000. The carried credit is entered so that its block is calculated too.
  set_line_amount(f1::federal_agi, -1000000);
  set_line_amount(f4::ic_carry, 100000);
  calculate_investment_credit();
  // The checks below mean something only if the overall income is really negative, so the test
  // stops here when it is not.
  ASSERT_LT(line_amount(f4::ic_income_all), 0);
  EXPECT_GT(line_amount(f4::ic_income_business), 0);
  EXPECT_EQ(line_amount(f4::ic_ratio), 0);
  EXPECT_EQ(line_amount(f4::ic_tax_share), 0);
  EXPECT_EQ(line_amount(f4::ic_credit_allowed), 0);
  EXPECT_EQ(line_amount(f4::ic_carry_ratio), 0);
  EXPECT_EQ(line_amount(f4::ic_carry_share), 0);
  EXPECT_EQ(line_amount(f4::ic_carry_allowed), 0);
  EXPECT_EQ(g_return.results.investment_credit, 0);
}

// Household, child care and special base against the state tax, business
// $99.22 of $3,865.17 (257 basis points), $500 of credit available and a
// $1,000 carried credit. Credits above the tax leave no tax and no credit
// (the first row was -$75.00 of tax and -$1.93 of credit); an overridden
// tax stands as entered, and still gives no credit below zero.
TEST_F(InvestmentCredit, CreditsAboveTheTaxGiveNoCreditBelowZero) {
  // Marks a row without an override. Zero or an ordinary negative amount would not do, because an
  // overridden tax may be negative.
  constexpr Amount kNone = INT32_MIN;
  // The tax is state tax + special base - household - child care, never below zero unless
  // overridden. At 2.57 %, $25.00 gives 64 cents and $125.00 gives $3.21. In the last two rows a
  // negative tax shows in its share, -$1.93 or -$2.57, but the credit allowed stops at zero.
  // Overriding the first tax also reaches the carried block; overriding the carried tax leaves the
  // first credit at 64 cents.
  const struct {
    Amount state_tax;
    Amount household;
    Amount child_care;
    Amount special_base;
    Amount overridden_tax;
    Amount overridden_carry_tax;
    Amount tax;
    Amount share;
    Amount allowed;
    Amount carry_share;
    Amount carry_allowed;
  } cases[] = {
      {0, 7500, 0, 0, kNone, kNone, 0, 0, 0, 0, 0},
      {5000, 7500, 1000, 0, kNone, kNone, 0, 0, 0, 0, 0},
      {7500, 7500, 0, 0, kNone, kNone, 0, 0, 0, 0, 0},
      {10000, 7500, 0, 0, kNone, kNone, 2500, 64, 64, 64, 64},
      {0, 7500, 0, 20000, kNone, kNone, 12500, 321, 321, 321, 321},
      {0, 7500, 0, 0, -7500, kNone, -7500, -193, 0, -193, 0},
      {10000, 7500, 0, 0, kNone, -10000, 2500, 64, 64, -257, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "tax " << c.state_tax << " household " << c.household
                                    << " special " << c.special_base << " overridden "
                                    << c.overridden_tax << "/" << c.overridden_carry_tax);
    // A new return for every row, because the override flags would otherwise last: the last row
    // expects a computed $25.00 on the tax line that the row before it overrides.
    start_return(1);
    hold_form(4);
    set_line_amount(f1::state_tax, c.state_tax);
    set_line_amount(f1::household_credit_amount, c.household);
    set_line_amount(f1::child_care_credit, c.child_care);
    g_return.results.special_base = c.special_base;
    // This line enters the overall income and not the business income. It is the denominator here,
    // with business row 9 as the numerator: 9,922 / 386,517 = 0.02567, or 257.
    set_line_amount(f4::ic_mod_business, 386517);
    set_line_amount(f4::ic_business_9, 9922);
    set_line_amount(f4::ic_credit_available, 50000);
    set_line_amount(f4::ic_carry, 100000);
    if (c.overridden_tax != kNone) {
      set_flags(f4::ic_tax, kOverride);
      set_line_amount(f4::ic_tax, c.overridden_tax);
    }
    if (c.overridden_carry_tax != kNone) {
      set_flags(f4::ic_carry_tax, kOverride);
      set_line_amount(f4::ic_carry_tax, c.overridden_carry_tax);
    }
    calculate_investment_credit();
    EXPECT_EQ(line_amount(f4::ic_ratio), 257);
    EXPECT_EQ(line_amount(f4::ic_tax), c.tax);
    EXPECT_EQ(line_amount(f4::ic_tax_share), c.share);
    EXPECT_EQ(line_amount(f4::ic_credit_allowed), c.allowed);
    EXPECT_EQ(line_amount(f4::ic_carry_share), c.carry_share);
    EXPECT_EQ(line_amount(f4::ic_carry_allowed), c.carry_allowed);
    // No limit: the room is the whole carried credit allowed.
    EXPECT_EQ(line_amount(f4::ic_carry_credit), c.carry_allowed);
    EXPECT_EQ(g_return.results.investment_credit, c.allowed + c.carry_allowed);
  }
}

// Carried credit $1,000, $200 + $100 used: $700 left, $150 added, $50
// reduced: $800 net; allowed the least of $800, $700 and $717.30; recapture
// $150 - $50 = $100 makes $800, against the limit.
TEST_F(InvestmentCredit, TheCarriedCreditBlock) {
  // The room is what the $800 has above the limit, and the carried credit is the lower of the room
  // and the $700 allowed. Limit $300 leaves $500 of room, all of it used. Limit $1,000 leaves
  // none, and the $200 by which it exceeds the $800 becomes the second result. With no limit the
  // room is $800, but the credit stays at $700.
  const struct {
    Amount limit;
    Amount room;
    Amount carry_credit;
    Amount second;
  } cases[] = {
      {30000, 50000, 50000, 0},
      {100000, 0, 0, 20000},
      {0, 80000, 70000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "limit " << c.limit);
    business_return();
    set_line_amount(f4::ic_carry, 100000);
    set_line_amount(f4::ic_carry_used_1, 20000);
    set_line_amount(f4::ic_carry_used_2, 10000);
    set_line_amount(f4::ic_carry_add, 15000);
    set_line_amount(f4::ic_carry_reduce, 5000);
    set_line_amount(f4::ic_carry_limit, c.limit);
    calculate_investment_credit();
    EXPECT_EQ(line_amount(f4::ic_carry_used), 30000);
    EXPECT_EQ(line_amount(f4::ic_carry_left), 70000);
    EXPECT_EQ(line_amount(f4::ic_carry_total), 85000);
    EXPECT_EQ(line_amount(f4::ic_carry_net), 80000);
    EXPECT_EQ(line_amount(f4::ic_carry_tax), 300000);
    EXPECT_EQ(line_amount(f4::ic_carry_share), 71730);
    EXPECT_EQ(line_amount(f4::ic_carry_allowed), 70000);
    EXPECT_EQ(line_amount(f4::ic_recap_net), 10000);
    EXPECT_EQ(line_amount(f4::ic_carry_sum), 80000);
    EXPECT_EQ(line_amount(f4::ic_carry_room), c.room);
    EXPECT_EQ(line_amount(f4::ic_carry_credit), c.carry_credit);
    EXPECT_EQ(line_amount(f4::ic_second_result), c.second);
    // The cell holds both credits together: the $500 from the first part, which is below its
    // $717.30 share, and the carried credit.
    EXPECT_EQ(g_return.results.investment_credit, 50000 + c.carry_credit);
    EXPECT_EQ(g_return.results.investment_second, c.second);
  }
}

// A carried amount below zero counts as none. The entry itself stays on its line, but the rest of
// the block is cleared, entered lines included, and the second result must leave its cell as well
// so that no old value reaches the summary.
TEST_F(InvestmentCredit, NoCarriedCreditClearsTheBlock) {
  business_return();
  set_line_amount(f4::ic_carry, -100);
  set_line_amount(f4::ic_carry_used_1, 20000);
  set_line_amount(f4::ic_carry_credit, 12345);
  set_line_amount(f4::ic_second_result, 999);
  g_return.results.investment_second = 999;
  calculate_investment_credit();
  EXPECT_EQ(line_amount(f4::ic_carry), -100);
  for (const LineRef& line : {f4::ic_carry_used_1, f4::ic_carry_left, f4::ic_carry_tax,
                              f4::ic_carry_credit, f4::ic_second_result})
    EXPECT_EQ(line_amount(line), 0) << "line " << line.index;
  EXPECT_EQ(g_return.results.investment_credit, 50000);
  EXPECT_EQ(g_return.results.investment_second, 0);
}

// On main form 3 the return rows are filled from the New York column. Its AGI of $20,000 is used
// as the overall income, since no modifications are entered.
TEST_F(InvestmentCredit, TheNonresidentReturnSuppliesItsNewYorkColumn) {
  start_return(3);
  hold_form(4);
  set_line_amount(f3::ny_income_1, 2000000);
  set_line_amount(f3::ny_income_16, 3000);
  set_line_amount(f3::ny_total_income, 2003000);
  set_line_amount(f3::ny_adjustments, 3000);
  set_line_amount(f3::ny_column_agi, 2000000);
  calculate_investment_credit();
  EXPECT_EQ(line_amount(f4::ic_return_1), 2000000);
  EXPECT_EQ(line_amount(f4::ic_return_16), 3000);
  EXPECT_EQ(line_amount(f4::ic_return_17), 2003000);
  EXPECT_EQ(line_amount(f4::ic_return_18), 3000);
  EXPECT_EQ(line_amount(f4::ic_return_19), 2000000);
  EXPECT_EQ(line_amount(f4::ic_income_all), 2000000);
}

class ResidentSummary : public MainFormTest {
 protected:
  // Form 5 and the forms it draws on are left for each test to hold, because which forms are
  // present decides what the summary runs and which of its lines it replaces.
  void SetUp() override { start_return(1); }

  static void enter_summary() {
    set_line_amount(f5::f5_credit_2, 1000);
    set_line_amount(f5::f5_credit_3, 2000);
    set_line_amount(f5::f5_credit_4, 3000);
    set_line_amount(f5::f5_credit_5, 4000);
    set_line_amount(f5::f5_credit_6, 5000);
    set_line_amount(f5::f5_tax_base, 50000);
    set_line_amount(f5::f5_tax_reduction, 20000);
    set_line_amount(f5::f5_tax_2, 1000);
    set_line_amount(f5::f5_tax_3, 2000);
    set_line_amount(f5::f5_recapture, 3000);
    set_line_amount(f5::f5_city_tax_1, 500);
    set_line_amount(f5::f5_city_tax_3, 700);
    // The summary compares these main-form totals with the tax and does not work them out itself.
    // Credits of $800 exceed the $500 of state tax by $300, while the city's $100 credit stays
    // below its $300 tax, so only the state side has an excess.
    set_line_amount(f1::total_credits, 80000);
    set_line_amount(f1::state_tax, 50000);
    set_line_amount(f1::nyc_household_credit, 10000);
    set_line_amount(f1::nyc_tax, 30000);
  }
};

// Credits $150; net tax $300; special base $1,000 less the excess of
// credits $800 over tax $500: $700; other taxes $300 + $10 + $700 + $20 +
// $30 = $1,060. City base $400, no excess: $5 + $400 + $7 = $412.
TEST_F(ResidentSummary, TotalsReachTheMainFormAndTheCells) {
  hold_form(5);
  enter_summary();
  set_line_amount(f5::f5_special_base, 100000);
  set_line_amount(f5::f5_city_base, 40000);
  calculate_resident_summary();
  EXPECT_EQ(line_amount(f5::f5_total_credits), 15000);
  EXPECT_EQ(line_amount(f1::other_credits), 15000);
  EXPECT_EQ(line_amount(f5::f5_net_tax), 30000);
  EXPECT_EQ(line_amount(f5::f5_main_credits), 80000);
  EXPECT_EQ(line_amount(f5::f5_main_tax), 50000);
  EXPECT_EQ(line_amount(f5::f5_excess_credits), 30000);
  EXPECT_EQ(line_amount(f5::f5_special_tax), 70000);
  EXPECT_EQ(line_amount(f5::f5_total_other_taxes), 106000);
  EXPECT_EQ(line_amount(f1::other_taxes), 106000);
  EXPECT_EQ(line_amount(f5::f5_city_excess), 0);
  EXPECT_EQ(line_amount(f5::f5_city_special), 40000);
  EXPECT_EQ(line_amount(f5::f5_total_city_taxes), 41200);
  EXPECT_EQ(line_amount(f1::nyc_other_taxes), 41200);
  // Cell 5 is the sixth credit line.
  const Amount credits[5] = {0, 1000, 2000, 3000, 5000};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(g_return.results.credit[k], credits[k]) << "cell " << k + 1;
  // The cell takes the base as entered, $1,000, not the $700 left after the excess credits.
  EXPECT_EQ(g_return.results.special_base, 100000);
}

TEST_F(ResidentSummary, ZeroBasesClearTheirLinesAndTheNetTaxStopsAtZero) {
  hold_form(5);
  enter_summary();
  // A reduction of $900 against a base of $500 would give -$400 of net tax. The totals below are
  // then just the other entries: $10 + $20 + $30 = $60, and $5 + $7 = $12 for the city.
  set_line_amount(f5::f5_tax_reduction, 90000);
  const LineRef cleared[] = {f5::f5_main_credits,     f5::f5_main_tax,      f5::f5_excess_credits,
                             f5::f5_special_tax,      f5::f5_city_credit_copy,
                             f5::f5_city_tax_copy,    f5::f5_city_excess,   f5::f5_city_special};
  // Filled beforehand so that the zeros prove a real clearing. The main-form credits and taxes are
  // still entered, so these lines would get amounts if the bases were not zero.
  for (const LineRef& line : cleared) set_line_amount(line, 777);
  calculate_resident_summary();
  for (const LineRef& line : cleared) EXPECT_EQ(line_amount(line), 0) << "line " << line.index;
  EXPECT_EQ(line_amount(f5::f5_net_tax), 0);
  EXPECT_EQ(line_amount(f5::f5_total_other_taxes), 6000);
  EXPECT_EQ(line_amount(f5::f5_total_city_taxes), 1200);
  EXPECT_EQ(g_return.results.special_base, 0);
}

// With forms 4 and 9 the summary runs both and takes their cells: the
// investment credit $500 (its whole tax is business tax), the minimum tax on
// $10,000 - $5,000 - $3,000 of tax = $2,000: $120, city $57.
TEST_F(ResidentSummary, ItRunsTheInvestmentCreditAndTheMinimumTax) {
  hold_form(4);
  hold_form(9);
  hold_form(5);
  set_line_char(f1::filing_status, '1');
  set_line_char(f1::nyc_resident, 'Y');
  set_line_amount(f1::state_tax, 300000);
  set_line_amount(f4::ic_credit_available, 50000);
  // Overall income and business income are both $1,000, which makes the ratio 10000. The $500
  // available is then well under the $3,000 tax share.
  set_line_amount(f4::ic_mod_business, 100000);
  set_line_amount(f4::ic_extra, 100000);
  set_line_amount(f9::mt_pref_1_b, 1000000);
  set_line_amount(f5::f5_recapture, 4444);
  calculate_resident_summary();
  EXPECT_EQ(line_amount(f5::f5_investment_credit), 50000);
  EXPECT_EQ(line_amount(f5::f5_recapture), 0);
  // The $120 rests on the order of steps: the minimum tax is worked out while credit cell 0 is
  // still empty. Had the $500 credit been there already, the offset would be $2,500, the base
  // $2,500 and the tax $150.
  EXPECT_EQ(line_amount(f5::f5_minimum_tax), 12000);
  EXPECT_EQ(line_amount(f5::f5_city_minimum_tax), 5700);
  EXPECT_EQ(line_amount(f5::f5_total_other_taxes), 12000);
  EXPECT_EQ(line_amount(f5::f5_total_city_taxes), 5700);
  EXPECT_EQ(line_amount(f1::other_credits), 50000);
  EXPECT_EQ(g_return.results.credit[0], 50000);

  // A protected recapture keeps its value.
  set_flags(f5::f5_recapture, kOverride);
  set_line_amount(f5::f5_recapture, 4444);
  calculate_resident_summary();
  EXPECT_EQ(line_amount(f5::f5_recapture), 4444);
}

// A single filer with no income: $75 of household credit and no tax. The
// investment credit is nothing, so the other credits are nothing too, not a
// credit below zero.
TEST_F(ResidentSummary, AHouseholdCreditAboveTheTaxLeavesNoNegativeCredit) {
  hold_form(5);
  hold_form(4);
  set_line_char(f1::filing_status, '1');
  set_line_amount(f4::ic_mod_business, 386517);
  set_line_amount(f4::ic_business_9, 9922);
  // Runs the whole main form and not just the summary, so the household credit and the state tax
  // are computed here and reach form 4 as they would in a full calculation. The $75 must stay the
  // only credit in the total.
  calculate_resident_return();
  EXPECT_EQ(line_amount(f1::state_tax), 0);
  EXPECT_EQ(line_amount(f1::household_credit_amount), 7500);
  EXPECT_EQ(line_amount(f4::ic_tax), 0);
  EXPECT_EQ(line_amount(f4::ic_credit_allowed), 0);
  EXPECT_EQ(line_amount(f5::f5_investment_credit), 0);
  EXPECT_EQ(line_amount(f1::other_credits), 0);
  EXPECT_EQ(line_amount(f1::total_credits), 7500);
  EXPECT_EQ(line_amount(f1::total_tax), 0);
}

TEST_F(ResidentSummary, OtherMainFormsAreLeftAlone) {
  // The summary acts only for a resident return. On main form 3 the entered credit must reach
  // neither the total line nor its cell, both of which would show $10 on main form 1.
  start_return(3);
  hold_form(5);
  set_line_amount(f5::f5_credit_2, 1000);
  calculate_resident_summary();
  EXPECT_EQ(line_amount(f5::f5_total_credits), 0);
  EXPECT_EQ(g_return.results.credit[1], 0);
}

}  // namespace
