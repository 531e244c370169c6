// The federal data transfer on a return in memory over the real compiled
// forms: federal files built with the zi93-r93 writer, taken over, and the
// New York lines they reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "calc/lines.h"
#include "federal/transfer.h"
#include "files/return_identity.h"
#include "files/return_memory.h"
#include "form_lines.h"
#include "money/money.h"
#include "r93_text.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/copy_table.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/message_codes.h"
#include "store/return_in_memory.h"
#include "store/transfer_area.h"
#include "support/fake_console.h"
#include "support/started_program.h"

namespace {

// A wage statement: owner, state rows, localities and described amounts.
struct Wages {
  // A blank here makes add_wages leave the owner's line out altogether, which is how a statement
  // without an owner is made.
  char owner = '1';
  // Filled in by default and always written, so a case that is about localities alone still
  // carries a New York row with zero amounts.
  std::string state = "NY";
  int32_t state_wages = 0, state_tax = 0;
  std::string state_2 = "";
  int32_t state_wages_2 = 0, state_tax_2 = 0;
  std::string locality = "", locality_2 = "";
  int32_t local_tax = 0, local_tax_2 = 0;
  std::string other_text = "";
  int32_t other_amount = 0;
  std::string first_line = "";
};

// Appends one form 43 to the file. Optional groups are left out when their text is empty, so their
// amounts are ignored: other_amount without other_text never reaches the file. Returning the file
// lets calls be nested or followed by end().
R93Bytes& add_wages(R93Bytes& file, const Wages& w) {
  file.form(43);
  if (w.owner != ' ') file.character(0, w.owner);
  if (!w.first_line.empty()) file.text(1, w.first_line, 20);
  if (!w.other_text.empty()) file.text(26, w.other_text, 15).amount(27, w.other_amount);
  file.text(38, w.state, 2).amount(40, w.state_wages).amount(41, w.state_tax);
  if (!w.state_2.empty()) file.text(42, w.state_2, 2).amount(44, w.state_wages_2).amount(45, w.state_tax_2);
  if (!w.locality.empty()) file.text(46, w.locality, 15).amount(48, w.local_tax);
  if (!w.locality_2.empty()) file.text(49, w.locality_2, 15).amount(51, w.local_tax_2);
  return file;
}

// One started program serves the whole suite, with its compiled forms and its directory. Tests
// stay apart by calling start, which makes a new return, and by the console and work file that
// SetUp prepares.
class Transfer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    program_ = std::make_unique<StartedProgram>();
    ASSERT_EQ(program_->ready(), 1);
  }
  // Released here rather than when the process's static objects are destroyed, so the program is
  // taken down while the test run is still in order.
  static void TearDownTestSuite() { program_.reset(); }

  void SetUp() override {
    install_fake_console();
    char dos[kDosPathMax];
    // The transfer opens files by DOS path while the tests write them by host path; directory_
    // holds the DOS form of the same directory.
    ASSERT_EQ(host_to_dos_path(program_->directory().path().c_str(), dos, kDosPathMax), 1);
    directory_ = dos;
    std::strcpy(g_return.work_file.path, (directory_ + "\\TEMP!.S93").c_str());
    // Each test begins with no work file open, whatever the one before it did; TearDown closes one
    // that a test opened.
    g_return.work_file.file = nullptr;
    g_return.work_file.mode = 1;
    // Amounts are compared to the last digit, as in 4000050, so rounding is set to 'N' before any
    // test calculates.
    g_money_settings.rounding = 'N';
  }
  void TearDown() override {
    if (g_return.work_file.file) dos_close(g_return.work_file.file);
    // Cleared after closing, so the next test cannot close the same file again.
    g_return.work_file.file = nullptr;
    remove_fake_console();
  }

  // The return is emptied before the new one is begun. The name is eight characters and a NUL, a
  // placeholder that a successful transfer replaces and a failed one must keep.
  static void start(int main_form) {
    reset_return();
    begin_new_return(main_form);
    std::memcpy(g_return_id.name, "CLIENT  ", 9);
  }

  // Writes the file into the program directory and takes it over.
  int transfer(const R93Bytes& file, const char* name = "FED") {
    // The file is written through the host and read back through its DOS path. The name serves
    // twice, as the file's name and as the name the return takes on.
    program_->directory().write_file(std::string(name) + ".R93", file.bytes);
    return transfer_prime_file((directory_ + "\\" + name + ".R93").c_str(), name);
  }

  static std::string text(const LineRef& line) {
    std::string s(line_text(line), line.width);
    // Cuts the trailing blanks. For a line of blanks only, find_last_not_of gives npos, adding 1
    // wraps to 0, and the whole string is erased.
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }

  static inline std::unique_ptr<StartedProgram> program_;
  std::string directory_;
};

