// The New York City (form 12) and Yonkers (form 13) nonresident earnings
// taxes over the real definitions: the period and its months, the wage and
// business allocations, the exclusion brackets and their proration, and the
// per-copy result slots.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "calc/form_calcs.h"
#include "calc/lines.h"
#include "calc/main_form_fixture.h"
#include "form_lines.h"
#include "money/money.h"
#include "store/result_cells.h"
#include "store/return_in_memory.h"

namespace {

namespace n = ref::f12;
namespace y = ref::f13;

// The lines both forms share, so that one case can run on either.
struct Earner {
  int form;
  LineRef part_year, clear_dates, from, to, months, wages, self_employment;
  LineRef total_wages, total_days, days_off_1, days_off_2, days_outside, wage_ratio,
      allocated_wages;
  LineRef property_1_all, property_1_city, property_2_all, receipts_all, receipts_city,
      payroll_all, payroll_city, payroll_pct, business_pct, se_total;
};

const Earner kNyc = {12,
                     n::nyc_e_part_year, n::nyc_e_clear_dates, n::nyc_e_from, n::nyc_e_to,
                     n::nyc_e_months, n::nyc_e_wages, n::nyc_e_self_employment,
                     n::nyc_e_total_wages, n::nyc_e_total_days, n::nyc_e_days_off_1,
                     n::nyc_e_days_off_2, n::nyc_e_days_outside, n::nyc_e_wage_ratio,
                     n::nyc_e_allocated_wages,
                     n::nyc_e_property_1_all, n::nyc_e_property_1_city, n::nyc_e_property_2_all,
                     n::nyc_e_receipts_all, n::nyc_e_receipts_city, n::nyc_e_payroll_all,
                     n::nyc_e_payroll_city, n::nyc_e_payroll_pct, n::nyc_e_business_pct,
                     n::nyc_e_se_total};
const Earner kYonkers = {13,
                         y::yk_e_part_year, y::yk_e_clear_dates, y::yk_e_from, y::yk_e_to,
                         y::yk_e_months, y::yk_e_wages, y::yk_e_self_employment,
                         y::yk_e_total_wages, y::yk_e_total_days, y::yk_e_days_off_1,
                         y::yk_e_days_off_2, y::yk_e_days_outside, y::yk_e_wage_ratio,
                         y::yk_e_allocated_wages,
                         y::yk_e_property_1_all, y::yk_e_property_1_city, y::yk_e_property_2_all,
                         y::yk_e_receipts_all, y::yk_e_receipts_city, y::yk_e_payroll_all,
                         y::yk_e_payroll_city, y::yk_e_payroll_pct, y::yk_e_business_pct,
                         y::yk_e_se_total};

class CityEarnings : public MainFormTest {
 protected:
  void SetUp() override {
    start_return(3);
    hold_form(12);
    hold_form(13);
  }

  static void run(const Earner& e, int copy_number = 1) {
    if (e.form == 12)
      calculate_nyc_earnings_tax(copy_number);
    else
      calculate_yonkers_earnings_tax(copy_number);
  }

  // The whole exclusion as the copy used it.
  static Amount exclusion(const Earner& e) {
    if (e.form == 13) return line_amount(y::yk_e_exclusion);
    return line_amount(n::nyc_e_wage_exclusion) + line_amount(n::nyc_e_se_exclusion);
  }

