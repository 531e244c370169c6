// Print jobs and attached statements on a return in memory, with a one-page
// print file per form that prints the form's row: the print order, copies
// and passes, the statements setting, selected forms, the copies printed
// through a field code, blank forms, and the statement pages.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "editor/return_fixture.h"
#include "files/return_memory.h"
#include "form_lines.h"
#include "print/field_codes.h"
#include "print/print_engine.h"
#include "print/print_fixture.h"
#include "print/print_job.h"
#include "print/print_jobs.h"
#include "print/print_marks.h"
#include "print/print_options.h"
#include "print/print_output.h"
#include "print/printer_driver.h"
#include "print/statements.h"
#include "screens/print_dialogs.h"
#include "screens/print_questions_screen.h"
#include "store/return_in_memory.h"

namespace {

using namespace return_test;

// The printed lines without their trailing blanks, empty lines left out,
// a form feed as "<FF>".
std::vector<std::string> transcript(const std::string& bytes) {
  std::vector<std::string> lines;
  std::string line;
  auto end_line = [&]() {
    line = trimmed(line);
    if (!line.empty()) lines.push_back(line);
    line.clear();
  };
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\f') {
      end_line();
      lines.push_back("<FF>");
    } else if (c == '\n') {
      end_line();
    } else if (c != '\r') {
      line += c;
    }
  }
  end_line();
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "|";
  return s;
}

// Only the lines that name a printed form ("F7"), in order.
std::string forms_printed(const std::string& bytes) {
  std::string s;
  for (const std::string& l : transcript(bytes))
    if (l.size() >= 2 && l[0] == 'F' && l[1] >= '0' && l[1] <= '9') s += l + " ";
  return s;
}

class Jobs : public ReturnFixture {
 protected:
  void SetUp() override {
    ReturnFixture::SetUp();
    g_print_job.questions = &screen_print_questions();
    clear_control_codes();
    // Print to file; pages with no field on them print too.
    prepare_print_settings("11NN1YNYYYN1YNN1Y");
    for (int row = 1; row < kFormCount; ++row) write_form_file(row, "");
  }
  // One page naming the row, in sections 1 and 2; extra goes on the page.
  void write_form_file(int row, const std::string& extra) {
    const std::string page = std::string("\xe4" "1F") + std::to_string(row) + extra + "\xdd\xf0";
    const std::string name = row == 7 ? "NY203ATT" : g_return.catalog[row].code;
    dir_.write(name + ".P93", "//1" + page + "//2" + page);
  }
  std::string print_whole() {
    EXPECT_EQ(print_return_with_choice(screen_print_questions()), kJobDone);
    close_print_output();
    return dir_.read("R1.LDT");
  }
  int statement_on(int line) {
    int copy = support_of(0, line);
    EXPECT_GT(copy, 0);
    return copy;
  }
};

TEST_F(Jobs, TheWholeReturnPrintsInPrintOrderWithItsStatements) {
  const int statement = statement_on(kStatementLines[0]);
  set_statement_row(statement, ref::f17::item_1_description, "WAGES", ref::f17::item_1_amount, 150000);
  create_attached_copy(10);
  create_attached_copy(14);
  create_attached_copy(5);
  const std::vector<std::string> lines = transcript(print_whole());
  const std::string all = joined(lines);
  EXPECT_EQ(forms_printed(print_whole()), "F1 F5 F10 F14 ");
  // The statements stand between row 5 and row 10.
  EXPECT_LT(all.find("F5|"), all.find("(1993)  Other Supporting Detail"));
  EXPECT_LT(all.find("Other Supporting Detail"), all.find("F10|"));
  EXPECT_NE(all.find("WAGES"), std::string::npos);
}