TEST_F(Transfer, TwoNewYorkWageStatementsAddUp) {
  start(3);
  R93Bytes file;
  file.header("JONES 1993");
  add_wages(file, Wages{.state_wages = 3000000, .state_tax = 150000});
  add_wages(file, Wages{.state_wages = 1000050, .state_tax = 40025});
  file.end();
  ASSERT_EQ(transfer(file, "JONES"), 0);
  // 150000 + 40025 = 190025, and below 3000000 + 1000050 = 4000050: two statements are summed, the
  // second does not replace the first.
  EXPECT_EQ(line_amount(ref::f3::state_tax_withheld), 190025);
  EXPECT_EQ(line_amount(ref::f3::ny_income_1), 4000050);
  // The name is padded to 8 characters and the description from the header to 25.
  EXPECT_EQ(std::string(g_return_id.name), "JONES   ");
  EXPECT_EQ(std::string(g_return_id.description), "JONES 1993               ");
}

TEST_F(Transfer, StateCodesLocalitiesOwnersAndScheduleC) {
  // Each row gives one statement and the four totals it should lead to. Letter case matters for
  // localities but not for the state: "ny" counts and "Yonkers" does not. A Schedule C statement
  // keeps its tax of 20000 but adds no wages, and with two state rows only the New York one is
  // taken, 700 and 70 rather than 709 and 79.
  struct Case {
    const char* what;
    Wages wages;
    Amount tax, wages_total, nyc, yonkers;
  } cases[] = {
      {"small-letter ny", Wages{.state = "ny", .state_wages = 500000, .state_tax = 20000}, 20000, 500000, 0, 0},
      {"XX counts", Wages{.state = "XX", .state_wages = 100, .state_tax = 10}, 10, 100, 0, 0},
      {"another state", Wages{.state = "NJ", .state_wages = 500000, .state_tax = 20000}, 0, 0, 0, 0},
      {"NEW YORK CITY", Wages{.locality = "NEW YORK CITY", .local_tax = 7000}, 0, 0, 7000, 0},
      {"NYC", Wages{.locality_2 = "NYC", .local_tax_2 = 300}, 0, 0, 300, 0},
      {"YONKERS", Wages{.locality = "YONKERS", .local_tax = 900}, 0, 0, 0, 900},
      {"Yonkers in small letters", Wages{.locality = "Yonkers", .local_tax = 900}, 0, 0, 0, 0},
      {"blank owner", Wages{.owner = ' ', .state_wages = 500000, .state_tax = 20000}, 0, 0, 0, 0},
      {"spouse", Wages{.owner = '2', .state_wages = 400, .state_tax = 40}, 40, 400, 0, 0},
      {"Sched C", Wages{.state_wages = 500000, .state_tax = 20000, .first_line = "Sched C, line 1"}, 20000, 0, 0, 0},
      {"second state row",
       Wages{.state = "NJ", .state_wages = 9, .state_tax = 9, .state_2 = "NY", .state_wages_2 = 700, .state_tax_2 = 70},
       70, 700, 0, 0},
  };
  for (const Case& c : cases) {
    start(3);
    R93Bytes file;
    // No header record comes first here, and the transfer still succeeds, so a header is not
    // required.
    add_wages(file, c.wages).end();
    ASSERT_EQ(transfer(file), 0) << c.what;
    EXPECT_EQ(line_amount(ref::f3::state_tax_withheld), c.tax) << c.what;
    EXPECT_EQ(line_amount(ref::f3::ny_income_1), c.wages_total) << c.what;
    EXPECT_EQ(line_amount(ref::f3::nyc_tax_withheld), c.nyc) << c.what;
    EXPECT_EQ(line_amount(ref::f3::yonkers_tax_withheld), c.yonkers) << c.what;
  }
}

