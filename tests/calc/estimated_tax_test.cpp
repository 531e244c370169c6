// The following year's estimated tax worksheet (form 10) over the real
// definitions: the copy-in from each main form, the state tax below, inside
// and above the blended range, the earnings taxes with their exclusions, the
// note, and the vouchers with the overpayment credited.
#include <gtest/gtest.h>

#include <string>

#include "calc/form_calcs.h"
#include "calc/lines.h"
#include "calc/main_form_fixture.h"
#include "form_lines.h"
#include "store/catalog.h"
#include "store/result_cells.h"
#include "store/return_in_memory.h"

namespace {

namespace f1 = ref::f1;
namespace f2 = ref::f2;
namespace f3 = ref::f3;
namespace f10 = ref::f10;

class EstimatedTax : public MainFormTest {
 protected:
  void SetUp() override { begin(1); }

  void begin(int main_form) {
    start_return(main_form);
    hold_form(10);
    set_line_char(main_form == 3   ? f3::filing_status
                  : main_form == 2 ? f2::filing_status
                                   : f1::filing_status,
                  '1');
  }
};

// $40,000 of wages, single: deduction $6,600, taxable $33,400; schedule 1:
// $659.00 + 7.59375 % of $20,900.00 = 224,609.38 -> 224,609 cents after the
// single-precision step, $2,246 because the income is below $65,000. No
// household credit at this income. 90 % of it is $2,021.40; this year's
// $1,500.00 is less, so that is the required payment, in quarters of $375.
TEST_F(EstimatedTax, SingleFilerWithFortyThousandDollars) {
  set_line_amount(f10::es_wages, 4000000);
  set_line_amount(f10::es_prior_state, 999);  // this year's tax comes from the main form
  set_line_amount(f1::total_state_tax, 150000);
  calculate_estimated_tax();
  EXPECT_EQ(line_amount(f10::es_ny_agi), 4000000);
  EXPECT_EQ(line_amount(f10::es_standard_deduction), 660000);
  EXPECT_EQ(line_amount(f10::es_deduction), 660000);
  EXPECT_EQ(line_amount(f10::es_exemption), 0);
  EXPECT_EQ(line_amount(f10::es_taxable_income), 3340000);
  EXPECT_EQ(line_amount(f10::es_state_tax), 224600);
  EXPECT_EQ(line_amount(f10::es_household_credit), 0);
  EXPECT_EQ(line_amount(f10::es_state_estimate), 224600);
  EXPECT_EQ(line_amount(f10::es_estimate_state), 224600);
  EXPECT_EQ(line_amount(f10::es_percent_state), 202140);
  EXPECT_EQ(line_amount(f10::es_prior_state), 150000);
  EXPECT_EQ(line_amount(f10::es_required_state), 150000);
  EXPECT_EQ(line_amount(f10::es_balance_state), 150000);
  EXPECT_EQ(line_amount(f10::es_voucher_1_state), 37500);
  EXPECT_EQ(line_amount(f10::es_voucher_4_state), 37500);
  EXPECT_EQ(line_amount(f10::es_voucher_4_total), 37500);
}

struct DeductionCase {
  char status, dependent;
  Amount deduction;
};

TEST_F(EstimatedTax, NextYearStandardDeductions) {
  const DeductionCase cases[] = {
      {'1', 'N', 660000}, {'1', 'Y', 280000}, {'2', 'N', 1080000}, {'5', 'N', 1080000},
      {'3', 'N', 540000}, {'4', 'N', 815000}, {'9', 'N', 815000},
  };
  for (const DeductionCase& c : cases) {
    SCOPED_TRACE(std::string(1, c.status) + c.dependent);
    set_line_char(f1::filing_status, c.status);
    set_line_char(f1::claimed_as_dependent, c.dependent);
    calculate_estimated_tax();
    EXPECT_EQ(line_amount(f10::es_standard_deduction), c.deduction);
  }
}

// Single, no deduction but the standard $6,600.
//  $100,000: taxable $93,400; schedule $659 + 7.59375 % of $80,900 =
//    $6,802.34; the blend's fraction is zero, so the schedule tax stands.
//  $125,000: taxable $118,400; flat 7.59375 % = $8,991.00, schedule
//    $8,700.78; half way: $8,700.78 + 0.5 x $290.22 = $8,845.89.
//  $200,000: taxable $193,400 x 7.59375 % = $14,686.3125 -> $14,686.31.
TEST_F(EstimatedTax, StateTaxBelowInsideAndAboveTheBlend) {
  const struct {
    Amount agi, tax;
  } cases[] = {{4000000, 224600}, {10000000, 680234}, {12500000, 884589}, {20000000, 1468631}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.agi);
    set_line_amount(f10::es_wages, c.agi);
    calculate_estimated_tax();
    EXPECT_EQ(line_amount(f10::es_state_tax), c.tax);
  }
}

