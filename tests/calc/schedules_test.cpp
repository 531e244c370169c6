// The rate schedules and the shared tax rules: the $50 midpoint brackets, the
// single-precision step of the schedule lookup, the forced whole-dollar
// rounding below $65,000, and the deduction, exemption, adjustment, credit
// and age rules at their bracket edges.
//
// Expected values are worked by hand from the tax law. Where the
// single-precision step matters, the float value of the rate is shown:
// 4 % is 0.0399999991, 7.875 % is 0.0787499994, 4.46 % is 0.0445999987,
// 6.55 % is 0.0654999986, 7.59375 % is 0.0759375021.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "calc/schedules.h"
#include "calc/tax_rules.h"
#include "money/money.h"

namespace {

class TaxRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_rounding_ = g_money_settings.rounding;
    g_money_settings.rounding = 'N';
  }
  void TearDown() override { g_money_settings.rounding = saved_rounding_; }

 private:
  char saved_rounding_ = 'N';
};

struct ScheduleCase {
  char kind;
  char status;
  Amount income;
  char rounding;
  Amount tax;
  const char* why;
};

TEST_F(TaxRulesTest, tax_from_schedule_matches_hand_worked_taxes) {
  const ScheduleCase cases[] = {
      // Midpoint $64,975.00: 665.00 + 7.875 % x 51,975.00 = 4,758.03 -> $4,758.
      {'T', '1', 6499999, 'N', 475800, "last cent of the $50 tables"},
      {'T', '1', 6499999, 'Y', 475800, "the tables are whole dollars either way"},
      {'T', '1', 6500000, 'N', 476000, "taxed exactly from $65,000"},
      // 4,760.00 + 7.875 % x 12.34 = 4,760.9718; float 476,097.1875 -> cut.
      {'T', '1', 6501234, 'N', 476097, "cents kept above $65,000"},
      {'T', '1', 6501234, 'Y', 476100, "cents rounded when the setting says so"},
      // Midpoint $30,025.00: 665.00 + 7.875 % x 17,025.00 = 2,005.71875 -> $2,006.
      {'T', '1', 3000000, 'N', 200600, "single at $30,000"},
      // 4,401.00 + 3,500,000 x 0.0787499994 = 715,724.9979; float 715,725.0.
      {'T', '2', 10000000, 'N', 715725, "the single-precision sum rounds up a cent"},
      {'T', '2', 10000000, 'Y', 715700, "joint $100,000 rounded"},
      {'T', '2', 6500000, 'N', 440100, "the stored joint base, not 4,401.25"},
      // 4,359.00 + 1,200,000 x 0.0445999987 = 489,419.9985; float 489,420.0.
      {'C', '2', 12000000, 'N', 489420, "city tax joint at $120,000"},
      // 476,000 + 120,000,008 x 0.0787499994 = 9,926,000.558; floats are one
      // cent apart here, so the sum becomes 9,926,001 before the cut.
      {'T', '1', 126500008, 'N', 9926001, "float spacing of a whole cent"},
      {'T', '1', 126500008, 'Y', 9926000, "same, rounded to dollars"},

      {'T', '1', 0, 'N', 0, "no income"},
      {'T', '1', -1, 'N', 0, "a loss"},
      // Midpoint $25.00 x 4 % = $1.00 (99.99999776 becomes 100.0 as a float).
      {'T', '1', 1, 'N', 100, "one cent sits in the first $50 bracket"},
      {'T', '1', 4999, 'N', 100, "last cent of the first bracket"},
      {'T', '1', 5000, 'N', 300, "midpoint $75.00 x 4 %"},
      // Midpoint $5,475.00 x 4 % = 219.00; midpoint $5,525.00: 220.00 + 25.00
      // x 5 % = 221.25 -> $221.
      {'T', '1', 549999, 'N', 21900, "below the 5 % row"},
      {'T', '1', 550000, 'N', 22100, "the bracket of the 5 % row"},

      // Filing status groups at $30,000 (midpoint $30,025.00).
      {'T', '3', 3000000, 'N', 200600, "separate shares the single schedule"},
      // 1,330.00 + 7.875 % x 4,025.00 = 1,646.97 -> $1,647.
      {'T', '2', 3000000, 'N', 164700, "joint"},
      {'T', '5', 3000000, 'N', 164700, "widow(er) shares the joint schedule"},
      // 855.00 + 7.875 % x 13,025.00 = 1,880.72 -> $1,881.
      {'T', '4', 3000000, 'N', 188100, "head of household"},
      {'T', ' ', 3000000, 'N', 0, "no filing status"},
      {'T', '6', 3000000, 'N', 0, "no such filing status"},
      {'X', '1', 3000000, 'N', 0, "no such schedule"},

      // Next year's kinds take the income as it is.
      // 659.00 + 7.59375 % x 20,900.00 = 2,246.09 -> $2,246.
      {'1', '1', 3340000, 'N', 224600, "next year single at $33,400"},
      // 462.00 + 6.55 % x 2,999.99 = 658.49 -> $658; a midpoint would give $657.
      {'1', '1', 1249999, 'N', 65800, "no midpoint for next year"},
      {'1', '1', 1250000, 'N', 65900, "next year's top row begins"},
      // 4,415.00 + 1,200,000 x 0.0445999987 = 495,019.9985; float 495,020.0.
      {'2', '2', 12000000, 'N', 495020, "next year's city tax joint"},
  };
  for (const ScheduleCase& c : cases) {
    SCOPED_TRACE(c.why);
    g_money_settings.rounding = c.rounding;
    EXPECT_EQ(tax_from_schedule(c.income, c.kind, c.status), c.tax)
        << c.kind << " status " << c.status << " income " << c.income;
    EXPECT_EQ(g_money_settings.rounding, c.rounding) << "the setting is left as it was";
  }
}

