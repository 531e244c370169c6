// The supporting forms 10 to 18 as the build ships them, read back through
// the program's own load_form: every line the calculations name, with its
// kind, width and place in the form's order; the slots inside the data size;
// the labels that select a check; the pages inside rows 2 to 23 and columns
// 1 to 80, with the fixed "C" beside each computed line that keeps an
// override; and the shape of the statement form that the editor and
// printing walk by line number.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "forms/computed_lines.h"
#include "form_lines.h"
#include "platform/console.h"
#include "platform/dosfs.h"
#include "platform/screen_words.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "support/started_program.h"
#include "ui/menus.h"
#include "ui/screen.h"

namespace {

namespace f10 = line::f10;
namespace f11 = line::f11;
namespace f12 = line::f12;
namespace f13 = line::f13;
namespace f14 = line::f14;
namespace f15 = line::f15;
namespace f16 = line::f16;
namespace f17 = line::f17;

// The program directory copy stays current for the whole suite, as it is for
// the program after start-up.
class SupportForms : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite, so the tests share one started program. What a
  // test leaves in g_return is still there for the next one, which is why each test opens its own
  // form before reading any line.
  static void SetUpTestSuite() {
    // The program is stored before its readiness is checked, so TearDownTestSuite still destroys
    // it when the check fails.
    program_ = std::make_unique<StartedProgram>();
    ASSERT_EQ(program_->ready(), 1);
  }
  // Destroys the program when the last test of the suite is done, instead of leaving it to the
  // destruction of statics at process exit.
  static void TearDownTestSuite() { program_.reset(); }
  // Makes the form resident with empty values; 0 when it could not be read.
  static int open_form(int form) {
    // A failed load returns before init_form_data, so no values are set up for a form that could
    // not be read. Callers test the result with ASSERT_EQ, because going on would read the tables
    // of whatever form was there before.
    if (!load_form(form)) return 0;
    init_form_data(form);
    return 1;
  }
  // The index counts from 0 within the form opened last: form_tables is one shared set and carries
  // no form number. The index is not checked here, so callers keep it between 0 and the form's
  // last_line. Treat the reference as good only until the next open_form.
  static const LineRecord& line_at(int index) { return g_return.form_tables.lines[index]; }
  // Finds the page by range: page p holds the lines from page_first_line[p] up to, but not
  // including, page_first_line[p + 1]. Pages count from 1, so 0 can mean that no page holds the
  // line. The last page needs an entry at page_count + 1 as its end, which
  // PagesStayInsideRowsTwoToTwentyThree checks.
  static int page_of(int form, int index) {
    const FormEntry& entry = g_return.catalog[form];
    for (int p = 1; p <= entry.page_count; ++p)
      if (index >= entry.page_first_line[p] && index < entry.page_first_line[p + 1]) return p;
    return 0;
  }
  // Gives the bytes a line's value takes in the form data. The kind is masked first because the
  // same field also carries flags such as kKindNotInput. A text takes its width plus one byte, so
  // a width of 30 gives 31, the same distance the statement test expects between a description and
  // its amount. Kinds not listed, the '$' lines among them, take 4 bytes.
  static int value_size(const LineRecord& line) {
    switch (line.kind & kKindCodeMask) {
      case kKindB:
      case kKindY: return 1;
      case kKindI: return 2;
      case kKindA: return line.width + 1;
      default: return 4;
    }
  }

  // Static because the set-up and tear-down of the suite are static and the tests share the one
  // instance; inline lets it be defined inside the class.
  static inline std::unique_ptr<StartedProgram> program_;
};

// The forms that the whole-form tests walk. Those tests visit every line of each form, so they
// also cover lines that have no entry in kNamedLines, including all of form 18.
const int kForms[] = {10, 11, 12, 13, 14, 15, 16, 17, 18};

// One named line: its form, index, kind letter and width, and whether the
// program computes it (such lines carry the fixed "C"). Text widths are
// exact, since the slot's size and the stored texts depend on them; for the
// other kinds the width is the least that shows the line's values (money
// 10, a percentage in basis points 6, a day count 3). In each form the rows
// stand in the order the calculations give, which the indices must follow.
struct NamedLine {
  // Entries of one form must stand together, because the tests load a form only when this number
  // changes from one entry to the next.
  int form;
  int index;
  // The letter that kind_letter gives for the line's kind, compared directly with its result.
  char kind;
  // Compared exactly for 'A' and as a lower limit for the other kinds, so a money field may be
  // wider than 10 without failing.
  int width;
  // Being computed is not enough for the fixed "C": keeps_override must also hold for the line. An
  // entry may be false here and still not be an input line, as the statement heading is.
  bool computed;
};

// As lower limits these leave room for the longest usual value: 100 percent is 10000 basis points,
// six characters when written as 100.00, and a day count within a year has at most three digits.
constexpr int kMoney = 10, kPercent = 6, kDays = 3;