// A projected income of $19,000 with one dependent: the exemptions are the
// dependent and the filer, and the spouse too on a joint return. State
// credit $45 + $15 each; city credit $15 each (below $20,000), for a city
// resident.
TEST_F(EstimatedTax, HouseholdCreditsCountTheExemptions) {
  const struct {
    char status;
    Amount state_credit, city_credit;
  } cases[] = {{'2', 9000, 4500}, {'4', 7500, 3000}};
  set_line_amount(f10::es_wages, 1900000);
  set_line_count(f10::es_dependents, 1);
  set_line_char(f1::nyc_resident, 'Y');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    set_line_char(f1::filing_status, c.status);
    calculate_estimated_tax();
    EXPECT_EQ(line_amount(f10::es_household_credit), c.state_credit);
    EXPECT_EQ(line_amount(f10::es_nyc_household_credit), c.city_credit);
    EXPECT_EQ(line_amount(f10::es_credits), c.state_credit);
  }
  // A protected credit keeps its value and is the one subtracted.
  set_line_amount(f10::es_household_credit, 100);
  set_flags(f10::es_household_credit, 0x80);
  calculate_estimated_tax();
  EXPECT_EQ(line_amount(f10::es_household_credit), 100);
  EXPECT_EQ(line_amount(f10::es_credits), 100);
}

// The city earnings exclusions: $3,000 up to $10,000 of earnings, then $2,000
// up to $20,000 and $1,000 up to $30,000. On $8,000 wages and $2,000 self-
// employment the wage share of $3,000 is 80 %: 0.45 % of $5,600 + 0.65 %
// of $1,400 = $25.20 + $9.10.
TEST_F(EstimatedTax, EarningsTaxesTakeTheirExclusions) {
  const struct {
    Amount wages, self_employment, nyc_tax, yonkers_tax;
  } cases[] = {
      {800000, 200000, 3430, 3500}, {1000000, 0, 3150, 3500},
      {1000001, 0, 3600, 4000},    // $8,000.01 x 0.45 % and 0.5 %
      {0, 2000000, 11700, 9000},   // $18,000 x 0.65 % and 0.5 %
      {0, 3000000, 18850, 14500},  // $29,000 x 0.65 % and 0.5 %
      {3000001, 0, 13500, 15000},  // $30,000.01: no exclusion; $135.00 and $150.00
  };
  set_line_char(f10::es_nyc_earnings, 'Y');
  set_line_char(f10::es_yonkers_earnings, 'Y');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wages + c.self_employment);
    set_line_amount(f10::es_nyc_wages, c.wages);
    set_line_amount(f10::es_nyc_self_employment, c.self_employment);
    set_line_amount(f10::es_yonkers_wages, c.wages);
    set_line_amount(f10::es_yonkers_self_employment, c.self_employment);
    calculate_estimated_tax();
    EXPECT_EQ(line_amount(f10::es_nyc_earnings_tax), c.nyc_tax);
    EXPECT_EQ(line_amount(f10::es_yonkers_earnings_tax), c.yonkers_tax);
    EXPECT_EQ(line_amount(f10::es_nyc_total), c.nyc_tax);
    EXPECT_EQ(line_amount(f10::es_estimate_yonkers), c.yonkers_tax);
  }

  // Without the flag the city earnings tax keeps its value, the Yonkers one
  // becomes 0; protected, each keeps its value.
  set_line_char(f10::es_nyc_earnings, 'N');
  set_line_char(f10::es_yonkers_earnings, 'N');
  set_line_amount(f10::es_nyc_earnings_tax, 1234);
  calculate_estimated_tax();
  EXPECT_EQ(line_amount(f10::es_nyc_earnings_tax), 1234);
  EXPECT_EQ(line_amount(f10::es_yonkers_earnings_tax), 0);
  set_line_char(f10::es_yonkers_earnings, 'Y');
  set_line_amount(f10::es_yonkers_earnings_tax, 777);
  set_flags(f10::es_yonkers_earnings_tax, 0x80);
  calculate_estimated_tax();
  EXPECT_EQ(line_amount(f10::es_yonkers_earnings_tax), 777);
  EXPECT_EQ(line_amount(f10::es_yonkers_total), 777);
}

