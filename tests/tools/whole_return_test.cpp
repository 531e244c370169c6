// A resident return holding every supporting form of the credits, the
// earnings taxes, the penalty and next year's estimate, made with zi93-ret
// and recomputed whole: each form gives the figures its own calculation
// gives for the same inputs, and the main form gathers them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/commands.h"
#include "support/scenario.h"

namespace {

CommandRun ret(const ProgramDirectory& dir, const std::string& command, const std::vector<std::string>& rest) {
  return run_command(ret_command(dir, command, "WHOLE.NY3", rest) + " 2>&1");
}

// Single, $30,000.00 of wages, no withholding, and beside the main form:
//  12#1  $8,000 wages + $2,000 self-employment              -> $39.20
//  12#2  $10,000 wages: $2,000 excluded, 0.45 % of $8,000    -> $36.00
//  13    $8,000 + $2,000: $3,000 excluded, 0.5 % of $7,000   -> $35.00
//  14    $500.00 paid on the second date; 11 last year's tax $1,000.00
//  8     owner's taxes $2,000.00 (household income $30,000: no credit)
//  4     $500.00 available, $1,000 of income modifications and $1,000 of
//        extra business income
//  9     a $10,000.00 preference; 5 runs 4 and 9 and drops the recapture
//  10    $40,000.00 of wages next year
const std::vector<std::string> kEntries = {
    "filing_status=1",          "income_line_1=30000.00",
    "12.nyc_e_code=1",          "12.nyc_e_wages=8000.00",
    "12.nyc_e_self_employment=2000.00",
    "12#2.nyc_e_code=1",        "12#2.nyc_e_wages=10000.00",
    "13.yk_e_code=1",           "13.yk_e_wages=8000.00",
    "13.yk_e_self_employment=2000.00",
    "14.est_2=500.00",          "11.pen_prior_year_tax=1000.00",
    "8.rp_owner_1=2000.00",     "9.mt_pref_1_b=10000.00",
    "4.ic_credit_available=500.00", "4.ic_mod_business=1000.00",
    "4.ic_extra=1000.00",       "5.f5_recapture=44.44",
    "10.es_wages=40000.00",
};

class WholeReturn : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(ret(dir_, "new", {"1"}).status, 0);
    CommandRun set = ret(dir_, "set", kEntries);
    ASSERT_EQ(set.status, 0) << set.out;
  }

  // The value shown for a named line of a form's first copy, "<missing>"
  // when there is none.
  static std::string value(const std::string& shown, int form, const std::string& name) {
    const std::string number = std::to_string(form);
    const std::string key = " " + number + " ";
    size_t at = 0;
    while ((at = shown.find(" " + name + " ", at)) != std::string::npos) {
      size_t start = shown.rfind('\n', at);
      start = start == std::string::npos ? 0 : start + 1;
      size_t end = shown.find('\n', at);
      std::string line = shown.substr(start, end - start);
      size_t first = line.find(' ');
      if (line.compare(first, key.size(), key) == 0) {
        size_t kind = line.find(' ', line.find(" " + name + " ") + name.size() + 2);
        return line.substr(kind + 1);
      }
      at = end;
    }
    return "<missing>";
  }

  struct Figure {
    int form;
    const char* name;
    const char* value;  // as show prints it: cents, or a quoted text
  };

  // Every named line is shown, so a name that is not there is a fault.
  static void expect_figures(const std::string& shown, const std::vector<Figure>& figures) {
    for (const Figure& f : figures)
      EXPECT_EQ(value(shown, f.form, f.name), f.value) << "form " << f.form << " " << f.name;
  }

  ProgramDirectory dir_;
};