TEST_F(Jobs, WithoutStatementsAndSupportingFormsRow10StillPrints) {
  statement_on(kStatementLines[0]);
  create_attached_copy(14);
  set_print_option(kOptStatements, 'N');
  std::string printed = print_whole();
  EXPECT_EQ(forms_printed(printed), "F1 ");
  EXPECT_EQ(printed.find("Other Supporting Detail"), std::string::npos);
  // The statements' notice is shown all the same.
  EXPECT_EQ(trimmed(screen_text(11, 26, 30)), "Printing Attaching Statements");
  create_attached_copy(10);
  EXPECT_EQ(forms_printed(print_whole()), "F1 F10 ");
}

TEST_F(Jobs, CopiesInARowOrWholePasses) {
  create_attached_copy(5);
  set_print_option(kOptCopies, '3');
  EXPECT_EQ(forms_printed(print_whole()), "F1 F1 F1 F5 F5 F5 ");
  set_print_option(kOptCopiesPerForm, 'N');
  EXPECT_EQ(forms_printed(print_whole()), "F1 F5 F1 F5 F1 F5 ");
  // A copies value outside 1..9 counts as one.
  set_print_option(kOptCopies, 'x');
  EXPECT_EQ(forms_printed(print_whole()), "F1 F5 ");
}

TEST_F(Jobs, SelectedFormsPrintOnlyTheirMarkedCopies) {
  const int first = statement_on(kStatementLines[0]);
  const int second = statement_on(kStatementLines[1]);
  set_statement_row(first, ref::f17::item_1_description, "FIRST", ref::f17::item_1_amount, 100);
  set_statement_row(second, ref::f17::item_1_description, "SECOND", ref::f17::item_1_amount, 200);
  create_attached_copy(14);
  // Mark the second statement and row 14 on the check-mark list; the
  // statements setting plays no part here.
  set_keys({kKeyEsc});
  check_copies(13);
  std::vector<int> wanted;
  for (int i = 0; i < g_check_list.count; ++i)
    if (g_check_list.copy[i] == second || g_return.copies.entries[g_check_list.copy[i]].form == 14) wanted.push_back(i);
  ASSERT_EQ(wanted.size(), 2u);
  clear_fake_console();
  for (int i = 0, at = 0; i < 2; ++i) {
    for (; at < wanted[i]; ++at) add_keys({kKeyDown});
    add_keys({' '});
    ++at;  // a mark moves on to the next row
  }
  add_keys({kKeyEnter});
  set_print_option(kOptPrintChoice, '2');
  set_print_option(kOptStatements, 'N');
  const std::string printed = print_whole();
  EXPECT_EQ(forms_printed(printed), "F14 ");
  EXPECT_NE(printed.find("SECOND"), std::string::npos);
  EXPECT_EQ(printed.find("FIRST"), std::string::npos);
}

TEST_F(Jobs, ACopyPrintedThroughItsFieldCodeIsNotPrintedAgain) {
  begin_new_return(3);
  ASSERT_GT(create_attached_copy(7), 0);
  write_form_file(3, "\xe3NYA*");
  const std::string printed = print_whole();
  EXPECT_EQ(forms_printed(printed), "F3 ");
}

TEST_F(Jobs, BlankFormsPrintTheMarkedFormsAndLeaveTheChoiceAtWholeReturn) {
  set_print_option(kOptPrintChoice, '4');
  set_print_option(kOptCopies, '2');
  // The first listed form is marked by Enter alone.
  set_keys({kKeyEnter});
  ASSERT_TRUE(load_form(kMenuForm));
  EXPECT_EQ(print_blank_forms_from_menu(screen_print_questions()), kJobDone);
  EXPECT_EQ(print_option(kOptPrintChoice), '1');
  EXPECT_EQ(forms_printed(dir_.read("R1.LDT")), "F1 F1 ");
  // Cancelling the list prints nothing and leaves the choice at '1' too.
  set_print_option(kOptPrintChoice, '4');
  set_keys({kKeyEsc});
  EXPECT_EQ(print_blank_forms_from_menu(screen_print_questions()), kMsgLeftByUser);
  EXPECT_EQ(print_option(kOptPrintChoice), '1');
}

