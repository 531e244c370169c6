// The recalculation driver: the order in which a full recalculation and a
// recalculation up the parent chain compute copies, and the statement
// totals that reach their parent lines, rounded or not.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "calc/recalc.h"
#include "editor/return_fixture.h"
#include "money/money.h"
#include "store/return_in_memory.h"

namespace return_test {
namespace {

class Recalc : public ReturnFixture {
 protected:
  static std::vector<int> computed() {
    return std::vector<int>(g_recalculation_log.copies, g_recalculation_log.copies + g_recalculation_log.count);
  }
  // A statement on the main form's first income line, with one on its first
  // row and one on that one's first row: indices 1, 2 and 3.
  static void make_nested_statements(int depth) {
    int copy = 0;
    int line = kStatementLines[0];
    for (int d = 1; d <= depth; ++d) {
      copy = support_of(copy, line);
      ASSERT_EQ(copy, d);
      line = line::f17::item_1_amount;
    }
  }
};

// The calculations draw nothing; the editor puts up the notice.
TEST_F(Recalc, AReturnWithOnlyTheMainFormComputesItOnceAndDrawsNothing) {
  for (int column = 1; column <= 54; ++column) g_screen.cells[23][column - 1].ch = '#';
  EXPECT_EQ(recalculate_all(), 0);
  EXPECT_EQ(computed(), std::vector<int>{0});
  EXPECT_EQ(screen_text(24, 1, 54), std::string(54, '#'));
}

TEST_F(Recalc, AFullRecalculationGoesBackwardThenForward) {
  make_nested_statements(2);
  set_statement_row(2, ref::f17::item_1_description, "", ref::f17::item_1_amount, 250);
  set_statement_row(1, ref::f17::item_2_description, "", ref::f17::item_2_amount, 100);
  recalculate_all();
  EXPECT_EQ(computed(), (std::vector<int>{2, 1, 0, 1, 2}));
  // The inner statement stands behind the outer one and still reaches the
  // main form in one recalculation.
  EXPECT_EQ(main_amount(kStatementLines[0]), 350);
}

TEST_F(Recalc, RecalculateGoesUpTheChainAndEndsWithTheStartingCopyCurrent) {
  make_nested_statements(3);
  set_statement_row(3, ref::f17::item_1_description, "", ref::f17::item_1_amount, 125);
  make_resident(1);
  recalculate(3);
  EXPECT_EQ(computed(), (std::vector<int>{3, 2, 1, 0}));
  EXPECT_EQ(main_amount(kStatementLines[0]), 125);
  EXPECT_EQ(g_return.store.resident_definition, kStatementForm);
  EXPECT_EQ(g_return.catalog[kStatementForm].resident_copy, 3);
  EXPECT_EQ(g_return.active.form, kStatementForm);
}

struct Total {
  const char* name;
  int inner;           // 1: the statement totalled hangs on a statement's row
  char rounding;
  LineRef row_a_description;
  const char* description_a;
  LineRef row_a_amount;
  Amount amount_a;
  Amount amount_b;     // on the second row
  Amount parent_after;  // the parent line starts at 777
  Amount total;
};

const Total kTotals[] = {
    {"rounded to a form line", 0, 'Y', ref::f17::item_1_description, "", ref::f17::item_1_amount, 1050, 20, 1100,
     1070},
    {"unrounded into a statement row", 1, 'Y', ref::f17::item_1_description, "", ref::f17::item_1_amount, 1050, 20,
     1070, 1070},
    {"without rounding", 0, 'N', ref::f17::item_1_description, "", ref::f17::item_1_amount, 1050, 20, 1070, 1070},
    {"an empty statement leaves the parent alone", 0, 'Y', ref::f17::item_45_description, "",
     ref::f17::item_45_amount, 0, 0, 777, 0},
    {"a description alone writes 0", 0, 'Y', ref::f17::item_45_description, "NOTE", ref::f17::item_45_amount, 0, 0, 0,
     0},
    {"amounts that cancel still count", 0, 'N', ref::f17::item_31_description, "", ref::f17::item_31_amount, 500,
     -500, 0, 0},
};

void PrintTo(const Total& t, std::ostream* os) { *os << t.name; }

class RecalcTotal : public Recalc, public ::testing::WithParamInterface<Total> {};

TEST_P(RecalcTotal, CarriesTheTotalToTheParentLine) {
  const Total& t = GetParam();
  make_nested_statements(t.inner ? 2 : 1);
  int statement = t.inner ? 2 : 1;
  g_money_settings.rounding = t.rounding;
  if (t.inner) {
    set_statement_row(1, ref::f17::item_1_description, "", ref::f17::item_1_amount, 777);
  } else {
    set_main_amount(kStatementLines[0], 777);
  }
  set_statement_row(statement, t.row_a_description, t.description_a, t.row_a_amount, t.amount_a);
  set_statement_row(statement, ref::f17::item_2_description, "", ref::f17::item_2_amount, t.amount_b);

  make_resident(statement);
  calculate_copy(statement);

  EXPECT_EQ(g_return.store.resident_definition, kStatementForm);
  EXPECT_EQ(g_return.catalog[kStatementForm].resident_copy, statement);
  EXPECT_EQ(line_amount(ref::f17::statement_total), t.total);
  if (t.inner) {
    make_resident(1);
    EXPECT_EQ(line_amount(ref::f17::item_1_amount), t.parent_after);
  } else {
    EXPECT_EQ(main_amount(kStatementLines[0]), t.parent_after);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RecalcTotal, ::testing::ValuesIn(kTotals),
                         [](const ::testing::TestParamInfo<Total>& info) {
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (c == ' ' || c == ',') c = '_';
                           return name;
                         });

}  // namespace
}  // namespace return_test