// The order of the entries is itself part of the check. Within a form each index must be greater
// than the one before, so a new line belongs at the place its index gives it, not at the end of
// its group. Gaps between indices are allowed, which is how lines without a named entry, such as
// the spacer lines of the statement, can stand between named ones.
const NamedLine kNamedLines[] = {
    // 1994 estimated tax worksheet and vouchers
    {10, f10::es_copy_box, 'B', 1, false},
    {10, f10::es_wages, '$', kMoney, false},
    {10, f10::es_nyc_wages, '$', kMoney, false},
    {10, f10::es_yonkers_wages, '$', kMoney, false},
    {10, f10::es_business_income, '$', kMoney, false},
    {10, f10::es_nyc_self_employment, '$', kMoney, false},
    {10, f10::es_yonkers_self_employment, '$', kMoney, false},
    {10, f10::es_other_income, '$', kMoney, false},
    {10, f10::es_adjustments, '$', kMoney, false},
    {10, f10::es_ny_modifications, '$', kMoney, false},
    {10, f10::es_ny_agi, '$', kMoney, true},
    {10, f10::es_standard_deduction, '$', kMoney, true},
    {10, f10::es_itemized, '$', kMoney, false},
    {10, f10::es_itemized_adjustment, '$', kMoney, true},
    {10, f10::es_itemized_net, '$', kMoney, true},
    {10, f10::es_deduction, '$', kMoney, true},
    {10, f10::es_income_less_deduction, '$', kMoney, true},
    {10, f10::es_dependents, 'I', 2, false},
    {10, f10::es_exemption, '$', kMoney, true},
    {10, f10::es_taxable_income, '$', kMoney, true},
    {10, f10::es_state_tax, '$', kMoney, true},
    {10, f10::es_nyc_resident, 'Y', 1, false},
    {10, f10::es_nyc_tax, '$', kMoney, true},
    {10, f10::es_nyc_earnings, 'Y', 1, false},
    {10, f10::es_nyc_earnings_tax, '$', kMoney, true},
    {10, f10::es_nyc_total, '$', kMoney, true},
    {10, f10::es_nyc_household_credit, '$', kMoney, true},
    {10, f10::es_nyc_net, '$', kMoney, true},
    {10, f10::es_household_credit, '$', kMoney, true},
    {10, f10::es_federal_child_care, '$', kMoney, false},
    {10, f10::es_child_care_credit, '$', kMoney, true},
    {10, f10::es_credits, '$', kMoney, true},
    {10, f10::es_income_percentage, '$', kPercent, false},
    {10, f10::es_state_after_credits, '$', kMoney, true},
    {10, f10::es_other_taxes, '$', kMoney, false},
    {10, f10::es_city_other_taxes, '$', kMoney, false},
    {10, f10::es_state_total, '$', kMoney, true},
    {10, f10::es_city_total, '$', kMoney, true},
    {10, f10::es_other_credits, '$', kMoney, false},
    {10, f10::es_city_credits, '$', kMoney, false},
    {10, f10::es_state_net, '$', kMoney, true},
    {10, f10::es_city_net, '$', kMoney, true},
    {10, f10::es_property_credit, '$', kMoney, false},
    {10, f10::es_state_estimate, '$', kMoney, true},
    {10, f10::es_yonkers_resident, 'Y', 1, false},
    {10, f10::es_yonkers_surcharge, '$', kMoney, true},
    {10, f10::es_yonkers_earnings, 'Y', 1, false},
    {10, f10::es_yonkers_earnings_tax, '$', kMoney, true},
    {10, f10::es_yonkers_total, '$', kMoney, true},
    {10, f10::es_estimate_state, '$', kMoney, true},
    {10, f10::es_estimate_city, '$', kMoney, true},
    {10, f10::es_estimate_yonkers, '$', kMoney, true},
    {10, f10::es_farmer_box, 'B', 1, false},
    {10, f10::es_percent_state, '$', kMoney, true},
    {10, f10::es_percent_city, '$', kMoney, true},
    {10, f10::es_percent_yonkers, '$', kMoney, true},
    {10, f10::es_note, 'A', 11, true},
    {10, f10::es_prior_state, '$', kMoney, true},
    {10, f10::es_prior_city, '$', kMoney, true},
    {10, f10::es_prior_yonkers, '$', kMoney, true},
    {10, f10::es_required_state, '$', kMoney, true},
    {10, f10::es_required_city, '$', kMoney, true},
    {10, f10::es_required_yonkers, '$', kMoney, true},
    {10, f10::es_withheld_state, '$', kMoney, false},
    {10, f10::es_withheld_city, '$', kMoney, false},
    {10, f10::es_withheld_yonkers, '$', kMoney, false},
    {10, f10::es_balance_state, '$', kMoney, true},
    {10, f10::es_balance_city, '$', kMoney, true},
    {10, f10::es_balance_yonkers, '$', kMoney, true},
    {10, f10::es_overpayment_credit, '$', kMoney, true},
    {10, f10::es_voucher_1_total, '$', kMoney, true},
    {10, f10::es_voucher_1_state, '$', kMoney, true},
    {10, f10::es_voucher_1_city, '$', kMoney, true},
    {10, f10::es_voucher_1_yonkers, '$', kMoney, true},
    {10, f10::es_voucher_2_total, '$', kMoney, true},
    {10, f10::es_voucher_2_state, '$', kMoney, true},
    {10, f10::es_voucher_2_city, '$', kMoney, true},
    {10, f10::es_voucher_2_yonkers, '$', kMoney, true},
    {10, f10::es_voucher_3_total, '$', kMoney, true},
    {10, f10::es_voucher_3_state, '$', kMoney, true},
    {10, f10::es_voucher_3_city, '$', kMoney, true},
    {10, f10::es_voucher_3_yonkers, '$', kMoney, true},
    {10, f10::es_voucher_4_total, '$', kMoney, true},
    {10, f10::es_voucher_4_state, '$', kMoney, true},
    {10, f10::es_voucher_4_city, '$', kMoney, true},
    {10, f10::es_voucher_4_yonkers, '$', kMoney, true},

    // Underpayment of estimated tax
    {11, f11::pen_withholding_even, 'Y', 1, false},
    {11, f11::pen_equal_installments, 'Y', 1, false},
    {11, f11::pen_short_method, 'Y', 1, false},
    {11, f11::pen_withholding_1, '$', kMoney, true},
    {11, f11::pen_withholding_2, '$', kMoney, true},
    {11, f11::pen_withholding_3, '$', kMoney, true},
    {11, f11::pen_withholding_4, '$', kMoney, true},
    {11, f11::pen_prior_overpayment, '$', kMoney, false},
    {11, f11::pen_payment_1, '$', kMoney, false},
    {11, f11::pen_payment_1_date, 'A', 8, false},
    {11, f11::pen_payment_2, '$', kMoney, false},
    {11, f11::pen_payment_2_date, 'A', 8, false},
    {11, f11::pen_payment_3, '$', kMoney, false},
    {11, f11::pen_payment_3_date, 'A', 8, false},
    {11, f11::pen_payment_4, '$', kMoney, false},
    {11, f11::pen_payment_4_date, 'A', 8, false},
    {11, f11::pen_payment_5, '$', kMoney, true},
    {11, f11::pen_payment_5_date, 'A', 8, false},
    {11, f11::pen_annualized_box, 'B', 1, true},
    {11, f11::pen_tax, '$', kMoney, true},
    {11, f11::pen_ninety_percent, '$', kMoney, true},
    {11, f11::pen_withholding_total, '$', kMoney, true},
    {11, f11::pen_tax_after_withholding, '$', kMoney, true},
    {11, f11::pen_prior_year_tax, '$', kMoney, false},
    {11, f11::pen_required_annual, '$', kMoney, true},
    {11, f11::sm_withholding, '$', kMoney, true},
    {11, f11::sm_estimated, '$', kMoney, true},
    {11, f11::sm_total_paid, '$', kMoney, true},
    {11, f11::sm_underpayment, '$', kMoney, true},
    {11, f11::sm_penalty_full, '$', kMoney, true},
    {11, f11::sm_date_paid, 'A', 8, true},
    {11, f11::sm_early_reduction, '$', kMoney, true},
    {11, f11::sm_penalty, '$', kMoney, true},
    {11, f11::rm_carried_1, '$', kMoney, true},
    {11, f11::rm_carried_2, '$', kMoney, true},
    {11, f11::rm_carried_3, '$', kMoney, true},
    {11, f11::rm_carried_4, '$', kMoney, true},
    {11, f11::rm_required_1, '$', kMoney, true},
    {11, f11::rm_required_2, '$', kMoney, true},
    {11, f11::rm_required_3, '$', kMoney, true},
    {11, f11::rm_required_4, '$', kMoney, true},
    {11, f11::rm_paid_1, '$', kMoney, true},
    {11, f11::rm_paid_2, '$', kMoney, true},
    {11, f11::rm_paid_3, '$', kMoney, true},
    {11, f11::rm_paid_4, '$', kMoney, true},
    {11, f11::rm_available_1, '$', kMoney, true},
    {11, f11::rm_available_2, '$', kMoney, true},
    {11, f11::rm_available_3, '$', kMoney, true},
    {11, f11::rm_available_4, '$', kMoney, true},
    {11, f11::rm_balance_1, '$', kMoney, true},
    {11, f11::rm_balance_2, '$', kMoney, true},
    {11, f11::rm_balance_3, '$', kMoney, true},
    {11, f11::rm_balance_4, '$', kMoney, true},
    {11, f11::rm_underpayment_1, '$', kMoney, true},
    {11, f11::rm_underpayment_2, '$', kMoney, true},
    {11, f11::rm_underpayment_3, '$', kMoney, true},
    {11, f11::rm_underpayment_4, '$', kMoney, true},
    {11, f11::rm_date_1, 'A', 8, true},
    {11, f11::rm_days_1, 'I', kDays, true},
    {11, f11::rm_factor_1, 'A', 7, true},
    {11, f11::rm_penalty_1, '$', kMoney, true},
    {11, f11::rm_date_2, 'A', 8, true},
    {11, f11::rm_days_2, 'I', kDays, true},
    {11, f11::rm_factor_2, 'A', 7, true},
    {11, f11::rm_penalty_2, '$', kMoney, true},
    {11, f11::rm_date_3, 'A', 8, true},
    {11, f11::rm_days_3, 'I', kDays, true},
    {11, f11::rm_factor_3, 'A', 7, true},
    {11, f11::rm_penalty_3, '$', kMoney, true},
    {11, f11::rm_date_4, 'A', 8, true},
    {11, f11::rm_days_4, 'I', kDays, true},
    {11, f11::rm_factor_4, 'A', 7, true},
    {11, f11::rm_penalty_4, '$', kMoney, true},
    {11, f11::rm_total_penalty, '$', kMoney, true},

    // New York City nonresident earnings tax
    {12, f12::nyc_e_code, 'B', 1, false},
    {12, f12::nyc_e_part_year, 'B', 1, false},
    {12, f12::nyc_e_clear_dates, 'B', 1, false},
    {12, f12::nyc_e_from, 'A', 8, false},
    {12, f12::nyc_e_to, 'A', 8, false},
    {12, f12::nyc_e_months, 'I', 2, true},
    {12, f12::nyc_e_wages, '$', kMoney, false},
    {12, f12::nyc_e_wage_exclusion, '$', kMoney, true},
    {12, f12::nyc_e_taxable_wages, '$', kMoney, true},
    {12, f12::nyc_e_wage_tax, '$', kMoney, true},
    {12, f12::nyc_e_self_employment, '$', kMoney, false},
    {12, f12::nyc_e_se_exclusion, '$', kMoney, true},
    {12, f12::nyc_e_taxable_se, '$', kMoney, true},
    {12, f12::nyc_e_se_tax, '$', kMoney, true},
    {12, f12::nyc_e_tax, '$', kMoney, true},
    {12, f12::nyc_e_total_wages, '$', kMoney, false},
    {12, f12::nyc_e_total_days, 'I', kDays, false},
    {12, f12::nyc_e_days_off_1, 'I', kDays, false},
    {12, f12::nyc_e_days_off_2, 'I', kDays, false},
    {12, f12::nyc_e_days_off_3, 'I', kDays, false},
    {12, f12::nyc_e_days_off_4, 'I', kDays, false},
    {12, f12::nyc_e_days_off_5, 'I', kDays, false},
    {12, f12::nyc_e_days_off, 'I', kDays, true},
    {12, f12::nyc_e_days_worked, 'I', kDays, true},
    {12, f12::nyc_e_days_outside, 'I', kDays, false},
    {12, f12::nyc_e_days_in_city, 'I', kDays, true},
    {12, f12::nyc_e_wage_ratio, '$', kPercent, true},
    {12, f12::nyc_e_allocated_wages, '$', kMoney, true},
    {12, f12::nyc_e_property_1_all, '$', kMoney, false},
    {12, f12::nyc_e_property_1_city, '$', kMoney, false},
    {12, f12::nyc_e_property_2_all, '$', kMoney, false},
    {12, f12::nyc_e_property_2_city, '$', kMoney, false},
    {12, f12::nyc_e_property_3_all, '$', kMoney, false},
    {12, f12::nyc_e_property_3_city, '$', kMoney, false},
    {12, f12::nyc_e_property_all, '$', kMoney, true},
    {12, f12::nyc_e_property_city, '$', kMoney, true},
    {12, f12::nyc_e_property_pct, '$', kPercent, true},
    {12, f12::nyc_e_payroll_all, '$', kMoney, false},
    {12, f12::nyc_e_payroll_city, '$', kMoney, false},
    {12, f12::nyc_e_payroll_pct, '$', kPercent, true},
    {12, f12::nyc_e_receipts_all, '$', kMoney, false},
    {12, f12::nyc_e_receipts_city, '$', kMoney, false},
    {12, f12::nyc_e_receipts_pct, '$', kPercent, true},
    {12, f12::nyc_e_pct_sum, '$', kPercent, true},
    {12, f12::nyc_e_business_pct, '$', kPercent, true},
    {12, f12::nyc_e_se_total, '$', kMoney, false},
    {12, f12::nyc_e_allocated_se, '$', kMoney, true},

    // Yonkers nonresident earnings tax
    {13, f13::yk_e_code, 'B', 1, false},
    {13, f13::yk_e_part_year, 'B', 1, false},
    {13, f13::yk_e_clear_dates, 'B', 1, false},
    {13, f13::yk_e_from, 'A', 8, false},
    {13, f13::yk_e_to, 'A', 8, false},
    {13, f13::yk_e_months, 'I', 2, true},
    {13, f13::yk_e_wages, '$', kMoney, false},
    {13, f13::yk_e_self_employment, '$', kMoney, false},
    {13, f13::yk_e_earnings, '$', kMoney, true},
    {13, f13::yk_e_exclusion, '$', kMoney, true},
    {13, f13::yk_e_taxable, '$', kMoney, true},
    {13, f13::yk_e_tax, '$', kMoney, true},
    {13, f13::yk_e_total_wages, '$', kMoney, false},
    {13, f13::yk_e_total_days, 'I', kDays, false},
    {13, f13::yk_e_days_off_1, 'I', kDays, false},
    {13, f13::yk_e_days_off_2, 'I', kDays, false},
    {13, f13::yk_e_days_off_3, 'I', kDays, false},
    {13, f13::yk_e_days_off_4, 'I', kDays, false},
    {13, f13::yk_e_days_off_5, 'I', kDays, false},
    {13, f13::yk_e_days_off, 'I', kDays, true},
    {13, f13::yk_e_days_worked, 'I', kDays, true},
    {13, f13::yk_e_days_outside, 'I', kDays, false},
    {13, f13::yk_e_days_in_city, 'I', kDays, true},
    {13, f13::yk_e_wage_ratio, '$', kPercent, true},
    {13, f13::yk_e_allocated_wages, '$', kMoney, true},
    {13, f13::yk_e_property_1_all, '$', kMoney, false},
    {13, f13::yk_e_property_1_city, '$', kMoney, false},
    {13, f13::yk_e_property_2_all, '$', kMoney, false},
    {13, f13::yk_e_property_2_city, '$', kMoney, false},
    {13, f13::yk_e_property_3_all, '$', kMoney, false},
    {13, f13::yk_e_property_3_city, '$', kMoney, false},
    {13, f13::yk_e_property_all, '$', kMoney, true},
    {13, f13::yk_e_property_city, '$', kMoney, true},
    {13, f13::yk_e_property_pct, '$', kPercent, true},
    {13, f13::yk_e_payroll_all, '$', kMoney, false},
    {13, f13::yk_e_payroll_city, '$', kMoney, false},
    {13, f13::yk_e_payroll_pct, '$', kPercent, true},
    {13, f13::yk_e_receipts_all, '$', kMoney, false},
    {13, f13::yk_e_receipts_city, '$', kMoney, false},
    {13, f13::yk_e_receipts_pct, '$', kPercent, true},
    {13, f13::yk_e_pct_sum, '$', kPercent, true},
    {13, f13::yk_e_business_pct, '$', kPercent, true},
    {13, f13::yk_e_se_total, '$', kMoney, false},
    {13, f13::yk_e_allocated_se, '$', kMoney, true},

    // Estimated tax payments
    {14, f14::est_1, '$', kMoney, false},
    {14, f14::est_2, '$', kMoney, false},
    {14, f14::est_3, '$', kMoney, false},
    {14, f14::est_4, '$', kMoney, false},
    {14, f14::est_5, '$', kMoney, false},
    {14, f14::est_6, '$', kMoney, false},
    {14, f14::est_total, '$', kMoney, true},

    // Tax computation for New York AGI over $100,000
    {15, f15::hi_ny_agi, '$', kMoney, true},
    {15, f15::hi_taxable_income, '$', kMoney, true},
    {15, f15::hi_flat_tax, '$', kMoney, true},
    {15, f15::hi_schedule_tax, '$', kMoney, true},
    {15, f15::hi_difference, '$', kMoney, true},
    {15, f15::hi_excess_agi, '$', kMoney, true},
    {15, f15::hi_fraction_text, 'A', 10, true},
    {15, f15::hi_recapture, '$', kMoney, true},
    {15, f15::hi_tax, '$', kMoney, true},
    {15, f15::hi_top_taxable_income, '$', kMoney, true},
    {15, f15::hi_top_tax, '$', kMoney, true},

    // Itemized deduction subtraction worksheet
    {16, f16::w16_total_itemized, '$', kMoney, false},
    {16, f16::w16_income_taxes, '$', kMoney, false},
    {16, f16::w16_other_itemized, '$', kMoney, true},
    {16, f16::w16_federal_reduction, '$', kMoney, false},
    {16, f16::w16_eighty_percent, '$', kMoney, true},
    {16, f16::w16_reduction_on_other, '$', kMoney, true},
    {16, f16::w16_subtraction, '$', kMoney, true},

    // Supporting statement: heading, total, the description that labels the
    // copy (its rows are checked on their own below)
    {17, f17::statement_heading, 'A', 55, false},
    {17, f17::statement_total, '$', kMoney, true},
    {17, f17::statement_description, 'A', 20, false},
};

