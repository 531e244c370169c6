// What the shipped help says where the program's rule is not the one a
// preparer may expect: each page, as the viewer opens it from the compiled
// help files, states what the calculation and the editor do, and no longer
// the rule they do not follow.
#include <gtest/gtest.h>

#include <string>

#include "editor/return_fixture.h"
#include "help/help.h"
#include "help/help_file.h"

namespace {

using return_test::ReturnFixture;

class HelpStatements : public ReturnFixture {
 protected:
  void SetUp() override {
    ReturnFixture::SetUp();
    ASSERT_EQ(copy_program_files(dir_.host_root(), {kFormHelpFile, kGeneralHelpFile}), 1);
  }
  // The lines from the anchor up to the next anchor, joined with single
  // spaces, so that a phrase reads the same whichever line it breaks on.
  static std::string page_text(int anchor) {
    int end = g_help.text_end;
    const int start = g_help.anchors[anchor];
    for (int a = 0; a < kHelpAnchorCount; ++a)
      if ((g_help.anchors_given >> a & 1u) && g_help.anchors[a] > start && g_help.anchors[a] < end)
        end = g_help.anchors[a];
    std::string joined;
    char line[kHelpBufferSize];
    for (int p = start; p < end; p = next_help_line(p)) {
      help_line_text(p, line, sizeof line);
      for (const char* c = line; *c; ++c) {
        if (*c == ' ' && (joined.empty() || joined.back() == ' ')) continue;
        joined += *c;
      }
      if (!joined.empty() && joined.back() != ' ') joined += ' ';
    }
    return joined;
  }
};

TEST_F(HelpStatements, EachPageSaysWhatTheProgramDoes) {
  struct Statement {
    const char* file;
    int topic;  // 0: a general file
    int anchor;
    const char* says;
    const char* no_longer_says;  // nullptr: nothing to check
  } const statements[] = {
      // The penalty form: a payment without a date is taken as paid on time.
      {kFormHelpFile, 11, 1, "A payment without a valid date counts as paid on time", nullptr},
      {kFormHelpFile, 11, 3, "counts as paid before the first due date, on time, and so lowers the penalty",
       "count as unpaid for longer"},
      // The regular method counts days only up to the rate period's end.
      {kFormHelpFile, 11, 3, "never past the end of the column's rate period",
       "counts the days until it was paid (or April 15, 1994)"},
      // A blank preparer answer fills the block on the IT-201 only.
      {kFormHelpFile, 1, 9, "(a blank counts as Y)", nullptr},
      {kFormHelpFile, 2, 7, "a blank answer leaves the lines as they are", "a blank counts as Y"},
      {kFormHelpFile, 3, 9, "a blank answer leaves the lines as they are", "a blank counts as Y"},
      // The earnings-tax period is the period of residence.
      {kFormHelpFile, 12, 1, "give the period you lived in the City", "X for a nonresident of the City"},
      {kFormHelpFile, 12, 1, "exclusion x (12 - months) / 12", "the exclusion is prorated by them"},
      {kFormHelpFile, 13, 1, "give the period you lived in Yonkers", "X for a part-year nonresident"},
      {kFormHelpFile, 13, 1, "A whole year with the X leaves no exclusion", nullptr},
      // A statement's line cannot be typed over.
      {kFormHelpFile, 17, 1, "cannot be typed over", "the next recalculation puts the statement's total back"},
      {kFormHelpFile, 17, 1, "delete the statement with Alt-D", nullptr},
      // Item (B) is read by no calculation.
      {kFormHelpFile, 1, 2, "No computation reads this answer", "only then may page 5"},
      {kFormHelpFile, 1, 2, "clears lines 31 to 40 of page 5 when the federal return did not itemize", nullptr},
      // The pension exclusion's age.
      {kFormHelpFile, 1, 1, "59 with a birth month of January to May", "59 1/2"},
      {kFormHelpFile, 1, 4, "59 with a birth month of January to May", "59 1/2"},
      {kFormHelpFile, 3, 4, "59 with a birth month of January to May", "59 1/2"},
      // The payments list holds amounts only.
      {kFormHelpFile, 1, 8, "The list holds no dates", "the date and amount of each voucher"},
      // N on line 18 of the estimate keeps line 19.
      {kFormHelpFile, 10, 2, "N leaves line 19 as it stands", nullptr},
      // The real property tax credit's steps, its 65-or-older box and line 4.
      {kFormHelpFile, 8, 3, "an income of exactly $2,000 is still one step", "for each full $1,000"},
      {kFormHelpFile, 8, 1, "the maximum credit of page 3 is then $375", "the income table then allows"},
      {kFormHelpFile, 8, 3, "a Yes on line 4", nullptr},
      // $2,800 is the standard deduction of filing status 1 only.
      {kFormHelpFile, 1, 2, "with filing status 1 the standard deduction drops to $2,800",
       "your standard deduction drops to $2,800"},
      {kFormHelpFile, 2, 2, "with filing status 1 the standard deduction is $2,800",
       "the standard deduction is $2,800 and"},
      // The Yonkers surcharge is on the State tax less the property credit.
      {kFormHelpFile, 1, 7, "less the real property tax credit (line 70)", "computed from the net State tax"},
      {kFormHelpFile, 2, 5, "less the real property tax credit (line 32)", "(15% of the net State tax)"},
      {kFormHelpFile, 10, 3, "less the real property tax credit of line 37", nullptr},
      // The investment credit's tax includes the lump-sum special base.
      {kFormHelpFile, 4, 2, "plus the tax on the capital gain part of a lump-sum distribution",
       "Line 29 is the State tax less"},
      // When "See Pub 150" shows.
      {kFormHelpFile, 10, 4, "When the 1993 State tax of line 47 is less than the State column of line 46",
       "line 47; when New York AGI is over"},
      // The worksheet line of the IT-200 is not its last.
      {kFormHelpFile, 10, 1, "the line above the amount you owe on IT-200",
       "on the last line of the credits and payments page"},
      // The IT-200's own dependent question.
      {kFormHelpFile, 2, 2, "Y when the federal return shows you as a dependent", nullptr},
      // The thin pages of the statement and the schedule.
      {kFormHelpFile, 17, 2, "Tab moves five columns inside it", nullptr},
      {kFormHelpFile, 17, 3, "count in the total at the top", nullptr},
      {kFormHelpFile, 18, 2, "Whose: 1 the taxpayer's (a blank becomes 1), 2 the spouse's, 3 joint", nullptr},
      {kFormHelpFile, 18, 3, "the other income line of the return keeps the total you type there", nullptr},
      // The general topics.
      {kGeneralHelpFile, 0, 6, "overpayment or balance due", "refund or balance due"},
      {kGeneralHelpFile, 0, 3, "opens that line's own statement at once", "statements; schedules of other income"},
      {kGeneralHelpFile, 0, 1, "Tab and Shift-Tab move five columns", nullptr},
  };
  for (const Statement& s : statements) {
    SCOPED_TRACE(std::string(s.file) + " topic " + std::to_string(s.topic) + " page " +
                 std::to_string(s.anchor) + ": " + s.says);
    ASSERT_EQ(load_help_text(s.topic, s.file), 0);
    ASSERT_TRUE(g_help.anchors_given >> s.anchor & 1u);
    const std::string text = page_text(s.anchor);
    EXPECT_NE(text.find(s.says), std::string::npos) << text;
    if (s.no_longer_says) {
      EXPECT_EQ(text.find(s.no_longer_says), std::string::npos) << text;
    }
  }
}

}  // namespace
