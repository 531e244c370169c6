// The tax summary's figures from the main form's lines, widened and held to
// the amount range as the calculations do.
#include "calc/tax_summary.h"

#include <cstdint>

#include "calc/lines.h"
#include "form_lines.h"
#include "store/forms.h"
#include "store/return_in_memory.h"

namespace {

// A line's amount widened, so that the summary's sums and differences are
// worked as the calculations work theirs: in 64 bits, held to the Amount
// range at the end rather than wrapping.
int64_t wide_amount(const LineRef& line) { return line_amount(line); }

}  // namespace

// Copies thirteen figures out of the main form's lines into fixed slots, so a slot can be read the
// same way whichever main form the return uses. Nothing is recomputed beyond a few sums and
// differences, so the lines must already be calculated. The slots are zeroed first because a form
// without a case below writes none of them.
void tax_summary_figures(Amount figures[kTaxSummaryFigures]) {
  for (int i = 0; i < kTaxSummaryFigures; ++i) figures[i] = 0;
  // The first entry of the copies decides which main form is summarized; later entries are not
  // looked at.
  switch (g_return.copies.entries[0].form) {
    // The braces give each case its own alias f, which stands for a different form's lines each
    // time.
    case 1: {
      namespace f = ref::f1;
      figures[0] = line_amount(f::federal_agi);
      // Net effect of additions and subtractions, negative when subtractions are larger: federal
      // 40,000, 41,000 after additions and 3,000 subtracted give -2,000. Only the final result is
      // limited, so a large intermediate value does not distort it.
      figures[1] = saturate_amount(wide_amount(f::agi_with_additions) - wide_amount(f::total_subtractions) -
                   wide_amount(f::federal_agi));
      figures[2] = line_amount(f::ny_agi);
      figures[3] = line_amount(f::deduction);
      figures[4] = line_amount(f::dependent_exemption_amount);
      figures[5] = line_amount(f::taxable_income);
      figures[6] = saturate_amount(wide_amount(f::state_tax) + wide_amount(f::other_taxes));
      figures[7] = saturate_amount(wide_amount(f::nyc_tax) + wide_amount(f::nyc_earnings_tax) +
                   wide_amount(f::nyc_other_taxes) + wide_amount(f::yonkers_surcharge) +
                   wide_amount(f::yonkers_earnings_tax) + wide_amount(f::other_city_tax));
      // State and city credits share this slot, although their taxes are kept apart in slots 6 and
      // 7.
      figures[8] = saturate_amount(wide_amount(f::child_care_credit) + wide_amount(f::household_credit_amount) +
                   wide_amount(f::other_credits) + wide_amount(f::nyc_household_credit));
      figures[9] = line_amount(f::total_payments);
      figures[10] = line_amount(f::penalty);
      figures[11] = line_amount(f::overpayment);
      figures[12] = line_amount(f::balance_due);
      break;
    }
    case 2: {
      namespace f = ref::f2;
      figures[0] = line_amount(f::short_federal_agi);
      // This case takes off no subtractions, so the difference is the additions alone, and slot 2
      // is the income after additions.
      figures[1] = saturate_amount(wide_amount(f::short_agi_with_additions) - wide_amount(f::short_federal_agi));
      figures[2] = line_amount(f::short_agi_with_additions);
      figures[3] = line_amount(f::short_standard_deduction);
      figures[4] = line_amount(f::short_exemption);
      figures[5] = line_amount(f::short_taxable_income);
      figures[6] = line_amount(f::short_state_tax);
      figures[7] = saturate_amount(wide_amount(f::short_nyc_tax) + wide_amount(f::short_nyc_earnings_tax) +
                   wide_amount(f::short_yonkers_surcharge) + wide_amount(f::short_yonkers_earnings_tax));
      figures[8] = saturate_amount(wide_amount(f::short_child_care_credit) + wide_amount(f::short_household_credit) +
                   wide_amount(f::short_nyc_household_credit));
      figures[9] = line_amount(f::total_payments);
      // No penalty line is read for this form, so the slot stays 0.
      figures[10] = 0;
      figures[11] = line_amount(f::overpayment);
      figures[12] = line_amount(f::balance_due);
      break;
    }
    case 3: {
      namespace f = ref::f3;
      figures[0] = line_amount(f::federal_agi);
      figures[1] = saturate_amount(wide_amount(f::agi_with_additions) - wide_amount(f::total_subtractions) -
                   wide_amount(f::federal_agi));
      figures[2] = line_amount(f::ny_agi);
      figures[3] = line_amount(f::deduction);
      figures[4] = line_amount(f::dependent_exemption_amount);
      figures[5] = line_amount(f::taxable_income);
      // Slots 6 to 8 each come from a single line here, with no summing: the tax is the allocated
      // one, and the credits are the other-credits line alone.
      figures[6] = line_amount(f::allocated_tax);
      figures[7] = line_amount(f::nr_total_city_taxes);
      figures[8] = line_amount(f::nr_other_credits);
      figures[9] = line_amount(f::total_payments);
      figures[10] = line_amount(f::penalty);
      figures[11] = line_amount(f::overpayment);
      figures[12] = line_amount(f::balance_due);
      break;
    }
    // Any other form number leaves all the figures at 0.
    default:
      break;
  }
}
