// The checks of entered values by validation code (a table of values and
// results, with the filing status they depend on), and the copy labels and
// statement headings that copies take from their own values.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "calc/line_checks.h"
#include "calc/lines.h"
#include "editor/form_editor.h"
#include "form_lines.h"
#include "platform/console.h"
#include "store/catalog.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "support/fake_console.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace {

// One line of the menu form, built in memory, carries the code under test:
// validate_line reads the resident definition's line and its value slot.
class Validation : public ::testing::Test {
 protected:
  // The fake console goes in before the screen is reset, and the menu form is cut down to one
  // empty line, so each test starts from a known screen and return.
  void SetUp() override {
    install_fake_console();
    reset_console_screen();
    g_ui.message_pending = 0;
    std::memset(&g_return.menu_tables.lines, 0, sizeof g_return.menu_tables.lines);
    g_return.catalog[kMenuForm].last_line = 0;
    std::memset(g_return.store.main_data, 0, sizeof g_return.store.main_data);
    // Form 1 holds the filing status, so its data size and its entry at copy 0 are put in place
    // before set_filing_status writes one of its lines.
    g_return.catalog[1].data_size = kFormDataSizes[1];
    g_return.copies.entries[0].form = 1;
    g_return.copies.last_copy = 0;
    set_filing_status('1');
  }
  void TearDown() override { remove_fake_console(); }

  void set_filing_status(char status) { set_line_char(ref::f1::filing_status, status); }

  // Puts the value into a line of the kind and width and checks it.
  int check(const char* label, uint8_t kind, int width, const std::string& value) {
    // The whole slot is cleared, not just the width in use, so bytes of a longer value from the
    // previous case cannot linger behind a shorter one.
    std::memset(slot_, 0, sizeof slot_);
    // The line record keeps a bare pointer to its label. The text is therefore held in a member of
    // the fixture, which outlives the call.
    label_ = label;
    LineRecord& line = g_return.menu_tables.lines[0];
    line = LineRecord{5, 10, kind, static_cast<uint8_t>(width), 0, 0, label_.c_str(), slot_};
    // A number is stored as two bytes, low byte first: "13" becomes 0D 00. The value has to be
    // written in digits, as std::stoi throws on a blank; the table writes a blank number as "0".
    if (kind == kKindI) {
      int number = std::stoi(value);
      slot_[0] = static_cast<uint8_t>(number & 0xFF);
      slot_[1] = static_cast<uint8_t>((number >> 8) & 0xFF);
    } else {
      // Text lines are filled with blanks to their width, so "VARIOUS" on a line of 8 gets one
      // blank after it. Any other kind takes the first character alone.
      int length = kind == kKindA ? width : 1;
      for (int i = 0; i < length; ++i)
        slot_[i] = static_cast<uint8_t>(i < static_cast<int>(value.size()) ? value[i] : ' ');
    }
    // Both traces of an earlier message go, the pending flag and the text on row 24, so what the
    // test reads afterwards comes from this call.
    g_ui.message_pending = 0;
    clear_window(0, 24, 1, 24, 80);
    return validate_line(kMenuForm, 0);
  }
  // Takes exactly width bytes without stopping at a NUL, so trailing blanks count in the
  // comparison.
  std::string stored(int width) const { return std::string(reinterpret_cast<const char*>(slot_), width); }

  // The line record points straight at this buffer, and validate_line changes the value in place
  // here. A width above 64 would run past its end.
  uint8_t slot_[64];
  std::string label_;
};

// One row is one call of check. The value may be shorter than the width, since check adds the
// blanks.
struct Case {
  const char* label;
  uint8_t kind;
  int width;
  const char* value;
  char filing_status;
  int accepted;
  const char* message;  // "" = none
  // A refused value can still have changed: "y" in a check box is refused but left as "Y", because
  // capitals are made before the value is judged.
  const char* stored;   // the value afterwards; null = unchanged
};