  static std::string text(const LineRef& line) { return std::string(line_text(line), line.width); }
};

// E = $10,000 and X = $2,000 on form 12: the wages' share 8000 basis points
// is $1,600, tax 0.45 % of $6,400 = $28.80; the self-employment share $400,
// tax 0.65 % of $1,600 = $10.40; total $39.20. Form 13 excludes $3,000 and
// taxes 0.5 % of $7,000 = $35.00.
TEST_F(CityEarnings, WagesAndSelfEmploymentShareTheExclusion) {
  set_line_char(n::nyc_e_code, '1');
  set_line_amount(n::nyc_e_wages, 800000);
  set_line_amount(n::nyc_e_self_employment, 200000);
  calculate_nyc_earnings_tax(1);
  EXPECT_EQ(line_amount(n::nyc_e_wage_exclusion), 160000);
  EXPECT_EQ(line_amount(n::nyc_e_taxable_wages), 640000);
  EXPECT_EQ(line_amount(n::nyc_e_wage_tax), 2880);
  EXPECT_EQ(line_amount(n::nyc_e_se_exclusion), 40000);
  EXPECT_EQ(line_amount(n::nyc_e_taxable_se), 160000);
  EXPECT_EQ(line_amount(n::nyc_e_se_tax), 1040);
  EXPECT_EQ(line_amount(n::nyc_e_tax), 3920);
  EXPECT_EQ(g_return.results.nyc_code[1], '1');
  EXPECT_EQ(g_return.results.nyc_tax[1], 3920);
  EXPECT_EQ(g_return.results.nyc_wages[1], 800000);
  EXPECT_EQ(g_return.results.nyc_self_employment[1], 200000);

  set_line_char(y::yk_e_code, '2');
  set_line_amount(y::yk_e_wages, 800000);
  set_line_amount(y::yk_e_self_employment, 200000);
  calculate_yonkers_earnings_tax(1);
  EXPECT_EQ(line_amount(y::yk_e_earnings), 1000000);
  EXPECT_EQ(line_amount(y::yk_e_exclusion), 300000);
  EXPECT_EQ(line_amount(y::yk_e_taxable), 700000);
  EXPECT_EQ(line_amount(y::yk_e_tax), 3500);
  EXPECT_EQ(g_return.results.yonkers_code[1], '2');
  EXPECT_EQ(g_return.results.yonkers_tax[1], 3500);
  EXPECT_EQ(g_return.results.yonkers_wages[1], 800000);
  EXPECT_EQ(g_return.results.yonkers_self_employment[1], 200000);
  // Form 13 leaves form 12's slots alone.
  EXPECT_EQ(g_return.results.nyc_tax[1], 3920);
}

// New York City's brackets stop below each bound, Yonkers' include it.
TEST_F(CityEarnings, TheExclusionBracketsDifferAtTheirBounds) {
  const struct {
    const Earner* earner;
    Amount earnings;
    Amount exclusion;
  } cases[] = {
      {&kNyc, 999999, 300000},      {&kNyc, 1000000, 200000},     {&kNyc, 1999999, 200000},
      {&kNyc, 2000000, 100000},     {&kNyc, 2999999, 100000},     {&kNyc, 3000000, 0},
      {&kYonkers, 1000000, 300000}, {&kYonkers, 1000001, 200000}, {&kYonkers, 2000000, 200000},
      {&kYonkers, 3000000, 100000}, {&kYonkers, 3000001, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "form " << c.earner->form << " earnings " << c.earnings);
    set_line_amount(c.earner->wages, c.earnings);
    run(*c.earner);
    EXPECT_EQ(exclusion(*c.earner), c.exclusion);
  }
}

// Wages of $15,000 take the $2,000 exclusion on both forms; a part year of
// m months keeps (12 - m) / 12 of it, truncated to the cent.
TEST_F(CityEarnings, ThePeriodGivesTheMonthsThatProrateTheExclusion) {
  const struct {
    const char* from;
    const char* to;
    int months;
    Amount prorated;
  } cases[] = {
      {"01/01/93", "02/14/93", 2, 166666},   // 45 days: 1 month and 15 over
      {"01/01/93", "02/13/93", 1, 183333},   // 44 days; 2,200,000 / 12
      {"01/01/93", "01/14/93", 0, 200000},   // 14 days: no proration
      {"01/01/93", "12/31/93", 12, 0},       // 365 days
      {"06/01/93", "05/01/93", 0, 200000},   // ends before it starts
      {"12/01/92", "01/30/93", 2, 166666},   // 61 days across the year end
  };
  for (const Earner* e : {&kNyc, &kYonkers}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "form " << e->form << " " << c.from << "-" << c.to);
      set_line_amount(e->wages, 1500000);
      set_line_text(e->from, c.from);
      set_line_text(e->to, c.to);
      set_line_char(e->part_year, 'X');
      run(*e);
      EXPECT_EQ(line_count(e->months), c.months);
      EXPECT_EQ(exclusion(*e), c.prorated);
      // Without the part-year mark the months are still counted, but the
      // whole exclusion applies.
      set_line_char(e->part_year, ' ');
      run(*e);
      EXPECT_EQ(line_count(e->months), c.months);
      EXPECT_EQ(exclusion(*e), 200000);
    }
  }
}

