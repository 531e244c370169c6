// The review's tests of the main form and the penalty form, and the bytes of
// the report they write, with and without the message file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/return_fixture.h"
#include "help/help.h"
#include "help/review_report.h"
#include "platform/dosfs.h"
#include "store/return_in_memory.h"
#include "support/temp_directory.h"

namespace {

using return_test::ReturnFixture;
namespace f = ref::f1;

// Each message's text names its code, so the report shows which findings
// were written and in which order.
const char kCodes[][6] = {"001", "002", "003", "004", "005", "006", "007", "008", "014", "PEN-1", "PEN-2"};

// Builds a message file in which each code has one line of text, "TEXT " and the code itself, so
// findings() can read the codes back out of the report.
std::string one_line_messages() {
  std::string text;
  for (const char* code : kCodes) text += std::string("#") + code + "\nTEXT " + code + "\n";
  return text;
}

// Each test starts from a complete single return that gives no finding, so whatever the report
// holds comes from the test's own change.
class Review : public ReturnFixture {
 protected:
  void SetUp() override {
    ReturnFixture::SetUp();
    fill_single_return();
  }
  // A single filer with everything the review asks for.
  static void fill_single_return() {
    set_line_char(f::filing_status, '1');
    set_line_text(f::taxpayer_ssn, "123-45-6789");
    set_line_text(f::mailing_address, "12 MAIN ST");
    set_line_text(f::mailing_city, "ALBANY");
    set_line_text(f::mailing_state, "NY");
    set_line_text(f::mailing_zip, "12207");
    set_line_text(f::county, "ALBANY");
    set_line_text(f::school_district_name, "ALBANY CITY");
    set_line_text(f::school_code, "011");
  }
  // The penalty form with its two amounts.
  void add_penalty_form(Amount tax_after_withholding, Amount prior_year_tax) {
    int copy = create_attached_copy(11);
    ASSERT_GT(copy, 0);
    make_resident(copy);
    set_line_amount(ref::f11::pen_tax_after_withholding, tax_after_withholding);
    set_line_amount(ref::f11::pen_prior_year_tax, prior_year_tax);
    make_resident(0);
  }
  std::string report() {
    EXPECT_EQ(write_review_report(), 1);
    return dir_.read("NYAUDIT.RPT");
  }
  // The codes of the one-line messages in the report, in order.
  std::vector<std::string> findings() {
    dir_.write("ZI93.MSG", one_line_messages());
    std::vector<std::string> codes;
    const std::string bytes = report();
    size_t start = 0;
    while (start < bytes.size()) {
      size_t end = bytes.find('\xFF', start);
      std::string text = bytes.substr(start, end - start);
      if (text.rfind("TEXT ", 0) == 0) codes.push_back(text.substr(5));
      else if (text != " ") codes.push_back("[" + text + "]");
      if (end == std::string::npos) break;
      // After the final 0xFF this equals the size of the report and ends the loop, so no empty
      // last entry is added.
      start = end + 1;
    }
    return codes;
  }
};

// The report is written whole: a disk that fills up at any write leaves an
// earlier report as it was and no temporary, and a link planted at its
// name is replaced, never written through.
TEST_F(Review, TheReportIsWrittenWholeAndFollowsNoLink) {
  dir_.write("ZI93.MSG", one_line_messages());
  set_line_text(f::county, "");
  set_line_text(f::school_code, "");
  for (int writes = 0;; ++writes) {
    SCOPED_TRACE(writes);
    ASSERT_LT(writes, 20);
    dir_.write("NYAUDIT.RPT", "an earlier report");
    g_dos_writes_left = writes;
    const int written = write_review_report();
    g_dos_writes_left = -1;
    EXPECT_EQ(leftover_temporaries(dir_.host_root()), 0);
    if (written == 1) {
      EXPECT_EQ(dir_.read("NYAUDIT.RPT"), "TEXT 006\xFF \xFFTEXT 008\xFF \xFF");
      break;
    }
    EXPECT_EQ(written, -1);
    EXPECT_EQ(dir_.read("NYAUDIT.RPT"), "an earlier report");
  }
  dir_.write("victim", "not yours");
  std::filesystem::remove(dir_.host("NYAUDIT.RPT"));
  std::filesystem::create_symlink(dir_.host("victim"), dir_.host("NYAUDIT.RPT"));
  EXPECT_EQ(write_review_report(), 1);
  EXPECT_EQ(dir_.read("victim"), "not yours");
  EXPECT_FALSE(std::filesystem::is_symlink(dir_.host("NYAUDIT.RPT")));
}

TEST_F(Review, EachTestWritesItsFindingInOrder) {
  using Codes = std::vector<std::string>;
  const Codes nothing = {"[NOTHING TO REPORT]"};
  // A joint return wants the spouse's name (002) and number (004), a single return wants neither
  // (001 and 003), and a separate return wants the number only. The last case shows the order when
  // many findings meet, with 014 after the address, county and school codes.
  struct Case {
    const char* name;
    std::function<void()> change;
    Codes codes;
  } const cases[] = {
      {"a complete single return", [] {}, nothing},
      {"joint without the spouse", [] { set_line_char(f::filing_status, '2'); }, {"002", "004"}},
      {"joint with the spouse",
       [] {
         set_line_char(f::filing_status, '2');
         set_line_text(f::spouse_first_name, "JANE");
         set_line_text(f::spouse_ssn, "987-65-4321");
       },
       nothing},
      {"a spouse on a single return",
       [] {
         set_line_text(f::spouse_first_name, "JANE");
         set_line_text(f::spouse_ssn, "987-65-4321");
       },
       {"001", "003"}},
      {"separate returns name only the spouse's number",
       [] {
         set_line_char(f::filing_status, '3');
         set_line_text(f::spouse_ssn, "987-65-4321");
       },
       nothing},
      {"separate returns without the spouse's number", [] { set_line_char(f::filing_status, '3'); },
       {"004"}},
      {"a missing ZIP alone", [] { set_line_text(f::mailing_zip, ""); }, {"005"}},
      {"the whole address missing counts once",
       [] {
         for (const LineRef& l : {f::mailing_address, f::mailing_city, f::mailing_state, f::mailing_zip})
           set_line_text(l, "");
       },
       {"005"}},
      {"the county", [] { set_line_text(f::county, ""); }, {"006"}},
      {"the school district name", [] { set_line_text(f::school_district_name, ""); }, {"007"}},
      {"the school code", [] { set_line_text(f::school_code, ""); }, {"008"}},
      {"the taxpayer's number", [] { set_line_text(f::taxpayer_ssn, ""); }, {"014"}},
      {"an empty joint return",
       [] {
         init_form_data(1);
         set_line_char(f::filing_status, '2');
       },
       {"002", "004", "005", "006", "007", "008", "014"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Wiping the form before refilling it removes what an earlier case set, such as the spouse's
    // name.
    init_form_data(1);
    fill_single_return();
    c.change();
    EXPECT_EQ(findings(), c.codes);
  }
}

TEST_F(Review, ThePenaltyFormNeedsTheTaxOfThePriorYearAboveOneHundredDollars) {
  struct Case {
    Amount tax_after_withholding, prior_year_tax;
    bool finding;
  } const cases[] = {{10000, 0, false}, {10001, 0, true}, {10001, 1, false}, {500000, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tax_after_withholding);
    g_return.copies.last_copy = 0;
    clear_copy_bookkeeping();
    add_penalty_form(c.tax_after_withholding, c.prior_year_tax);
    const std::vector<std::string> expected = {c.finding ? "PEN-1" : "[NOTHING TO REPORT]"};
    EXPECT_EQ(findings(), expected);
  }
}

// The penalty takes a date it cannot read as day 0, a payment on time; the
// review names such a payment. A blank date of the balance paid with the
// return is April 15, 1994 to the penalty, so it is no finding.
TEST_F(Review, ThePenaltyFormNeedsADateForEachPaymentItCounts) {
  namespace p = ref::f11;
  const LineRef amounts[] = {p::pen_payment_1, p::pen_payment_2, p::pen_payment_3, p::pen_payment_4,
                             p::pen_payment_5};
  const LineRef dates[] = {p::pen_payment_1_date, p::pen_payment_2_date, p::pen_payment_3_date,
                           p::pen_payment_4_date, p::pen_payment_5_date};
  struct Case {
    int payment;  // 0 to 4: lines 3 to 7
    Amount amount;
    const char* date;
    bool finding;
  } const cases[] = {
      {0, 100000, "07/15/93", false}, {0, 100000, "", true},          {1, 100000, "", true},
      {3, 50, "SEE STMT", true},      {2, 100000, "13/15/93", true},  {2, 100000, "00/15/93", true},
      {2, 0, "", false},              {4, 300000, "", false},         {4, 300000, "04/15/94", false},
      {4, 300000, "APPLIED", true},   {3, -100, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.payment) + " " + c.date);
    g_return.copies.last_copy = 0;
    clear_copy_bookkeeping();
    add_penalty_form(0, 100000);
    make_resident(g_return.catalog[11].first_copy);
    for (int k = 0; k < 5; ++k) {
      set_line_amount(amounts[k], k == c.payment ? c.amount : 0);
      set_line_text(dates[k], k == c.payment ? c.date : "");
    }
    make_resident(0);
    const std::vector<std::string> expected = {c.finding ? "PEN-2" : "[NOTHING TO REPORT]"};
    EXPECT_EQ(findings(), expected);
  }
  // Both findings of the form, in their order.
  g_return.copies.last_copy = 0;
  clear_copy_bookkeeping();
  add_penalty_form(20000, 0);
  make_resident(g_return.catalog[11].first_copy);
  set_line_amount(p::pen_payment_2, 100000);
  make_resident(0);
  EXPECT_EQ(findings(), (std::vector<std::string>{"PEN-1", "PEN-2"}));
}

// The county and the school district lines are asked for on every return,
// the nonresident's IT-203 too, and the shipped texts say so rather than
// that the line stays blank there.
TEST_F(Review, TheNonresidentsBlankCountyAndDistrictAreReportedAsTheirTextsSay) {
  ASSERT_EQ(copy_program_files(dir_.host_root(), {kReviewMessageFile}), 1);
  g_return.copies.entries[0].form = 3;
  ASSERT_EQ(load_form(3), 1);
  init_form_data(3);
  fill_single_return();
  set_line_char(ref::f3::residency_status, '1');
  for (const LineRef& l : {f::county, f::school_district_name, f::school_code}) set_line_text(l, "");
  const std::string bytes = report();
  for (const char* heading :
       {"COUNTY OF RESIDENCE MISSING", "SCHOOL DISTRICT NAME MISSING", "SCHOOL DISTRICT CODE NUMBER MISSING"})
    EXPECT_NE(bytes.find(std::string(heading) + "\xFF"), std::string::npos) << heading;
  EXPECT_EQ(bytes.find("stays blank"), std::string::npos);
  size_t says = 0;
  for (size_t at = bytes.find("on every return"); at != std::string::npos;
       at = bytes.find("on every return", at + 1))
    ++says;
  EXPECT_EQ(says, 3u);
}

TEST_F(Review, TheReportCopiesEachMessageAndEndsItWithASpaceLine) {
  set_line_char(f::filing_status, '2');
  // A joint return without a spouse gives 002 and 004. The key #0040 must not pass for 004, so a
  // key has to match its whole line. 005 is in the file but not found by the review, so its text
  // stays out.
  dir_.write("ZI93.MSG",
             "#001\nnot this one\n"
             "#002\nFIRST LINE\nSECOND LINE\n#0040\nnot 004\n"
             "#004\nFOURTH\n#005\nlast, without its line feed");
  // The literal is split before FOURTH because its F would otherwise be read as another digit of
  // \xFF.
  EXPECT_EQ(report(), "FIRST LINE\xFFSECOND LINE\xFF \xFF" "FOURTH\xFF \xFF");

  // A finding whose code the file lacks writes nothing.
  set_line_text(f::mailing_zip, "");
  // The findings are now 002, 004 and 005, of which the file has only the last. Its lines end in
  // CR LF, and the CR must not reach the report.
  dir_.write("ZI93.MSG", "#005\r\nADDRESS\r\n");
  EXPECT_EQ(report(), "ADDRESS\xFF \xFF");
}

TEST_F(Review, WithoutTheMessageFileEachFindingSaysSo) {
  set_line_char(f::filing_status, '2');
  const std::string missing = std::string(kMessageFileMissing) + "\xFF";
  // Two findings give the notice twice, and no space line follows it as one follows a copied
  // message.
  EXPECT_EQ(report(), missing + missing);
  // The file is looked for on B: after the current directory.
  ScratchDirectory b(false);
  b.write("ZI93.MSG", "#002\nFROM B\n#004\nALSO B\n");
  map_drive('B', b.host_root().c_str());
  EXPECT_EQ(report(), "FROM B\xFF \xFF" "ALSO B\xFF \xFF");
  // Removes the drive while its directory still exists, so later tests do not find a B: that
  // points nowhere.
  map_drive('B', nullptr);
}

}  // namespace
