// The resident returns: the long form (1) and the short form (2), the two
// worksheets that the long resident and the nonresident returns share (the
// high-income tax computation, 15, and the itemized deduction subtraction,
// 16), the steps those main forms take alike, and the result line of row 24.
#include <cstdint>
#include <cstdio>

#include "calc/form_calcs.h"
#include "calc/lines.h"
#include "calc/return_steps.h"
#include "calc/schedules.h"
#include "calc/tax_rules.h"
#include "form_lines.h"
#include "money/money.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/copies.h"
#include "store/copy_table.h"
#include "store/definitions.h"
#include "store/forms.h"
#include "store/result_cells.h"
#include "store/return_in_memory.h"

namespace {

// Amounts count whole cents, so these limits are dollar figures times 100, and a new limit has to
// be written the same way.
constexpr Amount kPensionExclusionLimit = 2000000;  // $20,000
constexpr Amount kHighIncomeFloor = 10000000;       // $100,000
constexpr Amount kHighIncomeCeiling = 15000000;     // $150,000
constexpr Amount kHighIncomeSpan = 5000000;         // $50,000
constexpr int kHighIncomeForm = 15;
constexpr int kItemizedWorksheetForm = 16;

// The top state rate, single precision as the flat-tax worksheet uses it.
constexpr float kTopStateRate = 0.07875f;

// The addition is done in 64 bits, so two large Amounts cannot overflow before saturate_amount
// brings the sum back to 32 bits.
Amount sum2(Amount a, Amount b) { return saturate_amount(static_cast<int64_t>(a) + b); }

// Nonzero when the catalog counts at least one copy of the form. The main forms test this before
// they run a supporting form's routine or replace a line with its result.
int holds_form(int form) { return g_return.catalog[form].copy_count != 0; }

// Entry 0 of the copy table is the main form's, so its form number tells which of the three
// returns is held.
int main_form() { return g_return.copies.entries[0].form; }

// Truncation toward zero to whole cents of a double product.
Amount truncate_cents(double value) {
  // The range is tested before the cast because converting a double outside the int32 range is
  // undefined in C++. Within the range the cast drops the fraction: 1234.9 gives 1234 and -1234.9
  // gives -1234.
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<Amount>(value);
}

// Null for a return whose main form has no such worksheet (the short form).
const LongFormLines* worksheet_lines() { return long_form_lines(main_form()); }

// The preparer block of one main form, as line references, so that fill_preparer_block can serve
// three forms with one loop.
struct PreparerLines {
  LineRef use_preparer;
  LineRef self_employed;
  LineRef texts[10];  // in the order of kPreparerSettings
};

// The three forms use the same names in their own ref namespaces, so only the namespace is pasted
// in. The order of the ten texts must match the case numbers in preparer_setting, because one
// index k selects both the line and the setting.
#define ZI93_PREPARER_LINES(F)                                                              \
  {ref::F::use_preparer,                                                                    \
   ref::F::preparer_self_employed,                                                          \
   {ref::F::preparer_name, ref::F::preparer_ein, ref::F::preparer_firm,                     \
    ref::F::preparer_address, ref::F::preparer_city, ref::F::preparer_state,                \
    ref::F::preparer_zip, ref::F::preparer_ssn, ref::F::preparer_phone,                     \
    ref::F::preparer_extra}}

// Indexed by form number less one: form 1 is at 0 and form 3 at 2.
constexpr PreparerLines kPreparerLines[3] = {ZI93_PREPARER_LINES(f1), ZI93_PREPARER_LINES(f2),
                                             ZI93_PREPARER_LINES(f3)};
#undef ZI93_PREPARER_LINES

// The settings that fill the block, in the block's order.
const char* preparer_setting(int k) {
  // Each case is a position in PreparerLines::texts, and the default serves the tenth, k = 9.
  // Adding a text means changing the array, this switch and the loop bound in fill_preparer_block
  // together.
  switch (k) {
    case 0:
      return g_settings.preparer_name;
    case 1:
      return g_settings.ein;
    case 2:
      return g_settings.firm_name;
    case 3:
      return g_settings.address;
    case 4:
      return g_settings.city;
    case 5:
      return g_settings.state;
    case 6:
      return g_settings.zip;
    case 7:
      return g_settings.preparer_ssn;
    case 8:
      return g_settings.phone;
    default:
      return g_settings.preparer_extra;
  }
}

// Plain ASCII, independent of the locale; blanks, digits and capitals pass through unchanged.
char upper_case(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A description line rewritten through blank_statement_reference.
void blank_description(const LineRef& description) {
  // line_text gives read-only text, so the change is made in a local copy and stored back. The
  // description's width has to fit this buffer.
  char text[256];
  copy_text(text, line_text(description), description.width);
  blank_statement_reference(text);
  set_line_text(description, text);
}

// The worksheet's eight amount lines and its fraction text cleared, for an
// income that the worksheet does not apply to.
void clear_high_income_lines() {
  // The two top-rate lines are not in this list: calculate_high_income_tax fills them itself right
  // after this call when the income is above the ceiling.
  const LineRef amounts[] = {ref::f15::hi_ny_agi,       ref::f15::hi_taxable_income,
                             ref::f15::hi_flat_tax,     ref::f15::hi_schedule_tax,
                             ref::f15::hi_difference,   ref::f15::hi_excess_agi,
                             ref::f15::hi_recapture,    ref::f15::hi_tax};
  for (const LineRef& line : amounts) set_line_amount(line, 0);
  // Ten spaces, the width of the "%10.4f" text that the worksheet otherwise stores here.
  set_line_text(ref::f15::hi_fraction_text, "          ");
}

// Removes the high-income worksheet, and with it whatever hangs below it.
void remove_high_income_worksheet() {
  // The resident form is noted before the deletion, since it decides below which form is loaded
  // again.
  const int shown = g_return.store.resident_definition;
  delete_copy(g_return.catalog[kHighIncomeForm].first_copy, 1);
  compact_copies();
  // The editor goes on with the form it showed; when that was the worksheet
  // itself, the main form is what remains to be shown.
  int form = shown;
  // Forms 1 to 3 are accepted without a count, being main forms. A supporting form must still have
  // a copy, which also catches one that hung below the worksheet and went with it.
  if (form < 1 || form >= kFormCount || (form > 3 && !holds_form(form))) form = main_form();
  if (form < 1 || form >= kFormCount) return;
  load_form(form);
  // A main form is at entry 0. A supporting form comes back at its first copy, whichever copy was
  // current before.
  select_copy(form, form <= 3 ? 0 : g_return.catalog[form].first_copy);
}

// Adds the high-income worksheet when New York AGI is above $100,000 and
// removes it when it is not; then the state tax comes from that worksheet
// or from the schedule.
void compute_state_tax(Amount ny_agi_again, const LineRef& taxable_income, const LineRef& state_tax,
                       char filing_status) {
  // The test is strict: an AGI of exactly $100,000.00 uses the schedule and loses the worksheet,
  // while $100,000.01 calls for it.
  const int high_income = ny_agi_again > kHighIncomeFloor;
  if (high_income && !holds_form(kHighIncomeForm)) create_attached_copy(kHighIncomeForm);
  if (!high_income && holds_form(kHighIncomeForm)) remove_high_income_worksheet();
  if (high_income) {
    // The worksheet's routine stores the state tax in the main form itself, so nothing is stored
    // here. It reads New York AGI and taxable income from the main form's lines, not from these
    // arguments, so both lines must be stored before this call.
    calculate_high_income_tax();
  } else {
    set_line_amount(state_tax,
                    tax_from_schedule(line_amount(taxable_income), kScheduleStateTax, filing_status));
  }
}

}  // namespace

// The difference is taken in 64 bits and a negative one becomes 0: 500 less 800 gives 0, and 800
// less 500 gives 300. This is how the form's "if less than zero, enter zero" steps are done
// throughout.
Amount not_below_zero(Amount a, Amount b) {
  const int64_t difference = static_cast<int64_t>(a) - b;
  return difference < 0 ? 0 : saturate_amount(difference);
}

// The total is saturated once, at the end, so a large partial sum can still be brought down by a
// later negative value: 2,000,000,000 + 2,000,000,000 - 3,000,000,000 gives 1,000,000,000. Chained
// sum2 calls would clip after the first addition.
Amount sum_of(const Amount* values, int n) {
  int64_t total = 0;
  for (int i = 0; i < n; ++i) total += values[i];
  return saturate_amount(total);
}

// Rounding is forced to 'Y' for one round_amount call and then put back, so the result does not
// depend on the user's setting. An early return added between the two assignments would leave the
// setting changed for later amounts.
Amount whole_dollars(Amount amount) {
  const char saved = g_money_settings.rounding;
  g_money_settings.rounding = 'Y';
  const Amount rounded = round_amount(amount);
  g_money_settings.rounding = saved;
  return rounded;
}

void mark_statement_descriptions(const LongFormLines& l) {
  // Without flags on its amount, the other-income description is left as it stands, unlike the
  // three descriptions below, which then go through blank_description.
  if (line_flags(l.other_income) != 0) set_line_text(l.other_income_description, "See Statement");
  const LineRef descriptions[3] = {l.adjustments_description, l.other_additions_description,
                                   l.other_subtractions_description};
  const LineRef amounts[3] = {l.federal_adjustments, l.other_additions, l.other_subtractions};
  for (int k = 0; k < 3; ++k) {
    // The flags of the amount line, not its value, decide the text, so an amount of zero can still
    // say "See Statement".
    if (line_flags(amounts[k]) != 0) {
      set_line_text(descriptions[k], "See Statement");
    } else {
      blank_description(descriptions[k]);
    }
  }
}

// The exclusion is granted from age 60, or at 59 when the month reported by age_in_tax_year is 1
// to 5; otherwise it is 0. For someone who qualifies, an entry of 2,500,000 cents is cut to
// 2,000,000, while 1,200,000 is returned as entered.
Amount limited_pension_exclusion(Amount entered, const char* birth_date) {
  // Starting at 0 keeps age 59 from qualifying unless a month from 1 to 5 is actually reported.
  int16_t month = 0;
  const int16_t age = age_in_tax_year(birth_date, &month);
  const int qualifies = age >= 60 || (age == 59 && month >= 1 && month <= 5);
  if (!qualifies) return 0;
  return entered > kPensionExclusionLimit ? kPensionExclusionLimit : entered;
}


// Adds up stored result cells without running either form's routine, so those cells must be
// current beforehand. A form other than 12 reads the Yonkers cells; the callers here pass 12 or
// 13.
Amount earnings_tax_of_copies(int form) {
  const Amount* cells = form == 12 ? g_return.results.nyc_tax : g_return.results.yonkers_tax;
  int copies = g_return.catalog[form].copy_count;
  // Result cells exist for copies 1 and 2 only.
  if (copies > 2) copies = 2;
  Amount total = 0;
  // The cells are indexed by copy number, which starts at 1.
  for (int k = 1; k <= copies; ++k) total = sum2(total, cells[k]);
  return total;
}

// Sixteen income lines are added, then the adjustments come off. A net loss stays visible in the
// total income line, but federal AGI stops at zero: a total of -$5,000 gives an AGI of 0.
Amount compute_federal_agi(const LongFormLines& l) {
  Amount incomes[16];
  for (int k = 0; k < 16; ++k) incomes[k] = line_amount(l.income[k]);
  const Amount total_income = sum_of(incomes, 16);
  set_line_amount(l.total_income, total_income);
  const Amount federal_agi = not_below_zero(total_income, line_amount(l.federal_adjustments));
  set_line_amount(l.federal_agi, federal_agi);
  return federal_agi;
}

// Works from federal AGI through the additions and subtractions to New York AGI. With
// keep_overridden_exclusions nonzero, a protected pension exclusion stays as it is; with zero, the
// age test and the limit are applied to it as well.
Amount compute_ny_agi(const LongFormLines& l, Amount federal_agi, char filing_status,
                      int keep_overridden_exclusions) {
  const Amount additions[4] = {federal_agi, line_amount(l.addition_1),
                               line_amount(l.retirement_addition), line_amount(l.other_additions)};
  const Amount agi_with_additions = sum_of(additions, 4);
  set_line_amount(l.agi_with_additions, agi_with_additions);

  // The amount returned by the helper, not the taxable refunds, is carried into the subtractions.
  const Amount refunds_subtraction =
      set_amount_unless_protected(l.refunds_subtraction, line_amount(l.taxable_refunds));
  const Amount social_security = line_amount(l.taxable_social_security);
  set_line_amount(l.social_security_subtraction, social_security);

  // This line is both input and result. An entry of $25,000 is overwritten with $20,000, or with 0
  // when the birth date does not qualify, and the figure first entered is not kept. Limiting a
  // limited amount again gives the same value, so repeated calculation is stable.
  if (!keep_overridden_exclusions || !line_protected(l.pension_exclusion_taxpayer))
    set_line_amount(l.pension_exclusion_taxpayer,
                    limited_pension_exclusion(line_amount(l.pension_exclusion_taxpayer),
                                              line_text(l.taxpayer_birth_date)));
  // The spouse's exclusion exists only for filing status '2'. Any other status clears the line,
  // unless it is protected and protection is being respected.
  if (!keep_overridden_exclusions || !line_protected(l.pension_exclusion_spouse))
    set_line_amount(l.pension_exclusion_spouse,
                    filing_status == '2'
                        ? limited_pension_exclusion(line_amount(l.pension_exclusion_spouse),
                                                    line_text(l.spouse_birth_date))
                        : 0);
  // Both exclusions are read back from their lines, so one that was skipped above enters the total
  // with the value it holds.
  const Amount pension_total =
      sum2(line_amount(l.pension_exclusion_taxpayer), line_amount(l.pension_exclusion_spouse));
  set_line_amount(l.pension_exclusion_total, pension_total);

  const Amount subtractions[5] = {refunds_subtraction, social_security, pension_total,
                                  line_amount(l.subtraction_3), line_amount(l.other_subtractions)};
  const Amount total_subtractions = sum_of(subtractions, 5);
  set_line_amount(l.total_subtractions, total_subtractions);
  const Amount ny_agi = not_below_zero(agi_with_additions, total_subtractions);
  set_line_amount(l.ny_agi, ny_agi);
  return ny_agi;
}

// Must follow compute_ny_agi, whose result sets the adjustment. For example, 1,200,000 federal
// less 300,000 is 900,000; an addition of 50,000 makes 950,000, and an adjustment of 100,000
// leaves 850,000.
Amount compute_ny_itemized(const LongFormLines& l, Amount ny_agi, char filing_status) {
  // The worksheet stores the itemized subtraction that the next step reads, so it has to run
  // first. Without a worksheet the amount already in that line is used.
  if (holds_form(kItemizedWorksheetForm)) calculate_itemized_worksheet();
  const Amount itemized_less =
      not_below_zero(line_amount(l.federal_itemized), line_amount(l.itemized_subtraction));
  set_line_amount(l.itemized_less_subtraction, itemized_less);
  const Amount itemized_before = sum2(itemized_less, line_amount(l.itemized_addition));
  set_line_amount(l.itemized_before_adjustment, itemized_before);
  const Amount adjustment = itemized_adjustment(ny_agi, itemized_before, filing_status);
  set_line_amount(l.itemized_adjustment_amount, adjustment);
  const Amount ny_itemized = not_below_zero(itemized_before, adjustment);
  set_line_amount(l.ny_itemized, ny_itemized);
  return ny_itemized;
}

// The caller must already have stored New York AGI in its ny_agi_again line, because the
// high-income worksheet reads it there.
void compute_taxable_income_and_tax(const LongFormLines& l, Amount ny_agi_again, Amount deduction,
                                    char filing_status, char claimed_as_dependent) {
  const Amount income_less_deduction = not_below_zero(ny_agi_again, deduction);
  set_line_amount(l.income_less_deduction, income_less_deduction);
  const Amount exemption = dependent_exemption(line_count(l.dependents), claimed_as_dependent);
  set_line_amount(l.dependent_exemption_amount, exemption);
  // Taxable income is stored before the tax is computed because both the schedule and the
  // worksheet take it from the line. A protected entry is therefore the one that is taxed.
  set_amount_unless_protected(l.taxable_income, not_below_zero(income_less_deduction, exemption));
  compute_state_tax(ny_agi_again, l.taxable_income, l.state_tax, filing_status);
}

// The combined AGI and exemption count are returned with the credit because the city household
// credit is worked out from the same two figures.
Household compute_household_credit(const LongFormLines& l, Amount federal_agi, char filing_status,
                                   char claimed_as_dependent) {
  // Only status '3' brings in the other spouse's figures. They are cleared before the sums below,
  // so entries left from an earlier status cannot count.
  if (filing_status != '3') {
    set_line_count(l.spouse_exemptions, 0);
    set_line_amount(l.spouse_federal_agi, 0);
  }
  Household household;
  household.agi = sum2(line_amount(l.spouse_federal_agi), federal_agi);
  household.exemptions =
      static_cast<int32_t>(line_count(l.spouse_exemptions)) + line_count(l.federal_exemptions);
  household.credit = set_amount_unless_protected(
      l.household_credit_amount,
      household_credit(household.agi, household.exemptions, filing_status, claimed_as_dependent));
  return household;
}

// Needs the state tax line to be stored already. Credits above the tax are lost, not refunded,
// since the result stops at zero.
Amount compute_tax_after_credits(const LongFormLines& l, Amount other_credits, Amount household) {
  // Rates are in basis points, so 2000 is 20 percent: a federal credit of $480.00 gives $96.00.
  const Amount child_care = apply_rate(line_amount(l.federal_child_care_credit), 2000);
  set_line_amount(l.child_care_credit, child_care);
  const Amount credits[3] = {child_care, other_credits, household};
  const Amount total_credits = sum_of(credits, 3);
  set_line_amount(l.total_credits, total_credits);
  const Amount tax_after_credits = not_below_zero(line_amount(l.state_tax), total_credits);
  set_line_amount(l.tax_after_credits, tax_after_credits);
  return tax_after_credits;
}

// Each line is replaced only when its form is held; otherwise an amount entered directly on the
// return stays.
void compute_earnings_taxes(const LongFormLines& l) {
  if (holds_form(12)) set_line_amount(l.nyc_earnings_tax, earnings_tax_of_copies(12));
  if (holds_form(13)) set_line_amount(l.yonkers_earnings_tax, earnings_tax_of_copies(13));
}

// Contributions are rounded and written back before they are added, so the line shown and the
// total agree. The state and city parts are passed in because the caller works them out.
void compute_total_tax(const LongFormLines& l, Amount state_part, Amount city_part) {
  const Amount contributions = whole_dollars(line_amount(l.contributions));
  set_line_amount(l.contributions, contributions);
  const Amount taxes[3] = {state_part, contributions, city_part};
  set_line_amount(l.total_tax, sum_of(taxes, 3));
}

// Total tax and total payments must be stored first. With tax of $3,000, payments of $5,000 and
// $500 applied to the estimate, the overpayment is $2,000 and the refund $1,500.
void settle_return(const LongFormLines& lines) {
  const Amount total_tax = line_amount(lines.total_tax);
  const Amount total_payments = line_amount(lines.total_payments);
  // Equal tax and payments take the other branch, which leaves refund, overpayment and balance due
  // all at zero.
  if (total_payments > total_tax) {
    const Amount overpayment = not_below_zero(total_payments, total_tax);
    // Only a part of the overpayment, never more and never less than none,
    // can go to next year's estimate: a negative entry would otherwise raise
    // the refund above the overpayment.
    Amount applied = line_amount(lines.applied_to_estimate);
    if (applied > overpayment) applied = overpayment;
    if (applied < 0) applied = 0;
    set_line_amount(lines.overpayment, overpayment);
    set_line_amount(lines.applied_to_estimate, applied);
    set_line_amount(lines.refund, overpayment - applied);
    set_line_amount(lines.balance_due, 0);
  } else {
    set_line_amount(lines.applied_to_estimate, 0);
    set_line_amount(lines.refund, 0);
    set_line_amount(lines.overpayment, 0);
    set_line_amount(lines.balance_due, not_below_zero(total_tax, total_payments));
  }

  // Form 11's routine runs before the penalty line is read. Without that form, whatever penalty
  // the line holds is used.
  if (holds_form(11)) calculate_penalty();
  const Amount penalty = line_amount(lines.penalty);
  if (penalty > 0) {
    set_line_char(lines.penalty_box, 'X');
    const Amount balance_due = line_amount(lines.balance_due);
    const Amount refund = line_amount(lines.refund);
    // The penalty raises a balance due, or else comes out of the refund. With a refund of $150, a
    // penalty of $40 leaves $110, while one of $200 clears the refund and leaves $50 due. Both
    // lines were set afresh above, so repeated calculations do not pile up penalties. The
    // overpayment line is not reduced.
    if (balance_due > 0) {
      set_line_amount(lines.balance_due, sum2(balance_due, penalty));
    } else if (penalty < refund) {
      set_line_amount(lines.refund, refund - penalty);
    } else {
      set_line_amount(lines.balance_due, not_below_zero(penalty, refund));
      set_line_amount(lines.refund, 0);
    }
  } else {
    set_line_char(lines.penalty_box, ' ');
  }
}

// With blank_means_yes, a blank answer is turned into 'Y' and stored. After that only 'Y' fills
// the block; any other answer leaves its lines alone.
void fill_preparer_block(int form, int blank_means_yes) {
  if (form < 1 || form > 3) return;
  const PreparerLines& lines = kPreparerLines[form - 1];
  if (blank_means_yes && line_char(lines.use_preparer) == ' ') set_line_char(lines.use_preparer, 'Y');
  if (line_char(lines.use_preparer) != 'Y') return;
  set_line_char(lines.self_employed, upper_case(g_settings.self_employed[0]));
  // Each calculation writes the settings over these lines, so text typed into them lasts only
  // while the answer is not 'Y'.
  for (int k = 0; k < 10; ++k) set_line_text(lines.texts[k], preparer_setting(k));
}

// Lines are stored as they are worked out, and later steps and supporting routines read them from
// the form, so the order of the calls matters.
void calculate_resident_return() {
  namespace l = ref::f1;
  const LongFormLines& lines = *long_form_lines(1);

  mark_statement_descriptions(lines);

  // Blank or any other answer becomes 'N' before it is read, so the later steps see just 'Y' or
  // 'N'.
  if (line_char(l::claimed_as_dependent) != 'Y') set_line_char(l::claimed_as_dependent, 'N');
  const char status = line_char(l::filing_status);
  const char dependent = line_char(l::claimed_as_dependent);

  const Amount federal_agi = compute_federal_agi(lines);
  const Amount ny_agi = compute_ny_agi(lines, federal_agi, status, 1);
  const Amount ny_itemized = compute_ny_itemized(lines, ny_agi, status);

  const Amount ny_agi_again = ny_agi;
  // Stored before the tax step, since the high-income worksheet decides its range from this line.
  set_line_amount(l::ny_agi_again, ny_agi_again);
  // A protected deduction keeps its amount, and the two boxes stay as they are too.
  if (!line_protected(l::deduction)) {
    const Amount standard = standard_deduction(status, dependent);
    // A tie goes to the itemized deduction: with both at 600,000 the itemized box gets the 'X'.
    const int take_standard = standard > ny_itemized;
    set_line_amount(l::deduction, take_standard ? standard : ny_itemized);
    set_line_char(l::standard_box, take_standard ? 'X' : ' ');
    set_line_char(l::itemized_box, take_standard ? ' ' : 'X');
  }
  compute_taxable_income_and_tax(lines, ny_agi_again, line_amount(l::deduction), status, dependent);

  const Household household = compute_household_credit(lines, federal_agi, status, dependent);

  // The property tax credit has to be in its line before it is read for the Yonkers surcharge and
  // for the payments.
  if (holds_form(8)) {
    calculate_property_credit();
    set_line_amount(l::real_property_tax_credit, line_amount(ref::f8::rp_credit));
  }
  // The summary runs before the other credits and other taxes lines are read just below.
  if (holds_form(5)) calculate_resident_summary();

  const Amount tax_after_credits =
      compute_tax_after_credits(lines, line_amount(l::other_credits), household.credit);
  const Amount total_state_tax = sum2(tax_after_credits, line_amount(l::other_taxes));
  set_line_amount(l::total_state_tax, total_state_tax);

  const Amount taxable_income = line_amount(l::taxable_income);
  const Amount nyc_tax = set_amount_unless_protected(
      l::nyc_tax, line_char(l::nyc_resident) == 'Y'
                      ? tax_from_schedule(taxable_income, kScheduleCityTax, status)
                      : 0);
  const Amount nyc_credit = set_amount_unless_protected(
      l::nyc_household_credit,
      city_household_credit(household.agi, household.exemptions, status, dependent,
                            line_char(l::nyc_resident)));
  const Amount nyc_after_credit = not_below_zero(nyc_tax, nyc_credit);
  set_line_amount(l::nyc_tax_after_credit, nyc_after_credit);

  // Comes before the city taxes are gathered, because the two earnings tax lines are read there.
  compute_earnings_taxes(lines);

  const Amount property_credit = line_amount(l::real_property_tax_credit);
  // The surcharge is 15 percent of the state tax left after the property tax credit: $4,000 less
  // $375 is $3,625, which gives $543.75. A credit larger than the tax gives no surcharge.
  const Amount yonkers = set_amount_unless_protected(
      l::yonkers_surcharge,
      line_char(l::yonkers_resident) == 'Y'
          ? apply_rate(not_below_zero(total_state_tax, property_credit), 1500)
          : 0);

  const Amount city_taxes[6] = {line_amount(l::nyc_other_taxes), nyc_after_credit,
                                line_amount(l::nyc_earnings_tax), yonkers,
                                line_amount(l::yonkers_earnings_tax), line_amount(l::other_city_tax)};
  const Amount total_city_taxes = sum_of(city_taxes, 6);
  set_line_amount(l::total_city_taxes, total_city_taxes);

  compute_total_tax(lines, total_state_tax, total_city_taxes);

  if (holds_form(14)) calculate_estimated_payments();
  // The property tax credit counts as a payment here, so unlike the credits taken against the
  // state tax it can lead to a refund.
  const Amount payments[5] = {line_amount(l::state_tax_withheld), line_amount(l::nyc_tax_withheld),
                              property_credit, line_amount(l::yonkers_tax_withheld),
                              line_amount(l::estimated_payments)};
  set_line_amount(l::total_payments, sum_of(payments, 5));

  settle_return(lines);

  // Runs after the total tax, payments and settlement lines have been stored.
  if (holds_form(10)) calculate_estimated_tax();
  fill_preparer_block(1, 1);
}

// The short form has no LongFormLines table, so the steps are written out on its own lines. Its
// state tax comes straight from the schedule, with no high-income worksheet.
void calculate_short_return() {
  namespace l = ref::f2;

  if (line_char(l::claimed_as_dependent) != 'Y') set_line_char(l::claimed_as_dependent, 'N');
  const char status = line_char(l::filing_status);
  const char dependent = line_char(l::claimed_as_dependent);
  if (status != '3') {
    set_line_count(l::spouse_exemptions, 0);
    set_line_amount(l::spouse_federal_agi, 0);
  }

  // Refunds are counted as income here and taken off again among the deductions below: $300 of
  // refunds raises both totals by $300 and leaves the taxable income computed from them unchanged,
  // as long as neither stops at zero.
  const Amount incomes[5] = {line_amount(l::short_income_1), line_amount(l::short_income_2),
                             line_amount(l::short_income_3), line_amount(l::short_refunds_line),
                             line_amount(l::short_income_5)};
  const Amount total_income = sum_of(incomes, 5);
  set_line_amount(l::short_total_income, total_income);
  const Amount federal_agi = not_below_zero(total_income, line_amount(l::short_adjustments));
  set_line_amount(l::short_federal_agi, federal_agi);
  const Amount additions[3] = {federal_agi, line_amount(l::short_retirement_addition),
                               line_amount(l::short_addition_2)};
  const Amount agi_with_additions = sum_of(additions, 3);
  set_line_amount(l::short_agi_with_additions, agi_with_additions);

  const Amount refunds = line_amount(l::short_refunds_line);
  set_line_amount(l::short_refunds_subtraction, refunds);
  const Amount standard = standard_deduction(status, dependent);
  set_line_amount(l::short_standard_deduction, standard);

  if (line_char(l::federal_dependent) == ' ') set_line_char(l::federal_dependent, 'N');
  Amount exemption = 0;
  // Someone who is a dependent on a federal return gets no dependent exemption, and the count of
  // dependents is cleared so that the form agrees with it.
  if (line_char(l::federal_dependent) == 'Y') {
    set_line_count(l::dependents, 0);
  } else {
    exemption = dependent_exemption(line_count(l::dependents), dependent);
  }
  set_line_amount(l::short_exemption, exemption);

  const Amount deductions[4] = {exemption, refunds, line_amount(l::short_other_subtraction), standard};
  const Amount total_deductions = sum_of(deductions, 4);
  set_line_amount(l::short_total_deductions, total_deductions);
  const Amount taxable_income = set_amount_unless_protected(
      l::short_taxable_income, not_below_zero(agi_with_additions, total_deductions));

  const Amount state_tax = tax_from_schedule(taxable_income, kScheduleStateTax, status);
  set_line_amount(l::short_state_tax, state_tax);
  const Amount child_care = apply_rate(line_amount(l::federal_child_care_credit), 2000);
  set_line_amount(l::short_child_care_credit, child_care);
  const Amount household_agi = sum2(line_amount(l::spouse_federal_agi), federal_agi);
  const int32_t household_exemptions =
      static_cast<int32_t>(line_count(l::spouse_exemptions)) + line_count(l::federal_exemptions);
  const Amount household = set_amount_unless_protected(
      l::short_household_credit,
      household_credit(household_agi, household_exemptions, status, dependent));

  // The two credits come off one after the other, each step stopping at zero: tax of $100 with
  // child care of $120 leaves nothing for the household credit to reduce.
  const Amount after_child_care = not_below_zero(state_tax, child_care);
  set_line_amount(l::short_tax_after_child_care, after_child_care);
  const Amount net_state_tax = not_below_zero(after_child_care, household);
  set_line_amount(l::short_net_state_tax, net_state_tax);

  const Amount nyc_tax = set_amount_unless_protected(
      l::short_nyc_tax, line_char(l::nyc_resident) == 'Y'
                            ? tax_from_schedule(taxable_income, kScheduleCityTax, status)
                            : 0);
  const Amount nyc_credit = set_amount_unless_protected(
      l::short_nyc_household_credit,
      city_household_credit(household_agi, household_exemptions, status, dependent,
                            line_char(l::nyc_resident)));
  const Amount nyc_net = not_below_zero(nyc_tax, nyc_credit);
  set_line_amount(l::short_nyc_net_tax, nyc_net);

  if (holds_form(12)) set_line_amount(l::short_nyc_earnings_tax, earnings_tax_of_copies(12));
  if (holds_form(8)) {
    calculate_property_credit();
    set_line_amount(l::real_property_tax_credit, line_amount(ref::f8::rp_credit));
  }

  const Amount property_credit = line_amount(l::real_property_tax_credit);
  // The surcharge is taken on the net state tax, after both credits, less the property tax credit.
  const Amount yonkers = set_amount_unless_protected(
      l::short_yonkers_surcharge,
      line_char(l::yonkers_resident) == 'Y'
          ? apply_rate(not_below_zero(net_state_tax, property_credit), 1500)
          : 0);
  if (holds_form(13)) set_line_amount(l::short_yonkers_earnings_tax, earnings_tax_of_copies(13));

  const Amount city_taxes[4] = {yonkers, nyc_net, line_amount(l::short_nyc_earnings_tax),
                                line_amount(l::short_yonkers_earnings_tax)};
  const Amount total_city_taxes = sum_of(city_taxes, 4);
  set_line_amount(l::short_total_city_taxes, total_city_taxes);
  const Amount contributions = whole_dollars(line_amount(l::contributions));
  set_line_amount(l::contributions, contributions);

  const Amount taxes[3] = {total_city_taxes, contributions, net_state_tax};
  const Amount total_tax = sum_of(taxes, 3);
  set_line_amount(l::short_total_tax, total_tax);
  set_line_amount(l::total_tax, total_tax);
  const Amount payments[4] = {line_amount(l::state_tax_withheld), line_amount(l::nyc_tax_withheld),
                              property_credit, line_amount(l::yonkers_tax_withheld)};
  const Amount total_payments = sum_of(payments, 4);
  set_line_amount(l::total_payments, total_payments);

  // The short form applies nothing to next year's estimate, so the whole overpayment becomes the
  // refund.
  if (total_payments > total_tax) {
    const Amount overpayment = not_below_zero(total_payments, total_tax);
    set_line_amount(l::overpayment, overpayment);
    set_line_amount(l::refund, overpayment);
    set_line_amount(l::balance_due, 0);
  } else {
    set_line_amount(l::overpayment, 0);
    set_line_amount(l::refund, 0);
    set_line_amount(l::balance_due, not_below_zero(total_tax, total_payments));
  }

  if (holds_form(10)) calculate_estimated_tax();
  // Passing 0 leaves a blank preparer answer blank, so here the block is filled only after an
  // explicit 'Y'.
  fill_preparer_block(2, 0);
}

// Chooses by New York AGI: below $100,000 the worksheet is cleared, above $150,000 all taxable
// income bears the top rate, and in between the flat tax is phased in over the schedule tax. The
// last two store the state tax in the main form.
void calculate_high_income_tax() {
  const LongFormLines* main = worksheet_lines();
  if (main == nullptr) return;
  const Amount ny_agi_again = line_amount(main->ny_agi_again);
  const Amount taxable_income = line_amount(main->taxable_income);
  const double top_rate = static_cast<double>(kTopStateRate);

  // Exactly $100,000 goes on to the phase-in, where the excess and the recapture are zero and the
  // tax is the rounded schedule tax.
  if (ny_agi_again < kHighIncomeFloor) {
    clear_high_income_lines();
    return;
  }
  if (ny_agi_again > kHighIncomeCeiling) {
    // The phase-in lines are emptied so that figures from an earlier, lower income do not stand
    // beside the top-rate result.
    clear_high_income_lines();
    set_line_amount(ref::f15::hi_top_taxable_income, taxable_income);
    // Above the phase-in the whole income is taxed at the top rate, the
    // product held in single precision as the published worksheet was.
    const float product = static_cast<float>(static_cast<double>(taxable_income) * top_rate);
    // A float represents every whole number only up to 16,777,216, which is $167,772.16 in cents.
    // Beyond that the product can differ from the double one, so dropping the float step could
    // change the tax.
    const Amount top_tax = round_amount(truncate_cents(static_cast<double>(product)));
    set_line_amount(ref::f15::hi_top_tax, top_tax);
    set_line_amount(main->state_tax, top_tax);
    return;
  }

  set_line_amount(ref::f15::hi_ny_agi, ny_agi_again);
  set_line_amount(ref::f15::hi_taxable_income, taxable_income);
  // Here the product stays in double precision before its cents are cut.
  const Amount flat_tax =
      round_amount(truncate_cents(static_cast<double>(taxable_income) * top_rate));
  set_line_amount(ref::f15::hi_flat_tax, flat_tax);
  const Amount schedule_tax =
      tax_from_schedule(taxable_income, kScheduleStateTax, line_char(ref::f1::filing_status));
  set_line_amount(ref::f15::hi_schedule_tax, schedule_tax);
  // When the schedule already gives more than the flat tax, the difference is zero and nothing is
  // recaptured.
  const Amount difference = not_below_zero(flat_tax, schedule_tax);
  set_line_amount(ref::f15::hi_difference, difference);
  Amount excess = not_below_zero(ny_agi_again, kHighIncomeFloor);
  if (excess > kHighIncomeSpan) excess = kHighIncomeSpan;
  set_line_amount(ref::f15::hi_excess_agi, excess);

  // The fraction of the excess over $50,000, in single precision as the
  // worksheet prints it, then in basis points rounded half up.
  const float fraction = static_cast<float>(static_cast<double>(excess) * 0.0000002);
  // The excess is at most $50,000, so the fraction is at most 1 and prints in ten characters, as "
  // 1.0000".
  char text[32];
  std::snprintf(text, sizeof text, "%10.4f", static_cast<double>(fraction));
  set_line_text(ref::f15::hi_fraction_text, text);
  const float rounded_fraction = static_cast<float>(static_cast<double>(fraction) + 0.00005);
  // The cast cuts off what is left after 0.00005 was added. An excess of $20,000 is 0.4, then
  // 0.40005, giving 4000; an excess of $12,349 is 0.24698, then 0.24703, giving 2470. The full
  // $50,000 gives 10000, the whole difference.
  const Rate q = static_cast<Rate>(static_cast<double>(rounded_fraction) * 10000);

  const Amount recapture = apply_rate(difference, q);
  set_line_amount(ref::f15::hi_recapture, recapture);
  // With a schedule tax of $6,000, a difference of $1,000 and q at 4000, the recapture is $400 and
  // the tax $6,400.
  const Amount tax = round_amount(sum2(recapture, schedule_tax));
  set_line_amount(ref::f15::hi_tax, tax);
  set_line_amount(main->state_tax, tax);
  // Zeroed so that a result from an earlier income above the ceiling does not stay on the
  // worksheet.
  set_line_amount(ref::f15::hi_top_taxable_income, 0);
  set_line_amount(ref::f15::hi_top_tax, 0);
}

// Finds how much of the income taxes is to be subtracted. With $20,000 itemized, of which $8,000
// is income taxes, the rest is $12,000 and 80 percent of it $9,600. A federal reduction of $10,000
// exceeds that by $400, so the subtraction is $7,600.
void calculate_itemized_worksheet() {
  const LongFormLines* main = worksheet_lines();
  if (main == nullptr) return;
  const Amount income_taxes = line_amount(ref::f16::w16_income_taxes);
  const Amount other = not_below_zero(line_amount(ref::f16::w16_total_itemized), income_taxes);
  set_line_amount(ref::f16::w16_other_itemized, other);
  const Amount eighty_percent = apply_rate(other, 8000);
  set_line_amount(ref::f16::w16_eighty_percent, eighty_percent);
  const Amount reduction =
      not_below_zero(line_amount(ref::f16::w16_federal_reduction), eighty_percent);
  set_line_amount(ref::f16::w16_reduction_on_other, reduction);
  const Amount subtraction = not_below_zero(income_taxes, reduction);
  set_line_amount(ref::f16::w16_subtraction, subtraction);
  // Stored in the main form, where compute_ny_itemized reads it right after calling this routine.
  set_line_amount(main->itemized_subtraction, subtraction);
}

// Reads three stored lines and computes nothing, so the figures are as current as the last
// calculation of the return.
ReturnResult return_result() {
  return {line_amount(ref::f1::total_tax), line_amount(ref::f1::overpayment),
          line_amount(ref::f1::balance_due)};
}
