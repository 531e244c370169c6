// The following year's estimated tax worksheet (form 10): the copy-in of the
// return's figures, the projection with the following year's rules, the
// required payments and the four vouchers with the overpayment credited.
#include <cstdint>

#include "calc/form_calcs.h"
#include "calc/lines.h"
#include "calc/main_form_lines.h"
#include "calc/schedules.h"
#include "calc/tax_rules.h"
#include "form_lines.h"
#include "money/money.h"
#include "store/catalog.h"
#include "store/forms.h"
#include "store/result_cells.h"
#include "store/return_in_memory.h"

namespace {

constexpr int kWorksheetForm = 10;
constexpr int kNycEarningsForm = 12;
constexpr int kYonkersEarningsForm = 13;
// Also the bound on the loops over copies, so a catalog count above 2 does not lead to a read past
// slot 2.
constexpr int kResultSlots = 3;  // slot 0 unused, copies 1 and 2

// Both bounds belong to the blend: only an income below the first uses the plain schedule, and
// only one above the second uses the flat rate alone.
constexpr Amount kBlendFloor = 10000000;    // $100,000
constexpr Amount kBlendCeiling = 15000000;  // $150,000
constexpr Amount kDependentExemption = 100000;
constexpr Amount kPubNoteSeparate = 3750000;  // $37,500, filing status 3
constexpr Amount kPubNoteOther = 7500000;     // $75,000

// The following year's flat rate on the whole taxable income and the
// constants of the blend towards it; single precision as the worksheet's
// own figures were produced.
constexpr float kFlatRate = 0.0759375f;
constexpr float kBlendBase = 10000000.0f;
// Multiplied together, the scale and the span factor are 0.0000002, or one part in 5,000,000,
// which is the distance in cents between kBlendFloor and kBlendCeiling. A change to either bound
// needs a matching change here and in kBlendBase.
constexpr float kBlendCentScale = 0.0001f;
constexpr float kBlendSpan = 0.002f;

// In hundredths of a percent, so 45 is 0.45 %, 65 is 0.65 % and the Yonkers rate of 50 is 0.5 %.
constexpr Rate kNycWageRate = 45;
constexpr Rate kNycSelfEmploymentRate = 65;
constexpr Rate kYonkersEarningsRate = 50;

constexpr char kPubNote[] = "See Pub 150";
constexpr char kBlankNote[] = "           ";

Amount add(Amount a, Amount b) { return saturate_amount(static_cast<int64_t>(a) + b); }
Amount subtract(Amount a, Amount b) { return saturate_amount(static_cast<int64_t>(a) - b); }
Amount not_below_zero(Amount a) { return a < 0 ? 0 : a; }
Amount smaller(Amount a, Amount b) { return a < b ? a : b; }

// Converting a double outside the integer's range is undefined in C++, so both ends are tested
// before the cast. The cast drops the fraction towards zero: 123.9 becomes 123 and -123.9 becomes
// -123.
Amount truncate_cents(double value) {
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<Amount>(value);
}

int main_form() { return g_return.copies.entries[0].form; }

// Being claimed as a dependent matters only for status 1, where it lowers the deduction from
// $6,600 to $2,800. Any status not listed, a blank one included, gets the default of $8,150.
Amount next_year_standard_deduction(char filing_status, char claimed_as_dependent) {
  switch (filing_status) {
    case '1':
      return claimed_as_dependent == 'Y' ? 280000 : 660000;
    case '2':
    case '5':
      return 1080000;
    case '3':
      return 540000;
    default:
      return 815000;
  }
}

// The part of the city earnings that the following year leaves untaxed.
Amount earnings_exclusion(Amount earnings) {
  // The bounds are inclusive and the steps abrupt: earnings of $10,000.00 leave $3,000 untaxed,
  // one cent more leaves $2,000. Above $30,000 everything is taxed.
  if (earnings <= 1000000) return 300000;
  if (earnings <= 2000000) return 200000;
  if (earnings <= 3000000) return 100000;
  return 0;
}

// The New York AGI chooses the method, while the tax itself is worked out on the taxable income.
Amount next_year_state_tax(Amount ny_agi, Amount taxable_income, char filing_status) {
  const double flat_rate = static_cast<double>(kFlatRate);
  if (ny_agi < kBlendFloor)
    return tax_from_schedule(taxable_income, kScheduleNextStateTax, filing_status);
  if (ny_agi > kBlendCeiling)
    return round_amount(truncate_cents(static_cast<double>(taxable_income) * flat_rate));
  // A float holds whole cents exactly only up to 16,777,216, so larger figures are rounded by
  // these casts. The narrowing is part of the result: carrying doubles through could shift the tax
  // after truncation and rounding.
  const float a = static_cast<float>(ny_agi);
  const float f = static_cast<float>(static_cast<double>(taxable_income) * flat_rate);
  const float t =
      static_cast<float>(tax_from_schedule(taxable_income, kScheduleNextStateTax, filing_status));
  const float difference = static_cast<float>(static_cast<double>(f) - static_cast<double>(t));
  // The schedule tax plus a part of the difference to the flat tax. At an AGI of $125,000 the
  // distance above the floor is 2,500,000 cents, the weight 0.5, and the result lies halfway; at
  // $100,000 the weight is 0 and at $150,000 it is 1.
  const double blended = static_cast<double>(t) +
                         (static_cast<double>(a) - static_cast<double>(kBlendBase)) *
                             static_cast<double>(difference) *
                             static_cast<double>(kBlendCentScale) * static_cast<double>(kBlendSpan);
  return round_amount(truncate_cents(static_cast<double>(static_cast<float>(blended))));
}

// Wages, business and other income, adjustments, modifications and the
// itemized deduction of a long form (income lines 1, 6 and 13 are wages and
// the two business lines).
void copy_long_form_income(const LongFormLines& l) {
  const Amount wages = line_amount(l.income[0]);
  const Amount business_6 = line_amount(l.income[5]);
  const Amount business_13 = line_amount(l.income[12]);
  set_line_amount(ref::f10::es_wages, wages);
  set_line_amount(ref::f10::es_business_income, add(business_6, business_13));
  // Other income is what remains of the total, so the three parts add up to it again. From a total
  // of 50,000 with wages of 30,000 and business lines of 5,000 and -1,000, 16,000 remains.
  set_line_amount(ref::f10::es_other_income,
                  subtract(subtract(subtract(line_amount(l.total_income), wages), business_6), business_13));
  set_line_amount(ref::f10::es_adjustments, line_amount(l.federal_adjustments));
  // The difference of the two incomes is taken, so the modifications can be negative. Added to the
  // parts above, they bring the worksheet back to the return's New York AGI.
  set_line_amount(ref::f10::es_ny_modifications,
                  subtract(line_amount(l.ny_agi), line_amount(l.federal_agi)));
  set_line_amount(ref::f10::es_itemized, line_amount(l.itemized_before_adjustment));
}

// First the figures that depend on the kind of main form, then those found through the lines
// common to all of them. It overwrites worksheet entries, so it runs only on request.
void copy_in_return() {
  const MainFormLines& main = return_main_form_lines();
  switch (main_form()) {
    case 1:
      // The percentage scales the tax only on a nonresident return, so resident returns store
      // zero.
      set_line_amount(ref::f10::es_income_percentage, 0);
      set_line_char(ref::f10::es_nyc_resident, line_char(main.nyc_resident));
      set_line_char(ref::f10::es_yonkers_resident, line_char(main.yonkers_resident));
      set_line_amount(ref::f10::es_other_taxes, line_amount(ref::f1::other_taxes));
      set_line_amount(ref::f10::es_city_other_taxes, line_amount(ref::f1::nyc_other_taxes));
      set_line_amount(ref::f10::es_other_credits, line_amount(ref::f1::other_credits));
      copy_long_form_income(*long_form_lines(1));
      break;
    case 3:
      set_line_amount(ref::f10::es_income_percentage, line_amount(ref::f3::income_percentage));
      // With both answers blank, the resident city tax and the Yonkers surcharge come out as zero
      // later on.
      set_line_char(ref::f10::es_nyc_resident, ' ');
      set_line_char(ref::f10::es_yonkers_resident, ' ');
      set_line_amount(ref::f10::es_other_taxes, line_amount(ref::f3::nr_other_taxes));
      set_line_amount(ref::f10::es_city_other_taxes, line_amount(ref::f3::nr_city_taxes));
      set_line_amount(ref::f10::es_other_credits, line_amount(ref::f3::nr_other_credits));
      copy_long_form_income(*long_form_lines(3));
      break;
    case 2: {
      set_line_amount(ref::f10::es_income_percentage, 0);
      set_line_amount(ref::f10::es_other_taxes, 0);
      set_line_amount(ref::f10::es_city_other_taxes, 0);
      set_line_amount(ref::f10::es_other_credits, 0);
      set_line_amount(ref::f10::es_business_income, 0);
      set_line_char(ref::f10::es_nyc_resident, line_char(main.nyc_resident));
      set_line_char(ref::f10::es_yonkers_resident, line_char(main.yonkers_resident));
      set_line_amount(ref::f10::es_wages, line_amount(ref::f2::short_income_1));
      Amount other =
          add(line_amount(ref::f2::short_income_2), line_amount(ref::f2::short_income_3));
      other = add(other, line_amount(ref::f2::short_refunds_line));
      other = add(other, line_amount(ref::f2::short_income_5));
      set_line_amount(ref::f10::es_other_income, other);
      set_line_amount(ref::f10::es_adjustments, line_amount(ref::f2::short_adjustments));
      set_line_amount(ref::f10::es_ny_modifications,
                      line_amount(ref::f2::short_retirement_addition));
      // A zero here makes the standard deduction win the comparison in the worksheet.
      set_line_amount(ref::f10::es_itemized, 0);
      break;
    }
    default:
      break;
  }

  set_line_count(ref::f10::es_dependents, line_count(main.dependents));
  Amount nyc_wages = 0, nyc_self = 0, yonkers_wages = 0, yonkers_self = 0;
  const int nyc_copies = g_return.catalog[kNycEarningsForm].copy_count;
  // Result cells are numbered from 1 by copy, for instance one for each spouse, and each copy adds
  // to the same worksheet line.
  for (int k = 1; k <= nyc_copies && k < kResultSlots; ++k) {
    nyc_wages = add(nyc_wages, g_return.results.nyc_wages[k]);
    nyc_self = add(nyc_self, g_return.results.nyc_self_employment[k]);
  }
  const int yonkers_copies = g_return.catalog[kYonkersEarningsForm].copy_count;
  for (int k = 1; k <= yonkers_copies && k < kResultSlots; ++k) {
    yonkers_wages = add(yonkers_wages, g_return.results.yonkers_wages[k]);
    yonkers_self = add(yonkers_self, g_return.results.yonkers_self_employment[k]);
  }
  set_line_amount(ref::f10::es_nyc_wages, nyc_wages);
  set_line_amount(ref::f10::es_nyc_self_employment, nyc_self);
  set_line_amount(ref::f10::es_yonkers_wages, yonkers_wages);
  set_line_amount(ref::f10::es_yonkers_self_employment, yonkers_self);
  // The answer is set when an earnings form is present but not cleared when there is none; the
  // amounts, in contrast, are overwritten either way.
  if (nyc_copies > 0) set_line_char(ref::f10::es_nyc_earnings, 'Y');
  if (yonkers_copies > 0) set_line_char(ref::f10::es_yonkers_earnings, 'Y');

  set_line_amount(ref::f10::es_federal_child_care, line_amount(main.federal_child_care_credit));
  set_line_amount(ref::f10::es_property_credit, line_amount(main.real_property_tax_credit));
  set_line_amount(ref::f10::es_withheld_state, line_amount(main.state_tax_withheld));
  set_line_amount(ref::f10::es_withheld_city, line_amount(main.nyc_tax_withheld));
  set_line_amount(ref::f10::es_withheld_yonkers, line_amount(main.yonkers_tax_withheld));
}

// This year's three taxes: state, city and Yonkers.
void prior_year_taxes(Amount prior[3]) {
  // All three entries are filled on every path, in the order of kTaxColumns. For an unknown main
  // form they are zero, which brings the computed required payments to zero as well.
  switch (main_form()) {
    case 1:
      prior[0] = line_amount(ref::f1::total_state_tax);
      prior[1] = add(
          add(line_amount(ref::f1::nyc_other_taxes), line_amount(ref::f1::nyc_tax_after_credit)),
          line_amount(ref::f1::nyc_earnings_tax));
      prior[2] = add(
          add(line_amount(ref::f1::yonkers_surcharge), line_amount(ref::f1::yonkers_earnings_tax)),
          line_amount(ref::f1::other_city_tax));
      break;
    case 2:
      prior[0] = line_amount(ref::f2::short_net_state_tax);
      prior[1] = add(line_amount(ref::f2::short_nyc_net_tax),
                     line_amount(ref::f2::short_nyc_earnings_tax));
      prior[2] = add(line_amount(ref::f2::short_yonkers_surcharge),
                     line_amount(ref::f2::short_yonkers_earnings_tax));
      break;
    case 3:
      prior[0] = line_amount(ref::f3::nr_total_state_tax);
      prior[1] =
          add(line_amount(ref::f3::nr_nyc_earnings_tax), line_amount(ref::f3::nr_city_taxes));
      prior[2] = add(line_amount(ref::f3::nr_yonkers_earnings_tax),
                     line_amount(ref::f3::nr_other_city_tax));
      break;
    default:
      prior[0] = prior[1] = prior[2] = 0;
      break;
  }
}

// The lines of one of the three taxes, state, city and Yonkers.
struct TaxColumn {
  LineRef estimate, percent, prior, required, withheld, balance;
  LineRef voucher[4];
};
// The order state, city, Yonkers is shared with the arrays prior, balance and quarter, which use
// the same index. Changing it here alone would mix up the taxes.
constexpr TaxColumn kTaxColumns[3] = {
    {ref::f10::es_estimate_state,
     ref::f10::es_percent_state,
     ref::f10::es_prior_state,
     ref::f10::es_required_state,
     ref::f10::es_withheld_state,
     ref::f10::es_balance_state,
     {ref::f10::es_voucher_1_state, ref::f10::es_voucher_2_state, ref::f10::es_voucher_3_state,
      ref::f10::es_voucher_4_state}},
    {ref::f10::es_estimate_city,
     ref::f10::es_percent_city,
     ref::f10::es_prior_city,
     ref::f10::es_required_city,
     ref::f10::es_withheld_city,
     ref::f10::es_balance_city,
     {ref::f10::es_voucher_1_city, ref::f10::es_voucher_2_city, ref::f10::es_voucher_3_city,
      ref::f10::es_voucher_4_city}},
    {ref::f10::es_estimate_yonkers,
     ref::f10::es_percent_yonkers,
     ref::f10::es_prior_yonkers,
     ref::f10::es_required_yonkers,
     ref::f10::es_withheld_yonkers,
     ref::f10::es_balance_yonkers,
     {ref::f10::es_voucher_1_yonkers, ref::f10::es_voucher_2_yonkers,
      ref::f10::es_voucher_3_yonkers, ref::f10::es_voucher_4_yonkers}},
};
constexpr LineRef kVoucherTotals[4] = {ref::f10::es_voucher_1_total, ref::f10::es_voucher_2_total,
                                       ref::f10::es_voucher_3_total, ref::f10::es_voucher_4_total};

// Takes the remaining credit from one voucher amount; a protected line keeps
// its value and leaves the credit for the next line.
void apply_credit(const LineRef& line, Amount due, Amount* credit) {
  if (line_protected(line)) return;
  // A credit of 500 against a due of 300 sets the line to 0 and passes on 200; against the next
  // 300 that leaves 100 to pay and no credit. With no credit left the full amount due is written.
  if (*credit <= due) {
    set_line_amount(line, subtract(due, *credit));
    *credit = 0;
  } else {
    set_line_amount(line, 0);
    *credit = subtract(*credit, due);
  }
}

}  // namespace