TEST_F(Jobs, LaserDataExportPrintsOneCopyOfEachBlankForm) {
  set_print_option(kOptPrintChoice, '4');
  set_print_option(kOptCopies, '2');
  set_print_option(kOptLaserExport, 'Y');
  set_keys({kKeyEnter});
  ASSERT_TRUE(load_form(kMenuForm));
  EXPECT_EQ(print_blank_forms_from_menu(screen_print_questions()), kJobDone);
  EXPECT_EQ(forms_printed(dir_.read("R1.LDT")), "F1 ");
}

TEST_F(Jobs, AMissingPrintFileStopsTheWholeJob) {
  create_attached_copy(5);
  std::remove(dir_.host("NY201.P93").c_str());
  EXPECT_EQ(print_return(g_print_job.copies, screen_print_questions()), kMsgNoPrintFile);
  close_print_output();
  EXPECT_EQ(forms_printed(dir_.read("R1.LDT")), "");
}

class Statements : public Jobs {
 protected:
  void SetUp() override {
    Jobs::SetUp();
    statement_ = statement_on(kStatementLines[0]);
  }
  // The statements alone, as the job prints them at their marker.
  std::string print_statements_only() {
    EXPECT_EQ(open_print_output(screen_print_questions()), 0);
    clear_printed_marks();
    std::memset(g_print_job.marks.selected, 'Y', sizeof g_print_job.marks.selected);
    build_print_names();
    print_statements();
    close_print_output();
    return dir_.read("R1.LDT");
  }
  int statement_ = -1;
};

TEST_F(Statements, FilledRowsThenTheTotal) {
  set_statement_row(statement_, ref::f17::item_2_description, "INTEREST", ref::f17::item_2_amount, 0);
  set_statement_row(statement_, ref::f17::item_5_description, "", ref::f17::item_5_amount, 12345);
  make_resident(statement_);
  set_line_amount(ref::f17::statement_total, 12345);
  const std::vector<std::string> lines = transcript(print_statements_only());
  // Heading, name line, rule, the copy's label and heading, two rows, TOTAL,
  // the closing rule, the form feed after the last statement.
  ASSERT_GE(lines.size(), 7u) << joined(lines);
  EXPECT_EQ(lines[0], "(1993)  Other Supporting Detail");
  EXPECT_EQ(lines.front().find("<FF>"), std::string::npos);
  std::vector<std::string> rows;
  for (const std::string& l : lines)
    if (l.find("INTEREST") != std::string::npos || l.find("123.45") != std::string::npos) rows.push_back(l);
  ASSERT_EQ(rows.size(), 3u) << joined(lines);
  EXPECT_EQ(rows[0].substr(0, 13), "     INTEREST");
  EXPECT_EQ(trimmed(rows[1].substr(0, 46)), "");
  EXPECT_EQ(rows[1].substr(rows[1].size() - 6), "123.45");
  EXPECT_EQ(rows[2].substr(0, 10), "     TOTAL");
  EXPECT_EQ(lines[lines.size() - 2], std::string(80, '='));
  EXPECT_EQ(lines.back(), "<FF>");
}

TEST_F(Statements, ALongStatementGoesOnToAPageWithAFormFeedBeforeIt) {
  // Every row's description filled, through the resident copy's lines.
  make_resident(statement_);
  for (int pair = 0; pair < 45; ++pair) {
    int description, amount;
    ASSERT_TRUE(statement_row_lines(pair, &description, &amount));
    std::memcpy(g_return.form_tables.lines[description].value, "ROW", 3);
  }
  const std::vector<std::string> lines = transcript(print_statements_only());
  int headings = 0, feeds = 0;
  for (const std::string& l : lines) {
    headings += l == "(1993)  Other Supporting Detail";
    feeds += l == "<FF>";
  }
  EXPECT_EQ(headings, 2);
  EXPECT_EQ(feeds, 2);  // before the second page and after the last statement
  EXPECT_EQ(lines[0], "(1993)  Other Supporting Detail");
}

}  // namespace
