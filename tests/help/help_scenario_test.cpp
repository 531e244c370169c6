// Help and the review through the whole program under zi93-script: F1 on a
// form's page, the viewer's keys, Alt-K on a saved return, a missing help
// file, and the printed review on LPT1.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "help/help.h"
#include "help/review_report.h"
#include "screens/help_viewer.h"
#include "support/commands.h"
#include "support/fake_console.h"
#include "support/scenario.h"
#include "ui/screen.h"

namespace {

// Saves a long-form return SMITH.NY3 with the values typed in by zi93-ret.
void make_return(const ProgramDirectory& dir, const std::vector<std::string>& values) {
  auto run = [&](const std::string& verb, const std::vector<std::string>& rest) {
    return run_command(ret_command(dir, verb, "SMITH.NY3", rest) + " >/dev/null 2>&1").status;
  };
  ASSERT_EQ(run("new", {"1"}), 0);
  ASSERT_EQ(run("set", values), 0);
}

const std::vector<std::string> kFilledSingle = {
    "taxpayer_first_name=JOHN", "taxpayer_last_name=SMITH", "taxpayer_ssn=123456789",
    "mailing_address=12 MAIN ST", "mailing_city=ALBANY", "mailing_state=NY", "mailing_zip=12207",
    "county=ALBANY", "school_district_name=ALBANY CITY", "school_code=011", "filing_status=1"};

// The text of a row of the viewer's box.
std::string box_row(const ScreenDump& dump, int row) { return trimmed(dump.text(row, kHelpTextColumn, 56)); }

TEST(HelpScenario, F1OnAPageOpensTheFormsHelpAtThatPage) {
  ProgramDirectory dir;
  ScenarioResult r = run_scenario(dir, "1<A-2><F1><dump>1<dump><Esc><dump>", {"--arg", "1", "--attrs"});
  ASSERT_GE(r.dumps.size(), 3u) << r.output;
  EXPECT_TRUE(r.dumps[0].contains("Help for this form, at this page"));
  EXPECT_EQ(r.dumps[0].text(25, 73, 8), "F0Return");
  const ScreenDump& help = r.dumps[1];
  EXPECT_EQ(box_row(help, kHelpFirstRow), "PAGE 2: FILING STATUS AND OTHER INFORMATION") << r.output;
  // The heading is highlighted; the switch back draws its space in the
  // normal attribute of the page.
  set_default_attributes('C');
  EXPECT_EQ(help.attr(kHelpFirstRow, kHelpTextColumn), g_attrs.menu_key);
  EXPECT_EQ(help.attr(kHelpFirstRow, kHelpTextColumn + 43), g_attrs.menu);
  EXPECT_EQ(help.attr(kHelpFirstRow + 1, kHelpTextColumn), g_attrs.menu);
  // Esc leaves the viewer and the help menu: page 2 of the form again.
  EXPECT_TRUE(r.dumps[2].contains("Filing status and other information"));
  EXPECT_FALSE(r.dumps[2].contains("PAGE 2: FILING STATUS"));
  EXPECT_NE(r.dumps[2].text(24, 69, 11).find("PG  2 of  9"), std::string::npos) << r.dumps[2].text(24, 1, 80);
}

TEST(HelpScenario, TheMenuRunsOneChoiceAndLeavesWithItsKeys) {
  struct Case {
    const char* keys;
    const char* top;  // the viewer's first line; "" = back at the form
  } const cases[] = {
      {"3", "EDITOR KEYS"},
      {"4", "ENTERING VALUES"},
      {"5", "SUPPORTING FORMS, STATEMENTS AND COPIES"},
      {"6", "PRINTING"},
      {"7", "SAVING, LOADING AND THE LIST OF RETURNS"},
      {"8", "CALCULATOR, TAX SUMMARY AND SETUP"},
      {"<Down><Down><Enter>", "EDITOR KEYS"},
      {"q", ""},
      {"<F10>", ""},
      {"<Esc>", ""},
  };
  ProgramDirectory dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ScenarioResult r = run_scenario(dir, std::string("1<F1>") + c.keys + "<dump>", {"--arg", "1"});
    ASSERT_GE(r.dumps.size(), 1u) << r.output;
    if (c.top[0]) {
      EXPECT_EQ(box_row(r.dumps[0], kHelpFirstRow), c.top);
    } else {
      EXPECT_FALSE(r.dumps[0].contains("Help for this form"));
      EXPECT_TRUE(r.dumps[0].contains("Your first name and initial"));
    }
  }
}