// $40,000 of wages and this year's tax of $1,500.00: below 90 % of the
// estimate. Status 3 ($5,400 deduction, $2,337 tax, 90 % $2,103.30) is
// above its $37,500 limit; status 1 below its $75,000. When this year's
// tax is not less, the note stays as it was.
TEST_F(EstimatedTax, PublicationNote) {
  const struct {
    char status;
    Amount prior;
    const char* before;
    const char* note;
  } cases[] = {
      {'3', 150000, "           ", "See Pub 150"},
      {'1', 150000, "See Pub 150", "           "},
      {'1', 300000, "See Pub 150", "See Pub 150"},
  };
  set_line_amount(f10::es_wages, 4000000);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.status).append(std::to_string(c.prior)));
    set_line_char(f1::filing_status, c.status);
    set_line_amount(f1::total_state_tax, c.prior);
    set_line_text(f10::es_note, c.before);
    calculate_estimated_tax();
    EXPECT_STREQ(line_text(f10::es_note), c.note);
  }
  EXPECT_EQ(line_amount(f10::es_required_state), 202140);
}

class Vouchers : public EstimatedTax {
 protected:
  // A state balance of $800.01 (held by protecting the line) gives quarters
  // of $200.00 and a fourth voucher of the remaining $200.01; the city and
  // Yonkers balances are zero. $300 of this year's overpayment is credited.
  void SetUp() override {
    EstimatedTax::SetUp();
    set_line_amount(f10::es_balance_state, 80001);
    set_flags(f10::es_balance_state, 0x80);
    set_line_amount(f1::applied_to_estimate, 30000);
  }
};

TEST_F(Vouchers, OverpaymentIsCreditedInOrder) {
  calculate_estimated_tax();
  EXPECT_EQ(line_amount(f10::es_overpayment_credit), 30000);
  EXPECT_EQ(line_amount(f10::es_balance_state), 80001);
  EXPECT_EQ(line_amount(f10::es_voucher_1_state), 0);
  EXPECT_EQ(line_amount(f10::es_voucher_2_state), 10000);
  EXPECT_EQ(line_amount(f10::es_voucher_3_state), 20000);
  EXPECT_EQ(line_amount(f10::es_voucher_4_state), 20001);
  EXPECT_EQ(line_amount(f10::es_voucher_1_total), 0);
  EXPECT_EQ(line_amount(f10::es_voucher_2_total), 10000);
  EXPECT_EQ(line_amount(f10::es_voucher_4_total), 20001);
  EXPECT_EQ(line_amount(f10::es_voucher_2_city), 0);
}

