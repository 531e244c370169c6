// Field codes and print names over the main form's items, the preparer's
// two sources, the computed codes and the codes that print another form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/return_fixture.h"
#include "files/return_memory.h"
#include "form_lines.h"
#include "platform/bytes.h"
#include "print/field_codes.h"
#include "print/print_fixture.h"
#include "print/print_job.h"
#include "print/print_marks.h"
#include "print/value_format.h"
#include "store/return_in_memory.h"

namespace {

using namespace return_test;

// Fills the item with blanks to its full width before copying, so a shorter text leaves nothing of
// an earlier one behind. A longer text is cut at the width. The closing 0 goes to p[width], so the
// item takes width + 1 bytes, and a width larger than the item's own would overwrite what follows
// it.
void set_main_text(int offset, int width, const std::string& text) {
  char* p = reinterpret_cast<char*>(g_return.store.main_data + offset);
  std::memset(p, ' ', static_cast<size_t>(width));
  std::memcpy(p, text.data(), text.size() < static_cast<size_t>(width) ? text.size() : static_cast<size_t>(width));
  p[width] = 0;
}

// Single-character items take one byte and get no closing 0.
void set_main_char(int offset, char c) { g_return.store.main_data[offset] = static_cast<uint8_t>(c); }

// The result ends at the first 0 but keeps trailing blanks, so the expectations below check the
// padding as well as the words.
std::string code(const char* name) {
  char text[kFieldTextSize];
  field_code_text(name, 0, text);
  return text;
}

// A joint return with status '2', plus a preparer in the settings. The spouse's names are left to
// the tests that need them.
class FieldCodes : public ReturnFixture {
 protected:
  void SetUp() override {
    ReturnFixture::SetUp();
    using namespace slot::main;
    set_main_text(taxpayer_first_name, 15, "JOHN");
    set_main_text(taxpayer_last_name, 20, "SMITH");
    set_main_text(taxpayer_ssn, 11, "123-45-6789");
    set_main_text(spouse_ssn, 11, "987-65-4321");
    set_main_text(mailing_address, 30, "12 MAIN ST");
    set_main_text(mailing_city, 20, "ALBANY");
    set_main_text(mailing_state, 2, "NY");
    set_main_text(mailing_zip, 10, "12207");
    set_main_char(filing_status, '2');
    set_main_char(claimed_as_dependent, 'N');
    // The preparer in the settings.
    Settings& s = g_settings;
    set_settings_text(s.self_employed, 1, "x");
    // The blank name here and the blank EIN below force the fallbacks: PNAM has to take the firm's
    // name and PEIDorPSSN the SSN.
    set_settings_text(s.preparer_name, 30, "");
    set_settings_text(s.firm_name, 30, "ACME TAX");
    set_settings_text(s.address, 30, "1 STATE ST");
    set_settings_text(s.city, 20, "TROY");
    set_settings_text(s.state, 2, "NY");
    set_settings_text(s.zip, 10, "12180");
    set_settings_text(s.ein, 11, "");
    set_settings_text(s.preparer_ssn, 11, "111-22-3333");
    set_settings_text(s.phone, 12, "518-555-0100");
    // 'Y' takes the preparer from the settings; EveryCodeGivesItsText switches it to 'N' to reach
    // the return's own lines.
    set_main_char(use_preparer, 'Y');
  }
};

TEST_F(FieldCodes, PrintNamesOfSingleAndJointFilers) {
  using namespace slot::main;
  // A blank spouse surname counts as the taxpayer's, so both MARY rows without a different surname
  // give the same names. SMITHSON begins with SMITH and must still print, which fails if only the
  // shorter length is compared.
  struct Case {
    const char* spouse_first;
    const char* spouse_last;
    const char* name;
    const char* sname;  // the spouse's first name as stored, 15 places
  } const kCases[] = {
      {"", "", "SMITH, JOHN", " "},
      {"MARY", "SMITH", "SMITH, JOHN & MARY", "SMITH,MARY           "},
      {"MARY", "", "SMITH, JOHN & MARY", "SMITH,MARY           "},
      {"MARY", "JONES", "SMITH, JOHN & MARY JONES", "JONES,MARY           "},
      {"MARY", "SMITHSON", "SMITH, JOHN & MARY SMITHSON", "SMITHSON,MARY           "},
  };
  for (const Case& c : kCases) {
    set_main_text(spouse_first_name, 15, c.spouse_first);
    set_main_text(spouse_last_name, 20, c.spouse_last);
    // The names are kept in g_print_job, so they are rebuilt after each change of the items.
    build_print_names();
    EXPECT_STREQ(g_print_job.names.name, c.name) << c.spouse_last;
    EXPECT_STREQ(g_print_job.names.yname, "SMITH, JOHN");
    EXPECT_STREQ(g_print_job.names.sname, c.sname) << c.spouse_last;
    EXPECT_EQ(code("NAME"), c.name);
  }
  // The whole name is cut to 52 characters.
  set_main_text(taxpayer_last_name, 20, std::string(20, 'L'));
  // Uncut, the name would be 20 + 2 + 15 + 3 + 15 + 1 + 20 = 76 characters, so the limit falls
  // inside the spouse's first name.
  set_main_text(taxpayer_first_name, 15, std::string(15, 'F'));
  set_main_text(spouse_first_name, 15, std::string(15, 'S'));
  set_main_text(spouse_last_name, 20, std::string(20, 'T'));
  build_print_names();
  EXPECT_EQ(std::strlen(g_print_job.names.name), 52u);
}

// An unknown code gives eight blanks, while a known code with nothing to print gives an empty
// text.
TEST_F(FieldCodes, EveryCodeGivesItsText) {
  struct Case {
    const char* name;
    const char* text;
  } const kCases[] = {
      {"PSE", "X"},
      {"PNAM", "ACME TAX                      "},  // self-employed, no name: the firm
      {"PEIDorPSSN", "111-22-3333"},              // no EIN: the SSN
      {"PSSN", "111-22-3333"},
      {"PACSZ", "1 STATE ST, TROY NY 12180"},
      {"PCSZ35", "TROY NY 12180"},
      {"PADRX", "1 STATE ST TROY NY"},
      {"PST", "NY"},
      {"SSN", "123-45-6789"},
      {"SS2", "987-65-4321"},
      {"CITY", "ALBANY, NY   12207     "},
      {"ADDR", "12 MAIN ST                    "},
      {"EXEMPTS", " 2"},
      {"NRPCT", ""},
      {"D214", ""},  // the property credit form is not the active form
      {"ES1", ""},
      {"PNAME", "        "},  // no such code
      {"name", "        "},   // codes match case as written
  };
  for (const Case& c : kCases) EXPECT_EQ(code(c.name), c.text) << c.name;

  // From the return's own preparer lines when the flag is not "Y".
  using namespace slot::main;
  // The settings still hold ACME TAX and the SSN, so reading the wrong source would show in the
  // results.
  set_main_char(use_preparer, 'N');
  set_main_char(preparer_self_employed, ' ');
  set_main_text(preparer_name, 30, "PAT PREPARER");
  set_main_text(preparer_ein, 11, "12-3456789");
  EXPECT_EQ(code("PNAM"), "PAT PREPARER                  ");
  EXPECT_EQ(code("PEIDorPSSN"), "12-3456789 ");
  // A filer claimed as a dependent has no exemptions: the count drops from 2 to 0.
  set_main_char(claimed_as_dependent, 'Y');
  EXPECT_EQ(code("EXEMPTS"), " 0");
}

// NRPCT counts in ten-thousandths: 5000 is .5000 and 50 is .0050, with a blank in place of a zero
// whole digit. Zero prints nothing.
TEST_F(FieldCodes, PercentagesAsFractions) {
  struct Case {
    int32_t value;
    const char* text;
  } const kCases[] = {{5000, " .5000"}, {50, " .0050"}, {10000, "1.0000"}, {0, ""}};
  for (const Case& c : kCases) {
    put_u32le(g_return.store.main_data + slot::main::income_percentage, static_cast<uint32_t>(c.value));
    EXPECT_EQ(code("NRPCT"), c.text) << c.value;
  }
  // D214 while the property credit form prints: a three-place fraction of
  // 100 to 999, nothing outside.
  make_resident(create_attached_copy(8));
  // D214 reads the active form, so form 8 must be selected before its data is written through
  // g_return.active.
  select_form(8);
  const struct {
    int32_t value;
    // 350 is .0350 in ten-thousandths, printed to three places as .035 without a leading blank. 99
    // and 1000 lie just outside the range on either side.
    const char* text;
  } kD214[] = {{350, ".035"}, {450, ".045"}, {650, ".065"}, {99, ""}, {1000, ""}};
  for (const auto& c : kD214) {
    put_u32le(g_return.active.data + ref::f8::rp_income_pct.offset, static_cast<uint32_t>(c.value));
    EXPECT_EQ(code("D214"), c.text) << c.value;
  }
}

TEST_F(FieldCodes, C1AndC2FollowWhoseFormItIs) {
  using namespace slot::main;
  set_main_text(spouse_first_name, 15, "MARY");
  set_main_text(spouse_last_name, 20, "");
  // Line 0 of the active form says whose it is.
  make_resident(create_attached_copy(4));
  select_form(4);
  // Taken after select_form, because the pointer leads into the lines of the form active at that
  // moment.
  uint8_t* whose = g_return.active.lines[0].value;
  whose[0] = '1';
  EXPECT_EQ(code("C1"), "SMITH, JOHN");
  EXPECT_EQ(code("C2"), "123-45-6789");
  whose[0] = '2';
  EXPECT_EQ(code("C1"), "SMITH, MARY");
  EXPECT_EQ(code("C2"), "987-65-4321");
  // A value other than '1' or '2' gives the same eight blanks as an unknown code.
  whose[0] = '3';
  EXPECT_EQ(code("C1"), "        ");
  EXPECT_EQ(code("C2"), "        ");
}

// NYA returns an empty text in both cases, so its work is checked through what it leaves behind:
// the active form, the resident copy and the printed mark.
TEST_F(FieldCodes, NyaPrintsTheWageAllocationOnThePageAndMarksItPrinted) {
  // Without a copy of the form its lines print empty.
  clear_printed_marks();
  EXPECT_EQ(code("NYA"), "");
  EXPECT_EQ(g_return.active.form, 7);
  // A nonresident return's copy becomes the active one, and is printed.
  begin_new_return(3);
  const int copy = create_attached_copy(7);
  ASSERT_GT(copy, 0);
  // Cleared again so that a 'Y' found below can only come from the call that follows.
  clear_printed_marks();
  EXPECT_EQ(code("NYA"), "");
  EXPECT_EQ(g_return.active.form, 7);
  // The test itself never makes this copy resident or selects form 7.
  EXPECT_EQ(g_return.catalog[7].resident_copy, copy);
  EXPECT_EQ(g_print_job.marks.printed[copy], 'Y');
}

}  // namespace
