// The three main forms (IT-201, IT-200, IT-203) as the build ships them,
// read back through the program's own load_form: every line the
// calculations name with its kind and width, the places the forms share in
// their one data area, the lines the attachment table points at, the lines
// that other parts find by position, the pages inside rows 2 to 23, and the
// fixed "C" beside each computed line.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "forms/computed_lines.h"
#include "form_lines.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "support/started_program.h"
#include "ui/menus.h"
#include "ui/screen.h"

namespace {

namespace f1 = line::f1;
namespace f2 = line::f2;
namespace f3 = line::f3;

// The tests compare these codes only after masking a record's kind with kKindCodeMask, so flag
// bits beside the code never make a line fail.
constexpr uint8_t kA = kKindA, kB = kKindB, kY = kKindY, kI = kKindI, kAmt = kKindDollar;

// A line on all three forms at one slot. width 0: the width is the form's
// choice (amounts); otherwise the width the calculations rely on.
struct SharedLine {
  const char* name;
  // Element 0 is a filler, so the form number indexes the array directly. A -1 at a real form
  // number means that form lacks the line, and expect_line stops on it before using it as an
  // index.
  int index[4];  // [1..3]
  // Offset from the start of main_data. expect_line holds both the loaded pointer and the
  // program's fixed table to this one number.
  int slot;
  uint8_t kind;
  int width;
};
// The name is pasted into all three form namespaces and into slot::main, so a line missing from
// any of them fails to compile. SHARED(mailing_state, kA, 2) gives the text "mailing_state", the
// filler -1, three indexes, one slot, kind A and width 2.
#define SHARED(n, k, w) {#n, {-1, f1::n, f2::n, f3::n}, slot::main::n, k, w}

// The header texts and items, the tax, payment and preparer lines: every
// slot of the area that all three forms use, so that emptying a new return's
// form leaves nothing of an earlier return in them.
const SharedLine kSharedLines[] = {
    SHARED(taxpayer_first_name, kA, 15),    SHARED(taxpayer_last_name, kA, 20),
    SHARED(taxpayer_ssn, kA, 11),           SHARED(taxpayer_occupation, kA, 15),
    SHARED(spouse_first_name, kA, 15),      SHARED(spouse_last_name, kA, 20),
    SHARED(spouse_ssn, kA, 11),             SHARED(spouse_occupation, kA, 15),
    SHARED(mailing_address, kA, 30),        SHARED(mailing_city, kA, 20),
    SHARED(mailing_state, kA, 2),           SHARED(mailing_zip, kA, 10),
    SHARED(home_address, kA, 30),           SHARED(home_city, kA, 20),
    SHARED(home_zip, kA, 10),               SHARED(county, kA, 15),
    SHARED(school_district_name, kA, 20),   SHARED(school_code, kA, 3),
    SHARED(daytime_phone, kA, 12),          SHARED(taxpayer_birth_date, kA, 8),
    SHARED(spouse_birth_date, kA, 8),       SHARED(no_forms_mailing, kB, 1),
    SHARED(other_income_schedule, kB, 1),   SHARED(taxpayer_death_date, kA, 8),
    SHARED(spouse_death_date, kA, 8),       SHARED(child_care_persons, kI, 0),
    SHARED(estimate_worksheet, kY, 1),
    SHARED(filing_status, kB, 1),           SHARED(federal_itemizing_mark, kY, 1),
    SHARED(claimed_as_dependent, kY, 1),    SHARED(federal_dependent, kY, 1),
    SHARED(federal_exemptions, kI, 0),      SHARED(dependents, kI, 0),
    SHARED(federal_child_care_credit, kAmt, 0), SHARED(spouse_federal_agi, kAmt, 0),
    SHARED(spouse_exemptions, kI, 0),       SHARED(nyc_resident, kY, 1),
    SHARED(yonkers_resident, kY, 1),        SHARED(contributions, kAmt, 0),
    SHARED(total_tax, kAmt, 0),             SHARED(real_property_tax_credit, kAmt, 0),
    SHARED(state_tax_withheld, kAmt, 0),    SHARED(nyc_tax_withheld, kAmt, 0),
    SHARED(yonkers_tax_withheld, kAmt, 0),  SHARED(total_payments, kAmt, 0),
    SHARED(overpayment, kAmt, 0),           SHARED(refund, kAmt, 0),
    SHARED(balance_due, kAmt, 0),           SHARED(use_preparer, kY, 1),
    SHARED(preparer_self_employed, kB, 1),  SHARED(preparer_name, kA, 30),
    SHARED(preparer_ein, kA, 11),           SHARED(preparer_firm, kA, 30),
    SHARED(preparer_address, kA, 30),       SHARED(preparer_city, kA, 20),
    SHARED(preparer_state, kA, 2),          SHARED(preparer_zip, kA, 10),
    SHARED(preparer_ssn, kA, 11),           SHARED(preparer_phone, kA, 12),
    SHARED(preparer_extra, kA, 6),
};

// A line of forms 1 and 3 at one slot.
#define BOTH(n, k, w) {#n, {-1, f1::n, -1, f3::n}, slot::main::n, k, w}
// Every row has -1 for form 2, so these rows may be passed to expect_line only for forms 1 and 3.
// The few texts among the amounts state their width, because the 0 used for amounts would skip
// that check.
const SharedLine kFederalColumnLines[] = {
    BOTH(income_line_1, kAmt, 0),  BOTH(income_line_2, kAmt, 0),  BOTH(income_line_3, kAmt, 0),
    BOTH(taxable_refunds, kAmt, 0), BOTH(income_line_5, kAmt, 0), BOTH(income_line_6, kAmt, 0),
    BOTH(income_line_7, kAmt, 0),  BOTH(income_line_8, kAmt, 0),  BOTH(income_line_9, kAmt, 0),
    BOTH(income_line_10, kAmt, 0), BOTH(income_line_11, kAmt, 0), BOTH(income_line_12, kAmt, 0),
    BOTH(income_line_13, kAmt, 0), BOTH(income_line_14, kAmt, 0),
    BOTH(taxable_social_security, kAmt, 0), BOTH(other_income_description, kA, 25),
    BOTH(other_income, kAmt, 0),   BOTH(total_income, kAmt, 0),
    BOTH(adjustments_description, kA, 20), BOTH(federal_adjustments, kAmt, 0),
    BOTH(federal_agi, kAmt, 0),    BOTH(addition_1, kAmt, 0),     BOTH(retirement_addition, kAmt, 0),
    BOTH(other_additions_description, kA, 20), BOTH(other_additions, kAmt, 0),
    BOTH(agi_with_additions, kAmt, 0), BOTH(refunds_subtraction, kAmt, 0),
    BOTH(social_security_subtraction, kAmt, 0), BOTH(subtraction_3, kAmt, 0),
    BOTH(pension_exclusion_taxpayer, kAmt, 0), BOTH(pension_exclusion_spouse, kAmt, 0),
    BOTH(pension_exclusion_total, kAmt, 0), BOTH(other_subtractions_description, kA, 20),
    BOTH(other_subtractions, kAmt, 0), BOTH(total_subtractions, kAmt, 0), BOTH(ny_agi, kAmt, 0),
    BOTH(itemized_detail_1, kAmt, 0), BOTH(itemized_detail_2, kAmt, 0),
    BOTH(itemized_detail_3, kAmt, 0), BOTH(itemized_detail_4, kAmt, 0),
    BOTH(itemized_detail_5, kAmt, 0), BOTH(itemized_detail_6, kAmt, 0),
    BOTH(itemized_detail_7, kAmt, 0), BOTH(itemized_detail_8, kAmt, 0),
    BOTH(federal_itemized, kAmt, 0), BOTH(itemized_subtraction, kAmt, 0),
    BOTH(itemized_less_subtraction, kAmt, 0), BOTH(itemized_addition, kAmt, 0),
    BOTH(itemized_before_adjustment, kAmt, 0), BOTH(itemized_adjustment_amount, kAmt, 0),
    BOTH(ny_itemized, kAmt, 0),    BOTH(ny_agi_again, kAmt, 0),   BOTH(deduction, kAmt, 0),
    BOTH(standard_box, kB, 1),     BOTH(itemized_box, kB, 1),
    BOTH(income_less_deduction, kAmt, 0), BOTH(dependent_exemption_amount, kAmt, 0),
    BOTH(taxable_income, kAmt, 0), BOTH(state_tax, kAmt, 0),      BOTH(child_care_credit, kAmt, 0),
    BOTH(household_credit_amount, kAmt, 0), BOTH(estimated_payments, kAmt, 0),
    BOTH(applied_to_estimate, kAmt, 0), BOTH(penalty_box, kB, 1), BOTH(penalty, kAmt, 0),
};

// Lines of one form only; all of them amounts.
struct OwnLine {
  const char* name;
  int form;
  int index;
};
// The form number serves twice, as the stored field and as part of the namespace, so the two
// cannot disagree. OWN(2, short_nyc_tax) gives "short_nyc_tax", 2 and line::f2::short_nyc_tax.
#define OWN(F, n) {#n, F, line::f##F::n}
// No slot or width is listed here, so the test over this table proves the kind and nothing about
// where a value lies. Even income_percentage is held to the amount kind.
const OwnLine kOwnAmountLines[] = {
    OWN(1, other_credits), OWN(1, total_credits), OWN(1, tax_after_credits), OWN(1, other_taxes),
    OWN(1, total_state_tax), OWN(1, nyc_tax), OWN(1, nyc_household_credit),
    OWN(1, nyc_tax_after_credit), OWN(1, nyc_earnings_tax), OWN(1, nyc_other_taxes),
    OWN(1, yonkers_surcharge), OWN(1, yonkers_earnings_tax), OWN(1, other_city_tax),
    OWN(1, total_city_taxes),
    OWN(2, short_income_1), OWN(2, short_income_2), OWN(2, short_income_3),
    OWN(2, short_refunds_line), OWN(2, short_income_5), OWN(2, short_total_income),
    OWN(2, short_adjustments), OWN(2, short_federal_agi), OWN(2, short_retirement_addition),
    OWN(2, short_addition_2), OWN(2, short_agi_with_additions), OWN(2, short_refunds_subtraction),
    OWN(2, short_other_subtraction), OWN(2, short_standard_deduction), OWN(2, short_exemption),
    OWN(2, short_total_deductions), OWN(2, short_taxable_income), OWN(2, short_state_tax),
    OWN(2, short_child_care_credit), OWN(2, short_tax_after_child_care),
    OWN(2, short_household_credit), OWN(2, short_net_state_tax), OWN(2, short_nyc_tax),
    OWN(2, short_nyc_household_credit), OWN(2, short_nyc_net_tax), OWN(2, short_nyc_earnings_tax),
    OWN(2, short_yonkers_surcharge), OWN(2, short_yonkers_earnings_tax),
    OWN(2, short_total_city_taxes), OWN(2, short_total_tax),
    OWN(3, nr_credits), OWN(3, nr_tax_after_credits), OWN(3, ny_income_1), OWN(3, ny_income_2),
    OWN(3, ny_income_3), OWN(3, ny_income_4), OWN(3, ny_income_5), OWN(3, ny_income_6),
    OWN(3, ny_income_7), OWN(3, ny_income_8), OWN(3, ny_income_9), OWN(3, ny_income_10),
    OWN(3, ny_income_11), OWN(3, ny_income_12), OWN(3, ny_income_13), OWN(3, ny_income_14),
    OWN(3, ny_income_15), OWN(3, ny_income_16), OWN(3, ny_total_income), OWN(3, ny_adjustments),
    OWN(3, ny_column_agi), OWN(3, income_percentage), OWN(3, allocated_tax),
    OWN(3, nr_other_credits), OWN(3, allocated_tax_after_credits), OWN(3, nr_other_taxes),
    OWN(3, nr_total_state_tax), OWN(3, nr_nyc_earnings_tax), OWN(3, nr_city_taxes),
    OWN(3, nr_yonkers_earnings_tax), OWN(3, nr_other_city_tax), OWN(3, nr_total_city_taxes),
};

// The parent lines of the attachment table, which the program keeps by index.
struct ParentLine {
  int form;
  // Written as a plain number on purpose: taken from the line names, it would move together with
  // them, and a line inserted above would no longer show up as a difference from the named index.
  int index;      // fixed in the program
  int named;      // the index of the line that should stand there
  int support;
};
// The table is read in two directions. One test goes from each row to the loaded line, the other
// from each loaded line back to a row. Giving a main form line a new support form therefore needs
// a row here too, unless it is kStatementForm.
const ParentLine kParentLines[] = {
    {1, 22, f1::other_income_schedule, 18},  {1, 75, f1::itemized_subtraction, 16},
    {1, 89, f1::state_tax, 15},              {1, 96, f1::other_credits, 5},
    {1, 106, f1::nyc_earnings_tax, 12},      {1, 110, f1::yonkers_earnings_tax, 13},
    {1, 115, f1::real_property_tax_credit, 8}, {1, 119, f1::estimated_payments, 14},
    {1, 126, f1::penalty, 11},               {1, 127, f1::estimate_worksheet, 10},
    {2, 22, f2::other_income_schedule, 18},  {2, 64, f2::short_nyc_earnings_tax, 12},
    {2, 67, f2::short_yonkers_earnings_tax, 13}, {2, 71, f2::real_property_tax_credit, 8},
    {2, 78, f2::estimate_worksheet, 10},
    {3, 23, f3::other_income_schedule, 18},  {3, 38, f3::income_line_1, 7},
    {3, 102, f3::itemized_subtraction, 16},  {3, 116, f3::state_tax, 15},
    {3, 117, f3::credits_summary, 6},        {3, 132, f3::nr_nyc_earnings_tax, 12},
    {3, 134, f3::nr_yonkers_earnings_tax, 13}, {3, 142, f3::estimated_payments, 14},
    {3, 149, f3::penalty, 11},               {3, 150, f3::estimate_worksheet, 10},
};

// The program directory copy stays current for the whole suite, as it is for
// the program after start-up.
class MainForms : public ::testing::Test {
 protected:
  // One started program serves all tests of the suite, and they share the global g_return. Each
  // test loads the form it reads, so none depends on what an earlier test left loaded.
  static void SetUpTestSuite() {
    program_ = std::make_unique<StartedProgram>();
    ASSERT_EQ(program_->ready(), 1);
  }
  // Ends the program when the suite ends; the static pointer would otherwise keep it alive until
  // the process exits.
  static void TearDownTestSuite() { program_.reset(); }
  // Takes no form number: the tables hold the form loaded last, so load_form must come first, and
  // a reference kept across another load no longer describes the same line. The index is not
  // checked here.
  static const LineRecord& line_at(int index) { return g_return.form_tables.lines[index]; }
  // last_line is the index of the last line, not a count, and lines start at 0. A last_line of 150
  // means 151 lines, so loops run while m is less than this result.
  static int line_count(int form) { return g_return.catalog[form].last_line + 1; }
  // The caller must have loaded the same form already. A failing ASSERT leaves only this helper,
  // so the caller's loop goes on and the remaining lines of its table are still checked.
  static void expect_line(int form, const SharedLine& line) {
    SCOPED_TRACE(std::string(line.name) + " on form " + std::to_string(form));
    int index = line.index[form];
    ASSERT_GE(index, 0);
    ASSERT_LT(index, line_count(form));
    const LineRecord& record = line_at(index);
    EXPECT_EQ(record.kind & kKindCodeMask, line.kind);
    if (line.width) {
      EXPECT_EQ(record.width, line.width);
    }
    // The loaded record must point straight at its place in the common area. Since each form is
    // compared with the same slot constant, agreement between the forms follows without comparing
    // them with each other.
    EXPECT_EQ(record.value, g_return.store.main_data + line.slot);
    // The fixed table is a second source for the same offset, so it is checked separately from the
    // pointer that loading produced.
    EXPECT_EQ(kFixedSlotTable[form][index], line.slot);
  }