// Shared by the MDY, DT1 and DT2 codes. DT1 gives it for an impossible date such as 13-01-93 and
// keeps its own message for a real date that is too early, such as 12-31-92.
const char kBadDate[] = "Bad date format. Enter as MM-DD-YY (04-15-94)";

// Rows that differ in one respect mark the edges of a rule. Day 31 passes and 32 fails, yet
// 02/31/93 passes, so month and day are each held to a range without regard to the length of the
// month. Value 3 under YSJ passes with filing status 2 and fails with status 3.
const Case kCases[] = {
    // Who a value belongs to.
    {"EE", kKindB, 1, " ", '1', 1, "", "1"},
    {"EE", kKindB, 1, "1", '1', 1, "", nullptr},
    {"EE", kKindB, 1, "2", '2', 1, "", nullptr},
    {"EE", kKindB, 1, "2", '1', 0, "Not filing joint return", nullptr},
    {"EE", kKindB, 1, "3", '2', 0, "Invalid value", nullptr},
    {"YSJ", kKindB, 1, " ", '4', 1, "", "1"},
    {"YSJ", kKindB, 1, "3", '2', 1, "", nullptr},
    {"YSJ", kKindB, 1, "3", '3', 0, "Not filing joint return", nullptr},
    {"YSJ", kKindB, 1, "2", '5', 0, "Not filing joint return", nullptr},
    {"YSJ", kKindB, 1, "4", '2', 0, "Invalid value", nullptr},
    // Months and days as numbers; blank is 0.
    {"mm", kKindI, 2, "12", '1', 1, "", nullptr},
    {"mm", kKindI, 2, "0", '1', 1, "", nullptr},
    {"mm", kKindI, 2, "13", '1', 0, "Invalid value", nullptr},
    {"dd", kKindI, 2, "31", '1', 1, "", nullptr},
    {"dd", kKindI, 2, "32", '1', 0, "Invalid value", nullptr},
    // Dates: any separator, free words, statement references, blanks.
    {"MDY", kKindA, 8, "12-31-93", '1', 1, "", nullptr},
    {"MDY", kKindA, 8, "12/31/93", '1', 1, "", nullptr},
    {"MDY", kKindA, 8, "12.31.93", '1', 1, "", nullptr},
    {"MDY", kKindA, 8, "02/31/93", '1', 1, "", nullptr},
    {"MDY", kKindA, 8, "VARIOUS", '1', 1, "", nullptr},
    {"MDY", kKindA, 8, "See Stmt", '1', 1, "", nullptr},
    {"MDY", kKindA, 8, "        ", '1', 1, "", nullptr},
    {"MDY", kKindA, 8, "13/01/93", '1', 0, kBadDate, nullptr},
    {"MDY", kKindA, 8, "00/15/93", '1', 0, kBadDate, nullptr},
    {"MDY", kKindA, 8, "12/32/93", '1', 0, kBadDate, nullptr},
    {"MDY", kKindA, 8, "12/31/00", '1', 0, kBadDate, nullptr},
    {"MDY", kKindA, 8, "12/31/9 ", '1', 0, kBadDate, nullptr},
    {"MDY", kKindA, 8, "1 /31/93", '1', 0, kBadDate, nullptr},
    {"MDY", kKindA, 8, "-2/31/93", '1', 0, kBadDate, nullptr},
    {"DT1", kKindA, 8, "12-31-92", '1', 0, "Date must be 01-01-93 or later", nullptr},
    {"DT1", kKindA, 8, "01-01-93", '1', 1, "", nullptr},
    {"DT1", kKindA, 8, "13-01-93", '1', 0, kBadDate, nullptr},
    {"DT1", kKindA, 8, "VARIOUS", '1', 1, "", nullptr},
    {"DT2", kKindA, 8, "12-31-93", '1', 0, "Date must be 01-01-94 or later", nullptr},
    {"DT2", kKindA, 8, "01-01-94", '1', 1, "", nullptr},
    // Check boxes take a capital X.
    {"X", kKindB, 1, "x", '1', 1, "", "X"},
    {"X", kKindB, 1, " ", '1', 1, "", nullptr},
    {"X", kKindB, 1, "_", '1', 1, "", nullptr},
    {"X", kKindB, 1, "Y", '1', 0, "Invalid value", nullptr},
    {"X", kKindB, 1, "y", '1', 0, "Invalid value", "Y"},
    // Single or double, capitals in any case.
    {"SorD", kKindA, 6, "double", '1', 1, "", "DOUBLE"},
    {"SorD", kKindA, 6, "      ", '1', 1, "", nullptr},
    {"SorD", kKindA, 6, "joint ", '1', 0, "Invalid value", "JOINT "},
    // Identification numbers.
    {"SSN", kKindA, 11, "123-45-6789", '1', 1, "", nullptr},
    {"SSN", kKindA, 11, "123456789  ", '1', 1, "", nullptr},
    {"SSN", kKindA, 11, "123-4X-6789", '1', 0, "Invalid value", nullptr},
    {"SSN", kKindA, 11, "nra", '1', 1, "", "nra        "},
    {"SSN", kKindA, 11, "ssa205(C)", '1', 1, "", nullptr},
    {"SSN", kKindA, 11, "see stmt", '1', 1, "", nullptr},
    {"SSN", kKindA, 11, "APPLIED FOR", '1', 1, "", nullptr},
    {"SSN", kKindA, 11, "applied for", '1', 0, "Invalid value", nullptr},
    {"SSN", kKindA, 11, "NRA ALIEN", '1', 0, "Invalid value", nullptr},
    {"SSN", kKindA, 11, "          x", '1', 1, "", nullptr},
    // Numbered choices; a blank is no choice.
    {"1-3", kKindB, 1, "3", '1', 1, "", nullptr},
    {"1-3", kKindB, 1, "1", '1', 1, "", nullptr},
    {"1-3", kKindB, 1, "0", '1', 0, "Invalid value", nullptr},
    {"1-3", kKindB, 1, "4", '1', 0, "Invalid value", nullptr},
    {"1-3", kKindB, 1, " ", '1', 0, "Invalid value", nullptr},
    {"1-7", kKindB, 1, "7", '1', 1, "", nullptr},
    {"1-2", kKindB, 1, "3", '1', 0, "Invalid value", nullptr},
    // Capitals, always accepted.
    {"UP", kKindA, 5, "ny 10", '1', 1, "", "NY 10"},
    // Codes are whole labels, case and all; a line number needs no check.
    {"mdy", kKindA, 8, "13/45/00", '1', 1, "", nullptr},
    {"MDY ", kKindA, 8, "13/45/00", '1', 1, "", nullptr},
    {"1-8", kKindB, 1, "9", '1', 1, "", nullptr},
    {"19", kKindA, 8, "anything", '1', 1, "", nullptr},
};