// Walks the table once and reads each record from the form that is open. An ASSERT ends the whole
// test at the first form that does not load or index beyond the form, while the EXPECT checks go
// on, so one run can report several wrong lines.
TEST_F(SupportForms, NamedLinesHaveTheirKindWidthAndOrder) {
  int last_form = 0, last_index = -1;
  for (const NamedLine& expected : kNamedLines) {
    // No entry has form 0, so the first entry also loads its form. The index is reset with each
    // new form, since every form numbers its lines from 0; starting at -1 lets index 0 pass the
    // order check.
    if (expected.form != last_form) {
      ASSERT_EQ(open_form(expected.form), 1) << "form " << expected.form;
      last_form = expected.form;
      last_index = -1;
    }
    SCOPED_TRACE("form " + std::to_string(expected.form) + " line " + std::to_string(expected.index));
    // Strictly greater, so two names with the same index fail as well as two names in the wrong
    // order.
    EXPECT_GT(expected.index, last_index) << "out of order";
    last_index = expected.index;
    // Must come before line_at, which does not check its index; a record past last_line does not
    // belong to this form.
    ASSERT_LE(expected.index, g_return.catalog[expected.form].last_line);
    const LineRecord& line = line_at(expected.index);
    EXPECT_EQ(kind_letter(line.kind), expected.kind);
    // A text's width fixes the size of its slot, width + 1 bytes, so even a wider field would be a
    // different layout. The numeric and box kinds have slots of fixed size, and for them extra
    // width changes the display alone.
    if (expected.kind == 'A') {
      EXPECT_EQ(line.width, expected.width);
    } else {
      EXPECT_GE(line.width, expected.width);
    }
  }
}