// The first voucher's state amount is protected at $50.00: the credit passes
// it by, so the second voucher's $200 takes the first part of the $300 and
// the third voucher the $100 left over.
TEST_F(Vouchers, AProtectedVoucherLineIsSkipped) {
  set_line_amount(f10::es_voucher_1_state, 5000);
  set_flags(f10::es_voucher_1_state, 0x80);
  calculate_estimated_tax();
  EXPECT_EQ(line_amount(f10::es_voucher_1_state), 5000);
  EXPECT_EQ(line_amount(f10::es_voucher_1_total), 5000);
  EXPECT_EQ(line_amount(f10::es_voucher_2_state), 0);
  EXPECT_EQ(line_amount(f10::es_voucher_3_state), 10000);
  EXPECT_EQ(line_amount(f10::es_voucher_4_state), 20001);
}

// The long resident form's figures, with two New York City and one Yonkers
// earnings copy in the result cells.
TEST_F(EstimatedTax, CopyInFromTheResidentReturnRunsOncePerRequest) {
  set_line_amount(f1::income_line_1, 3000000);
  set_line_amount(f1::income_line_6, 200000);
  set_line_amount(f1::income_line_13, 100000);
  set_line_amount(f1::total_income, 3500000);
  set_line_amount(f1::federal_adjustments, 50000);
  set_line_amount(f1::federal_agi, 3450000);
  set_line_amount(f1::ny_agi, 3470000);
  set_line_amount(f1::itemized_before_adjustment, 400000);
  set_line_count(f1::dependents, 2);
  set_line_char(f1::nyc_resident, 'Y');
  set_line_amount(f1::other_taxes, 1100);
  set_line_amount(f1::nyc_other_taxes, 2200);
  set_line_amount(f1::other_credits, 3300);
  set_line_amount(f1::federal_child_care_credit, 48000);
  set_line_amount(f1::real_property_tax_credit, 7500);
  set_line_amount(f1::state_tax_withheld, 100000);
  set_line_amount(f1::nyc_tax_withheld, 40000);
  set_line_amount(f1::yonkers_tax_withheld, 500);
  g_return.catalog[12].copy_count = 2;
  g_return.catalog[13].copy_count = 1;
  g_return.results.nyc_wages[1] = 10000;
  g_return.results.nyc_wages[2] = 20000;
  g_return.results.nyc_self_employment[2] = 5000;
  g_return.results.yonkers_wages[1] = 7000;
  g_return.results.yonkers_wages[2] = 99999;  // no second copy: not counted
  set_line_char(f10::es_copy_box, 'X');
  calculate_estimated_tax();

  EXPECT_EQ(line_char(f10::es_copy_box), ' ');
  EXPECT_EQ(line_amount(f10::es_wages), 3000000);
  EXPECT_EQ(line_amount(f10::es_business_income), 300000);
  EXPECT_EQ(line_amount(f10::es_other_income), 200000);
  EXPECT_EQ(line_amount(f10::es_adjustments), 50000);
  EXPECT_EQ(line_amount(f10::es_ny_modifications), 20000);
  EXPECT_EQ(line_amount(f10::es_ny_agi), 3470000);
  EXPECT_EQ(line_amount(f10::es_itemized), 400000);
  EXPECT_EQ(line_count(f10::es_dependents), 2);
  EXPECT_EQ(line_amount(f10::es_exemption), 200000);
  EXPECT_EQ(line_char(f10::es_nyc_resident), 'Y');
  EXPECT_EQ(line_amount(f10::es_other_taxes), 1100);
  EXPECT_EQ(line_amount(f10::es_city_other_taxes), 2200);
  EXPECT_EQ(line_amount(f10::es_other_credits), 3300);
  EXPECT_EQ(line_amount(f10::es_nyc_wages), 30000);
  EXPECT_EQ(line_amount(f10::es_nyc_self_employment), 5000);
  EXPECT_EQ(line_amount(f10::es_yonkers_wages), 7000);
  EXPECT_EQ(line_char(f10::es_nyc_earnings), 'Y');
  EXPECT_EQ(line_char(f10::es_yonkers_earnings), 'Y');
  EXPECT_EQ(line_amount(f10::es_federal_child_care), 48000);
  EXPECT_EQ(line_amount(f10::es_child_care_credit), 9600);
  EXPECT_EQ(line_amount(f10::es_property_credit), 7500);
  EXPECT_EQ(line_amount(f10::es_withheld_city), 40000);
  EXPECT_EQ(line_amount(f10::es_withheld_yonkers), 500);

  // Without a new "X" the worksheet keeps its own figures.
  set_line_amount(f1::income_line_1, 9000000);
  calculate_estimated_tax();
  EXPECT_EQ(line_amount(f10::es_wages), 3000000);
}

