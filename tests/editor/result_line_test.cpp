// Row 24 around a recalculation: the notice while the whole return is
// computed, the result line, and the message of a copy that could not be
// swapped in, which the calculations hand back rather than show.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "calc/recalc.h"
#include "editor/result_line.h"
#include "editor/return_fixture.h"
#include "store/return_in_memory.h"

namespace return_test {
namespace {

std::string g_row_24_when_shown;
void note_row_24() { g_row_24_when_shown = screen_text(24, 1, 54); }

// Row 24, columns 1 to 53, with the texts placed at their columns.
std::string summary_row(std::initializer_list<std::pair<int, std::string>> texts) {
  std::string row(53, ' ');
  for (const auto& [column, text] : texts) row.replace(column - 1, text.size(), text);
  return row;
}

using ResultLine = ReturnFixture;

TEST_F(ResultLine, TheWholeReturnIsComputedUnderTheNotice) {
  g_fake_console.on_present = note_row_24;
  recalculate_with_notice();
  EXPECT_EQ(g_recalculation_log.count, 1);
  EXPECT_EQ(g_row_24_when_shown.substr(2, 16), "Re-calculating..");
  EXPECT_EQ(screen_text(24, 1, 54), std::string(54, ' '));
}

TEST_F(ResultLine, TheSummaryShowsTheTaxAndTheOverpaymentOrBalance) {
  for (int column = 1; column <= 60; ++column) g_screen.cells[23][column - 1].ch = '#';
  g_ui.current_attr = g_attrs.normal;
  set_line_amount(ref::f1::total_tax, 237000);
  set_line_amount(ref::f1::overpayment, 3000);
  show_return_summary();
  EXPECT_EQ(screen_text(24, 1, 53), summary_row({{4, "TAX = "}, {15, "   2370.00"},
                                                 {25, "  OVERPAID = "}, {38, "     30.00"}}));
  EXPECT_EQ(screen_text(24, 54, 7), "#######");
  EXPECT_EQ(g_ui.current_attr, g_attrs.message);
  EXPECT_EQ(g_screen.cells[23][3].attr, g_attrs.message);

  set_line_amount(ref::f1::overpayment, 0);
  set_line_amount(ref::f1::balance_due, 12345);
  show_return_summary();
  EXPECT_EQ(screen_text(24, 1, 53), summary_row({{4, "TAX = "}, {15, "   2370.00"},
                                                 {25, "  BALANCE DUE = "}, {41, "    123.45"}}));
}

// Two city copies; the work file then lies in a directory that does not
// exist, so the first swap fails. The calculation draws nothing and hands
// the message back; the editor's recalculation shows it once.
TEST_F(ResultLine, ACopyThatCannotBeSwappedInIsReportedByTheEditorNotByTheCalculation) {
  g_return.catalog[12].max_copies = 2;
  ASSERT_GE(create_support_copy(12, 0, kCityLine), 1);
  ASSERT_GE(create_support_copy(12, 0, kCityLine), 1);
  std::strcpy(g_return.work_file.path, "C:\\ZSNONE\\NONE\\TEMP!.S93");
  reset_console_screen();
  g_ui.message_pending = 0;

  EXPECT_EQ(recalculate_all(), kMsgTempStorage);
  EXPECT_EQ(g_return.work_file.trouble, 0);
  EXPECT_EQ(g_ui.message_pending, 0);
  EXPECT_EQ(screen_text(24, 1, 60), std::string(60, ' '));

  recalculate_with_notice();
  EXPECT_EQ(g_ui.message_pending, 1);
  EXPECT_EQ(screen_text(24, 3, 20), std::string(message_entry(kMsgTempStorage) + 1).substr(0, 20));
}

}  // namespace
}  // namespace return_test
