// The running total the editor shows on a statement while it is filled in:
// rows whose sum passes the amount range show the range's limit, as the
// calculation's own total does, never a wrapped figure.
#include <gtest/gtest.h>

#include <string>

#include "calc/line_checks.h"
#include "editor/form_editor.h"
#include "editor/return_fixture.h"
#include "store/return_in_memory.h"
#include "support/fake_console.h"

namespace return_test {
namespace {

class StatementTotal : public ReturnFixture {};

TEST_F(StatementTotal, ASumPastTheAmountRangeShowsItsLimit) {
  const struct {
    Amount first, second;
    const char* shown;
  } cases[] = {
      {1000000000, 1000000000, "20000000.00"},
      {2000000000, 2000000000, "21474836.47"},
      {-2000000000, -2000000000, "-21474836.48"},
  };
  int statement = support_of(0, kStatementLines[0]);
  ASSERT_GE(statement, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    set_statement_row(statement, ref::f17::item_1_description, "A", ref::f17::item_1_amount, c.first);
    set_statement_row(statement, ref::f17::item_2_description, "B", ref::f17::item_2_amount, c.second);
    const LineRecord total = g_return.form_tables.lines[kStatementTotalLine];
    set_keys({kKeyDown, kKeyEsc});
    edit_form_copy(statement);
    const std::string shown = c.shown;
    ASSERT_LE(shown.size(), total.width);
    EXPECT_EQ(screen_text(total.row, total.column, total.width),
              std::string(total.width - shown.size(), ' ') + shown);
  }
}

}  // namespace
}  // namespace return_test