// The nonresident return: its own taxes and credits, no resident flags, and
// the state tax after credits prorated by the income percentage: half of
// $2,246.00 on $40,000 of wages.
TEST_F(EstimatedTax, CopyInFromTheNonresidentReturnProratesTheStateTax) {
  begin(3);
  set_line_amount(f3::income_line_1, 4000000);
  set_line_amount(f3::total_income, 4000000);
  set_line_amount(f3::federal_agi, 4000000);
  set_line_amount(f3::ny_agi, 4000000);
  set_line_amount(f3::income_percentage, 5000);
  set_line_amount(f3::nr_other_taxes, 100);
  set_line_amount(f3::nr_city_taxes, 200);
  set_line_amount(f3::nr_other_credits, 300);
  set_line_amount(f3::applied_to_estimate, 400);
  set_line_char(f10::es_nyc_resident, 'Y');
  set_line_char(f10::es_copy_box, 'X');
  calculate_estimated_tax();
  EXPECT_EQ(line_char(f10::es_nyc_resident), ' ');
  EXPECT_EQ(line_amount(f10::es_income_percentage), 5000);
  EXPECT_EQ(line_amount(f10::es_state_tax), 224600);
  EXPECT_EQ(line_amount(f10::es_state_after_credits), 112300);
  EXPECT_EQ(line_amount(f10::es_state_total), 112400);
  EXPECT_EQ(line_amount(f10::es_city_total), 200);
  EXPECT_EQ(line_amount(f10::es_state_net), 112100);
  EXPECT_EQ(line_amount(f10::es_overpayment_credit), 400);
}

// The short form: its income lines, no business income or other taxes, and
// no overpayment credit.
TEST_F(EstimatedTax, CopyInFromTheShortReturn) {
  begin(2);
  set_line_amount(f2::short_income_1, 2000000);
  set_line_amount(f2::short_income_2, 10000);
  set_line_amount(f2::short_income_3, 20000);
  set_line_amount(f2::short_refunds_line, 30000);
  set_line_amount(f2::short_income_5, 40000);
  set_line_amount(f2::short_adjustments, 5000);
  set_line_amount(f2::short_retirement_addition, 6000);
  set_line_char(f2::yonkers_resident, 'Y');
  set_line_amount(f10::es_business_income, 123);
  set_line_amount(f10::es_overpayment_credit, 456);
  set_line_char(f10::es_copy_box, 'X');
  calculate_estimated_tax();
  EXPECT_EQ(line_amount(f10::es_wages), 2000000);
  EXPECT_EQ(line_amount(f10::es_other_income), 100000);
  EXPECT_EQ(line_amount(f10::es_business_income), 0);
  EXPECT_EQ(line_amount(f10::es_adjustments), 5000);
  EXPECT_EQ(line_amount(f10::es_ny_modifications), 6000);
  EXPECT_EQ(line_amount(f10::es_ny_agi), 2101000);
  EXPECT_EQ(line_char(f10::es_yonkers_resident), 'Y');
  EXPECT_EQ(line_amount(f10::es_overpayment_credit), 0);
}

}  // namespace