// The computed lines whose calculation keeps an override carry the fixed
// "C" that F9 looks for three columns left of the field; the other lines
// leave that place to the "*" and "O" marks.
TEST_F(SupportForms, OverridableComputedLinesAloneShowTheFixedC) {
  int last_form = 0;
  for (const NamedLine& expected : kNamedLines) {
    // Loads once for each run of entries with the same form, as in the test above; the screen, in
    // contrast, is drawn again for every entry.
    if (expected.form != last_form) {
      ASSERT_EQ(open_form(expected.form), 1);
      last_form = expected.form;
    }
    SCOPED_TRACE("form " + std::to_string(expected.form) + " line " + std::to_string(expected.index));
    const LineRecord& line = line_at(expected.index);
    // The screen is cleared before each drawing so that a "C" left by an earlier page or form
    // cannot be taken for this line's mark.
    reset_console_screen();
    draw_screen(expected.form, page_of(expected.form, expected.index), 1);
    // Screen columns count from 1, so a field in column 4 has its mark in column 1. With a smaller
    // column the read below would fall outside the row, hence the fatal check.
    ASSERT_GE(line.column, 4);
    uint8_t mark = read_char_at(line.row, line.column - 3);
    // There are three cases. A computed line that keeps an override must show "C". An input line,
    // or a computed line without an override, must show a blank. A line that is neither input nor
    // marked computed, such as the statement heading, is not checked, so other text may stand in
    // that place.
    if (expected.computed && keeps_override(expected.form, expected.index)) {
      EXPECT_EQ(mark, 'C');
    } else if (!(line.kind & kKindNotInput) || expected.computed) {
      EXPECT_EQ(mark, ' ');
    }
  }
}