TEST_F(Transfer, RetirementContributionsOnlyWhenTheTextBeginsWith414h) {
  // The mark must open the text and match one of the accepted spellings. "RET 414(h)" has it too
  // late, and "414 H" has a blank where none is allowed.
  struct Case {
    const char* text;
    Amount expected;
  } cases[] = {
      {"414(h) NYS RET", 120000}, {"414-h", 120000}, {"414h PLAN", 120000},
      {"RET 414(h)", 0},          {"414 H", 0},
  };
  for (const Case& c : cases) {
    start(1);
    R93Bytes file;
    // 120000 goes with the text; whether it reaches the retirement line depends on the text alone,
    // as the amount is the same in each case.
    Wages w{.other_text = c.text, .other_amount = 120000};
    // A second statement without described amounts adds nothing more.
    add_wages(add_wages(file, w), Wages{}).end();
    ASSERT_EQ(transfer(file), 0) << c.text;
    EXPECT_EQ(line_amount(ref::f1::retirement_addition), c.expected) << c.text;
  }
}

TEST_F(Transfer, MarkedItemsGoToTheirTotalsAndBothMarksToNeither) {
  start(1);
  R93Bytes file;
  file.form(4).amount(5, 10000).character(6, 'X')   // first mark only: subtraction
      .amount(9, 2000).character(11, 'X')            // second mark only: addition
      .amount(13, 500).character(14, 'X').character(15, 'X')  // both: neither
      .amount(39, 300).character(41, 'X');           // the second group, first mark
  file.form(71).amount(1, 7).character(4, 'X');      // form 71, second mark
  file.end();
  ASSERT_EQ(transfer(file), 0);
  // 10000 from the first group and 300 from the second make 10300. The addition line gets 2000
  // from form 4 and 7 from form 71, and the 500 with both marks is in neither sum.
  EXPECT_EQ(line_amount(ref::f1::subtraction_3), 10300);
  EXPECT_EQ(line_amount(ref::f1::addition_1), 2007);

  // The same file is taken over into a new short-form return, where the subtractions land on a
  // line of their own with the same total.
  start(2);
  ASSERT_EQ(transfer(file), 0);
  EXPECT_EQ(line_amount(ref::f2::short_other_subtraction), 10300);
}

TEST_F(Transfer, ShortFormTakesItsOwnRows) {
  start(2);
  R93Bytes file;
  file.form(1).amount(103, 2500000).amount(110, 99900).amount(133, 100).amount(134, 50).character(161, 'X');
  file.form(3).amount(6, 12345).end();
  ASSERT_EQ(transfer(file), 0);
  EXPECT_EQ(line_amount(ref::f2::short_income_1), 2500000);
  EXPECT_EQ(line_amount(ref::f2::short_adjustments), 150);
  // The federal mark is an X but the New York line holds a Y, so the value is translated and not
  // copied.
  EXPECT_EQ(line_char(ref::f2::federal_itemizing_mark), 'Y');
  // No long-form lines on the short form: the shared area keeps nothing.
  EXPECT_EQ(g_return.catalog[9].copy_count + g_return.catalog[16].copy_count, 0);
}