  // Static because the suite set-up and tear-down run without a fixture object; inline lets the
  // definition stand inside the class.
  static inline std::unique_ptr<StartedProgram> program_;
};

TEST_F(MainForms, SharedLinesHaveOneKindWidthAndSlotOnAllThreeForms) {
  for (int form = 1; form <= 3; ++form) {
    // Fatal on failure, since the comparisons below would otherwise read whatever the tables held
    // before and report misleading differences.
    ASSERT_EQ(load_form(form), 1) << form;
    for (const SharedLine& line : kSharedLines) expect_line(form, line);
  }
}

TEST_F(MainForms, FederalColumnLinesOfTheLongAndNonresidentFormsShareTheirSlots) {
  for (int form : {1, 3}) {
    ASSERT_EQ(load_form(form), 1) << form;
    for (const SharedLine& line : kFederalColumnLines) expect_line(form, line);
  }
}

TEST_F(MainForms, LinesOfOneFormAreAmounts) {
  for (int form = 1; form <= 3; ++form) {
    ASSERT_EQ(load_form(form), 1) << form;
    for (const OwnLine& line : kOwnAmountLines) {
      if (line.form != form) continue;
      ASSERT_LT(line.index, line_count(form)) << line.name;
      EXPECT_EQ(line_at(line.index).kind & kKindCodeMask, kAmt) << line.name;
    }
  }
}

// No two values of a form share a byte, and all fit the 1248-byte area.
TEST_F(MainForms, EveryValueHasItsOwnBytesInsideTheArea) {
  for (int form = 1; form <= 3; ++form) {
    ASSERT_EQ(load_form(form), 1) << form;
    // One entry per byte of the area: -1 while free, then the index of the line that holds it. It
    // starts afresh for each form, because different forms share bytes by design and only overlaps
    // within one form are wrong.
    std::vector<int> owner(kMainFormDataSize, -1);
    for (int m = 0; m < line_count(form); ++m) {
      const LineRecord& line = line_at(m);
      // Checked before the subtraction below, which has no meaning for a null pointer.
      ASSERT_NE(line.value, nullptr) << "form " << form << " line " << m;
      int at = static_cast<int>(line.value - g_return.store.main_data);
      int kind = line.kind & kKindCodeMask;
      int size = kind == kA ? line.width + 1 : kind == kB || kind == kY ? 1 : kind == kI ? 2 : 4;
      ASSERT_GE(at, 0);
      // The sum may equal the area size, because the last byte used is at + size - 1: a four-byte
      // amount at 1244 just fits in 1248. Both range checks are fatal, so the loop below cannot
      // index outside owner.
      ASSERT_LE(at + size, kMainFormDataSize) << "form " << form << " line " << m;
      // Two- and four-byte values must start at an even offset. A multiple of four is not
      // demanded, so an amount at offset 6 passes.
      if (kind != kA && size > 1) {
        EXPECT_EQ(at % 2, 0) << "form " << form << " line " << m;
      }
      for (int b = at; b < at + size; ++b) {
        // Reports each shared byte by itself, so two overlapping amounts can give up to four
        // messages. The byte then passes to the later line, and a third claimant is reported
        // against that one.
        EXPECT_EQ(owner[b], -1) << "form " << form << " lines " << owner[b] << " and " << m;
        owner[b] = m;
      }
    }
  }
}

TEST_F(MainForms, AttachmentParentLinesCarryTheirSupportForm) {
  for (const ParentLine& parent : kParentLines) {
    SCOPED_TRACE("form " + std::to_string(parent.form) + " line " + std::to_string(parent.index));
    // Reloaded for every row, since the rows run over several forms and line_at sees just the one
    // loaded last.
    ASSERT_EQ(load_form(parent.form), 1);
    EXPECT_EQ(parent.named, parent.index);
    const LineRecord& line = line_at(parent.index);
    EXPECT_EQ(line.support_form, parent.support);
    // Must be fatal: strlen on a null label would crash the test program instead of failing the
    // test.
    ASSERT_NE(line.label, nullptr);
    EXPECT_GE(std::strlen(line.label), 1u);
    EXPECT_LE(std::strlen(line.label), 3u);
  }
}

// A supporting form that the table lists is attached to the table's line
// whichever line F6 was pressed on, so it may hang on no other line.
TEST_F(MainForms, SupportFormsOfTheTableHangOnlyOnTheirTableLine) {
  for (int form = 1; form <= 3; ++form) {
    ASSERT_EQ(load_form(form), 1);
    for (int m = 0; m < line_count(form); ++m) {
      int support = line_at(m).support_form;
      // 0 means that nothing is attached. The statement form is not bound to a table line, so it
      // may hang on any line.
      if (support == 0 || support == kStatementForm) continue;
      bool listed = false;
      for (const ParentLine& parent : kParentLines)
        listed |= parent.form == form && parent.index == m && parent.support == support;
      EXPECT_TRUE(listed) << "form " << form << " line " << m << " support " << support;
    }
  }
}

// The federal import copies the first sixteen lines as texts and fills the
// preparer block by position; the review checks the two lines after the
// county; the import puts a count just before the federal child care credit.
TEST_F(MainForms, LinesFoundByPositionStandWhereTheyAreLookedFor) {
  struct Form {
    int number, county, care_credit, use_preparer, preparer_name, preparer_extra;
  };
  const Form forms[] = {
      {1, f1::county, f1::federal_child_care_credit, f1::use_preparer, f1::preparer_name,
       f1::preparer_extra},
      {2, f2::county, f2::federal_child_care_credit, f2::use_preparer, f2::preparer_name,
       f2::preparer_extra},
      {3, f3::county, f3::federal_child_care_credit, f3::use_preparer, f3::preparer_name,
       f3::preparer_extra},
  };
  for (const Form& form : forms) {
    SCOPED_TRACE("form " + std::to_string(form.number));
    ASSERT_EQ(load_form(form.number), 1);
    for (int m = 0; m < 16; ++m) EXPECT_EQ(line_at(m).kind & kKindCodeMask, kA) << m;
    EXPECT_LE(form.county, 15);
    EXPECT_EQ(line_at(form.county + 1).kind & kKindCodeMask, kA);
    EXPECT_EQ(line_at(form.county + 2).kind & kKindCodeMask, kA);
    EXPECT_EQ(line_at(form.care_credit - 1).kind & kKindCodeMask, kI);
    EXPECT_EQ(form.preparer_name, form.use_preparer + 2);
    // The preparer block runs over twelve consecutive indexes, offsets 0 to 11. In the order of
    // kSharedLines, the name is at offset 2 and the extra field at 11. Only these two offsets are
    // tested, so a swap between them would pass here.
    EXPECT_EQ(form.preparer_extra, form.use_preparer + 11);
  }
}

TEST_F(MainForms, LabelsSelectTheChecksTheLinesNeed) {
  struct Labelled {
    int form, index;
    const char* label;
  };
  // A sample of each label rather than a full list, spread over the forms. On form 3 two different
  // lines carry "16", so a label does not identify a line by itself.
  const Labelled labels[] = {
      {1, f1::filing_status, "1-5"},         {2, f2::filing_status, "1-5"},
      {3, f3::filing_status, "1-5"},         {1, f1::taxpayer_ssn, "SSN"},
      {2, f2::spouse_ssn, "SSN"},            {3, f3::preparer_ssn, "SSN"},
      {1, f1::taxpayer_birth_date, "MDY"},   {2, f2::spouse_birth_date, "MDY"},
      {3, f3::moved_into_ny_date, "MDY"},    {1, f1::preparer_phone, "PH"},
      {1, f1::daytime_phone, "PH"},          {2, f2::preparer_ein, "EID"},
      {3, f3::residency_status, "1-2"},      {1, f1::preparer_self_employed, "X"},
      {3, f3::other_income, "16"},          {3, f3::ny_income_16, "16"},
      {1, f1::pension_exclusion_taxpayer, "27a"},
  };
  for (const Labelled& l : labels) {
    ASSERT_EQ(load_form(l.form), 1);
    const char* label = line_at(l.index).label;
    ASSERT_NE(label, nullptr) << "form " << l.form << " line " << l.index;
    // EXPECT_STREQ compares the characters; EXPECT_EQ would compare the two pointers.
    EXPECT_STREQ(label, l.label) << "form " << l.form << " line " << l.index;
  }
}

TEST_F(MainForms, PagesStayInsideRowsTwoToTwentyThreeAndReachableByAltKeys) {
  for (int form = 1; form <= 3; ++form) {
    ASSERT_EQ(load_form(form), 1);
    const FormEntry& entry = g_return.catalog[form];
    ASSERT_GE(entry.page_count, 1);
    EXPECT_LE(entry.page_count, 12) << "Alt-1 to Alt-= reach twelve pages";
    EXPECT_EQ(entry.page_first_line[1], 0);
    // Pages count from 1, and the entry after the last page closes it. Page p covers the lines
    // from page_first_line[p] up to but not including page_first_line[p + 1], so the array needs a
    // valid element at page_count + 1.
    EXPECT_EQ(entry.page_first_line[entry.page_count + 1], line_count(form));
    for (int page = 1; page <= entry.page_count; ++page) {
      SCOPED_TRACE("form " + std::to_string(form) + " page " + std::to_string(page));
      EXPECT_LT(entry.page_first_line[page], entry.page_first_line[page + 1]) << "a page without lines";
      for (int m = entry.page_first_line[page]; m < entry.page_first_line[page + 1]; ++m) {
        const LineRecord& line = line_at(m);
        EXPECT_GE(line.row, 2) << m;
        EXPECT_LE(line.row, 23) << m;
        // The mark stands three columns left of the field, so column 4 is the smallest that leaves
        // it on the screen, in column 1.
        EXPECT_GE(line.column, 4) << "no room for the marker of line " << m;
        // The last column used is column + width - 1: a field 30 wide at column 51 ends exactly at
        // 80, and one at 52 would run over.
        EXPECT_LE(line.column + line.width - 1, 80) << m;
      }
      for (int r = entry.page_first_record[page]; r < entry.page_first_record[page + 1]; ++r) {
        // place holds more than the row, so the row has to be masked out before it is compared.
        int row = g_return.form_tables.records[r].place & kPlaceRowMask;
        EXPECT_GE(row, 2) << "record " << r;
        EXPECT_LE(row, 23) << "record " << r;
      }
    }
  }
}

// Drawn with empty values: a computed line whose calculation keeps an
// override shows the "C" that F9 looks for; every other amount line and
// every line with a support form leaves the place blank for the "*" and "O"
// marks. Rows 24 and 25 stay untouched.
TEST_F(MainForms, OverridableComputedLinesAloneShowTheFixedC) {
  for (int form = 1; form <= 3; ++form) {
    ASSERT_EQ(load_form(form), 1);
    // Follows load_form and comes before any drawing, so that no entered value or override from an
    // earlier test adds a mark of its own.
    init_form_data(form);
    const FormEntry& entry = g_return.catalog[form];
    const std::vector<int>& computed = main_form_computed_lines(form);
    for (int page = 1; page <= entry.page_count; ++page) {
      SCOPED_TRACE("form " + std::to_string(form) + " page " + std::to_string(page));
      // Cleared for every page, or a "C" left from the page before could stand where this page
      // should have a blank.
      reset_console_screen();
      // The filler goes in after the reset and before the drawing. It is a visible character, so
      // even blanks written to these rows are noticed.
      for (int row : {24, 25})
        for (int column = 1; column <= kScreenCols; ++column) put_char(row, column, '#');
      draw_screen(form, page, 1);
      for (int m = entry.page_first_line[page]; m < entry.page_first_line[page + 1]; ++m) {
        const LineRecord& line = line_at(m);
        bool is_computed = false;
        for (int c : computed) is_computed |= c == m;
        uint8_t mark = read_char_at(line.row, line.column - 3);
        // Both conditions are needed. A computed amount that keeps no override falls to the next
        // branch and must be blank there, while a line that is neither an amount nor has a support
        // form is not judged unless it keeps an override.
        if (is_computed && keeps_override(form, m)) {
          EXPECT_EQ(mark, 'C') << "line " << m;
        } else if ((line.kind & kKindCodeMask) == kAmt || line.support_form != 0) {
          EXPECT_EQ(mark, ' ') << "line " << m;
        }
      }
      // ASSERT stops the whole test at the first changed cell, which avoids a message for every
      // column but leaves later pages and forms unchecked in that run.
      for (int row : {24, 25})
        for (int column = 1; column <= kScreenCols; ++column)
          ASSERT_EQ(read_char_at(row, column), '#') << "row " << row << " column " << column;
    }
  }
}

// The pension exclusion is kept for a taxpayer 60 or older in the tax year,
// or 59 with a birth month of January to May: born before June 1934, which
// the label of lines 27a and 27b says in place of an age of 59 1/2.
TEST_F(MainForms, ThePensionExclusionLabelGivesTheBirthDatesThatQualify) {
  struct Case {
    int form, line;
  } const cases[] = {{1, line::f1::pension_exclusion_taxpayer}, {3, line::f3::pension_exclusion_taxpayer}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    ASSERT_EQ(load_form(c.form), 1);
    init_form_data(c.form);
    const FormEntry& entry = g_return.catalog[c.form];
    int page = 1;
    while (page < entry.page_count && c.line >= entry.page_first_line[page + 1]) ++page;
    reset_console_screen();
    draw_screen(c.form, page, 1);
    std::string row;
    // The label text stands on the row above the entry field, so this is the row to read back.
    const int label_row = line_at(c.line).row - 1;
    // The whole row is collected as one string, so the search depends neither on the label's
    // starting column nor on how many pieces it was drawn in.
    for (int column = 1; column <= kScreenCols; ++column) row += static_cast<char>(read_char_at(label_row, column));
    // The cut-off in numbers, for a tax year of 1993: a birth in 1933 gives 60, and May 1934 gives
    // 59 with month 5, so both qualify. June 1934 also gives 59, but month 6 is past May. A change
    // of tax year would need a new date both in the form and here.
    EXPECT_NE(row.find("(born before June 1934), up to $20,000 each:"), std::string::npos) << row;
    EXPECT_EQ(row.find("59 1/2"), std::string::npos) << row;
  }
}

}  // namespace