TEST_F(SupportForms, SlotsLieInsideTheDataSizeWithoutSharingAByte) {
  // Each form is checked by giving every byte of its data an owner. A line claims the bytes from
  // its offset up to its offset plus value_size: a 4-byte amount at offset 10 claims 10 to 13, and
  // the next slot may begin at 14. Bytes that no line claims are accepted, so gaps between slots
  // do not fail.
  for (int form : kForms) {
    SCOPED_TRACE("form " + std::to_string(form));
    ASSERT_EQ(open_form(form), 1);
    // last_line is the index of the last line, so the count is one more.
    const int lines = g_return.catalog[form].last_line + 1;
    const int size = kFormDataSizes[form];
    // The size is held in two places, the catalog entry and kFormDataSizes, and the two must
    // agree. The slots below are measured against the second.
    EXPECT_EQ(g_return.catalog[form].data_size, size);
    // -1 marks a byte that no line has claimed yet; it cannot be mistaken for a line, since lines
    // count from 0.
    std::vector<int> owner(static_cast<size_t>(size), -1);
    for (int m = 0; m < lines; ++m) {
      const LineRecord& line = line_at(m);
      ASSERT_NE(line.value, nullptr) << "line " << m;
      // The line holds a pointer to its value. Its distance from the start of shared_page is the
      // offset within the form's data, which holds only while this form is the one that is open.
      int offset = static_cast<int>(line.value - g_return.store.shared_page);
      // This check and the next are fatal because the offsets index the owner vector below, and
      // one outside the data size would write past its ends. A slot that ends exactly at the size
      // is still inside.
      ASSERT_GE(offset, 0) << "line " << m;
      ASSERT_LE(offset + value_size(line), size) << "line " << m;
      for (int b = offset; b < offset + value_size(line); ++b) {
        // When a byte is already taken, the failure shows the earlier line's index as the value
        // found and this line in the message, so both sides of the overlap can be read from it.
        EXPECT_EQ(owner[static_cast<size_t>(b)], -1) << "line " << m << " shares byte " << b;
        owner[static_cast<size_t>(b)] = m;
      }
    }
  }
}