TEST_F(Transfer, HeaderFilingStatusDependentReturnAndSupportingForms) {
  start(1);
  R93Bytes file;
  // Character 20 has two uses, as the code of the filing status and as a mark, which is why the
  // expected exemptions below are 0.
  file.form(76).text(0, "ANN", 15).text(16, "12 MAIN ST", 30).character(20, '3').count(81, 4);
  file.form(30).amount(15, 80000).amount(20, 100);
  file.form(9).amount(2, 500000);
  file.form(3).amount(6, 40000).amount(10, 2500);
  file.form(1).character(161, 'X').count(79, 1).count(80, 2);
  // A form unknown to the transfer is passed over without an error; the return value is still 0.
  file.form(60).amount(1, 999);  // a form no row names
  file.end();
  ASSERT_EQ(transfer(file), 0);
  EXPECT_EQ(text(ref::f1::taxpayer_first_name), "ANN");
  EXPECT_EQ(text(ref::f1::home_address), "12 MAIN ST");
  EXPECT_EQ(line_char(ref::f1::filing_status), '3');
  // 76/20 is also the mark of a dependent's return: no exemptions of its
  // own, though a later federal form 1 adds its dependents again.
  EXPECT_EQ(line_count(ref::f1::federal_exemptions), 0);
  EXPECT_EQ(line_count(ref::f1::dependents), 3);
  EXPECT_EQ(line_amount(ref::f1::itemized_detail_1), 40000);
  EXPECT_EQ(line_amount(ref::f1::itemized_subtraction), 2500);
  // Form 9 and form 16 were created for their rows.
  ASSERT_EQ(g_return.catalog[9].copy_count, 1);
  // Asserted rather than expected, since the steps below need an existing copy to select.
  ASSERT_EQ(g_return.catalog[16].copy_count, 1);
  // Lines of a form other than the main one can be read only once its definition is loaded and the
  // copy selected. find_copy turns copy number 1 into the copy's index in the table.
  ASSERT_EQ(load_form(9), 1);
  ASSERT_EQ(select_copy(9, find_copy(9, 1)), 1);
  EXPECT_EQ(line_amount(ref::f9::mt_pref_1_b), 80000);
  EXPECT_EQ(line_amount(ref::f9::mt_pref_5_b), 100);
  ASSERT_EQ(load_form(16), 1);
  ASSERT_EQ(select_copy(16, find_copy(16, 1)), 1);
  EXPECT_EQ(line_amount(ref::f16::w16_total_itemized), 500000);
  EXPECT_EQ(line_amount(ref::f16::w16_income_taxes), 2500);
}

TEST_F(Transfer, ChildCareCreditFromItsFormsBeforeTheMainReturn) {
  // There is one start for both transfers, so the second runs on a return that already holds the
  // first one's credit.
  start(1);
  R93Bytes main_only;
  main_only.form(1).amount(180, 30000).end();
  ASSERT_EQ(transfer(main_only), 0);
  EXPECT_EQ(line_amount(ref::f1::federal_child_care_credit), 30000);
  R93Bytes with_form;
  with_form.form(1).amount(180, 30000).form(18).count(13, 2).amount(20, 48000).end();
  ASSERT_EQ(transfer(with_form), 0);
  // The 48000 of form 18 stands alone. Had it been added to the 30000 of form 1, or to the credit
  // left from the first transfer, the line would read 78000 or more.
  EXPECT_EQ(line_amount(ref::f1::federal_child_care_credit), 48000);
  EXPECT_EQ(line_count(ref::f1::child_care_persons), 2);
}