TEST_F(Validation, EachCodeAcceptsRefusesAndNormalisesAsItsRuleSays) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.label) + " [" + c.value + "] status " + c.filing_status);
    // The status has to be in place before check runs, because EE and YSJ consult it: the same "2"
    // under EE passes with status 2 and is refused with status 1.
    set_filing_status(c.filing_status);
    // The fake console keeps counting bells from case to case, so the count starts again at zero
    // for each row.
    g_fake_console.bells = 0;
    EXPECT_EQ(check(c.label, c.kind, c.width, c.value), c.accepted);
    EXPECT_EQ(message_text(), c.message);
    // A refusal rings once and leaves one message pending; an accepted value does neither, even
    // when it was normalised.
    EXPECT_EQ(g_fake_console.bells, c.accepted ? 0 : 1);
    EXPECT_EQ(g_ui.message_pending, c.accepted ? 0 : 1);
    // Numbers are left out, as their slot holds two binary bytes rather than the text in the
    // table.
    if (c.kind != kKindI) {
      int width = c.kind == kKindA ? c.width : 1;
      std::string expected = c.stored ? c.stored : std::string(c.value);
      // The expected text gets the same blanks that check added. For "nra" on a line of 11 that is
      // eight blanks, which come from the setup and not from the validation.
      expected.resize(static_cast<size_t>(width), ' ');
      EXPECT_EQ(stored(width), expected);
    }
  }
}

