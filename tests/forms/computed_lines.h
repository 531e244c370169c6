// The computed lines of the shipped forms: those of the main forms, and
// those whose calculation keeps a value the preparer put in with F9. Only
// the latter carry the "C" that F9 looks for; every other computed line
// would be filled again by the next recalculation, so it has no mark and F9
// there only recalculates.
#pragma once
#include <utility>
#include <vector>

#include "form_lines.h"

// The computed lines of main form 1, 2 or 3, by index.
inline const std::vector<int>& main_form_computed_lines(int form) {
  namespace f1 = line::f1;
  namespace f2 = line::f2;
  namespace f3 = line::f3;
  // Slot 0 stays empty so that a form number can index the array directly, and it doubles as the
  // answer for a number outside 1 to 3. The array is built on the first call and lives until the
  // program ends, so callers may keep the reference. Only lines that a calculation writes belong
  // here. An entry line put in by mistake would turn nothing up by itself, because a "C" is
  // expected only where keeps_override agrees.
  static const std::vector<int> lines[4] = {
      {},
      {f1::total_income, f1::federal_agi, f1::agi_with_additions, f1::refunds_subtraction,
       f1::social_security_subtraction, f1::pension_exclusion_taxpayer, f1::pension_exclusion_spouse,
       f1::pension_exclusion_total, f1::total_subtractions, f1::ny_agi, f1::itemized_less_subtraction,
       f1::itemized_before_adjustment, f1::itemized_adjustment_amount, f1::ny_itemized,
       f1::ny_agi_again, f1::deduction, f1::standard_box, f1::itemized_box,
       f1::income_less_deduction, f1::dependent_exemption_amount, f1::taxable_income, f1::state_tax,
       f1::child_care_credit, f1::household_credit_amount, f1::total_credits, f1::tax_after_credits,
       f1::total_state_tax, f1::nyc_tax, f1::nyc_household_credit, f1::nyc_tax_after_credit,
       f1::yonkers_surcharge, f1::total_city_taxes, f1::total_tax, f1::total_payments,
       f1::overpayment, f1::refund, f1::balance_due, f1::penalty_box},
      {f2::short_total_income, f2::short_federal_agi, f2::short_agi_with_additions,
       f2::short_refunds_subtraction, f2::short_standard_deduction, f2::short_exemption,
       f2::short_total_deductions, f2::short_taxable_income, f2::short_state_tax,
       f2::short_child_care_credit, f2::short_tax_after_child_care, f2::short_household_credit,
       f2::short_net_state_tax, f2::short_nyc_tax, f2::short_nyc_household_credit,
       f2::short_nyc_net_tax, f2::short_yonkers_surcharge, f2::short_total_city_taxes,
       f2::short_total_tax, f2::total_tax, f2::total_payments, f2::overpayment, f2::refund,
       f2::balance_due},
      {f3::total_income, f3::ny_total_income, f3::federal_agi, f3::ny_column_agi,
       f3::agi_with_additions, f3::refunds_subtraction, f3::social_security_subtraction,
       f3::pension_exclusion_taxpayer, f3::pension_exclusion_spouse, f3::pension_exclusion_total,
       f3::total_subtractions, f3::ny_agi, f3::itemized_less_subtraction,
       f3::itemized_before_adjustment, f3::itemized_adjustment_amount, f3::ny_itemized,
       f3::ny_agi_again, f3::deduction, f3::standard_box, f3::itemized_box,
       f3::income_less_deduction, f3::dependent_exemption_amount, f3::taxable_income, f3::state_tax,
       f3::child_care_credit, f3::household_credit_amount, f3::nr_credits, f3::nr_tax_after_credits,
       f3::income_percentage, f3::allocated_tax, f3::allocated_tax_after_credits,
       f3::nr_total_state_tax, f3::nr_total_city_taxes, f3::total_tax, f3::total_payments,
       f3::overpayment, f3::refund, f3::balance_due, f3::penalty_box},
  };
  // The range test comes before the indexing, so form 7 or form -1 gives the empty list in slot 0
  // instead of reading past the array, while form 2 gives lines[2].
  return lines[form >= 1 && form <= 3 ? form : 0];
}