TEST_F(Transfer, PensionsWithTheirMarksAndFederalFormThirtyFour) {
  // The birth dates are lines of the New York return and not of the federal file, so they are set
  // after start and before the transfer.
  start(1);
  // Both old enough for the exclusion, which the calculation allows only them.
  set_line_text(ref::f1::taxpayer_birth_date, "03-04-30");
  set_line_text(ref::f1::spouse_birth_date, "05-06-31");
  R93Bytes file;
  file.form(44).character(0, '1').amount(8, 500000).character(15, 'X');  // taxpayer, line 15 marked
  file.form(44).character(0, '2').amount(8, 200000).character(32, 'X');  // spouse, line 32 marked
  file.form(44).character(0, '2').amount(8, 70000).character(29, 'X');   // line 29 marked: not counted
  file.form(44).character(0, '2').amount(8, 90000).character(20, 'X').character(21, 'X');  // both: not counted
  file.end();
  ASSERT_EQ(transfer(file), 0);
  // The mark decides where a pension goes. The line-15 mark sends 500000 to the taxpayer's
  // exclusion, and the line-32 mark sends 200000 to the other subtractions with the description
  // "S-2", leaving the spouse's exclusion at 0. The 70000 and 90000 appear nowhere.
  EXPECT_EQ(line_amount(ref::f1::pension_exclusion_taxpayer), 500000);
  EXPECT_EQ(line_amount(ref::f1::pension_exclusion_spouse), 0);
  EXPECT_EQ(line_amount(ref::f1::other_subtractions), 200000);
  EXPECT_EQ(text(ref::f1::other_subtractions_description), "S-2");

  // Form 34 replaces the line-15 pensions of its owner.
  R93Bytes replaced;
  replaced.form(44).character(0, '1').amount(8, 500000).character(15, 'X');
  replaced.form(44).character(0, '1').amount(8, 10000);
  replaced.form(34).character(0, '1').amount(14, 30000).end();
  ASSERT_EQ(transfer(replaced), 0);
  EXPECT_EQ(line_amount(ref::f1::pension_exclusion_taxpayer), 40000);
  EXPECT_EQ(g_return.federal_area.tot_form34_taxpayer, 30000);
}

// Every total is a sum over the file, so a second run has to start its sums afresh; otherwise the
// wages of 100000 would become 200000.
TEST_F(Transfer, RunningTwiceGivesTheSameReturn) {
  start(1);
  R93Bytes file;
  file.header("TWICE");
  file.form(1).text(0, "BO", 15).amount(103, 123456).count(79, 1);
  add_wages(file, Wages{.state_wages = 100000, .state_tax = 5000, .locality = "NYC", .local_tax = 100});
  file.form(4).amount(5, 700).character(6, 'X');
  file.form(3).amount(6, 100).form(9).amount(2, 3000).end();
  ASSERT_EQ(transfer(file), 0);
  // Copied as raw bytes with an explicit length, because the form data contains zero bytes that
  // would end an ordinary C string.
  std::string once(reinterpret_cast<const char*>(g_return.store.main_data), kMainFormDataSize);
  CopyTable copies_once = g_return.copies;
  ASSERT_EQ(transfer(file), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_return.store.main_data), kMainFormDataSize), once);
  // Supporting forms made by the first run are used again. A second set would raise last_copy.
  EXPECT_EQ(g_return.copies.last_copy, copies_once.last_copy);
  EXPECT_EQ(line_amount(ref::f1::income_line_1), 123456);
}

// What a failed transfer must leave as it was.
struct Snapshot {
  // The tables are held as raw bytes, so a change in any line, flag or copy entry is noticed, not
  // just in the lines a test names. Data of the supporting forms themselves is not held, only how
  // many copies each has.
  std::string main_data, main_flags, copies, name, description;
  int copy_counts[kFormCount];
  static Snapshot take() {
    Snapshot s;
    s.main_data.assign(reinterpret_cast<const char*>(g_return.store.main_data), kMainFormDataSize);
    s.main_flags.assign(reinterpret_cast<const char*>(g_return.store.main_flags), kMaxLines);
    s.copies.assign(reinterpret_cast<const char*>(&g_return.copies), sizeof g_return.copies);
    s.name = g_return_id.name;
    s.description = g_return_id.description;
    for (int f = 0; f < kFormCount; ++f) s.copy_counts[f] = g_return.catalog[f].copy_count;
    return s;
  }
  // The counts are compared as a block of memory, which works since take() fills every element of
  // the array.
  bool operator==(const Snapshot& o) const {
    return main_data == o.main_data && main_flags == o.main_flags && copies == o.copies && name == o.name &&
           description == o.description && std::memcmp(copy_counts, o.copy_counts, sizeof copy_counts) == 0;
  }
};