// Fills the record by hand instead of through check, which always supplies both a label and a
// value.
TEST_F(Validation, ALineWithoutLabelOrValueIsAccepted) {
  LineRecord& line = g_return.menu_tables.lines[0];
  line = LineRecord{5, 10, kKindA, 8, 0, 0, nullptr, slot_};
  // This date would be refused under MDY, so acceptance here shows that without a label no rule is
  // applied.
  std::memcpy(slot_, "13/45/00", 8);
  EXPECT_EQ(validate_line(kMenuForm, 0), 1);
  line.label = "MDY";
  line.value = nullptr;
  EXPECT_EQ(validate_line(kMenuForm, 0), 1);
  EXPECT_EQ(validate_line(kMenuForm, 5), 1);  // beyond the form's lines
  EXPECT_EQ(g_fake_console.bells, 0);
}

// The kind of the line is part of the match: "0" is neither a date nor an owner that EE takes, and
// both calls still accept it on a dollar line.
TEST_F(Validation, ADateCodeOnAnAmountLineIsNotApplied) {
  EXPECT_EQ(check("MDY", kKindDollar, 10, "0"), 1);
  EXPECT_EQ(check("EE", kKindDollar, 10, "0"), 1);
  EXPECT_EQ(g_fake_console.bells, 0);
}

// A copy of a multi-copy form whose definition is resident in memory: its
// first lines have their own value slots.
class CopyTexts : public ::testing::Test {
 protected:
  // Copies 0 to 2 are in the table. Entry 0 is form 1, the parent that make_form names for copy 2,
  // whose title the statement heading is built from.
  void SetUp() override {
    std::memset(&g_return.form_tables.lines, 0, sizeof g_return.form_tables.lines);
    std::memset(slots_, 0, sizeof slots_);
    g_return.active.page_holder = 0;
    g_return.copies.last_copy = 2;
    g_return.copies.entries[0] = CopyEntry{};
    g_return.copies.entries[0].form = 1;
  }

  // The form resident with copy 2 of the return as its resident copy; line
  // m has kind and width, its value the text.
  void make_form(int form, int max_copies, std::initializer_list<std::pair<int, const char*>> lines) {
    g_return.store.resident_definition = form;
    FormEntry& entry = g_return.catalog[form];
    entry.max_copies = static_cast<uint8_t>(max_copies);
    entry.copy_count = 1;
    entry.resident_copy = 2;
    // last_line is an index, so three lines give 2. An empty list would wrap around to 255, so at
    // least one line must be passed.
    entry.last_line = static_cast<uint8_t>(lines.size() - 1);
    int m = 0;
    for (const auto& [width, text] : lines) {
      g_return.form_tables.lines[m] = LineRecord{static_cast<uint8_t>(3 + m), 10, kKindA,
                                          static_cast<uint8_t>(width), 0, 0, nullptr, slots_[m]};
      // Blanks first, then the text over them without its NUL. Only the line's width is blanked;
      // bytes beyond it keep what an earlier call left there.
      std::memset(slots_[m], ' ', static_cast<size_t>(width));
      std::memcpy(slots_[m], text, std::strlen(text));
      ++m;
    }
    CopyEntry& copy = g_return.copies.entries[2];
    copy = CopyEntry{};
    copy.form = static_cast<uint8_t>(form);
    copy.copy_number = 1;
    copy.parent_form = 1;
    // Twenty characters and the NUL. The tests look for this label afterwards to tell that a call
    // changed nothing.
    std::memcpy(copy.description, "old label           ", 21);
  }
  std::string label() const { return g_return.copies.entries[2].description; }
  std::string slot(int m, int width) const { return std::string(reinterpret_cast<const char*>(slots_[m]), width); }

