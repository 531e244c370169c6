// The credit and other-tax forms 4 to 9 as the build compiled them, read
// back through load_form: every line the calculations name with its kind,
// width and order, the parent lines that the attachment table fixes, the
// value slots inside each form's data size, the "C" of computed lines and
// the screen area the pages keep to.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "forms/computed_lines.h"
#include "form_lines.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "support/started_program.h"
#include "ui/menus.h"
#include "ui/screen.h"

namespace {

// One expected line of a form. The tests compare it with the LineRecord that load_form leaves in
// memory, so a changed definition shows up as a mismatch here.
struct LineCase {
  int form;
  // Position in the form's line table, counted from 0. It is the same numbering that
  // page_first_line uses, so it also tells which page a line is on.
  int index;
  // The constant's own spelling, used only in failure messages.
  const char* name;
  // Compared with what kind_letter() returns for the loaded line; the table below uses '$', 'I',
  // '%' and 'B'.
  char kind;
  // Width on the screen, not in memory: an 'I' line is 3 columns wide but is stored in 2 bytes.
  int width;
  // Not enough by itself for a "C" on the screen: keeps_override() must also hold for the line.
  bool computed;
};

constexpr bool kC = true;   // the calculation writes the line
constexpr bool kE = false;  // the user enters it

// Pastes the form number into the namespace and turns the name into text: LINE(7,
// alloc_total_days, 'I', 3, kE) gives LineCase{7, line::f7::alloc_total_days, "alloc_total_days",
// 'I', 3, kE}. A constant renamed or dropped in the header therefore stops the build instead of
// leaving a stale row.
#define LINE(form, name, kind, width, computed) \
  LineCase{form, line::f##form::name, #name, kind, width, computed}
// Ratios such as ic_ratio and alloc_ratio are listed through this too, as they are expected to
// have the same kind and width as money amounts.
#define AMOUNT(form, name, computed) LINE(form, name, '$', 12, computed)

// In the order the calculations list them; a form's indices must rise.
const LineCase kLines[] = {
    // Form 4: nineteen rows of two columns, then the limitation and the
    // carried-credit block.
    AMOUNT(4, ic_return_1, kC), AMOUNT(4, ic_business_1, kE),
    AMOUNT(4, ic_return_2, kC), AMOUNT(4, ic_business_2, kE),
    AMOUNT(4, ic_return_3, kC), AMOUNT(4, ic_business_3, kE),
    AMOUNT(4, ic_return_4, kC), AMOUNT(4, ic_business_4, kE),
    AMOUNT(4, ic_return_5, kC), AMOUNT(4, ic_business_5, kE),
    AMOUNT(4, ic_return_6, kC), AMOUNT(4, ic_business_6, kE),
    AMOUNT(4, ic_return_7, kC), AMOUNT(4, ic_business_7, kE),
    AMOUNT(4, ic_return_8, kC), AMOUNT(4, ic_business_8, kE),
    AMOUNT(4, ic_return_9, kC), AMOUNT(4, ic_business_9, kE),
    AMOUNT(4, ic_return_10, kC), AMOUNT(4, ic_business_10, kE),
    AMOUNT(4, ic_return_11, kC), AMOUNT(4, ic_business_11, kE),
    AMOUNT(4, ic_return_12, kC), AMOUNT(4, ic_business_12, kE),
    AMOUNT(4, ic_return_13, kC), AMOUNT(4, ic_business_13, kE),
    AMOUNT(4, ic_return_14, kC), AMOUNT(4, ic_business_14, kE),
    AMOUNT(4, ic_return_15, kC), AMOUNT(4, ic_business_15, kE),
    AMOUNT(4, ic_return_16, kC), AMOUNT(4, ic_business_16, kE),
    AMOUNT(4, ic_return_17, kC), AMOUNT(4, ic_business_17, kC),
    AMOUNT(4, ic_return_18, kC), AMOUNT(4, ic_business_18, kE),
    AMOUNT(4, ic_return_19, kC), AMOUNT(4, ic_business_19, kC),
    AMOUNT(4, ic_modifications, kC), AMOUNT(4, ic_ny_agi, kC), AMOUNT(4, ic_business_agi, kC),
    AMOUNT(4, ic_mod_business, kE), AMOUNT(4, ic_extra, kE), AMOUNT(4, ic_income_all, kC),
    AMOUNT(4, ic_income_business, kC), AMOUNT(4, ic_credit_available, kE), AMOUNT(4, ic_tax, kC),
    AMOUNT(4, ic_ratio, kC), AMOUNT(4, ic_tax_share, kC), AMOUNT(4, ic_credit_allowed, kC),
    AMOUNT(4, ic_carry, kE), AMOUNT(4, ic_carry_used_1, kE), AMOUNT(4, ic_carry_used_2, kE),
    AMOUNT(4, ic_carry_used, kC), AMOUNT(4, ic_carry_left, kC), AMOUNT(4, ic_carry_add, kE),
    AMOUNT(4, ic_carry_total, kC), AMOUNT(4, ic_carry_reduce, kE), AMOUNT(4, ic_carry_net, kC),
    AMOUNT(4, ic_carry_tax, kC), AMOUNT(4, ic_carry_ratio, kC), AMOUNT(4, ic_carry_share, kC),
    AMOUNT(4, ic_carry_allowed, kC), AMOUNT(4, ic_recap_1, kC), AMOUNT(4, ic_recap_2, kC),
    AMOUNT(4, ic_recap_net, kC), AMOUNT(4, ic_carry_sum, kC), AMOUNT(4, ic_carry_limit, kE),
    AMOUNT(4, ic_carry_room, kC), AMOUNT(4, ic_carry_credit, kC), AMOUNT(4, ic_second_result, kC),

    // Form 5: the resident summary.
    AMOUNT(5, f5_investment_credit, kC), AMOUNT(5, f5_credit_2, kE), AMOUNT(5, f5_credit_3, kE),
    AMOUNT(5, f5_credit_4, kE), AMOUNT(5, f5_credit_5, kE), AMOUNT(5, f5_credit_6, kE),
    AMOUNT(5, f5_total_credits, kC), AMOUNT(5, f5_tax_base, kE), AMOUNT(5, f5_tax_reduction, kE),
    AMOUNT(5, f5_net_tax, kC), AMOUNT(5, f5_minimum_tax, kC), AMOUNT(5, f5_tax_2, kE),
    AMOUNT(5, f5_tax_3, kE), AMOUNT(5, f5_recapture, kC), AMOUNT(5, f5_special_base, kE),
    AMOUNT(5, f5_main_credits, kC), AMOUNT(5, f5_main_tax, kC), AMOUNT(5, f5_excess_credits, kC),
    AMOUNT(5, f5_special_tax, kC), AMOUNT(5, f5_total_other_taxes, kC), AMOUNT(5, f5_city_tax_1, kE),
    AMOUNT(5, f5_city_minimum_tax, kC), AMOUNT(5, f5_city_tax_3, kE), AMOUNT(5, f5_city_base, kE),
    AMOUNT(5, f5_city_credit_copy, kC), AMOUNT(5, f5_city_tax_copy, kC), AMOUNT(5, f5_city_excess, kC),
    AMOUNT(5, f5_city_special, kC), AMOUNT(5, f5_total_city_taxes, kC),

    // Form 6: the nonresident summary.
    AMOUNT(6, f6_investment_credit, kC), AMOUNT(6, f6_credit_2, kE), AMOUNT(6, f6_credit_3, kE),
    AMOUNT(6, f6_credit_4, kE), AMOUNT(6, f6_credit_5, kE), AMOUNT(6, f6_credit_6, kE),
    AMOUNT(6, f6_total_credits, kC), AMOUNT(6, f6_tax_base, kE), AMOUNT(6, f6_tax_reduction, kE),
    AMOUNT(6, f6_net_tax, kC), AMOUNT(6, f6_minimum_tax, kC), AMOUNT(6, f6_tax_2, kE),
    AMOUNT(6, f6_tax_3, kE), AMOUNT(6, f6_recapture, kC), AMOUNT(6, f6_special_base, kE),
    AMOUNT(6, f6_main_credits, kC), AMOUNT(6, f6_main_tax, kC), AMOUNT(6, f6_excess_credits, kC),
    AMOUNT(6, f6_special_after_credits, kC), AMOUNT(6, f6_percentage, kC),
    AMOUNT(6, f6_special_allocated, kC), AMOUNT(6, f6_other_credits_copy, kC),
    AMOUNT(6, f6_allocated_tax_copy, kC), AMOUNT(6, f6_excess_other_credits, kC),
    AMOUNT(6, f6_special_tax, kC), AMOUNT(6, f6_total_other_taxes, kC), AMOUNT(6, f6_city_tax_1, kE),
    AMOUNT(6, f6_city_minimum_tax, kC), AMOUNT(6, f6_city_tax_3, kE), AMOUNT(6, f6_city_base, kE),
    AMOUNT(6, f6_city_credit_1, kE), AMOUNT(6, f6_city_credit_2, kE), AMOUNT(6, f6_city_credit_net, kC),
    AMOUNT(6, f6_city_net, kC), AMOUNT(6, f6_total_city_taxes, kC),

    // Form 7: wages and 16-bit day counts.
    AMOUNT(7, alloc_federal_wages, kE), AMOUNT(7, alloc_wages, kE),
    LINE(7, alloc_total_days, 'I', 3, kE), LINE(7, alloc_days_off_1, 'I', 3, kE),
    LINE(7, alloc_days_off_2, 'I', 3, kE), LINE(7, alloc_days_off_3, 'I', 3, kE),
    LINE(7, alloc_days_off_4, 'I', 3, kE), LINE(7, alloc_days_off_5, 'I', 3, kE),
    LINE(7, alloc_days_off, 'I', 3, kC), LINE(7, alloc_days_worked, 'I', 3, kC),
    LINE(7, alloc_days_outside, 'I', 3, kE), LINE(7, alloc_days_in_ny, 'I', 3, kC),
    AMOUNT(7, alloc_ratio, kC), AMOUNT(7, alloc_allocated_wages, kC), AMOUNT(7, alloc_other_ny_wages, kE),
    AMOUNT(7, alloc_ny_wages, kC),

    // Form 8: X/blank boxes, then amounts; the rent share is a percentage.
    LINE(8, rp_elderly_box, 'B', 1, kE), LINE(8, rp_ineligible_1, 'B', 1, kE),
    LINE(8, rp_ineligible_2, 'B', 1, kE), LINE(8, rp_ineligible_3, 'B', 1, kE),
    LINE(8, rp_dependent_yes, 'B', 1, kC), LINE(8, rp_dependent_no, 'B', 1, kC),
    LINE(8, rp_rate_box_25, 'B', 1, kC), LINE(8, rp_rate_box_50, 'B', 1, kC),
    AMOUNT(8, rp_owner_1, kE), AMOUNT(8, rp_owner_2, kE), AMOUNT(8, rp_owner_3, kE),
    AMOUNT(8, rp_owner_total, kC), AMOUNT(8, rp_rent, kE), LINE(8, rp_rent_pct, '%', 12, kE),
    AMOUNT(8, rp_rent_reduction, kC), AMOUNT(8, rp_adjusted_rent, kC), AMOUNT(8, rp_rent_taxes, kC),
    AMOUNT(8, rp_agi, kC), AMOUNT(8, rp_additions, kC), AMOUNT(8, rp_income_3, kE),
    AMOUNT(8, rp_income_4, kE), AMOUNT(8, rp_income_5, kE), AMOUNT(8, rp_income_6, kE),
    AMOUNT(8, rp_income_7, kE), AMOUNT(8, rp_household_income, kC), AMOUNT(8, rp_taxes, kC),
    AMOUNT(8, rp_household_income_copy, kC), AMOUNT(8, rp_income_pct, kC),
    AMOUNT(8, rp_income_share, kC), AMOUNT(8, rp_excess_taxes, kC),
    AMOUNT(8, rp_credit_before_limit, kC), AMOUNT(8, rp_limit, kC), AMOUNT(8, rp_credit_computed, kC),
    AMOUNT(8, rp_credit, kC),

    // Form 9: two boxes, then two columns and the tax.
    LINE(9, mt_box_resident, 'B', 1, kC), LINE(9, mt_box_nonresident, 'B', 1, kC),
    AMOUNT(9, mt_pref_1_a, kE), AMOUNT(9, mt_pref_1_b, kE), AMOUNT(9, mt_pref_2_a, kE),
    AMOUNT(9, mt_pref_2_b, kE), AMOUNT(9, mt_pref_3_a, kE), AMOUNT(9, mt_pref_3_b, kE),
    AMOUNT(9, mt_pref_4_a, kE), AMOUNT(9, mt_pref_4_b, kE), AMOUNT(9, mt_pref_5_a, kE),
    AMOUNT(9, mt_pref_5_b, kE), AMOUNT(9, mt_total_a, kC), AMOUNT(9, mt_total_b, kC),
    AMOUNT(9, mt_extra_a, kE), AMOUNT(9, mt_extra_b, kE), AMOUNT(9, mt_gross_a, kC),
    AMOUNT(9, mt_gross_b, kC), AMOUNT(9, mt_reduce_1_a, kE), AMOUNT(9, mt_reduce_1_b, kE),
    AMOUNT(9, mt_reduce_2_a, kE), AMOUNT(9, mt_reduce_2_b, kE), AMOUNT(9, mt_reduce_3_a, kE),
    AMOUNT(9, mt_reduce_3_b, kE), AMOUNT(9, mt_copy_2a, kC), AMOUNT(9, mt_copy_2b, kC),
    AMOUNT(9, mt_copy_3a, kC), AMOUNT(9, mt_copy_3b, kC), AMOUNT(9, mt_reductions_a, kC),
    AMOUNT(9, mt_reductions_b, kC), AMOUNT(9, mt_net_a, kC), AMOUNT(9, mt_net_b, kC),
    AMOUNT(9, mt_specific_deduction, kC), AMOUNT(9, mt_after_deduction, kC),
    AMOUNT(9, mt_tax_offset, kC), AMOUNT(9, mt_after_offset, kC), AMOUNT(9, mt_other_offset, kE),
    AMOUNT(9, mt_base, kC), AMOUNT(9, mt_state_tax, kC), AMOUNT(9, mt_city_tax, kC),
};

#undef AMOUNT
#undef LINE

// Both ends are included, so the loops run with <=. A form added to this range also needs its
// named lines in kLines, or the count of names fails.
constexpr int kFirstForm = 4, kLastForm = 9;

// The program directory copied and made current, with the catalogue and the
// form memory set up as at start-up.
class CreditForms : public ::testing::Test {
 protected:
  // Runs once for the whole suite. All the tests share this one started program and the global
  // g_return, so what one test loads is still there for the next; that is why each test calls
  // load_form itself before reading any line.
  static void SetUpTestSuite() {
    init_drive_map();
    program_ = std::make_unique<StartedProgram>();
    ASSERT_EQ(program_->ready(), 1);
  }
  // Destroys the program when the suite ends, not at some point during static destruction at exit.
  static void TearDownTestSuite() { program_.reset(); }
  void SetUp() override {
    // g_return outlives the single test, so this is put back to zero to keep a value set by an
    // earlier test from reaching the next one.
    g_return.active.page_holder = 0;
    set_default_attributes('C');
  }

  // Takes no form number: it reads the tables as the last load_form left them. The index is not
  // checked here, so callers must keep it below line_count(), and the reference should not be used
  // after another form is loaded.
  static const LineRecord& line_of(int index) { return g_return.form_tables.lines[index]; }
  // last_line is an index, not a count, hence the 1 added: form 4 with its 73 lines has last_line
  // 72.
  static int line_count(int form) { return g_return.catalog[form].last_line + 1; }
  static int line_slot(int form, int index) {
    return static_cast<int>(line_of(index).value - (form <= 3 ? g_return.store.main_data : g_return.store.shared_page));
  }
  // Bytes the value takes in memory, which depends on the kind and only for text on the width. The
  // slot checks rely on this agreeing with how the program stores each kind.
  static int value_bytes(const LineRecord& line) {
    // Only the bits under the mask pick the size, so other bits set in kind make no difference.
    switch (line.kind & kKindCodeMask) {
      // The characters and one byte more: a text of width 10 takes 11 bytes.
      case kKindA: return line.width + 1;
      case kKindB: case kKindY: return 1;
      case kKindI: return 2;
      // Amounts and percentages come here: 4 bytes, though they are 12 columns wide on the screen.
      default: return 4;
    }
  }

  // Declared inline so that the class needs no separate definition of it. It is empty until
  // SetUpTestSuite fills it.
  static inline std::unique_ptr<StartedProgram> program_;
};

TEST_F(CreditForms, DefinitionsHaveTheirPagesAndLines) {
  const struct {
    // The line counts include lines without a name, so they can exceed the rows in kLines: form 4
    // has 73 lines but 71 rows there, while form 7 has 16 of each.
    int form, pages, lines;
  } kCases[] = {{4, 4, 73}, {5, 2, 32}, {6, 3, 38}, {7, 1, 16}, {8, 3, 34}, {9, 2, 40}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.form);
    ASSERT_EQ(load_form(c.form), 1);
    EXPECT_EQ(g_return.catalog[c.form].page_count, c.pages);
    EXPECT_EQ(line_count(c.form), c.lines);
    // Every page holds lines, and the pages follow each other.
    for (int page = 1; page <= c.pages; ++page) {
      // Strictly less, because a page without lines would start at the same index as the page
      // after it.
      EXPECT_LT(g_return.catalog[c.form].page_first_line[page], g_return.catalog[c.form].page_first_line[page + 1])
          << "page " << page;
    }
    // The entry after the last page closes the table and equals the line count, so the lines of
    // any page p run from page_first_line[p] up to, but not including, page_first_line[p + 1]. For
    // form 7, with one page, entry 2 must be 16.
    EXPECT_EQ(g_return.catalog[c.form].page_first_line[c.pages + 1], c.lines);
  }
}

TEST_F(CreditForms, NamedLinesHaveTheirKindWidthAndOrder) {
  for (int form = kFirstForm; form <= kLastForm; ++form) {
    ASSERT_EQ(load_form(form), 1) << form;
    // Starting at -1 lets index 0 pass the rising-order check.
    int previous = -1, named = 0;
    for (const LineCase& c : kLines) {
      if (c.form != form) continue;
      SCOPED_TRACE(c.name);
      ++named;
      // Strictly greater, so two names for the same index fail as well as two in the wrong order.
      EXPECT_GT(c.index, previous) << "out of order";
      previous = c.index;
      // Stops the test before line_of() would read past the lines of this form.
      ASSERT_LT(c.index, line_count(form));
      EXPECT_EQ(kind_letter(line_of(c.index).kind), c.kind);
      EXPECT_EQ(line_of(c.index).width, c.width);
    }
    // No named line of the form is missing from the table.
    int in_header = 0;
    // Lines without a name have an empty string in the name table and are left out of the count.
    for (int i = 0; i < kFormLineCount[form]; ++i) in_header += kLineNameTable[form][i][0] != '\0';
    // Each row in kLines is a constant from the header and the rising indices rule out repeats, so
    // equal counts mean that no named line was forgotten.
    EXPECT_EQ(in_header, named) << "form " << form;
  }
}

TEST_F(CreditForms, SummaryFormsServeTheAttachedLines) {
  // The attachment table fixes line 0 for the investment credit (form 4) and
  // line 10 for the minimum tax (form 9) on both summaries.
  EXPECT_EQ(line::f5::f5_investment_credit, 0);
  // Indices count from 0 and labels from 1, so index 10 is the line labelled "11", as checked
  // below.
  EXPECT_EQ(line::f5::f5_minimum_tax, 10);
  EXPECT_EQ(line::f6::f6_investment_credit, 0);
  EXPECT_EQ(line::f6::f6_minimum_tax, 10);
  for (int form : {5, 6}) {
    SCOPED_TRACE(form);
    ASSERT_EQ(load_form(form), 1);
    // support_form names the form attached to the line; 0 means none, as the label test below
    // takes it.
    EXPECT_EQ(line_of(0).support_form, 4);
    EXPECT_EQ(line_of(10).support_form, 9);
    EXPECT_STREQ(line_of(0).label, "1");
    EXPECT_STREQ(line_of(10).label, "11");
  }
}

TEST_F(CreditForms, SupportLinesAndBoxesCarryUsableLabels) {
  for (int form = kFirstForm; form <= kLastForm; ++form) {
    ASSERT_EQ(load_form(form), 1) << form;
    for (int i = 0; i < line_count(form); ++i) {
      const LineRecord& line = line_of(i);
      SCOPED_TRACE(testing::Message() << "form " << form << " line " << i);
      // A supporting copy keeps its parent line's label in four bytes.
      if (line.support_form) {
        // Fatal, since strlen on a null label would crash the test.
        ASSERT_NE(line.label, nullptr);
        EXPECT_GE(std::strlen(line.label), 1u);
        // Three characters and the terminating zero fill the four bytes.
        EXPECT_LE(std::strlen(line.label), 3u);
      }
      // A one-character box is checked as an X/blank mark.
      if ((line.kind & kKindCodeMask) == kKindB) {
        ASSERT_NE(line.label, nullptr);
        EXPECT_STREQ(line.label, "X");
      }
    }
  }
}

// Claims each value's bytes one by one in a map of the form's data, which finds both values that
// run past the end and values that overlap. Gaps between values are allowed.
TEST_F(CreditForms, ValuesFitTheDataSize) {
  for (int form = kFirstForm; form <= kLastForm; ++form) {
    SCOPED_TRACE(form);
    ASSERT_EQ(load_form(form), 1);
    const int size = kFormDataSizes[form];
    // One entry for each byte, holding the index of the line that claimed it, or -1 while it is
    // free.
    std::vector<int> owner(static_cast<size_t>(size), -1);
    for (int i = 0; i < line_count(form); ++i) {
      const LineRecord& line = line_of(i);
      // Must come before line_slot(), which subtracts pointers and has no meaning for a null one.
      ASSERT_NE(line.value, nullptr) << i;
      const int slot = line_slot(form, i);
      ASSERT_GE(slot, 0) << i;
      // Equality is fine: the last value of form 6 starts at 148 and ends at 152, so a size of
      // exactly 152 would do. Both bounds are fatal because the loop below uses the slot to index
      // owner.
      ASSERT_LE(slot + value_bytes(line), size) << "line " << i << " past the data size";
      for (int b = slot; b < slot + value_bytes(line); ++b) {
        // A clash reports both lines, the earlier owner and the one now claiming the byte.
        EXPECT_EQ(owner[static_cast<size_t>(b)], -1) << "lines " << owner[static_cast<size_t>(b)] << " and " << i;
        owner[static_cast<size_t>(b)] = i;
      }
    }
  }
}

TEST_F(CreditForms, NonresidentSummaryLinesTakeConsecutiveFourByteSlots) {
  ASSERT_EQ(load_form(6), 1);
  // Fatal, because the loop below runs to a fixed 38 and would otherwise read lines the form does
  // not have.
  ASSERT_EQ(line_count(6), 38);
  for (int i = 0; i < 38; ++i) {
    EXPECT_EQ(line_slot(6, i), 4 * i) << i;
    EXPECT_EQ(value_bytes(line_of(i)), 4) << i;
  }
}

TEST_F(CreditForms, FieldsAndTextsStayInsideTheFormArea) {
  for (int form = kFirstForm; form <= kLastForm; ++form) {
    ASSERT_EQ(load_form(form), 1) << form;
    for (int i = 0; i < line_count(form); ++i) {
      const LineRecord& line = line_of(i);
      SCOPED_TRACE(testing::Message() << "form " << form << " line " << i);
      EXPECT_GE(line.row, 2);
      EXPECT_LE(line.row, 23);
      EXPECT_GE(line.column, 4);  // room for the marker three columns left
      // The 1 is taken off because the field's first column counts too: a width of 12 may start at
      // column 69, ending at 80, but not at 70.
      EXPECT_LE(line.column + line.width - 1, 80);
    }
    // last_record is an index like last_line, so the loop includes it.
    for (int r = 0; r <= g_return.catalog[form].last_record; ++r) {
      // place packs the row together with other bits; the mask leaves the row alone.
      const int row = g_return.form_tables.records[r].place & kPlaceRowMask;
      EXPECT_GE(row, 2) << "form " << form << " record " << r;
      EXPECT_LE(row, 23) << "form " << form << " record " << r;
    }
  }
}

// Draws every page of every form on a marked screen and reads back the cell beside each named
// line, so it tests the drawing together with the definitions and keeps_override().
TEST_F(CreditForms, OverridableComputedLinesShowTheMarkerAndOthersDoNot) {
  for (int form = kFirstForm; form <= kLastForm; ++form) {
    ASSERT_EQ(load_form(form), 1) << form;
    init_form_data(form);
    for (int page = 1; page <= g_return.catalog[form].page_count; ++page) {
      reset_console_screen();
      // Filling the screen with '#' after the reset shows which cells the drawing touched; on a
      // blank screen, a space written into the message rows would go unnoticed.
      for (auto& row : g_screen.cells)
        for (auto& cell : row) cell.ch = '#';
      draw_screen(form, page, 1);
      // Rows 24 and 25 belong to the messages and the key bar.
      for (int row = 24; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column)
          ASSERT_EQ(g_screen.cells[row - 1][column - 1].ch, '#') << "form " << form << " page " << page;
      const int first = g_return.catalog[form].page_first_line[page];
      const int end = g_return.catalog[form].page_first_line[page + 1];
      for (const LineCase& c : kLines) {
        // Lines on the other pages are skipped: their rows and columns are not drawn now, and the
        // same cells may hold something else.
        if (c.form != form || c.index < first || c.index >= end) continue;
        const LineRecord& line = line_of(c.index);
        // Rows and columns count from 1 but the cells from 0, so the marker three columns left of
        // the field is at column - 4. A field at column 4 has its marker in cell 0, which is why
        // the area test asks for at least 4.
        const uint8_t marker = g_screen.cells[line.row - 1][line.column - 4].ch;
        // A computed line that keeps no override must not show the marker, and neither may a line
        // the user enters.
        if (c.computed && keeps_override(form, c.index))
          EXPECT_EQ(marker, 'C') << c.name;
        else
          EXPECT_NE(marker, 'C') << c.name;
      }
    }
  }
}

}  // namespace
