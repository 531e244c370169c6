// The lines of the main forms that several calculations reach, gathered
// once: each main form holds them at its own line indices, so a routine
// takes the table of the return's main form instead of naming each form's
// lines itself.
#pragma once

#include "store/line_ref.h"

// Lines every main form (1, 2, 3) has; the short form (2) holds neither
// estimated payments nor a penalty line, so those two may be null.
struct MainFormLines {
  LineRef filing_status;
  LineRef claimed_as_dependent;
  LineRef dependents;
  LineRef federal_child_care_credit;
  LineRef real_property_tax_credit;
  LineRef state_tax_withheld;
  LineRef nyc_tax_withheld;
  LineRef yonkers_tax_withheld;
  LineRef nyc_resident;
  LineRef yonkers_resident;
  LineRef contributions;
  LineRef total_tax;
  LineRef total_payments;
  const LineRef* estimated_payments;
  const LineRef* penalty;
};

// The table of main form 1, 2 or 3; form 1's for any other number.
const MainFormLines& main_form_lines(int form);

// The table of this return's main form (form 1's when there is none).
const MainFormLines& return_main_form_lines();

// The lines that the two long forms, the resident (1) and the nonresident
// (3) return, compute alike from income to the refund. Where the
// nonresident form names a line its own way ("nr_" credits and earnings
// taxes) the table holds that line.
struct LongFormLines {
  LineRef income[16];  // lines 1 to 16 of the federal column, in order
  LineRef total_income;
  LineRef federal_adjustments;
  LineRef federal_agi;
  LineRef other_income;
  LineRef other_income_description;
  LineRef adjustments_description;
  LineRef addition_1;
  LineRef retirement_addition;
  LineRef other_additions;
  LineRef other_additions_description;
  LineRef agi_with_additions;
  LineRef taxable_refunds;
  LineRef refunds_subtraction;
  LineRef taxable_social_security;
  LineRef social_security_subtraction;
  LineRef subtraction_3;
  LineRef pension_exclusion_taxpayer;
  LineRef pension_exclusion_spouse;
  LineRef pension_exclusion_total;
  LineRef taxpayer_birth_date;
  LineRef spouse_birth_date;
  LineRef other_subtractions;
  LineRef other_subtractions_description;
  LineRef total_subtractions;
  LineRef ny_agi;
  LineRef federal_itemized;
  LineRef itemized_subtraction;
  LineRef itemized_less_subtraction;
  LineRef itemized_addition;
  LineRef itemized_before_adjustment;
  LineRef itemized_adjustment_amount;
  LineRef ny_itemized;
  LineRef ny_agi_again;
  LineRef deduction;
  LineRef standard_box;
  LineRef itemized_box;
  LineRef income_less_deduction;
  LineRef dependents;
  LineRef dependent_exemption_amount;
  LineRef taxable_income;
  LineRef state_tax;
  LineRef spouse_federal_agi;
  LineRef spouse_exemptions;
  LineRef federal_exemptions;
  LineRef household_credit_amount;
  LineRef federal_child_care_credit;
  LineRef child_care_credit;
  LineRef total_credits;
  LineRef tax_after_credits;
  LineRef nyc_earnings_tax;
  LineRef yonkers_earnings_tax;
  LineRef contributions;
  LineRef total_tax;
  LineRef total_payments;
  LineRef overpayment;
  LineRef applied_to_estimate;
  LineRef refund;
  LineRef balance_due;
  LineRef penalty;
  LineRef penalty_box;
};

// The table of long form 1 or 3; null for any other form.
const LongFormLines* long_form_lines(int form);