// Runs from income to taxable income, then through state, city and Yonkers taxes to the required
// payments and vouchers. Many steps read back lines that may be overridden, so the order of the
// writes matters.
void calculate_estimated_tax() {
  switch_data_page(kWorksheetForm);
  // The box works once: it is cleared as the copy is made, so later recalculations keep what the
  // user has since changed on the worksheet.
  if (line_char(ref::f10::es_copy_box) == 'X') {
    set_line_char(ref::f10::es_copy_box, ' ');
    copy_in_return();
  }

  // Status and dependency come from the main form each time, whether or not the figures were
  // copied in.
  const char status = line_char(return_main_form_lines().filing_status);
  const char dependent = line_char(return_main_form_lines().claimed_as_dependent);

  const Amount wages = line_amount(ref::f10::es_wages);
  const Amount business = line_amount(ref::f10::es_business_income);
  const Amount other_income = line_amount(ref::f10::es_other_income);
  const Amount adjustments = line_amount(ref::f10::es_adjustments);
  const Amount ny_agi = subtract(
      add(add(add(wages, business), other_income), line_amount(ref::f10::es_ny_modifications)),
      adjustments);
  set_line_amount(ref::f10::es_ny_agi, ny_agi);

  const Amount standard = next_year_standard_deduction(status, dependent);
  set_line_amount(ref::f10::es_standard_deduction, standard);
  const Amount itemized = line_amount(ref::f10::es_itemized);
  const Amount adjustment = itemized_adjustment(ny_agi, itemized, status);
  set_line_amount(ref::f10::es_itemized_adjustment, adjustment);
  const Amount itemized_net = not_below_zero(subtract(itemized, adjustment));
  set_line_amount(ref::f10::es_itemized_net, itemized_net);
  // The larger of the two deductions is used, the itemized one after its reduction for income.
  const Amount deduction = itemized_net > standard ? itemized_net : standard;
  set_line_amount(ref::f10::es_deduction, deduction);

  const Amount less_deduction = not_below_zero(subtract(ny_agi, deduction));
  set_line_amount(ref::f10::es_income_less_deduction, less_deduction);
  const int16_t dependents = line_count(ref::f10::es_dependents);
  // Each dependent takes off $1,000; the filers themselves are not counted here, though they are
  // for the household credits below.
  const Amount exemption = saturate_amount(static_cast<int64_t>(dependents) * kDependentExemption);
  set_line_amount(ref::f10::es_exemption, exemption);
  const Amount taxable = not_below_zero(subtract(less_deduction, exemption));
  set_line_amount(ref::f10::es_taxable_income, taxable);

  const Amount state_tax = next_year_state_tax(ny_agi, taxable, status);
  set_line_amount(ref::f10::es_state_tax, state_tax);

  const Amount nyc_tax = set_amount_unless_protected(
      ref::f10::es_nyc_tax, line_char(ref::f10::es_nyc_resident) == 'Y'
                                ? tax_from_schedule(taxable, kScheduleNextCityTax, status)
                                : 0);

  // A protected line, or one without a 'Y' answer, is left alone, and the total below reads
  // whatever it holds.
  if (!line_protected(ref::f10::es_nyc_earnings_tax) &&
      line_char(ref::f10::es_nyc_earnings) == 'Y') {
    const Amount city_wages = line_amount(ref::f10::es_nyc_wages);
    const Amount city_self = line_amount(ref::f10::es_nyc_self_employment);
    const Amount earnings = add(city_wages, city_self);
    const Amount exclusion = earnings_exclusion(earnings);
    // The exclusion is split in proportion to wages. With wages of $9,000 and self-employment
    // income of $6,000, the exclusion is $2,000 and wages get 60 % of it, $1,200. Then $7,800 is
    // taxed at 0.45 % and $5,200 at 0.65 %, together $68.90 before rounding.
    const Amount wage_share = apply_rate(exclusion, rate_of(city_wages, earnings));
    const Amount tax =
        add(apply_rate(not_below_zero(subtract(city_wages, wage_share)), kNycWageRate),
            apply_rate(not_below_zero(subtract(city_self, subtract(exclusion, wage_share))),
                       kNycSelfEmploymentRate));
    set_line_amount(ref::f10::es_nyc_earnings_tax, tax);
  }
  const Amount nyc_total = add(line_amount(ref::f10::es_nyc_earnings_tax), nyc_tax);
  set_line_amount(ref::f10::es_nyc_total, nyc_total);

  // Income for the household credits leaves out the New York modifications, so it can differ from
  // ny_agi.
  const Amount income = subtract(add(add(wages, other_income), business), adjustments);
  // One exemption for the filer, a second for status 2, plus the dependents. The count is widened
  // first so that adding to it cannot overflow 16 bits.
  int32_t exemptions = static_cast<int32_t>(dependents) + 1;
  if (status == '2') ++exemptions;
  const Amount household = set_amount_unless_protected(
      ref::f10::es_household_credit, household_credit(income, exemptions, status, dependent));
  const Amount city_household =
      set_amount_unless_protected(ref::f10::es_nyc_household_credit,
                                  city_household_credit(income, exemptions, status, dependent,
                                                        line_char(return_main_form_lines().nyc_resident)));

  const Amount nyc_net = not_below_zero(subtract(nyc_total, city_household));
  set_line_amount(ref::f10::es_nyc_net, nyc_net);
  // The child care credit is 20 % of the federal one.
  const Amount child_care = apply_rate(line_amount(ref::f10::es_federal_child_care), 2000);
  set_line_amount(ref::f10::es_child_care_credit, child_care);
  const Amount credits = add(household, child_care);
  set_line_amount(ref::f10::es_credits, credits);

  Amount after_credits = not_below_zero(subtract(state_tax, credits));
  // The percentage is applied after the credits, so a nonresident's credits are scaled along with
  // the tax: 4,000 less 500 at 60 % gives 2,100.
  if (main_form() == 3)
    after_credits = apply_rate(after_credits, line_amount(ref::f10::es_income_percentage));
  set_line_amount(ref::f10::es_state_after_credits, after_credits);

  const Amount state_total = add(after_credits, line_amount(ref::f10::es_other_taxes));
  set_line_amount(ref::f10::es_state_total, state_total);
  const Amount city_total = add(line_amount(ref::f10::es_city_other_taxes), nyc_net);
  set_line_amount(ref::f10::es_city_total, city_total);
  const Amount state_net =
      not_below_zero(subtract(state_total, line_amount(ref::f10::es_other_credits)));
  set_line_amount(ref::f10::es_state_net, state_net);
  const Amount city_net =
      not_below_zero(subtract(city_total, line_amount(ref::f10::es_city_credits)));
  set_line_amount(ref::f10::es_city_net, city_net);
  // The property credit comes last and can bring the estimate down to zero but not below. The
  // Yonkers surcharge is 15 % of this final figure, so it has to be worked out afterwards.
  const Amount state_estimate =
      not_below_zero(subtract(state_net, line_amount(ref::f10::es_property_credit)));
  set_line_amount(ref::f10::es_state_estimate, state_estimate);

  const Amount surcharge = set_amount_unless_protected(
      ref::f10::es_yonkers_surcharge,
      line_char(ref::f10::es_yonkers_resident) == 'Y' ? apply_rate(state_estimate, 1500) : 0);
  Amount yonkers_earnings_tax = 0;
  if (line_char(ref::f10::es_yonkers_earnings) == 'Y') {
    // Wages and self-employment income share one rate here, so the exclusion is taken from their
    // sum without being split.
    const Amount earnings = add(line_amount(ref::f10::es_yonkers_self_employment),
                                line_amount(ref::f10::es_yonkers_wages));
    yonkers_earnings_tax = apply_rate(
        not_below_zero(subtract(earnings, earnings_exclusion(earnings))), kYonkersEarningsRate);
  }
  yonkers_earnings_tax =
      set_amount_unless_protected(ref::f10::es_yonkers_earnings_tax, yonkers_earnings_tax);
  set_line_amount(ref::f10::es_yonkers_total, add(surcharge, yonkers_earnings_tax));

  set_line_amount(ref::f10::es_estimate_state, state_estimate);
  set_line_amount(ref::f10::es_estimate_city, city_net);
  set_line_amount(ref::f10::es_estimate_yonkers, add(surcharge, yonkers_earnings_tax));
  // Payments have to cover 90 % of the estimate, or 66.67 % with the farmer box marked.
  const Rate percent = line_char(ref::f10::es_farmer_box) == 'X' ? 6667 : 9000;
  for (const TaxColumn& column : kTaxColumns)
    set_line_amount(column.percent, apply_rate(line_amount(column.estimate), percent));

  Amount prior[3];
  prior_year_taxes(prior);
  for (int i = 0; i < 3; ++i) set_line_amount(kTaxColumns[i].prior, prior[i]);

  // The note concerns cases where last year's state tax is the lower figure and would set the
  // required payment. Above the AGI limit, $37,500 for status 3 and $75,000 otherwise, it refers
  // the user to the publication.
  if (prior[0] < line_amount(ref::f10::es_percent_state)) {
    const Amount limit = status == '3' ? kPubNoteSeparate : kPubNoteOther;
    set_line_text(ref::f10::es_note, ny_agi > limit ? kPubNote : kBlankNote);
  }

  Amount balance[3];
  for (int i = 0; i < 3; ++i) {
    const TaxColumn& column = kTaxColumns[i];
    // The required payment is the lower of the percentage and the prior tax. With 1,800 against
    // 1,500 it is 1,500, and withholding of 600 leaves a balance of 900. Either figure can be
    // overridden.
    const Amount required = set_amount_unless_protected(
        column.required, smaller(line_amount(column.percent), prior[i]));
    balance[i] = set_amount_unless_protected(
        column.balance, not_below_zero(subtract(required, line_amount(column.withheld))));
  }

  Amount quarter[3];
  for (int i = 0; i < 3; ++i) quarter[i] = apply_rate(balance[i], 2500);
  // The short return has no line for this, so nothing is credited there.
  const Amount overpayment = main_form() == 2   ? 0
                             : main_form() == 3 ? line_amount(ref::f3::applied_to_estimate)
                                                : line_amount(ref::f1::applied_to_estimate);
  set_line_amount(ref::f10::es_overpayment_credit, overpayment);
  Amount credit = overpayment;
  // The vouchers form the outer loop, so the overpayment is used up on the earliest one first, in
  // the order state, city, Yonkers, before any reaches the next. What is left after the fourth is
  // not recorded.
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 3; ++i) {
      // The fourth voucher takes the remainder, so before the credit the four add up to the
      // balance despite rounding. If a balance of 1001 cents gives quarters of 250, the last one
      // is 251.
      const Amount due =
          k < 3 ? quarter[i] : subtract(balance[i], saturate_amount(static_cast<int64_t>(quarter[i]) * 3));
      apply_credit(kTaxColumns[i].voucher[k], due, &credit);
    }
  for (int k = 0; k < 4; ++k) {
    Amount total = 0;
    // Totals are read from the lines, so protected voucher amounts are included as they stand.
    for (const TaxColumn& column : kTaxColumns) total = add(total, line_amount(column.voucher[k]));
    set_line_amount(kVoucherTotals[k], total);
  }
}