// The help of the form on screen when the file is missing, and when it has
// no topic for the form (a header of offsets 0): the message on row 24 and
// the form's page left as it was.
TEST(HelpScenario, AMissingHelpFileOrTopicIsReported) {
  struct Case {
    const char* name;
    bool remove_file;
    const char* message;
  } const cases[] = {
      {"no help file", true, "Help file must be installed on hard drive"},
      {"no topic for the form", false, "Help not available for this topic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramDirectory dir;
    if (c.remove_file) dir.remove("ZI93.H93");
    else dir.write_file("ZI93.H93", std::string(76, '\0'));
    ScenarioResult r = run_scenario(dir, "1<F1>1<dump>", {"--arg", "1"});
    ASSERT_GE(r.dumps.size(), 1u) << r.output;
    EXPECT_NE(r.dumps[0].text(24, 1, 80).find(c.message), std::string::npos) << r.output;
    EXPECT_FALSE(r.dumps[0].contains(kHelpEndNotice));
    EXPECT_TRUE(r.dumps[0].contains("Your first name and initial"));
  }
}

// The viewer's keys on a help text of 40 numbered lines after two lines
// before anchor 1, opened at anchor 4 (the printing topic).
TEST(HelpScenario, EveryViewerKeyMovesThePageOrBeeps) {
  ProgramDirectory dir;
  std::string text = "BEFORE 1\xFF" "BEFORE 2\xFF-\x01";
  for (int i = 1; i <= 40; ++i) {
    char line[16];
    std::snprintf(line, sizeof line, "LINE %02d\xFF", i);
    if (i == 10) text += "-\x04";
    text += line;
  }
  dir.write_file("NYSCRN2.H93", text + "~");
  struct Step {
    const char* key;
    const char* top;
    int beeps;
  } const steps[] = {
      {"", "LINE 10", 0},      {"<Down>", "LINE 11", 0}, {"<Up>", "LINE 10", 0},
      {"<Home>", "LINE 01", 0}, {"<Up>", "LINE 01", 1},  {"<PgUp>", "LINE 01", 1},
      {"<PgDn>", "LINE 21", 0}, {"<PgDn>", "LINE 21", 1}, {"<PgUp>", "LINE 01", 0},
      {"<End>", "LINE 21", 0},  {"<Up>", "LINE 20", 0},  {"<PgUp>", "LINE 01", 0},
      {"<End><Down>", "LINE 22", 0}, {"x", "LINE 22", 1}, {"<F3>", "LINE 22", 1},
  };
  std::string keys = "1<F1>6";
  for (const Step& step : steps) keys += std::string(step.key) + "<dump>";
  ScenarioResult r = run_scenario(dir, keys + "<F10><dump>", {"--arg", "1"});
  ASSERT_GE(r.dumps.size(), std::size(steps) + 1) << r.output;
  int beeps = r.dumps[0].beeps;
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(std::string("after ") + steps[i].key);
    const ScreenDump& dump = r.dumps[i];
    EXPECT_EQ(box_row(dump, kHelpFirstRow), steps[i].top);
    EXPECT_EQ(dump.beeps - beeps, steps[i].beeps);
    beeps = dump.beeps;
    // The end notice stands on the pages that reach the last line.
    bool at_end = false;
    for (int row = kHelpFirstRow; row < kHelpFirstRow + kHelpPageLines; ++row) at_end |= box_row(dump, row) == "LINE 40";
    EXPECT_EQ(dump.text(kHelpBoxBottom, kHelpEndNoticeColumn, 19) == kHelpEndNotice, at_end);
  }
  // Down goes on to the last line alone, and beeps there.
  std::string downs = "1<F1>6<End>";
  for (int i = 0; i < 19; ++i) downs += "<Down>";
  ScenarioResult last = run_scenario(dir, downs + "<dump><Down><dump>", {"--arg", "1"});
  ASSERT_GE(last.dumps.size(), 2u) << last.output;
  EXPECT_EQ(box_row(last.dumps[0], kHelpFirstRow), "LINE 40");
  EXPECT_EQ(box_row(last.dumps[1], kHelpFirstRow), "LINE 40");
  EXPECT_EQ(last.dumps[1].beeps - last.dumps[0].beeps, 1);
  // F10 left the viewer and the menu.
  EXPECT_TRUE(r.dumps[std::size(steps)].contains("Your first name and initial"));
}

