// The main forms' line tables, made from the generated line names.
#include "calc/main_form_lines.h"

#include "form_lines.h"
#include "store/forms.h"
#include "store/return_in_memory.h"

namespace {

// Builds constant tables that tie a role, such as total tax, to the line where each main form
// keeps it, so shared calculations can run on forms numbered differently. Two macros paste a
// form's namespace in front of the line names; lines whose names or presence differ between forms
// come in as arguments. The values are positional, so their order must match the members of the
// structs in the header. The lookup functions at the end hand out references or pointers to these
// tables, which live as long as the program and are not the caller's to free.
#define ZI93_MAIN_FORM_LINES(F, ESTIMATED, PENALTY)                                            \
  {ref::F::filing_status,      ref::F::claimed_as_dependent,    ref::F::dependents,          \
   ref::F::federal_child_care_credit, ref::F::real_property_tax_credit,                     \
   ref::F::state_tax_withheld, ref::F::nyc_tax_withheld,        ref::F::yonkers_tax_withheld, \
   ref::F::nyc_resident,       ref::F::yonkers_resident,        ref::F::contributions,       \
   ref::F::total_tax,          ref::F::total_payments,          ESTIMATED,                   \
   PENALTY}

// The index is the form number less one. Form 2 passes null for the last two members, so a caller
// tests those pointers before it follows them.
constexpr MainFormLines kMainFormLines[3] = {
    ZI93_MAIN_FORM_LINES(f1, &ref::f1::estimated_payments, &ref::f1::penalty),
    ZI93_MAIN_FORM_LINES(f2, nullptr, nullptr),
    ZI93_MAIN_FORM_LINES(f3, &ref::f3::estimated_payments, &ref::f3::penalty)};
#undef ZI93_MAIN_FORM_LINES

// The inner braces fill income[16]. Taxable refunds (4th), taxable social security (15th) and
// other income (16th) appear there and again as members of their own, so the same line can be
// summed by position and reached by name. Swapping two entries would still compile, as they share
// one type.
#define ZI93_LONG_FORM_LINES(F, CREDITS, AFTER_CREDITS, NYC_EARNINGS, YONKERS_EARNINGS)       \
  {{ref::F::income_line_1,  ref::F::income_line_2,  ref::F::income_line_3,                      \
    ref::F::taxable_refunds, ref::F::income_line_5, ref::F::income_line_6,                      \
    ref::F::income_line_7,  ref::F::income_line_8,  ref::F::income_line_9,                      \
    ref::F::income_line_10, ref::F::income_line_11, ref::F::income_line_12,                     \
    ref::F::income_line_13, ref::F::income_line_14, ref::F::taxable_social_security,            \
    ref::F::other_income},                                                                      \
   ref::F::total_income, ref::F::federal_adjustments, ref::F::federal_agi,                      \
   ref::F::other_income, ref::F::other_income_description, ref::F::adjustments_description,     \
   ref::F::addition_1, ref::F::retirement_addition, ref::F::other_additions,                    \
   ref::F::other_additions_description, ref::F::agi_with_additions,                             \
   ref::F::taxable_refunds, ref::F::refunds_subtraction,                                        \
   ref::F::taxable_social_security, ref::F::social_security_subtraction,                        \
   ref::F::subtraction_3, ref::F::pension_exclusion_taxpayer,                                   \
   ref::F::pension_exclusion_spouse, ref::F::pension_exclusion_total,                           \
   ref::F::taxpayer_birth_date, ref::F::spouse_birth_date,                                      \
   ref::F::other_subtractions, ref::F::other_subtractions_description,                          \
   ref::F::total_subtractions, ref::F::ny_agi,                                                  \
   ref::F::federal_itemized, ref::F::itemized_subtraction, ref::F::itemized_less_subtraction,   \
   ref::F::itemized_addition, ref::F::itemized_before_adjustment,                               \
   ref::F::itemized_adjustment_amount, ref::F::ny_itemized,                                     \
   ref::F::ny_agi_again, ref::F::deduction, ref::F::standard_box, ref::F::itemized_box,         \
   ref::F::income_less_deduction, ref::F::dependents, ref::F::dependent_exemption_amount,       \
   ref::F::taxable_income, ref::F::state_tax,                                                   \
   ref::F::spouse_federal_agi, ref::F::spouse_exemptions, ref::F::federal_exemptions,           \
   ref::F::household_credit_amount, ref::F::federal_child_care_credit,                          \
   ref::F::child_care_credit, CREDITS, AFTER_CREDITS, NYC_EARNINGS, YONKERS_EARNINGS,           \
   ref::F::contributions, ref::F::total_tax, ref::F::total_payments, ref::F::overpayment,       \
   ref::F::applied_to_estimate, ref::F::refund, ref::F::balance_due, ref::F::penalty,           \
   ref::F::penalty_box}

constexpr LongFormLines kResidentLines =
    ZI93_LONG_FORM_LINES(f1, ref::f1::total_credits, ref::f1::tax_after_credits,
                         ref::f1::nyc_earnings_tax, ref::f1::yonkers_earnings_tax);
// The four arguments put the nonresident form's "nr_" lines into the members that hold the plainly
// named lines of form 1.
constexpr LongFormLines kNonresidentLines =
    ZI93_LONG_FORM_LINES(f3, ref::f3::nr_credits, ref::f3::nr_tax_after_credits,
                         ref::f3::nr_nyc_earnings_tax, ref::f3::nr_yonkers_earnings_tax);
#undef ZI93_LONG_FORM_LINES

}  // namespace

// Form 3 gives index 2. A number outside the range, such as 0 or 9, gives index 0 and so cannot
// read past the array.
const MainFormLines& main_form_lines(int form) {
  return form == 2 || form == 3 ? kMainFormLines[form - 1] : kMainFormLines[0];
}

// The form number is read at each call, so a reference kept from before the main form changed
// still points to the old form's table.
const MainFormLines& return_main_form_lines() { return main_form_lines(g_return.copies.entries[0].form); }

// Form 2 gives null too, so a caller that passes a variable form number has to test the result.
const LongFormLines* long_form_lines(int form) {
  switch (form) {
    case 1:
      return &kResidentLines;
    case 3:
      return &kNonresidentLines;
    default:
      return nullptr;
  }
}