TEST_F(Transfer, MissingOrMalformedFilesLeaveTheReturnAsItWas) {
  // A record that is fine everywhere, ahead of each fault.
  R93Bytes good;
  // These records would overwrite the name and the income that each case sets below, so any trace
  // of them after a refusal shows that the file was applied before it was read to the end. No end
  // record is written here.
  good.header("GOOD").form(1).text(0, "EVE", 15).amount(103, 500);
  // Works on a copy, so a fault appended for one case does not carry over to the next, and good
  // can be used again at the end.
  auto with = [&](const std::string& tail) {
    R93Bytes file = good;
    file.raw(tail);
    return file;
  };
  // A record starts with its length, two bytes, low byte first, counting themselves. "\x10\x00"
  // announces 16 bytes where only 7 follow, and "\x02\x01" is 258, with all 258 present. The
  // strings are given their size because they contain NULs, and the literals are split before D
  // because a hex escape would otherwise swallow the letter as another digit.
  struct Case {
    const char* what;
    R93Bytes file;
  } cases[] = {
      {"length 2", with(std::string("\x02\x00", 2))},
      {"length 0", with(std::string("\x00\x00", 2))},
      {"length 258", with(std::string("\x02\x01", 2) + "D" + std::string(255, 'x'))},
      {"a record cut short", with(std::string("\x10\x00" "D\x67\x00\x05\x00", 7))},
      {"a lone length byte", with(std::string("\x05", 1))},
      {"a short header", with(std::string("\x28\x00" "H", 3) + std::string(37, ' '))},
      {"a short copy record", with(std::string("\x04\x00" "F\x2b", 4))},
      {"a short line record", with(std::string("\x06\x00" "D\x67\x00\x05", 6))},
      {"an amount of two bytes", with(std::string("\x09\x00" "D\x67\x00\x05\x00\x01\x02", 9))},
      {"a state code of one byte", with(std::string("\x05\x00" "F\x2b\x01", 5) +
                                        std::string("\x08\x00" "D\x26\x00\x00\x00N", 8))},
  };
  for (const Case& c : cases) {
    start(1);
    // Values that differ from those in the file: a transfer that got through would put 500 in
    // place of 777 and EVE in place of KEEP.
    set_line_amount(ref::f1::income_line_1, 777);
    set_line_amount(ref::f1::state_tax_withheld, 888);
    set_line_text(ref::f1::taxpayer_first_name, "KEEP");
    Snapshot before = Snapshot::take();
    // The snapshot includes the return's name, so "BAD" must not have been taken on either.
    EXPECT_EQ(transfer(c.file, "BAD"), kMsgErrorLoading) << c.what;
    EXPECT_TRUE(Snapshot::take() == before) << c.what;
  }
  start(1);
  set_line_amount(ref::f1::income_line_1, 777);
  Snapshot before = Snapshot::take();
  // A file that cannot be opened has its own message code, apart from the one for contents that
  // cannot be read.
  EXPECT_EQ(transfer_prime_file((directory_ + "\\NOSUCH.R93").c_str(), "NOSUCH"), kMsgDiskDriveError);
  EXPECT_TRUE(Snapshot::take() == before);
  // The good part alone goes through.
  R93Bytes alone = good;
  // end() adds the record that good lacks. The return still holds 777 from above, and the transfer
  // replaces it with 500 instead of adding to it.
  ASSERT_EQ(transfer(alone.end(), "GOOD"), 0);
  EXPECT_EQ(line_amount(ref::f1::income_line_1), 500);
  EXPECT_EQ(line_amount(ref::f1::state_tax_withheld), 0);
}