// The drawn width of an encoded screen text: words, runs and characters.
int drawn_width(const char* text) {
  // Counts the columns a text fills once it is expanded, which can be far more than its stored
  // bytes; strlen of the stored text would let lines through that run past column 80.
  int width = 0;
  // Read as unsigned bytes because plain char may be signed, and then no byte could ever equal 175
  // or 242. The loop's own step passes one byte, so the branches below add just the extra bytes of
  // longer codes.
  for (const uint8_t* p = reinterpret_cast<const uint8_t*>(text); *p; ++p) {
    // A run takes three bytes, of which the second is its width: 242, 5 and a character count as 5
    // columns. Testing both following bytes for zero keeps the walk from stepping over the end of
    // the text; an incomplete run is counted as one plain column instead.
    if (*p == 242 && p[1] && p[2]) {
      width += p[1];
      p += 2;
    } else if (*p == 175 && p[1]) {
      // Here the word's code is in the byte after 175, and that byte is skipped so that it is not
      // counted again as a character. A 175 at the very end of a text falls through to one column.
      width += static_cast<int>(std::strlen(expand_word(p[1])));
      ++p;
    } else if (*p >= 127 && *p < 175) {
      // Bytes 127 to 174 stand for a word by themselves, so the byte is its own code and nothing
      // extra is skipped.
      width += static_cast<int>(std::strlen(expand_word(*p)));
    } else {
      ++width;
    }
  }
  return width;
}

