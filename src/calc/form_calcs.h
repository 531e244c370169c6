// The calculation routine of each form kind, as the recalculation driver's
// table calls them. Each works on the copy of its form that is current;
// forms 12 and 13 are also told the copy's number among its form's copies,
// which selects their slots in the ResultCells.
#pragma once
#include "money/money.h"

void calculate_resident_return();      // form 1
void calculate_short_return();         // form 2
void calculate_nonresident_return();   // form 3
void calculate_investment_credit();    // form 4
void calculate_resident_summary();     // form 5
void calculate_nonresident_summary();  // form 6
void calculate_wage_allocation();      // form 7
void calculate_property_credit();      // form 8
void calculate_minimum_tax();          // form 9
void calculate_estimated_tax();        // form 10
void calculate_penalty();              // form 11
void calculate_nyc_earnings_tax(int copy_number);      // form 12
void calculate_yonkers_earnings_tax(int copy_number);  // form 13
void calculate_estimated_payments();   // form 14
void calculate_high_income_tax();      // form 15
void calculate_itemized_worksheet();   // form 16

// The figures of the return's result line, which all three main forms fill.
struct ReturnResult {
  Amount total_tax;
  Amount overpayment;
  Amount balance_due;
};
ReturnResult return_result();
