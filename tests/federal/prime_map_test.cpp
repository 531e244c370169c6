// The mapping tables as built from their sources: sizes, the mix of actions,
// the rows the transfer's rules depend on, and the table search.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "federal/prime_map.h"
#include "form_lines.h"

namespace {

// Returns copies of the matching rows in table order. The search keeps its place between calls, so
// the loop asks again with the same arguments until the result is negative. That final negative
// call matters: it puts the search back to the start, and leaving the loop early would make a
// repeated search begin part way down the table.
std::vector<PrimeMapRow> rows_of(int table, int form, int line) {
  std::vector<PrimeMapRow> found;
  for (int i = next_prime_row(table, form, line); i >= 0; i = next_prime_row(table, form, line))
    found.push_back(prime_table(table)[i]);
  return found;
}

TEST(PrimeTables, HaveTheirSizesAndEndRows) {
  EXPECT_EQ(prime_table_rows(kPrimeMain1), 151);
  EXPECT_EQ(prime_table_rows(kPrimeMain2), 120);
  EXPECT_EQ(prime_table_rows(kPrimeMain3), 151);
  // 32 statement rows and 357 item rows; the rest of the common table
  // would feed nothing this module uses.
  EXPECT_EQ(prime_table_rows(kPrimeCommon), 389);
  // The row count leaves out the end row, so indexing with the count lands exactly on it. The
  // scans in these tests have no other bound than its form number.
  for (int t = 0; t <= 3; ++t) EXPECT_GE(prime_table(t)[prime_table_rows(t)].federal_form, kPrimeEndForm);
  EXPECT_EQ(prime_table(4), nullptr);
}

TEST(PrimeTables, MainTableOfFormOneHasTheMixOfActions) {
  std::map<int, int> by_action;
  // Several action codes carry amounts, so they are folded into '$' before counting. The six
  // counts below add up to the table's size: 79 + 48 + 10 + 10 + 3 + 1 = 151.
  for (const PrimeMapRow* row = prime_table(kPrimeMain1); row->federal_form < kPrimeEndForm; ++row)
    ++by_action[is_amount_action(row->action) ? '$' : row->action];
  EXPECT_EQ(by_action['A'], 79);
  EXPECT_EQ(by_action['$'], 48);
  EXPECT_EQ(by_action['B'], 10);
  EXPECT_EQ(by_action['I'], 10);
  EXPECT_EQ(by_action['Y'], 3);
  EXPECT_EQ(by_action[0x80], 1);
  // The lookups above create a key when it is absent, but they name just these six, so a size of
  // six rules out a seventh kind of action.
  EXPECT_EQ(by_action.size(), 6u);
}

TEST(PrimeTables, HoldOnlyKnownActionsAndTargets) {
  // The table number doubles as the number of the New York main form it fills, which is why
  // ny_form is compared with t. Forms 9 and 16 may be reached from each of the three tables.
  for (int t = 1; t <= 3; ++t) {
    for (const PrimeMapRow* row = prime_table(t); row->federal_form < kPrimeEndForm; ++row) {
      EXPECT_TRUE(is_main_action(row->action)) << t << " " << row->federal_form << "/" << row->federal_line;
      EXPECT_TRUE(row->ny_form == t || row->ny_form == 9 || row->ny_form == 16) << row->ny_form;
      // Line numbers count from zero, so a row equal to the line count would already point past
      // the form.
      EXPECT_LT(row->ny_line, kFormLineCount[row->ny_form]);
      EXPECT_TRUE(row->target == kTargetLine || row->target == kTarget_tot_amount_a ||
                  row->target == kTarget_tot_amount_b);
      std::set<int> federal_main_forms = {1, 2, 3, 9, 18, 30, 39, 76};
      EXPECT_TRUE(federal_main_forms.count(row->federal_form)) << row->federal_form;
    }
  }
  for (const PrimeMapRow* row = prime_table(kPrimeCommon); row->federal_form < kPrimeEndForm; ++row) {
    // An unknown action gives kImportTargetCount. kTargetLine means the action alone does not
    // settle the target, so the row's own target stands. With other results the row must agree
    // with its action.
    int implied = implied_common_target(row->action);
    ASSERT_NE(implied, kImportTargetCount) << row->federal_form << "/" << row->federal_line;
    if (implied != kTargetLine) {
      EXPECT_EQ(row->target, implied);
    }
    EXPECT_EQ(row->ny_form, 0);
  }
}

// The same federal line can land differently by table: 30/15 goes to mt_pref_1_b of form 9 from
// table 1 but to mt_pref_1_a from table 3. The two sources of the child care credit go to separate
// totals, so that one can take precedence over the other instead of being added.
TEST(PrimeTables, TellingRowsOfTheMainTables) {
  struct Case {
    int table, federal_form, federal_line, action, ny_form, ny_line, target;
  } cases[] = {
      {1, 1, 1, 'A', 1, 1, kTargetLine},
      {1, 30, 15, '$', 9, line::f9::mt_pref_1_b, kTargetLine},
      {3, 30, 15, '$', 9, line::f9::mt_pref_1_a, kTargetLine},
      {1, 1, 18, 'A', 1, 12, kTargetLine},
      {2, 2, 16, 'A', 2, 12, kTargetLine},
      {3, 76, 16, 'A', 3, 12, kTargetLine},
      {2, 1, 180, '$', 2, line::f2::federal_child_care_credit, kTarget_tot_amount_b},
      {1, 39, 25, '$', 1, line::f1::federal_child_care_credit, kTarget_tot_amount_a},
      {1, 18, 13, 'I', 1, line::f1::child_care_persons, kTargetLine},
      {3, 9, 8, '$', 16, line::f16::w16_federal_reduction, kTargetLine},
      {2, 2, 159, 'Y', 2, line::f2::use_preparer, kTargetLine},
      {1, 1, 236, 'B', 1, line::f1::preparer_self_employed, kTargetLine},
      {2, 1, 133, '$', 2, line::f2::short_adjustments, kTargetLine},
  };
  for (const Case& c : cases) {
    std::vector<PrimeMapRow> found = rows_of(c.table, c.federal_form, c.federal_line);
    ASSERT_EQ(found.size(), 1u) << c.table << ": " << c.federal_form << "/" << c.federal_line;
    EXPECT_EQ(found[0].action, c.action);
    EXPECT_EQ(found[0].ny_form, c.ny_form);
    EXPECT_EQ(found[0].ny_line, c.ny_line);
    EXPECT_EQ(found[0].target, c.target);
  }
  // The short form has no long-form counterparts.
  EXPECT_TRUE(rows_of(2, 1, 110).empty());
  EXPECT_TRUE(rows_of(2, 3, 6).empty());
  EXPECT_TRUE(rows_of(2, 30, 15).empty());
}

// General actions need the target column to tell them apart: 43/26 and 44/27 are both 'A', yet one
// fills a description and the other a locality.
TEST(PrimeTables, StatementAndItemRowsOfTheCommonTable) {
  struct Case {
    int federal_form, federal_line, action, target;
  } cases[] = {
      {43, 0, '?', kTarget_imp_owner},         {43, 1, 21, kTarget_imp_sched_c},
      {43, 26, 'A', kTarget_imp_other_text_1}, {43, 29, '$', kTarget_imp_other_amount_2},
      {43, 38, 14, kTarget_imp_state_code},    {43, 45, 15, kTarget_imp_state_tax_2},
      {43, 49, 'A', kTarget_imp_locality_2},   {44, 8, 0x80, kTarget_imp_gross},
      {44, 15, 0x82, kTarget_imp_pension_mark_15}, {44, 32, 6, kTarget_imp_pension_mark_32},
      {44, 27, 'A', kTarget_imp_locality_1},   {45, 18, 12, kTarget_imp_state_tax_1},
      {34, 14, '$', kTarget_imp_gross},
  };
  for (const Case& c : cases) {
    std::vector<PrimeMapRow> found = rows_of(kPrimeCommon, c.federal_form, c.federal_line);
    ASSERT_EQ(found.size(), 1u) << c.federal_form << "/" << c.federal_line;
    EXPECT_EQ(found[0].action, c.action);
    EXPECT_EQ(found[0].target, c.target);
  }
  // Items: the amount, then its two marks.
  std::map<int, int> items;
  for (const PrimeMapRow* row = prime_table(kPrimeCommon); row->federal_form < kPrimeEndForm; ++row) {
    if (row->action != kActItem) continue;
    ++items[row->federal_form];
    int mark = row->federal_form == 4 && row->federal_line >= 39 ? 2 : row->federal_form == 71 ? 2 : 1;
    std::vector<PrimeMapRow> first = rows_of(kPrimeCommon, row->federal_form, row->federal_line + mark);
    std::vector<PrimeMapRow> second = rows_of(kPrimeCommon, row->federal_form, row->federal_line + mark + 1);
    ASSERT_EQ(first.size(), 1u) << row->federal_form << "/" << row->federal_line;
    ASSERT_EQ(second.size(), 1u) << row->federal_form << "/" << row->federal_line;
    EXPECT_EQ(implied_common_target(first[0].action), kTarget_imp_mark_1);
    EXPECT_EQ(implied_common_target(second[0].action), kTarget_imp_mark_2);
  }
  // These are 119 items, and with two mark rows each they account for the 357 item rows of the
  // table.
  EXPECT_EQ(items, (std::map<int, int>{{4, 16}, {38, 16}, {70, 42}, {71, 45}}));
}

TEST(NextPrimeRow, GivesEveryMatchInTableOrderThenStartsOver) {
  for (int table = 1; table <= 3; ++table) {
    int first = next_prime_row(table, 76, 20);
    int second = next_prime_row(table, 76, 20);
    ASSERT_GE(first, 0);
    ASSERT_GT(second, first);
    EXPECT_EQ(prime_table(table)[first].action, 'B');
    EXPECT_EQ(prime_table(table)[second].action, 0x80);
    // The two matches are used up, so this call runs into the end row. A caller that stops after
    // the second match has not yet restarted the search.
    EXPECT_EQ(next_prime_row(table, 76, 20), -1);
    // The end row put the search back to the start: the first match again.
    EXPECT_EQ(next_prime_row(table, 76, 20), first);
    EXPECT_EQ(next_prime_row(table, 76, 20), second);
    EXPECT_EQ(next_prime_row(table, 76, 20), -1);
  }
  // The dependents come from three lines, one row each.
  EXPECT_EQ(rows_of(1, 1, 80).size(), 1u);
  // A form that no row names.
  EXPECT_EQ(next_prime_row(kPrimeCommon, 60, 1), -1);
  EXPECT_EQ(next_prime_row(kPrimeMain1, 60, 1), -1);
  // A table number that does not exist gives the same answer as a line without rows.
  EXPECT_EQ(next_prime_row(7, 1, 1), -1);
}

}  // namespace