// A typing slip in a threshold, base or rate shows as a break in the tax:
// each row's base must continue the row before it to within a dollar (the
// published bases are rounded to whole dollars).
TEST_F(TaxRulesTest, every_schedule_is_ordered_closed_and_continuous) {
  const char kinds[] = {'T', 'C', '1', '2'};
  const char statuses[] = {'1', '2', '3', '4', '5'};
  for (char kind : kinds) {
    for (char status : statuses) {
      SCOPED_TRACE(testing::Message() << kind << " status " << status);
      const ScheduleRow* rows = find_schedule(kind, status);
      ASSERT_NE(rows, nullptr);
      ASSERT_EQ(rows[0].threshold, 0);
      ASSERT_EQ(rows[0].base_tax, 0);
      int i = 1;
      for (; i < 16 && rows[i].threshold >= 0; ++i) {
        ASSERT_GT(rows[i].threshold, rows[i - 1].threshold) << "row " << i;
        const double continued =
            rows[i - 1].base_tax +
            static_cast<double>(rows[i].threshold - rows[i - 1].threshold) * rows[i - 1].rate;
        EXPECT_LT(std::abs(rows[i].base_tax - continued), 100.0) << "row " << i;
      }
      EXPECT_EQ(rows[i].threshold, -1) << "sentinel closes the schedule";
    }
  }
}

