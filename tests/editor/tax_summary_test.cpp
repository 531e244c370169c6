// The tax summary (Alt-T) of a saved return that holds every supporting
// form, loaded from the return list: its thirteen figures are the main
// form's computed lines as zi93-ret recomputes the same file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/commands.h"
#include "support/scenario.h"

namespace {

std::string run_ret(const ProgramDirectory& dir, const std::string& command,
                    const std::vector<std::string>& rest, int* status) {
  CommandRun run = run_command(ret_command(dir, command, "SUMMARY.NY3", rest) + " 2>&1");
  *status = run.status;
  return run.out;
}

// A main-form amount (cents) from show's output; every named line is shown,
// so one that is not there fails the test.
long main_amount(const std::string& shown, const std::string& name) {
  std::string key = "\n0 1 ";
  for (size_t at = shown.find(key); at != std::string::npos; at = shown.find(key, at + 1)) {
    size_t end = shown.find('\n', at + 1);
    std::string line = shown.substr(at + 1, end - at - 1);
    std::string piece = " " + name + " $ ";
    size_t found = line.find(piece);
    if (found != std::string::npos) return std::strtol(line.c_str() + found + piece.size(), nullptr, 10);
  }
  ADD_FAILURE() << "no main-form line " << name;
  return 0;
}

// An amount as the summary's fields show it: blank when zero.
std::string shown_amount(long cents) {
  if (cents == 0) return "";
  char text[32];
  std::snprintf(text, sizeof text, "%s%ld.%02ld", cents < 0 ? "-" : "", std::labs(cents) / 100,
                std::labs(cents) % 100);
  return text;
}

std::string trimmed(std::string s) {
  s.erase(0, s.find_first_not_of(' '));
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

TEST(TaxSummaryOfAWholeReturn, ShowsTheComputedFiguresOfTheLoadedReturn) {
  ProgramDirectory dir;
  int status = 0;
  run_ret(dir, "new", {"1"}, &status);
  ASSERT_EQ(status, 0);
  // Credits, a minimum tax, both earnings taxes with two city copies, a
  // penalty and next year's estimate, so that every sum has parts.
  std::string set = run_ret(dir, "set",
                            {"filing_status=1", "income_line_1=30000.00", "12.nyc_e_code=1",
                             "12.nyc_e_wages=8000.00", "12.nyc_e_self_employment=2000.00",
                             "12#2.nyc_e_code=1", "12#2.nyc_e_wages=10000.00", "13.yk_e_code=1",
                             "13.yk_e_wages=8000.00", "13.yk_e_self_employment=2000.00", "14.est_2=500.00",
                             "11.pen_prior_year_tax=1000.00", "8.rp_owner_1=2000.00",
                             "9.mt_pref_1_b=10000.00", "4.ic_credit_available=500.00",
                             "4.ic_mod_business=1000.00", "4.ic_extra=1000.00", "10.es_wages=40000.00"},
                            &status);
  ASSERT_EQ(status, 0) << set;
  std::string shown = run_ret(dir, "show --recalc", {}, &status);
  ASSERT_EQ(status, 0) << shown;

  auto a = [&](const char* name) { return main_amount(shown, name); };
  const long figures[13] = {
      a("federal_agi"),
      a("agi_with_additions") - a("total_subtractions") - a("federal_agi"),
      a("ny_agi"),
      a("deduction"),
      a("dependent_exemption_amount"),
      a("taxable_income"),
      a("state_tax") + a("other_taxes"),
      a("nyc_tax") + a("nyc_earnings_tax") + a("nyc_other_taxes") + a("yonkers_surcharge") +
          a("yonkers_earnings_tax") + a("other_city_tax"),
      a("child_care_credit") + a("household_credit_amount") + a("other_credits") + a("nyc_household_credit"),
      a("total_payments"),
      a("penalty"),
      a("overpayment"),
      a("balance_due"),
  };
  // The sums that draw on the supporting forms: $1,533.00 + the minimum tax
  // $210.99; $75.20 of New York City and $35.00 of Yonkers earnings tax; the
  // investment credit $49.52; the penalty $19.94.
  EXPECT_EQ(figures[6], 174399);
  EXPECT_EQ(figures[7], 11020);
  EXPECT_EQ(figures[8], 4952);
  EXPECT_EQ(figures[10], 1994);

  ScenarioResult r = run_scenario(dir, "2<Enter><A-t><dump><Down><dump>", {"--arg", "1"});
  ASSERT_GE(r.dumps.size(), 2u) << r.output;
  const ScreenDump& summary = r.dumps[0];
  ASSERT_TRUE(summary.contains("TAX SUMMARY")) << r.output;
  EXPECT_NE(summary.rows[0].find("[SUMMARY ]"), std::string::npos) << summary.rows[0];
  // The figures stand one to a row from row 7, right-aligned in the box.
  for (int i = 0; i < 13; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(trimmed(summary.text(7 + i, 50, 14)), shown_amount(figures[i])) << summary.rows[6 + i];
  }
  // Any key goes back to the form.
  EXPECT_FALSE(r.dumps[1].contains("TAX SUMMARY"));
}

// At the top of the amount range the summary's sums stay there instead of
// wrapping, and the bottom bar shows a figure too wide for its field as
// stars, never its last digits. A typed figure past the range is refused.
TEST(TaxSummaryOfAWholeReturn, SumsAndTheBottomBarHoldAtTheAmountLimit) {
  ProgramDirectory dir;
  int status = 0;
  run_ret(dir, "new", {"1"}, &status);
  ASSERT_EQ(status, 0);
  std::string set =
      run_ret(dir, "set", {"income_line_1=50000.00", "other_taxes=21474836.47"}, &status);
  ASSERT_EQ(status, 0) << set;
  std::string before = dir.read_file("SUMMARY.NY3");
  for (const char* typed : {"income_line_1=25000000", "income_line_1=123456789"}) {
    std::string refused = run_ret(dir, "set", {typed}, &status);
    EXPECT_EQ(status, 1) << typed;
    EXPECT_NE(refused.find("Invalid value"), std::string::npos) << refused;
  }
  EXPECT_EQ(dir.read_file("SUMMARY.NY3"), before);

  ScenarioResult r = run_scenario(dir, "2<Enter><dump><A-t><dump>", {"--arg", "1"});
  ASSERT_GE(r.dumps.size(), 2u) << r.output;
  // state tax 3108.00 + other taxes 21474836.47, held to the limit.
  EXPECT_EQ(trimmed(r.dumps[1].text(13, 50, 14)), "21474836.47") << r.output;
  EXPECT_EQ(r.dumps[0].text(24, 4, 17), "TAX =      ******") << r.dumps[0].rows[23];
  EXPECT_EQ(r.dumps[0].rows[23].find("1474836"), std::string::npos) << r.dumps[0].rows[23];
}

}  // namespace