TEST_F(SupportForms, PagesStayInsideRowsTwoToTwentyThree) {
  // Two things are measured on every form: the fixed texts, through their encoded records, and the
  // fields, through the line records. Both must fit, since either can run over the edge without
  // the other.
  for (int form : kForms) {
    SCOPED_TRACE("form " + std::to_string(form));
    ASSERT_EQ(open_form(form), 1);
    const FormEntry& entry = g_return.catalog[form];
    EXPECT_GE(entry.page_count, 1);
    EXPECT_EQ(entry.page_first_line[entry.page_count + 1], entry.last_line + 1) << "every line on a page";
    // last_record is an index like last_line, so the loop includes it.
    for (int r = 0; r <= entry.last_record; ++r) {
      const ScreenRecord& record = g_return.form_tables.records[r];
      // The place field holds more than the row, so it is masked before it is compared.
      int row = record.place & kPlaceRowMask;
      EXPECT_GE(row, 2) << "record " << r;
      EXPECT_LE(row, 23) << "record " << r;
      // The last column filled is the start plus the width less one: a text of 10 columns starting
      // at 71 ends at 80 and passes, and starting at 72 it ends at 81 and fails.
      EXPECT_LE(record.column + drawn_width(record.text) - 1, 80) << "record " << r;
    }
    for (int m = 0; m <= entry.last_line; ++m) {
      const LineRecord& line = line_at(m);
      EXPECT_GE(line.row, 2) << "line " << m;
      EXPECT_LE(line.row, 23) << "line " << m;
      EXPECT_LE(line.column + line.width - 1, 80) << "line " << m;
      // An input line needs the place of its marks on the screen.
      if (!(line.kind & kKindNotInput)) {
        // The mark stands three columns to the left of the field, so column 4 is the first that
        // leaves it a place, in column 1.
        EXPECT_GE(line.column, 4) << "line " << m;
      }
    }
  }
}

// Labels that select a check or a display format, and the line numbers of
// the statement rows that a nested statement names in its heading.
TEST_F(SupportForms, LabelsSelectTheChecksOfTheirLines) {
  // The labels are compared whole and with their case, so "mm" and "MM" would differ. Listed are
  // the lines whose label matters to a check or format, not every labelled line of these forms.
  const struct {
    int form;
    int index;
    const char* label;
  } cases[] = {
      {10, f10::es_copy_box, "X"},         {10, f10::es_farmer_box, "X"},
      {11, f11::pen_payment_1_date, "DT1"}, {11, f11::pen_payment_4_date, "DT1"},
      {11, f11::pen_payment_5_date, "DT2"}, {11, f11::rm_date_1, "MDY"},
      {12, f12::nyc_e_code, "EE"},         {12, f12::nyc_e_part_year, "X"},
      {12, f12::nyc_e_from, "MDY"},        {12, f12::nyc_e_to, "MDY"},
      {12, f12::nyc_e_months, "mm"},       {13, f13::yk_e_code, "EE"},
      {13, f13::yk_e_clear_dates, "X"},    {13, f13::yk_e_to, "MDY"},
  };
  for (const auto& c : cases) {
    // Loaded again for every case, even when the form is the same as before, so the cases can
    // stand in any order.
    ASSERT_EQ(open_form(c.form), 1);
    // The pointer leads into the open form's line record, so it is used before the next case loads
    // another form.
    const char* label = line_at(c.index).label;
    ASSERT_NE(label, nullptr) << "form " << c.form << " line " << c.index;
    EXPECT_STREQ(label, c.label) << "form " << c.form << " line " << c.index;
  }
  // The copy label of a city form is read from its first line.
  EXPECT_EQ(f12::nyc_e_code, 0);
  EXPECT_EQ(f13::yk_e_code, 0);
}

// The three entry lines of the underpayment form keep its tax line the 23rd
// line.
TEST_F(SupportForms, UnderpaymentLinesKeepTheirPlaces) {
  // Indices count from 0, so the 23rd line has index 22.
  EXPECT_EQ(f11::pen_tax, 22);
  ASSERT_EQ(open_form(11), 1);
  // The three lines right after pen_annualized_box, two of kind 'B' and one of kind 'I', have no
  // entries in kNamedLines, so their kinds are checked here. Removing one, or adding another,
  // would move pen_tax and every line after it.
  const char* kinds = "BBI";
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(kind_letter(line_at(f11::pen_annualized_box + 1 + i).kind), kinds[i]) << "entry line " << i;
}

// The statement form as the editor and printing walk it: the heading, the
// total and the description first, then 45 rows of a 30-character
// description and an amount in three groups of 15 pairs, each group after
// three lines that are not input lines.
TEST_F(SupportForms, StatementRowsStandWherePrintingLooksForThem) {
  ASSERT_EQ(open_form(kStatementForm), 1);
  const FormEntry& entry = g_return.catalog[kStatementForm];
  EXPECT_EQ(entry.page_count, 3);
  // The layout adds up to this index: 3 opening lines, 3 groups of 30 lines and 2 sets of 3
  // spacers make 99 lines, numbered 0 to 98.
  EXPECT_EQ(entry.last_line, 98);
  // Taken from the line's reference in ref::f17, so it can be compared below with offsets measured
  // from the loaded records.
  const int total_offset = ref::f17::statement_total.offset;
  int row = 0;
  for (int group = 0; group < 3; ++group) {
    int first = 3 + 33 * group;
    // Group 0 is left out because the three lines before it are the heading, the total and the
    // description, not spacers.
    for (int spacer = first - 3; group > 0 && spacer < first; ++spacer)
      EXPECT_TRUE(line_at(spacer).kind & kKindNotInput) << "line " << spacer;
    for (int pair = 0; pair < 15; ++pair) {
      // Runs on through all groups, from 1 to 45, because the labels number the rows of the whole
      // statement and do not start again on each page.
      ++row;
      // Descriptions and amounts alternate. The last pair of the last group has its description at
      // 69 + 28 = 97 and its amount at 98, which is the form's last line.
      int description = first + 2 * pair, amount = description + 1;
      SCOPED_TRACE("row " + std::to_string(row));
      EXPECT_EQ(kind_letter(line_at(description).kind), 'A');
      EXPECT_EQ(line_at(description).width, 30);
      EXPECT_EQ(kind_letter(line_at(amount).kind), '$');
      // An amount names the statement form itself as its support, which is what lets a row be
      // backed by a nested statement.
      EXPECT_EQ(line_at(amount).support_form, kStatementForm);
      ASSERT_NE(line_at(amount).label, nullptr);
      // The label is the plain row number, at most two characters up to 45, so it fits the three
      // characters that the heading check below allows for.
      EXPECT_EQ(std::string(line_at(amount).label), std::to_string(row));
      EXPECT_LT(total_offset, line_at(description).value - g_return.store.shared_page) << "total ahead of the rows";
      // 31 is the text's 30 characters and the one byte more that value_size counts for an 'A'
      // line. Changing the description's width moves the amount and breaks this distance.
      EXPECT_EQ(line_at(amount).value, line_at(description).value + 31) << "amount right after its text";
    }
  }
  EXPECT_TRUE(line_at(f17::statement_heading).kind & kKindNotInput);
  EXPECT_TRUE(line_at(f17::statement_total).kind & kKindNotInput);

  // The heading names the parent form by its title, then " Line " and a
  // label of up to three characters; the field holds it for every form.
  const int heading_width = line_at(f17::statement_heading).width;
  // Every form is tried, not just 10 to 18, since a statement can belong to a line of any of them.
  for (int form = 1; form < kFormCount; ++form) {
    ASSERT_NE(g_return.catalog[form].title, nullptr);
    // 6 is the length of " Line " with its two spaces and 3 the longest label. With the heading's
    // width of 55, a title may have up to 46 characters; a longer one would not leave room for the
    // label at the end.
    EXPECT_LE(static_cast<int>(std::strlen(g_return.catalog[form].title)) + 6 + 3, heading_width) << "form " << form;
  }
}