  // Room for four lines of up to 64 bytes; make_form does not check either limit.
  uint8_t slots_[4][64];
};

TEST_F(CopyTexts, CityFormsAndStatementsTakeTheirLabelFromTheirValues) {
  // Forms 12 and 13 go by the first line, where 1 means the taxpayer and a blank counts as the
  // spouse just as 2 does. Form 17 takes its third line cut to 20 characters, and blanks if that
  // is empty. Form 18, and form 12 with a single copy allowed, keep the old label.
  struct LabelCase {
    int form;
    int max_copies;
    const char* first_line;
    const char* third_line;
    const char* label;
  } cases[] = {
      {12, 2, "1", "", "Your NYC-203        "},
      {12, 2, "2", "", "Spouse's NYC-203    "},
      {12, 2, " ", "", "Spouse's NYC-203    "},
      {13, 2, "1", "", "Your Y-203          "},
      {13, 2, "2", "", "Spouse's Y-203      "},
      {17, 30, "heading", "Dividends from brokerage", "Dividends from broke"},
      {17, 30, "heading", "", "                    "},
      {18, 5, "1", "", "old label           "},
      {12, 1, "1", "", "old label           "},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.form) + " " + c.first_line);
    make_form(c.form, c.max_copies, {{10, c.first_line}, {10, ""}, {30, c.third_line}});
    set_copy_label(c.form, 2);
    EXPECT_EQ(label(), c.label);
  }
}

// The resident form is 12 but the table says copy 2 belongs to form 13, so the label must stay
// even though the value "1" would give one.
TEST_F(CopyTexts, ALabelIsNotTakenFromAnotherFormsCopy) {
  make_form(12, 2, {{10, "1"}});
  g_return.copies.entries[2].form = 13;
  set_copy_label(12, 2);
  EXPECT_EQ(label(), "old label           ");
}

TEST_F(CopyTexts, AStatementHeadingNamesTheSupportedFormAndLine) {
  // The title sits in the global catalog and is put back below, so later tests do not see the one
  // set here.
  const char* saved_title = g_return.catalog[1].title;
  g_return.catalog[1].title = "IT-201 Resident Long Form";
  make_form(17, 30, {{40, "stale heading text"}, {12, ""}, {20, ""}});
  // make_form clears the copy entry, so the line label has to be set after it, here and in the
  // second case.
  std::memcpy(g_return.copies.entries[2].line_label, "19", 3);
  set_statement_heading(17, 2);
  // Title and line take 25 + 8 = 33 characters, and seven blanks fill the field to 40, wiping out
  // the stale text. The 41st byte is compared as well, to show the field ends in a NUL.
  EXPECT_EQ(slot(0, 41), std::string("IT-201 Resident Long Form Line 19       ") + '\0');

  // A heading longer than its field is cut at the field's end.
  make_form(17, 30, {{20, ""}, {12, ""}, {20, ""}});
  std::memcpy(g_return.copies.entries[2].line_label, "7a", 3);
  set_statement_heading(17, 2);
  // Byte 20 still held a blank from the 40-wide heading before, since make_form blanked only 20
  // bytes. The NUL expected here must therefore have been written by set_statement_heading at the
  // field's end.
  EXPECT_EQ(slot(0, 21), std::string("IT-201 Resident Long") + '\0');
  g_return.catalog[1].title = saved_title;

  // Only the statement form has a heading.
  make_form(18, 5, {{20, "kept"}});
  // Form 18 has the same kind of first line, so an untouched "kept" shows that the form number
  // decides.
  set_statement_heading(18, 2);
  EXPECT_EQ(slot(0, 4), "kept");
}

}  // namespace