TEST(HelpScenario, AltKOnAFilledSingleReturnHasNothingToReportAndRemovesTheReport) {
  ProgramDirectory dir;
  make_return(dir, kFilledSingle);
  ScenarioResult r = run_scenario(dir, "2<Enter><A-k><dump><Esc><dump>", {"--arg", "1"});
  ASSERT_GE(r.dumps.size(), 2u) << r.output;
  EXPECT_EQ(box_row(r.dumps[0], kHelpFirstRow), kNothingToReport) << r.output;
  EXPECT_EQ(box_row(r.dumps[0], kHelpFirstRow + 1), "");
  EXPECT_EQ(r.dumps[0].text(25, 9, 8), "F2Print ");
  EXPECT_FALSE(r.dumps[1].contains(kNothingToReport));
  EXPECT_FALSE(dir.exists(kReviewReportFile));
}

TEST(HelpScenario, AReportThatCannotBeCreatedShowsNothing) {
  ProgramDirectory dir;
  // A directory of the report's name: the file cannot be created there.
  ASSERT_EQ(std::system(("mkdir '" + dir.file(kReviewReportFile) + "'").c_str()), 0);
  ScenarioResult r = run_scenario(dir, "1<A-k><dump><F1><dump>", {"--arg", "1"});
  ASSERT_GE(r.dumps.size(), 2u) << r.output;
  EXPECT_FALSE(r.dumps[0].contains(kHelpEndNotice));
  EXPECT_TRUE(r.dumps[0].contains("Your first name and initial"));
  EXPECT_NE(r.dumps[0].text(25, 1, 80).find("F1 Help"), std::string::npos) << r.dumps[0].text(25, 1, 80);
  // The main screens file is back: the help menu still comes up.
  EXPECT_TRUE(r.dumps[1].contains("Help for this form"));
}

TEST(HelpScenario, TheHelpMenuAndTheEditorMenuRunTheReviewToo) {
  ProgramDirectory dir;
  for (const char* keys : {"1<F1>2<dump><F10><dump>", "1<F5>k<dump><F10><dump>"}) {
    SCOPED_TRACE(keys);
    ScenarioResult r = run_scenario(dir, keys, {"--arg", "1"});
    ASSERT_GE(r.dumps.size(), 2u) << r.output;
    // An empty return: the address is the first finding.
    EXPECT_EQ(box_row(r.dumps[0], kHelpFirstRow), "MAILING ADDRESS INCOMPLETE");
    EXPECT_TRUE(r.dumps[1].contains("Your first name and initial"));
    EXPECT_FALSE(dir.exists(kReviewReportFile));
  }
}

// Printed on LPT1: the heading with the return's name, the lines ended by
// CR LF, a form feed after 55 lines and at the end.
TEST(HelpScenario, ThePrintedReviewHasItsHeadingOnEveryPage) {
  const std::string heading = "(1993)          TAX RETURN REVIEW\r\nSMITH, JOHN\r\n\r\n\r\n";
  struct Case {
    int message_lines;  // the report adds a line of one space
    std::string expected;
  };
  std::string three = heading + "LINE 1\r\nLINE 2\r\n \r\n\f";
  std::string fifty_six = heading;
  for (int i = 1; i <= 55; ++i) fifty_six += "LINE " + std::to_string(i) + "\r\n";
  fifty_six += " \r\n\f" + heading + "\f";
  const Case cases[] = {{2, three}, {55, fifty_six}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message_lines);
    ProgramDirectory dir;
    // The return's only finding is the missing county.
    std::vector<std::string> values = kFilledSingle;
    values.push_back("county=");
    make_return(dir, values);
    std::string messages = "#006\n";
    for (int i = 1; i <= c.message_lines; ++i) messages += "LINE " + std::to_string(i) + "\n";
    dir.write_file(kReviewMessageFile, messages);
    ScenarioResult r =
        run_scenario(dir, "2<Enter><A-k><F2><dump>", {"--arg", "1", "--lpt", dir.file("LPT1.PRN")});
    ASSERT_GE(r.dumps.size(), 1u) << r.output;
    EXPECT_EQ(dir.read_file("LPT1.PRN"), c.expected);
    EXPECT_FALSE(dir.exists(kReviewReportFile));
  }
}

}  // namespace