// The rounding setting makes the prorated exclusion whole dollars.
TEST_F(CityEarnings, TheProratedExclusionIsRounded) {
  g_money_settings.rounding = 'Y';
  set_line_amount(n::nyc_e_wages, 1500000);
  set_line_text(n::nyc_e_from, "01/01/93");
  set_line_text(n::nyc_e_to, "02/13/93");
  set_line_char(n::nyc_e_part_year, 'X');
  calculate_nyc_earnings_tax(1);
  EXPECT_EQ(line_amount(n::nyc_e_wage_exclusion), 183300);  // $1,833.33 -> $1,833
}

TEST_F(CityEarnings, APartYearCompletesABlankDateAndClearingBlanksBoth) {
  const struct {
    const char* from;
    const char* to;
    char clear;
    const char* from_after;
    const char* to_after;
    int months;
  } cases[] = {
      {"", "06/30/93", ' ', "01/01/93", "06/30/93", 6},  // 181 days
      {"07/01/93", "", ' ', "07/01/93", "12/31/93", 6},  // 184 days
      {"", "", ' ', "        ", "        ", 0},
      {"03/01/93", "09/30/93", 'X', "        ", "        ", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.from << "' '" << c.to << "' " << c.clear);
    set_line_amount(y::yk_e_wages, 1500000);
    set_line_char(y::yk_e_part_year, 'X');
    set_line_char(y::yk_e_clear_dates, c.clear);
    set_line_text(y::yk_e_from, c.from);
    set_line_text(y::yk_e_to, c.to);
    calculate_yonkers_earnings_tax(1);
    EXPECT_EQ(text(y::yk_e_from), c.from_after);
    EXPECT_EQ(text(y::yk_e_to), c.to_after);
    EXPECT_EQ(line_count(y::yk_e_months), c.months);
  }
}

TEST_F(CityEarnings, ProtectedMonthsAreKeptButNeverAboveTwelve) {
  set_flags(n::nyc_e_months, 0x80);
  set_line_amount(n::nyc_e_wages, 1500000);
  set_line_char(n::nyc_e_part_year, 'X');
  set_line_text(n::nyc_e_from, "01/01/93");
  set_line_text(n::nyc_e_to, "12/31/93");
  set_line_count(n::nyc_e_months, 3);
  calculate_nyc_earnings_tax(1);
  EXPECT_EQ(line_count(n::nyc_e_months), 3);
  EXPECT_EQ(line_amount(n::nyc_e_wage_exclusion), 150000);  // 9/12 of $2,000
  set_line_count(n::nyc_e_months, 20);
  calculate_nyc_earnings_tax(1);
  EXPECT_EQ(line_count(n::nyc_e_months), 12);
  EXPECT_EQ(line_amount(n::nyc_e_wage_exclusion), 0);
}

// $50,000 of wages over 240 days worked; only form 12 limits the ratio when
// more days are counted in the city than were worked.
TEST_F(CityEarnings, WagesAreAllocatedByTheDaysWorkedInTheCity) {
  const struct {
    const Earner* earner;
    int16_t outside;
    Rate ratio;
    Amount allocated;
  } cases[] = {
      {&kNyc, 60, 7500, 3750000},        {&kYonkers, 60, 7500, 3750000},
      {&kNyc, -60, 10000, 5000000},      {&kYonkers, -60, 12500, 6250000},
      {&kNyc, 300, 0, 0},                // nothing in the city: entered wages stay
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "form " << c.earner->form << " outside " << c.outside);
    const Earner& e = *c.earner;
    set_line_amount(e.wages, 12345);
    set_line_amount(e.total_wages, 5000000);
    set_line_count(e.total_days, 260);
    set_line_count(e.days_off_1, 15);
    set_line_count(e.days_off_2, 5);
    set_line_count(e.days_outside, c.outside);
    run(e);
    EXPECT_EQ(line_amount(e.wage_ratio), c.ratio);
    EXPECT_EQ(line_amount(e.allocated_wages), c.allocated);
    EXPECT_EQ(line_amount(e.wages), c.allocated > 0 ? c.allocated : 12345);
  }
}

