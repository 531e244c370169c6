// The resident returns over the real definitions: the long form from income
// to refund, its worksheets for high incomes and itemized deductions, the
// short form and the preparer block.
#include <gtest/gtest.h>

#include "calc/form_calcs.h"
#include "calc/lines.h"
#include "calc/main_form_fixture.h"
#include "form_lines.h"
#include "money/money.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/result_cells.h"
#include "store/return_in_memory.h"

namespace {

namespace f1 = ref::f1;
namespace f2 = ref::f2;
namespace f15 = ref::f15;
namespace f16 = ref::f16;

class ResidentReturn : public MainFormTest {
 protected:
  void SetUp() override { start_return(1); }

  // Single filer with wages only, the standard deduction taken.
  static void single_with_wages(Amount wages) {
    set_line_char(f1::filing_status, '1');
    set_line_amount(f1::income_line_1, wages);
  }
};

// Filing status 1, New York City resident, $30,000.00 of wages, $1,600.00
// state and $800.00 city tax withheld: taxable income $24,000.00 is taxed at
// the midpoint $24,025.00: state $665 + 7.875 % of $11,025 = $1,533.22 ->
// $1,533; city $451 + 4.28 % of $9,025 = $837.27 -> $837; both household
// credits 0 at this income.
TEST_F(ResidentReturn, AWholeReturnComesToTheCent) {
  single_with_wages(3000000);
  set_line_char(f1::nyc_resident, 'Y');
  set_line_amount(f1::state_tax_withheld, 160000);
  set_line_amount(f1::nyc_tax_withheld, 80000);
  calculate_resident_return();

  EXPECT_EQ(line_amount(f1::federal_agi), 3000000);
  EXPECT_EQ(line_amount(f1::ny_agi), 3000000);
  EXPECT_EQ(line_amount(f1::deduction), 600000);
  EXPECT_EQ(line_char(f1::standard_box), 'X');
  EXPECT_EQ(line_char(f1::itemized_box), ' ');
  EXPECT_EQ(line_amount(f1::taxable_income), 2400000);
  EXPECT_EQ(line_amount(f1::state_tax), 153300);
  EXPECT_EQ(line_amount(f1::household_credit_amount), 0);
  EXPECT_EQ(line_amount(f1::nyc_household_credit), 0);
  EXPECT_EQ(line_amount(f1::nyc_tax), 83700);
  EXPECT_EQ(line_amount(f1::total_tax), 237000);
  EXPECT_EQ(line_amount(f1::total_payments), 240000);
  EXPECT_EQ(line_amount(f1::overpayment), 3000);
  EXPECT_EQ(line_amount(f1::refund), 3000);
  EXPECT_EQ(line_amount(f1::balance_due), 0);
  EXPECT_EQ(line_char(f1::penalty_box), ' ');
  EXPECT_EQ(line_char(f1::claimed_as_dependent), 'N');
}

// The same income in Yonkers instead: no city tax, and a surcharge of 15 %
// of the state tax after credits ($1,533.00 -> $229.95).
TEST_F(ResidentReturn, AYonkersResidentPaysTheSurchargeOnTheStateTax) {
  single_with_wages(3000000);
  set_line_char(f1::nyc_resident, 'N');
  set_line_char(f1::yonkers_resident, 'Y');
  set_line_amount(f1::nyc_tax, 99999);  // an earlier city tax goes
  calculate_resident_return();
  EXPECT_EQ(line_amount(f1::nyc_tax), 0);
  EXPECT_EQ(line_amount(f1::yonkers_surcharge), 22995);
  EXPECT_EQ(line_amount(f1::total_city_taxes), 22995);
  EXPECT_EQ(line_amount(f1::total_tax), 153300 + 22995);
  EXPECT_EQ(line_amount(f1::balance_due), 176295);
}

struct PensionCase {
  const char* birth_date;
  Amount entered;
  Amount expected;
};

// 59 passes only with a birth month of January to May; the exclusion is at
// most $20,000; a blank date reads as age 0.
TEST_F(ResidentReturn, ThePensionExclusionFollowsTheFilersAge) {
  const PensionCase cases[] = {
      {"05/31/34", 2500000, 2000000},  // 59, May
      {"06/01/34", 2500000, 0},        // 59, June
      {"12/31/33", 2500000, 2000000},  // 60
      {"01/01/33", 1500000, 1500000},  // under the limit, kept
      {"01/01/35", 1500000, 0},        // 58
      {"        ", 1500000, 0},        // no date
  };
  for (const PensionCase& c : cases) {
    SCOPED_TRACE(c.birth_date);
    start_return(1);
    set_line_char(f1::filing_status, '2');
    set_line_text(f1::taxpayer_birth_date, c.birth_date);
    set_line_text(f1::spouse_birth_date, c.birth_date);
    set_line_amount(f1::pension_exclusion_taxpayer, c.entered);
    set_line_amount(f1::pension_exclusion_spouse, c.entered);
    calculate_resident_return();
    EXPECT_EQ(line_amount(f1::pension_exclusion_taxpayer), c.expected);
    EXPECT_EQ(line_amount(f1::pension_exclusion_spouse), c.expected);
    EXPECT_EQ(line_amount(f1::pension_exclusion_total), 2 * c.expected);
  }
}

TEST_F(ResidentReturn, OnlyAJointReturnHasASpousesExclusionAndOnlyStatus3SpouseFigures) {
  set_line_char(f1::filing_status, '1');
  set_line_text(f1::spouse_birth_date, "01/01/20");
  set_line_amount(f1::pension_exclusion_spouse, 1000000);
  set_line_amount(f1::spouse_federal_agi, 500000);
  set_line_count(f1::spouse_exemptions, 2);
  calculate_resident_return();
  EXPECT_EQ(line_amount(f1::pension_exclusion_spouse), 0);
  EXPECT_EQ(line_amount(f1::spouse_federal_agi), 0);
  EXPECT_EQ(line_count(f1::spouse_exemptions), 0);
}

// Protected computed lines keep what the preparer put there, and the rest of
// the return goes on with that value.
TEST_F(ResidentReturn, ProtectedLinesKeepTheirValues) {
  single_with_wages(3000000);
  set_line_amount(f1::taxable_refunds, 50000);
  set_line_amount(f1::refunds_subtraction, 10000);
  set_flags(f1::refunds_subtraction, kLineOverride);
  set_line_text(f1::taxpayer_birth_date, "01/01/70");
  set_line_amount(f1::pension_exclusion_taxpayer, 40000);
  set_flags(f1::pension_exclusion_taxpayer, kLineOverride);
  set_line_amount(f1::deduction, 700000);
  set_flags(f1::deduction, kLineOverride);
  set_line_char(f1::standard_box, ' ');
  set_line_char(f1::itemized_box, ' ');
  calculate_resident_return();
  EXPECT_EQ(line_amount(f1::refunds_subtraction), 10000);
  EXPECT_EQ(line_amount(f1::pension_exclusion_taxpayer), 40000);
  EXPECT_EQ(line_amount(f1::total_subtractions), 50000);
  // 30,500.00 - 500.00 = 30,000.00 New York AGI
  EXPECT_EQ(line_amount(f1::ny_agi), 3000000);
  EXPECT_EQ(line_amount(f1::deduction), 700000);
  EXPECT_EQ(line_char(f1::standard_box), ' ');
  EXPECT_EQ(line_char(f1::itemized_box), ' ');
  EXPECT_EQ(line_amount(f1::taxable_income), 2300000);
}

struct DeductionCase {
  Amount federal_itemized;
  Amount deduction;
  char standard_box;
  char itemized_box;
};

TEST_F(ResidentReturn, ATieBetweenTheDeductionsMarksTheItemizedBox) {
  const DeductionCase cases[] = {
      {600000, 600000, ' ', 'X'},
      {599999, 600000, 'X', ' '},
      {600001, 600001, ' ', 'X'},
  };
  for (const DeductionCase& c : cases) {
    SCOPED_TRACE(c.federal_itemized);
    start_return(1);
    single_with_wages(3000000);
    set_line_amount(f1::federal_itemized, c.federal_itemized);
    calculate_resident_return();
    EXPECT_EQ(line_amount(f1::deduction), c.deduction);
    EXPECT_EQ(line_char(f1::standard_box), c.standard_box);
    EXPECT_EQ(line_char(f1::itemized_box), c.itemized_box);
  }
}

// Form 16: $10,000 itemized of which $3,000 income taxes, federal reduction
// $7,000: 80 % of the other $7,000 is $5,600, reduction on the other $1,400,
// subtraction $3,000 - $1,400 = $1,600.
TEST_F(ResidentReturn, TheItemizedWorksheetSuppliesTheSubtraction) {
  hold_form(16);
  set_line_amount(f16::w16_total_itemized, 1000000);
  set_line_amount(f16::w16_income_taxes, 300000);
  set_line_amount(f16::w16_federal_reduction, 700000);
  single_with_wages(3000000);
  set_line_amount(f1::federal_itemized, 1000000);
  set_line_amount(f1::itemized_addition, 5000);
  calculate_resident_return();
  EXPECT_EQ(line_amount(f16::w16_other_itemized), 700000);
  EXPECT_EQ(line_amount(f16::w16_eighty_percent), 560000);
  EXPECT_EQ(line_amount(f16::w16_reduction_on_other), 140000);
  EXPECT_EQ(line_amount(f16::w16_subtraction), 160000);
  EXPECT_EQ(line_amount(f1::itemized_subtraction), 160000);
  EXPECT_EQ(line_amount(f1::itemized_less_subtraction), 840000);
  EXPECT_EQ(line_amount(f1::itemized_before_adjustment), 845000);
  EXPECT_EQ(line_amount(f1::deduction), 845000);
}

// Single, standard deduction $6,000. At $100,000.00 the tax comes from the
// schedule: $4,760 + 7.875 % of $29,000 = $7,043.75.
TEST_F(ResidentReturn, TheHighIncomeWorksheetStartsOneCentAbove100000) {
  single_with_wages(10000000);
  calculate_resident_return();
  EXPECT_EQ(g_return.catalog[15].copy_count, 0);
  EXPECT_EQ(line_amount(f1::state_tax), 704375);

  // One cent more: the worksheet is added. Flat tax 7.875 % of $94,000.01
  // = $7,402.50; schedule tax $7,043.75; the fraction of one cent is 0.0000.
  set_line_amount(f1::income_line_1, 10000001);
  calculate_resident_return();
  ASSERT_EQ(g_return.catalog[15].copy_count, 1);
  EXPECT_EQ(line_amount(f15::hi_ny_agi), 10000001);
  EXPECT_EQ(line_amount(f15::hi_taxable_income), 9400001);
  EXPECT_EQ(line_amount(f15::hi_flat_tax), 740250);
  EXPECT_EQ(line_amount(f15::hi_schedule_tax), 704375);
  EXPECT_EQ(line_amount(f15::hi_difference), 35875);
  EXPECT_EQ(line_amount(f15::hi_excess_agi), 1);
  EXPECT_STREQ(line_text(f15::hi_fraction_text), "    0.0000");
  EXPECT_EQ(line_amount(f15::hi_recapture), 0);
  EXPECT_EQ(line_amount(f15::hi_tax), 704375);
  EXPECT_EQ(line_amount(f1::state_tax), 704375);

  // And back: the worksheet goes again and the main form stays current.
  set_line_amount(f1::income_line_1, 10000000);
  calculate_resident_return();
  EXPECT_EQ(g_return.catalog[15].copy_count, 0);
  EXPECT_EQ(g_return.copies.last_copy, 0);
  EXPECT_EQ(g_return.store.resident_definition, 1);
  EXPECT_EQ(line_amount(f1::state_tax), 704375);
}

// $125,000.00: excess $25,000.00 gives the fraction 0.5000 and q = 5000.
// Taxable $119,000.00; flat tax 119,000.00 x 0.07875 (single-precision rate,
// double product 937,124.99 cents) truncates to $9,371.24; the schedule
// gives $4,760 + 7.875 % of $54,000 = $9,012.50; half the difference of
// $358.74 is $179.37; tax $9,191.87.
TEST_F(ResidentReturn, HalfWayThroughThePhaseInHalfTheDifferenceIsRecaptured) {
  single_with_wages(12500000);
  calculate_resident_return();
  EXPECT_EQ(line_amount(f15::hi_excess_agi), 2500000);
  EXPECT_STREQ(line_text(f15::hi_fraction_text), "    0.5000");
  EXPECT_EQ(line_amount(f15::hi_flat_tax), 937124);
  EXPECT_EQ(line_amount(f15::hi_schedule_tax), 901250);
  EXPECT_EQ(line_amount(f15::hi_difference), 35874);
  EXPECT_EQ(line_amount(f15::hi_recapture), 17937);
  EXPECT_EQ(line_amount(f15::hi_tax), 919187);
  EXPECT_EQ(line_amount(f1::state_tax), 919187);
  EXPECT_EQ(line_amount(f15::hi_top_tax), 0);
}

// Above $150,000 the whole taxable income is taxed at 7.875 % with the
// product held in single precision: $154,000.00 gives 1,212,749.99 cents
// exactly, 1,212,750 in single precision.
TEST_F(ResidentReturn, AboveTheCeilingTheTopRateTaxesEverything) {
  single_with_wages(12500000);
  calculate_resident_return();
  set_line_amount(f1::income_line_1, 16000000);
  calculate_resident_return();
  EXPECT_EQ(line_amount(f15::hi_top_taxable_income), 15400000);
  EXPECT_EQ(line_amount(f15::hi_top_tax), 1212750);
  EXPECT_EQ(line_amount(f1::state_tax), 1212750);
  EXPECT_EQ(line_amount(f15::hi_ny_agi), 0);
  EXPECT_EQ(line_amount(f15::hi_recapture), 0);
  EXPECT_EQ(line_amount(f15::hi_tax), 0);
  EXPECT_STREQ(line_text(f15::hi_fraction_text), "          ");
}

struct SettlementCase {
  const char* name;
  Amount contributions;  // with no income, the whole tax
  Amount withheld;
  Amount applied_entered;
  Amount penalty;
  Amount overpayment;
  Amount applied;
  Amount refund;
  Amount balance_due;
  char penalty_box;
};

TEST_F(ResidentReturn, RefundBalanceAndPenaltySettleTheReturn) {
  const SettlementCase cases[] = {
      {"applied above the overpayment", 0, 3000, 5000, 0, 3000, 3000, 0, 0, ' '},
      {"applied in part", 0, 3000, 1000, 0, 3000, 1000, 2000, 0, ' '},
      {"negative applied", 0, 3000, -1000, 0, 3000, 0, 3000, 0, ' '},
      {"balance due", 5000, 0, 1000, 0, 0, 0, 0, 5000, ' '},
      {"penalty over the refund", 0, 3000, 0, 5000, 3000, 0, 0, 2000, 'X'},
      {"penalty within the refund", 0, 8000, 0, 5000, 8000, 0, 3000, 0, 'X'},
      {"penalty equal to the refund", 0, 5000, 0, 5000, 5000, 0, 0, 0, 'X'},
      {"penalty, nothing due", 10000, 10000, 0, 5000, 0, 0, 0, 5000, 'X'},
      {"penalty on a balance due", 10000, 0, 0, 5000, 0, 0, 0, 15000, 'X'},
  };
  for (const SettlementCase& c : cases) {
    SCOPED_TRACE(c.name);
    start_return(1);
    set_line_char(f1::penalty_box, 'X');
    set_line_amount(f1::contributions, c.contributions);
    set_line_amount(f1::state_tax_withheld, c.withheld);
    set_line_amount(f1::applied_to_estimate, c.applied_entered);
    set_line_amount(f1::penalty, c.penalty);
    calculate_resident_return();
    EXPECT_EQ(line_amount(f1::total_tax), c.contributions);
    EXPECT_EQ(line_amount(f1::overpayment), c.overpayment);
    EXPECT_EQ(line_amount(f1::applied_to_estimate), c.applied);
    EXPECT_EQ(line_amount(f1::refund), c.refund);
    EXPECT_EQ(line_amount(f1::balance_due), c.balance_due);
    EXPECT_EQ(line_char(f1::penalty_box), c.penalty_box);
  }
}

TEST_F(ResidentReturn, GiftsAreWholeDollarsWhateverTheRoundingSetting) {
  const Amount cases[][2] = {{1249, 1200}, {1250, 1300}};
  for (const auto& c : cases) {
    start_return(1);
    set_line_amount(f1::contributions, c[0]);
    calculate_resident_return();
    EXPECT_EQ(line_amount(f1::contributions), c[1]);
    EXPECT_EQ(g_money_settings.rounding, 'N');
  }
}

TEST_F(ResidentReturn, NonresidentEarningsTaxesAreSummedOverTheCopiesPresent) {
  single_with_wages(3000000);
  hold_form(12);
  g_return.results.nyc_tax[1] = 3920;
  g_return.results.nyc_tax[2] = 777;  // a second copy the return no longer holds
  set_line_amount(f1::yonkers_earnings_tax, 1500);  // no form 13: kept
  calculate_resident_return();
  EXPECT_EQ(line_amount(f1::nyc_earnings_tax), 3920);
  EXPECT_EQ(line_amount(f1::yonkers_earnings_tax), 1500);
  EXPECT_EQ(line_amount(f1::total_city_taxes), 3920 + 1500);
}

// A statement on the other-income line writes "See Statement" into its
// description for good; on the three other lines the reference goes with
// the statement, and so does one the preparer typed.
TEST_F(ResidentReturn, StatementReferencesInTheDescriptions) {
  set_flags(f1::other_income, 5);
  set_flags(f1::federal_adjustments, 6);
  set_line_text(f1::other_additions_description, "See Stmt 2");
  set_line_text(f1::other_subtractions_description, "Union dues");
  calculate_resident_return();
  EXPECT_EQ(std::string(line_text(f1::other_income_description)),
            "See Statement            ");
  EXPECT_EQ(std::string(line_text(f1::adjustments_description)), "See Statement       ");
  EXPECT_EQ(std::string(line_text(f1::other_additions_description)), std::string(20, ' '));
  EXPECT_EQ(std::string(line_text(f1::other_subtractions_description)), "Union dues          ");

  set_flags(f1::other_income, 0);
  set_flags(f1::federal_adjustments, 0);
  calculate_resident_return();
  EXPECT_EQ(std::string(line_text(f1::other_income_description)),
            "See Statement            ");
  EXPECT_EQ(std::string(line_text(f1::adjustments_description)), std::string(20, ' '));
}

class PreparerBlock : public MainFormTest {
 protected:
  void SetUp() override {
    copy_text(g_settings.self_employed, "x", 1);
    copy_text(g_settings.preparer_name, "JANE PREPARER                 ", 30);
    copy_text(g_settings.ein, "13-1234567 ", 11);
    copy_text(g_settings.preparer_extra, "P12345", 6);
  }
  void TearDown() override { default_settings(); }
};

TEST_F(PreparerBlock, ABlankChoiceOnTheLongFormTakesTheSettings) {
  start_return(1);
  set_line_char(f1::use_preparer, ' ');
  calculate_resident_return();
  EXPECT_EQ(line_char(f1::use_preparer), 'Y');
  EXPECT_EQ(line_char(f1::preparer_self_employed), 'X');
  EXPECT_STREQ(line_text(f1::preparer_name), "JANE PREPARER                 ");
  EXPECT_STREQ(line_text(f1::preparer_ein), "13-1234567 ");
  EXPECT_STREQ(line_text(f1::preparer_extra), "P12345");
}

TEST_F(PreparerBlock, WhatThePreparerTypedStaysUnlessTheChoiceIsY) {
  // The short form leaves a blank choice alone; "N" keeps the typed block.
  const char choices[] = {' ', 'N'};
  for (char choice : choices) {
    start_return(2);
    set_line_char(f2::use_preparer, choice);
    set_line_text(f2::preparer_name, "TYPED NAME");
    calculate_short_return();
    EXPECT_EQ(line_char(f2::use_preparer), choice);
    EXPECT_STREQ(line_text(f2::preparer_name), "TYPED NAME                    ");
  }
  start_return(2);
  set_line_char(f2::use_preparer, 'Y');
  calculate_short_return();
  EXPECT_STREQ(line_text(f2::preparer_name), "JANE PREPARER                 ");
}

class ShortReturn : public MainFormTest {
 protected:
  void SetUp() override { start_return(2); }
};

// The example return on the short form gives the same figures.
TEST_F(ShortReturn, AWholeReturnComesToTheCent) {
  set_line_char(f2::filing_status, '1');
  set_line_char(f2::nyc_resident, 'Y');
  set_line_amount(f2::short_income_1, 3000000);
  set_line_amount(f2::state_tax_withheld, 160000);
  set_line_amount(f2::nyc_tax_withheld, 80000);
  calculate_short_return();
  EXPECT_EQ(line_amount(f2::short_federal_agi), 3000000);
  EXPECT_EQ(line_amount(f2::short_standard_deduction), 600000);
  EXPECT_EQ(line_amount(f2::short_taxable_income), 2400000);
  EXPECT_EQ(line_amount(f2::short_state_tax), 153300);
  EXPECT_EQ(line_amount(f2::short_nyc_tax), 83700);
  EXPECT_EQ(line_amount(f2::short_total_tax), 237000);
  EXPECT_EQ(line_amount(f2::total_tax), 237000);
  EXPECT_EQ(line_amount(f2::overpayment), 3000);
  EXPECT_EQ(line_amount(f2::refund), 3000);
  EXPECT_EQ(line_amount(f2::balance_due), 0);
}

// A federal dependent has no dependent exemption; otherwise $1,000 each.
TEST_F(ShortReturn, AFederalDependentLosesTheExemption) {
  const struct {
    char federal_dependent;
    char stored;
    int16_t dependents;
    Amount exemption;
  } cases[] = {{'Y', 'Y', 0, 0}, {' ', 'N', 2, 200000}, {'N', 'N', 2, 200000}};
  for (const auto& c : cases) {
    start_return(2);
    set_line_char(f2::filing_status, '1');
    set_line_char(f2::federal_dependent, c.federal_dependent);
    set_line_count(f2::dependents, 2);
    set_line_amount(f2::short_income_1, 3000000);
    calculate_short_return();
    EXPECT_EQ(line_char(f2::federal_dependent), c.stored);
    EXPECT_EQ(line_count(f2::dependents), c.dependents);
    EXPECT_EQ(line_amount(f2::short_exemption), c.exemption);
    EXPECT_EQ(line_amount(f2::short_total_deductions), 600000 + c.exemption);
  }
}

}  // namespace