// The editor shows the running total where the total line stands, on every
// page of the statement; the later pages keep that place free.
TEST_F(SupportForms, StatementPagesLeaveThePlaceOfTheRunningTotalFree) {
  ASSERT_EQ(open_form(kStatementForm), 1);
  // Copied by value, so its row, column and width stay the same whatever happens to the shared
  // tables while the pages are drawn.
  const LineRecord total = line_at(f17::statement_total);
  // Starts at page 2 because the total line itself stands on the first page, where its place is
  // not meant to be free.
  for (int page = 2; page <= g_return.catalog[kStatementForm].page_count; ++page) {
    reset_console_screen();
    // The row is filled after the reset and before the drawing, so whatever the page writes there
    // replaces a '#'. Blanks would not serve as filler: a page that drew spaces over the total
    // would then go unnoticed.
    for (int column = 1; column <= 80; ++column) put_char(total.row, column, '#');
    draw_screen(kStatementForm, page, 1);
    // Covers exactly the field's width, from its first column to column + width - 1; the rest of
    // the row may carry the page's own text.
    for (int column = total.column; column < total.column + total.width; ++column)
      EXPECT_EQ(read_char_at(total.row, column), '#') << "page " << page << " column " << column;
  }
}

// The earnings taxes keep the exclusion for the months outside the period
// typed, so the period the label asks for is the one of residence; its
// dates stay where they were typed before.
TEST_F(SupportForms, TheEarningsTaxPeriodIsLabelledThePeriodOfResidence) {
  // The from line serves twice: it gives the page to draw and the row in which the label must be
  // found.
  struct Case {
    int form, from_line;
    const char* label;
  } const cases[] = {{12, f12::nyc_e_from, "City residence period: from"},
                     {13, f13::yk_e_from, "Period lived in Yonkers from"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    ASSERT_EQ(open_form(c.form), 1);
    const LineRecord& from = line_at(c.from_line);
    reset_console_screen();
    // The label is looked for on the drawn screen and not in the records, because stored texts are
    // encoded with word codes and runs, and a search there could miss words that are plainly
    // shown.
    draw_screen(c.form, page_of(c.form, c.from_line), 1);
    std::string row;
    // Joins all 80 columns of the row, so the label may stand anywhere in it and its exact column
    // is not fixed by this test.
    for (int column = 1; column <= 80; ++column) row += static_cast<char>(read_char_at(from.row, column));
    EXPECT_NE(row.find(c.label), std::string::npos) << row;
    EXPECT_EQ(row.find("nonresidence"), std::string::npos) << row;
    // The column is the same in both forms; moving the field would move the place where the date
    // has been typed so far.
    EXPECT_EQ(from.column, 36);
  }
}

// The other-income schedule computes nothing: no line carries the "C".
TEST_F(SupportForms, OtherIncomeScheduleHasOnlyEnteredLines) {
  ASSERT_EQ(open_form(18), 1);
  const FormEntry& entry = g_return.catalog[18];
  for (int page = 1; page <= entry.page_count; ++page) {
    reset_console_screen();
    draw_screen(18, page, 1);
    // Goes by the page's own range of lines, because only the fields of the page just drawn can be
    // compared with the screen.
    for (int m = entry.page_first_line[page]; m < entry.page_first_line[page + 1]; ++m) {
      const LineRecord& line = line_at(m);
      EXPECT_FALSE(line.kind & kKindNotInput) << "line " << m;
      // column - 3 stays on the screen because these are input lines, for which the page test
      // requires column 4 or higher.
      EXPECT_EQ(read_char_at(line.row, line.column - 3), ' ') << "line " << m;
    }
  }
}

}  // namespace