TEST_F(TaxRulesTest, standard_deduction_by_filing_status) {
  struct Case {
    char status;
    char claimed;
    Amount deduction;
  } const cases[] = {
      {'1', 'Y', 280000}, {'1', 'N', 600000}, {'2', 'N', 950000}, {'2', 'Y', 950000},
      {'3', 'N', 475000}, {'4', 'N', 700000}, {'5', 'N', 950000}, {' ', 'N', 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(standard_deduction(c.status, c.claimed), c.deduction)
        << "status " << c.status << " claimed " << c.claimed;
}

TEST_F(TaxRulesTest, dependent_exemption_counts_dependents_unless_claimed) {
  EXPECT_EQ(dependent_exemption(3, 'N'), 300000);
  EXPECT_EQ(dependent_exemption(3, 'Y'), 0);
  EXPECT_EQ(dependent_exemption(0, 'N'), 0);
  // 32,767 x $1,000 does not fit an amount: held at the largest one.
  EXPECT_EQ(dependent_exemption(32767, 'N'), INT32_MAX);
}

TEST_F(TaxRulesTest, itemized_adjustment_phases_in_from_each_threshold) {
  struct Case {
    char status;
    Amount agi;
    Amount deductions;
    char rounding;
    Amount adjustment;
  } const cases[] = {
      // $20,000 of deductions; 25 % of them is $5,000.
      {'1', 9999999, 2000000, 'N', 0},
      {'1', 10000000, 2000000, 'N', 0},       // q = 0 at the threshold
      {'1', 10000001, 2000000, 'N', 0},       // q = rate_of(1 cent, $50,000) = 0
      {'1', 12500000, 2000000, 'N', 250000},  // q = 50 %
      {'1', 15000000, 2000000, 'N', 500000},  // q = 100 %
      {'1', 30000000, 2000000, 'N', 500000},  // excess held at $50,000
      {'3', 12500000, 2000000, 'N', 250000},
      {'2', 19999999, 2000000, 'N', 0},
      {'2', 20000000, 2000000, 'N', 0},
      {'2', 22500000, 2000000, 'N', 250000},
      {'5', 22500000, 2000000, 'N', 250000},
      {'4', 14999999, 2000000, 'N', 0},
      {'4', 17500000, 2000000, 'N', 250000},
      // From $475,000 a second 25 % phases in over $50,000.
      {'1', 47499999, 2000000, 'N', 500000},
      {'1', 47500000, 2000000, 'N', 500000},
      {'2', 50000000, 2000000, 'N', 750000},
      {'1', 52500000, 2000000, 'N', 1000000},
      {'1', 52500001, 2000000, 'N', 1000000},  // 50 % flat
      {' ', 60000000, 2000000, 'N', 0},
      // q = rate_of($10,000, $50,000) = 2000; 25 % of 12,345.67 = 3,086.4175
      // -> 3,086.42; 20 % of that = 617.284 -> 617.28.
      {'1', 11000000, 1234567, 'N', 61728},
      // Rounding on: 3,086.42 -> 3,086.00; 20 % = 617.20 -> $617.
      {'1', 11000000, 1234567, 'Y', 61700},
      // q = rate_of($5,000, $50,000) = 1000; 3,086.42 + 308.642 -> 3,395.06.
      {'2', 48000000, 1234567, 'N', 339506},
  };
  for (const Case& c : cases) {
    g_money_settings.rounding = c.rounding;
    EXPECT_EQ(itemized_adjustment(c.agi, c.deductions, c.status), c.adjustment)
        << "status " << c.status << " agi " << c.agi << " rounding " << c.rounding;
  }
}

struct CreditCase {
  char status;
  Amount agi;
  int32_t exemptions;
  char claimed;
  char rounding;
  Amount credit;
};

TEST_F(TaxRulesTest, household_credit_brackets_include_their_bound) {
  const CreditCase cases[] = {
      {'1', 500000, 3, 'N', 'N', 7500},  // single: no per-exemption part
      {'1', 500001, 3, 'N', 'N', 6000},
      {'1', 2800000, 1, 'N', 'N', 2000},
      {'1', 2800001, 1, 'N', 'N', 0},
      {'2', 500000, 2, 'N', 'N', 10500},  // $75 + 2 x $15
      {'2', 2000000, 2, 'N', 'N', 7500},  // $45 + 2 x $15
      {'2', 2000001, 2, 'N', 'N', 7000},  // $50 + 2 x $10
      {'2', 3200000, 2, 'N', 'N', 2500},  // $15 + 2 x $5
      {'2', 3200001, 2, 'N', 'N', 0},
      {'4', -1000000, 1, 'N', 'N', 9000},  // a loss is in the first bracket
      {' ', 500000, 1, 'N', 'N', 9000},    // any status but 1 takes the second table
      {'2', 500000, 2, 'Y', 'N', 0},       // claimed as a dependent
      // Separate returns: half, then whole dollars when rounding is on.
      {'3', 500000, 0, 'N', 'N', 3750},
      {'3', 500000, 0, 'N', 'Y', 3800},
      {'3', 2800000, 1, 'N', 'N', 2000},  // ($35 + $5) / 2
  };
  for (const CreditCase& c : cases) {
    g_money_settings.rounding = c.rounding;
    EXPECT_EQ(household_credit(c.agi, c.exemptions, c.status, c.claimed), c.credit)
        << "status " << c.status << " agi " << c.agi << " exemptions " << c.exemptions
        << " rounding " << c.rounding;
  }
}

TEST_F(TaxRulesTest, city_household_credit_brackets_exclude_their_bound) {
  const CreditCase cases[] = {
      {'1', 749999, 4, 'N', 'N', 1500},
      {'1', 750000, 4, 'N', 'N', 1000},
      {'1', 999999, 4, 'N', 'N', 1000},
      {'1', 1000000, 4, 'N', 'N', 0},
      {'2', 1499999, 3, 'N', 'N', 15000},  // 3 x $50
      {'2', 1500000, 3, 'N', 'N', 7500},   // 3 x $25
      {'5', 1749999, 3, 'N', 'N', 7500},
      {'4', 1750000, 3, 'N', 'N', 4500},  // 3 x $15
      {'2', 1999999, 3, 'N', 'N', 4500},
      {'2', 2000000, 3, 'N', 'N', 0},
      {'2', 1000000, 3, 'Y', 'N', 0},  // claimed as a dependent
      // Separate returns: half through a 50 % rate.
      {'3', 1900000, 1, 'N', 'N', 750},
      {'3', 1900000, 1, 'N', 'Y', 800},
      {'3', 1600000, 1, 'N', 'Y', 1300},  // $12.50 rounds up
  };
  for (const CreditCase& c : cases) {
    g_money_settings.rounding = c.rounding;
    EXPECT_EQ(city_household_credit(c.agi, c.exemptions, c.status, c.claimed, 'Y'), c.credit)
        << "status " << c.status << " agi " << c.agi << " exemptions " << c.exemptions
        << " rounding " << c.rounding;
  }
  EXPECT_EQ(city_household_credit(1000000, 3, '2', 'N', 'N'), 0) << "not a city resident";
  EXPECT_EQ(city_household_credit(1000000, 3, '2', 'N', ' '), 0) << "residence not answered";
}

TEST_F(TaxRulesTest, age_in_tax_year_reads_year_and_month) {
  struct Case {
    const char* date;
    int16_t age;
    int16_t month;
  } const cases[] = {
      {"01/15/34", 59, 1}, {"05/31/34", 59, 5},  {"06/01/34", 59, 6},
      {"12/31/33", 60, 12}, {" 5-01-34", 59, 5}, {"ab/01/34", 59, 0},
      {"07/04/00", 0, 7},   // year 0 gives no age
      {"  /  /  ", 0, 0},   // blank date
      {"06/01", 0, 6},      // cut short: the year is never read past the end
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    int16_t month = -1;
    EXPECT_EQ(age_in_tax_year(c.date, &month), c.age) << '"' << c.date << '"';
    EXPECT_EQ(month, c.month) << '"' << c.date << '"';
  }
  EXPECT_EQ(age_in_tax_year("01/15/34", nullptr), 59) << "the month is optional";
}

}  // namespace