TEST_F(CityEarnings, MoreDaysOffThanDaysLeaveTheEnteredWages) {
  set_line_amount(n::nyc_e_wages, 12345);
  set_line_amount(n::nyc_e_total_wages, 5000000);
  set_line_count(n::nyc_e_total_days, 10);
  set_line_count(n::nyc_e_days_off_1, 15);
  calculate_nyc_earnings_tax(1);
  EXPECT_EQ(line_count(n::nyc_e_days_off), 15);
  EXPECT_EQ(line_count(n::nyc_e_days_worked), 0);
  EXPECT_EQ(line_count(n::nyc_e_days_in_city), 0);
  EXPECT_EQ(line_amount(n::nyc_e_allocated_wages), 0);
  EXPECT_EQ(line_amount(n::nyc_e_wages), 12345);
}

// Property $2,000 everywhere ($1,000 + $1,000 over two lines), $1,000 in
// the city: 5000. Form 12 always counts the receipts factor, form 13 only
// factors with an everywhere total; self-employment income is $10,000.
TEST_F(CityEarnings, SelfEmploymentIsAllocatedByTheAverageOfTheFactors) {
  const struct {
    const Earner* earner;
    Amount property_all;
    Amount receipts_all;
    Amount receipts_city;
    Amount payroll_city;  // against $1,000 everywhere when not zero
    Rate business;
    Amount self_employment;
  } cases[] = {
      {&kNyc, 100000, 400000, 100000, 0, 3750, 375000},      // (5000 + 2500) / 2
      {&kYonkers, 100000, 400000, 100000, 0, 3750, 375000},
      {&kNyc, 100000, 0, 0, 0, 2500, 250000},                // 5000 / 2
      {&kYonkers, 100000, 0, 0, 0, 5000, 500000},            // 5000 / 1
      {&kNyc, 0, 0, 0, 0, 0, 4321},                          // entered amount stays
      {&kYonkers, 0, 0, 0, 0, 0, 4321},
      {&kYonkers, 0, 0, 0, 150000, 10000, 1000000},          // payroll 15000 -> 10000
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "form " << c.earner->form << " business " << c.business);
    const Earner& e = *c.earner;
    set_line_amount(e.self_employment, 4321);
    set_line_amount(e.se_total, 1000000);
    set_line_amount(e.property_1_all, c.property_all);
    set_line_amount(e.property_2_all, c.property_all);
    set_line_amount(e.property_1_city, c.property_all);
    set_line_amount(e.receipts_all, c.receipts_all);
    set_line_amount(e.receipts_city, c.receipts_city);
    set_line_amount(e.payroll_all, c.payroll_city ? 100000 : 0);
    set_line_amount(e.payroll_city, c.payroll_city);
    run(e);
    EXPECT_EQ(line_amount(e.business_pct), c.business);
    EXPECT_EQ(line_amount(e.self_employment), c.self_employment);
  }
}

// Each copy writes only its own slots; a copy beyond the two slots writes
// none.
TEST_F(CityEarnings, EachCopyFillsItsOwnSlots) {
  for (const Earner* e : {&kNyc, &kYonkers}) {
    clear_result_cells(&g_return.results);
    set_line_amount(e->wages, 2000000);  // X $1,000 on form 12, $2,000 on form 13
    run(*e, 2);
    set_line_amount(e->wages, 4000000);
    run(*e, 3);
    const Amount* tax = e->form == 12 ? g_return.results.nyc_tax : g_return.results.yonkers_tax;
    const Amount* wages = e->form == 12 ? g_return.results.nyc_wages : g_return.results.yonkers_wages;
    EXPECT_EQ(tax[0], 0);
    EXPECT_EQ(tax[1], 0);
    // 0.45 % of $19,000 on form 12, 0.5 % of $18,000 on form 13.
    EXPECT_EQ(tax[2], e->form == 12 ? 8550 : 9000);
    EXPECT_EQ(wages[2], 2000000);
  }
  uint8_t bytes[kResultCellsSize];
  encode_result_cells(g_return.results, bytes);
  ResultCells untouched;
  clear_result_cells(&untouched);
  untouched.yonkers_tax[2] = 9000;
  untouched.yonkers_wages[2] = 2000000;
  untouched.yonkers_code[2] = g_return.results.yonkers_code[2];
  uint8_t expected[kResultCellsSize];
  encode_result_cells(untouched, expected);
  EXPECT_EQ(std::memcmp(bytes, expected, kResultCellsSize), 0);
}

}  // namespace