TEST_F(Transfer, AFileCutAnywhereIsTakenWholeOrNotAtAll) {
  R93Bytes file;
  file.header("CUT").form(1).text(0, "CY", 15).amount(103, 1000).count(79, 1);
  add_wages(file, Wages{.state_wages = 900, .state_tax = 90, .locality = "NYC", .local_tax = 5});
  file.form(4).amount(5, 70).character(6, 'X').end();
  // Every cut, the empty file and those at a record's end among them, is
  // only part of a return: the federal program ends each file with its end
  // record, and nothing before it is taken over.
  int record_ends = 0;
  // Steps from record to record by the length at the start of each, which includes its own two
  // bytes, and so counts the records. A length of 0 would never advance; the writer's records are
  // all longer.
  for (size_t at = 0; at < file.bytes.size(); ++record_ends)
    at += static_cast<uint8_t>(file.bytes[at]) | static_cast<uint8_t>(file.bytes[at + 1]) << 8;
  // Makes sure the file has enough records that the cuts below fall on many record boundaries and
  // not just inside records.
  EXPECT_GT(record_ends, 10);
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.bytes.data());
  // Runs over every size short of the full one, from 0 up. The full size is the one that must
  // succeed and is checked after the loop.
  for (size_t size = 0; size < file.bytes.size(); ++size) {
    start(1);
    set_line_amount(ref::f1::income_line_1, 4242);
    Snapshot before = Snapshot::take();
    // Reads from memory, so trying each size needs no file on disk.
    EXPECT_EQ(transfer_prime_bytes(bytes, static_cast<int>(size), "CUT"), kMsgErrorLoading) << size;
    EXPECT_TRUE(Snapshot::take() == before) << size;
  }
  start(1);
  ASSERT_EQ(transfer_prime_bytes(bytes, static_cast<int>(file.bytes.size()), "CUT"), 0);
  EXPECT_EQ(line_amount(ref::f1::income_line_1), 1000);
  // An empty file on disk is refused the same way.
  start(1);
  set_line_amount(ref::f1::income_line_1, 4242);
  Snapshot before = Snapshot::take();
  // Goes through the file on disk this time, where the loop above passed size 0 straight from
  // memory.
  EXPECT_EQ(transfer(R93Bytes{}, "EMPTY"), kMsgErrorLoading);
  EXPECT_TRUE(Snapshot::take() == before);
}

TEST_F(Transfer, ReadingStopsAtTheEndRecordAndTextsStopAtTheirWidth) {
  start(1);
  R93Bytes file;
  // A description that ends at its NUL, with bytes of no meaning after it.
  file.header(std::string("SHORT\0LEFTOVER", 14));
  // A county far wider than its line, and a text without its NUL.
  file.form(1).text(21, "A COUNTY NAME MUCH TOO LONG", 40);
  file.raw(std::string("\x09\x00" "D\x00\x00\x00\x00" "AB", 9));
  // If reading went on, "ga" would be taken as a length of 0x6167, or 24935, far beyond the file,
  // and the transfer would be refused.
  file.end('I').raw("garbage that is never read");
  ASSERT_EQ(transfer(file), 0);
  // The expected text is cut by the line's own width from the definitions, so the test holds
  // whatever that width is.
  EXPECT_EQ(text(ref::f1::county), std::string("A COUNTY NAME MUCH TOO LONG").substr(0, ref::f1::county.width));
  EXPECT_EQ(text(ref::f1::taxpayer_first_name), "AB");
  // The bytes after the NUL are dropped and the rest is blanks: 5 + 20 = 25 characters.
  EXPECT_EQ(std::string(g_return_id.description), "SHORT" + std::string(20, ' '));
}

}  // namespace