TEST_F(WholeReturn, EveryFormComputesAndTheMainFormGathersThem) {
  CommandRun shown = ret(dir_, "show --recalc", {});
  ASSERT_EQ(shown.status, 0) << shown.out;
  std::string before = dir_.read_file("WHOLE.NY3");
  expect_figures(shown.out, {
      // Taxable $24,000.00 at the midpoint: $1,533.00.
      {1, "taxable_income", "2400000"},
      {1, "state_tax", "153300"},
      // Form 4: 1,000 / 31,000 = 0.032258 -> 323 basis points of $1,533 is
      // $49.5159 -> $49.52, below the $500 available.
      {4, "ic_income_all", "3100000"},
      {4, "ic_ratio", "323"},
      {4, "ic_credit_allowed", "4952"},
      {5, "f5_investment_credit", "4952"},
      {5, "f5_recapture", "0"},
      {1, "other_credits", "4952"},
      {1, "tax_after_credits", "148348"},
      // Form 9: $10,000 - $5,000 - the tax after credits $1,483.48 =
      // $3,516.52 at 6 % = $210.9912 -> $210.99; no city part.
      {9, "mt_specific_deduction", "500000"},
      {9, "mt_tax_offset", "148348"},
      {9, "mt_base", "351652"},
      {9, "mt_state_tax", "21099"},
      {5, "f5_minimum_tax", "21099"},
      {1, "other_taxes", "21099"},
      {1, "total_state_tax", "169447"},
      // Form 8: above $18,000 of household income there is no credit.
      {8, "rp_household_income", "3000000"},
      {8, "rp_credit", "0"},
      // The city copies and Yonkers: $39.20 + $36.00 and $35.00.
      {12, "nyc_e_wage_tax", "2880"},
      {12, "nyc_e_se_tax", "1040"},
      {1, "nyc_earnings_tax", "7520"},
      {13, "yk_e_exclusion", "300000"},
      {1, "yonkers_earnings_tax", "3500"},
      {1, "total_city_taxes", "11020"},
      // $1,694.47 + $110.20.
      {1, "total_tax", "180467"},
      // Form 14's payment reaches the main form and form 11; 90 % of the
      // tax is above last year's $1,000.00, which is required: $500.00
      // underpaid x 0.03988 = $19.94.
      {14, "est_total", "50000"},
      {1, "estimated_payments", "50000"},
      {1, "total_payments", "50000"},
      {11, "pen_payment_1", "50000"},
      {11, "pen_required_annual", "100000"},
      {11, "sm_underpayment", "50000"},
      {1, "penalty", "1994"},
      // $1,804.67 - $500.00 + $19.94.
      {1, "balance_due", "132461"},
      {1, "overpayment", "0"},
      // Form 10: taxable $33,400 next year, $2,246; 90 % is $2,021.40 and
      // this year's $1,694.47 is less, so that is required, in quarters of
      // $423.6175 -> $423.62 and the rest, $423.61, on the fourth.
      {10, "es_taxable_income", "3340000"},
      {10, "es_state_tax", "224600"},
      {10, "es_percent_state", "202140"},
      {10, "es_prior_state", "169447"},
      {10, "es_prior_city", "7520"},
      {10, "es_prior_yonkers", "3500"},
      {10, "es_required_state", "169447"},
      {10, "es_voucher_1_state", "42362"},
      {10, "es_voucher_3_total", "42362"},
      {10, "es_voucher_4_state", "42361"},
  });
  // Both city copies are there, and recomputing wrote nothing.
  EXPECT_NE(shown.out.find("\n2 12 14 nyc_e_tax $ 3600\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("\n1 12 14 nyc_e_tax $ 3920\n"), std::string::npos) << shown.out;
  EXPECT_EQ(dir_.read_file("WHOLE.NY3"), before);
}

// The copy box on form 10 takes this year's figures, the earnings taxes'
// from every city copy: New York City $18,000 of wages and $2,000 of
// self-employment take the $2,000 exclusion, 9000 basis points of it on the
// wages: 0.45 % of $16,200 + 0.65 % of $1,800 = $72.90 + $11.70; Yonkers
// $10,000 less $3,000 at 0.5 % = $35.00.
TEST_F(WholeReturn, TheEstimateCopiesInThisYearsFigures) {
  CommandRun set = ret(dir_, "set", {"10.es_copy_box=X"});
  ASSERT_EQ(set.status, 0) << set.out;
  CommandRun shown = ret(dir_, "show --recalc", {});
  ASSERT_EQ(shown.status, 0) << shown.out;
  expect_figures(shown.out, {
      {10, "es_copy_box", "\"\""},
      {10, "es_wages", "3000000"},
      {10, "es_other_income", "0"},
      {10, "es_nyc_wages", "1800000"},
      {10, "es_nyc_self_employment", "200000"},
      {10, "es_yonkers_wages", "800000"},
      {10, "es_yonkers_self_employment", "200000"},
      {10, "es_other_taxes", "21099"},
      {10, "es_other_credits", "4952"},
      {10, "es_nyc_earnings_tax", "8460"},
      {10, "es_yonkers_earnings_tax", "3500"},
  });
}

}  // namespace