// A linear search in the list of that one form. Forms from 4 upwards get the empty list and so the
// answer false, even for a line their calculation writes.
inline bool main_form_computed(int form, int index) {
  for (int m : main_form_computed_lines(form))
    if (m == index) return true;
  return false;
}

// Pairs of form number and line index, for main forms and supporting forms alike. The number must
// match the namespace the index comes from, since each form counts its lines on its own:
// f5_recapture paired with 6 would mark whatever line has that index on form 6. The compiler can't
// notice this, as both halves are plain integers. A pair for forms 1 to 3 needs its line in
// main_form_computed_lines too, otherwise the main form test expects no "C" there.
inline const std::vector<std::pair<int, int>>& overridable_lines() {
  static const std::vector<std::pair<int, int>> lines = {
      {1, line::f1::refunds_subtraction},
      {1, line::f1::pension_exclusion_taxpayer},
      {1, line::f1::pension_exclusion_spouse},
      {1, line::f1::deduction},
      {1, line::f1::taxable_income},
      {1, line::f1::household_credit_amount},
      {1, line::f1::nyc_tax},
      {1, line::f1::nyc_household_credit},
      {1, line::f1::yonkers_surcharge},
      {2, line::f2::short_taxable_income},
      {2, line::f2::short_household_credit},
      {2, line::f2::short_nyc_tax},
      {2, line::f2::short_nyc_household_credit},
      {2, line::f2::short_yonkers_surcharge},
      {3, line::f3::refunds_subtraction},
      {3, line::f3::deduction},
      {3, line::f3::taxable_income},
      {3, line::f3::household_credit_amount},
      {4, line::f4::ic_tax},
      {4, line::f4::ic_carry_tax},
      {5, line::f5::f5_recapture},
      {6, line::f6::f6_recapture},
      {8, line::f8::rp_taxes},
      {8, line::f8::rp_credit},
      {10, line::f10::es_nyc_tax},
      {10, line::f10::es_nyc_earnings_tax},
      {10, line::f10::es_household_credit},
      {10, line::f10::es_nyc_household_credit},
      {10, line::f10::es_yonkers_surcharge},
      {10, line::f10::es_yonkers_earnings_tax},
      {10, line::f10::es_required_state},
      {10, line::f10::es_required_city},
      {10, line::f10::es_required_yonkers},
      {10, line::f10::es_balance_state},
      {10, line::f10::es_balance_city},
      {10, line::f10::es_balance_yonkers},
      {10, line::f10::es_voucher_1_state},
      {10, line::f10::es_voucher_2_state},
      {10, line::f10::es_voucher_3_state},
      {10, line::f10::es_voucher_4_state},
      {10, line::f10::es_voucher_1_city},
      {10, line::f10::es_voucher_2_city},
      {10, line::f10::es_voucher_3_city},
      {10, line::f10::es_voucher_4_city},
      {10, line::f10::es_voucher_1_yonkers},
      {10, line::f10::es_voucher_2_yonkers},
      {10, line::f10::es_voucher_3_yonkers},
      {10, line::f10::es_voucher_4_yonkers},
      {11, line::f11::sm_date_paid},
      {11, line::f11::rm_date_1},
      {11, line::f11::rm_date_2},
      {11, line::f11::rm_date_3},
      {11, line::f11::rm_date_4},
      {11, line::f11::pen_payment_5},
      {11, line::f11::pen_withholding_1},
      {11, line::f11::pen_withholding_2},
      {11, line::f11::pen_withholding_3},
      {12, line::f12::nyc_e_months},
      {13, line::f13::yk_e_months},
  };
  // The list is static, so the reference stays valid after the return.
  return lines;
}

// Both halves of the pair have to match. The index alone says too little, because numbering
// restarts on each form: index 10 is the minimum tax on form 5 and again on form 6. A form without
// any pair, such as 7 or 9, gives false for each index.
inline bool keeps_override(int form, int index) {
  for (const auto& line : overridable_lines())
    if (line.first == form && line.second == index) return true;
  // Reaching the end of the list means that a recalculation fills the line again, so the tests
  // expect no "C" beside it.
  return false;
}
