// Deleting forms (Alt-D) from inside a supporting copy's editor, through the
// scripted runner: the editor must go on with its own copy or leave when
// that copy is gone, however the copy table was renumbered.
#include <gtest/gtest.h>

#include <string>

#include "support/scenario.h"

namespace {

// A new long-form return with two statements on page 3: line 1 (wages)
// totals 10.00, line 2 (interest) 5.00. The editor ends on the main form.
const std::string kTwoStatements =
    "1<PgDn><PgDn>"
    "<F6>WAGES<Enter>ACME<Enter>10<Enter><F10>"
    "<Down><F6>BANKS<Enter>FIRST<Enter>5<Enter><F10>";

TEST(DeleteFormsInsideACopy, DeletingTheOpenStatementLeavesIt) {
  ProgramDirectory dir;
  // Back into the wages statement, then delete it (row 1 of the list).
  ScenarioResult r = run_scenario(dir, kTwoStatements + "<Up><F6><A-d><Down> <Enter>y<dump><Down><F6><dump>",
                                  {"--arg", "1"});
  ASSERT_EQ(r.dumps.size(), 3u) << r.output;
  const ScreenDump& back = r.dumps[0];
  EXPECT_TRUE(back.contains("IT-201 Resident Long Form")) << r.output;
  EXPECT_FALSE(back.contains("SUPPORTING STATEMENT")) << r.output;
  EXPECT_TRUE(back.contains("2 Taxable interest income ..................................  *         5.00"))
      << r.output;
  // The interest statement is still whole.
  EXPECT_TRUE(r.dumps[1].contains("Statement for IT-201 Resident Long Form Line 2")) << r.output;
  EXPECT_TRUE(r.dumps[1].contains("BANKS")) << r.output;
}

TEST(DeleteFormsInsideACopy, DeletingAnEarlierCopyKeepsTheOpenOne) {
  ProgramDirectory dir;
  // Inside the interest statement, delete the wages statement before it:
  // the interest statement becomes the form's first copy and stays open.
  ScenarioResult r = run_scenario(dir, kTwoStatements + "<F6><A-d><Down> <Enter>y<dump>", {"--arg", "1"});
  ASSERT_EQ(r.dumps.size(), 2u) << r.output;
  const ScreenDump& still = r.dumps[0];
  EXPECT_TRUE(still.contains("Statement for IT-201 Resident Long Form Line 2")) << r.output;
  EXPECT_TRUE(still.contains("BANKS")) << r.output;
}

}  // namespace
