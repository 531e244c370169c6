// The nonresident earnings taxes of New York City (form 12) and Yonkers
// (form 13): one copy per earner, each allocating its wages by days and its
// self-employment income by business factors, subtracting the shrinking
// earnings exclusion and leaving its results in the copy's ResultCells slots.
#include <cstdint>

#include "calc/form_calcs.h"
#include "calc/lines.h"
#include "form_lines.h"
#include "money/money.h"
#include "store/catalog.h"
#include "store/result_cells.h"
#include "store/return_in_memory.h"

namespace {

constexpr int kDateWidth = 8;
constexpr int kMaxDays = 365;
constexpr int kMaxMonths = 12;
// Days become months of thirty days, and a remainder of fifteen or more counts as one more month.
constexpr int kDaysPerMonth = 30;
constexpr int kHalfMonth = 15;
// Rates are in ten-thousandths, so 10000 is 100 %. Percentages are stored in amount lines in this
// same unit.
constexpr Rate kFullRate = 10000;
constexpr Rate kNycWageRate = 45;          // 0.45 %
constexpr Rate kNycSelfEmploymentRate = 65;  // 0.65 %
constexpr Rate kYonkersRate = 50;          // 0.5 %
// The result slots hold copies 1 and 2 only; slot 0 is never used.
constexpr int kLastSlot = 2;

// These complete a part-year period of which only one end was entered.
const char kFirstDay[] = "01/01/93";
const char kLastDay[] = "12/31/93";

// The lines that both forms have in the same roles, each form's own.
struct EarningsLines {
  // The form number, which the calculations hand to switch_data_page before they touch a line.
  int form;
  LineRef code, part_year, clear_dates, from, to, months;
  LineRef wages, self_employment;
  LineRef total_wages, total_days, days_off_k[5], days_off, days_worked, days_outside,
      days_in_city, wage_ratio, allocated_wages;
  // Three property rows, everywhere and in the city, which allocate_self_employment adds into
  // property_all and property_city.
  LineRef property_k_all[3], property_k_city[3];
  LineRef property_all, property_city, property_pct;
  LineRef payroll_all, payroll_city, payroll_pct;
  LineRef receipts_all, receipts_city, receipts_pct;
  LineRef pct_sum, business_pct, se_total, allocated_se;
};

namespace n = ref::f12;
namespace y = ref::f13;

// The initialisers go by position, and nearly all members are LineRefs, so two swapped entries
// still compile and quietly use the wrong line. A member added to or moved in EarningsLines must
// change in both tables.
constexpr EarningsLines kNycLines = {
    12,
    n::nyc_e_code, n::nyc_e_part_year, n::nyc_e_clear_dates, n::nyc_e_from, n::nyc_e_to,
    n::nyc_e_months,
    n::nyc_e_wages, n::nyc_e_self_employment,
    n::nyc_e_total_wages, n::nyc_e_total_days,
    {n::nyc_e_days_off_1, n::nyc_e_days_off_2, n::nyc_e_days_off_3, n::nyc_e_days_off_4,
     n::nyc_e_days_off_5},
    n::nyc_e_days_off, n::nyc_e_days_worked, n::nyc_e_days_outside, n::nyc_e_days_in_city,
    n::nyc_e_wage_ratio, n::nyc_e_allocated_wages,
    {n::nyc_e_property_1_all, n::nyc_e_property_2_all, n::nyc_e_property_3_all},
    {n::nyc_e_property_1_city, n::nyc_e_property_2_city, n::nyc_e_property_3_city},
    n::nyc_e_property_all, n::nyc_e_property_city, n::nyc_e_property_pct,
    n::nyc_e_payroll_all, n::nyc_e_payroll_city, n::nyc_e_payroll_pct,
    n::nyc_e_receipts_all, n::nyc_e_receipts_city, n::nyc_e_receipts_pct,
    n::nyc_e_pct_sum, n::nyc_e_business_pct, n::nyc_e_se_total, n::nyc_e_allocated_se};

constexpr EarningsLines kYonkersLines = {
    13,
    y::yk_e_code, y::yk_e_part_year, y::yk_e_clear_dates, y::yk_e_from, y::yk_e_to,
    y::yk_e_months,
    y::yk_e_wages, y::yk_e_self_employment,
    y::yk_e_total_wages, y::yk_e_total_days,
    {y::yk_e_days_off_1, y::yk_e_days_off_2, y::yk_e_days_off_3, y::yk_e_days_off_4,
     y::yk_e_days_off_5},
    y::yk_e_days_off, y::yk_e_days_worked, y::yk_e_days_outside, y::yk_e_days_in_city,
    y::yk_e_wage_ratio, y::yk_e_allocated_wages,
    {y::yk_e_property_1_all, y::yk_e_property_2_all, y::yk_e_property_3_all},
    {y::yk_e_property_1_city, y::yk_e_property_2_city, y::yk_e_property_3_city},
    y::yk_e_property_all, y::yk_e_property_city, y::yk_e_property_pct,
    y::yk_e_payroll_all, y::yk_e_payroll_city, y::yk_e_payroll_pct,
    y::yk_e_receipts_all, y::yk_e_receipts_city, y::yk_e_receipts_pct,
    y::yk_e_pct_sum, y::yk_e_business_pct, y::yk_e_se_total, y::yk_e_allocated_se};

// The difference is taken in 64 bits so that it cannot overflow before it is tested and saturated.
Amount minus_not_below_zero(Amount a, Amount b) {
  int64_t d = static_cast<int64_t>(a) - b;
  return d < 0 ? 0 : saturate_amount(d);
}

// Line counts are 16 bits wide; a sum outside that range stops at the nearest limit instead of
// wrapping.
int16_t clamp_count(int32_t value) {
  if (value > INT16_MAX) return INT16_MAX;
  if (value < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(value);
}

// The cap works from above only; a negative rate passes unchanged.
Rate limited_rate(Rate rate) { return rate > kFullRate ? kFullRate : rate; }

// The date as it stands, copied out of the page (which later accesses may
// refill), NUL-terminated.
void read_date(const LineRef& line, char out[kDateWidth + 1]) {
  // Text shorter than eight characters is padded with blanks, so an empty line reads as eight
  // spaces, which is what date_blank tests for. Longer text is cut off.
  const char* text = line_text(line);
  int i = 0;
  for (; i < kDateWidth && text[i]; ++i) out[i] = text[i];
  for (; i < kDateWidth; ++i) out[i] = ' ';
  out[kDateWidth] = '\0';
}

int date_blank(const char date[kDateWidth + 1]) {
  for (int i = 0; i < kDateWidth; ++i)
    if (date[i] != ' ') return 0;
  return 1;
}

// Months of the period, or the protected value; never above twelve.
int period_months(const EarningsLines& l) {
  const char part_year = line_char(l.part_year);
  char from[kDateWidth + 1];
  char to[kDateWidth + 1];
  read_date(l.from, from);
  read_date(l.to, to);
  if (part_year == 'X') {
    // At most one end is filled in: with only 06/30/93 entered as the end, the start becomes
    // 01/01/93. If both are blank they stay blank. The date is read again after each change so
    // that the day count below uses what the line now holds.
    if (date_blank(from) && !date_blank(to)) {
      set_line_text(l.from, kFirstDay);
      read_date(l.from, from);
    }
    if (date_blank(to) && !date_blank(from)) {
      set_line_text(l.to, kLastDay);
      read_date(l.to, to);
    }
  }
  // This follows the filling above, so clearing wins when both boxes hold an X.
  if (line_char(l.clear_dates) == 'X') {
    set_line_text(l.from, "");
    set_line_text(l.to, "");
    read_date(l.from, from);
    read_date(l.to, to);
  }

  // Both end days count, hence the one added: 01/01/93 to 02/14/93 is 45 days. Dates in reverse
  // order come to 0 days at the lowest. Two blank dates give a difference of 0, so 1 day, which
  // rounds to 0 months.
  int days = static_cast<int>(day_number(to)) - static_cast<int>(day_number(from)) + 1;
  if (days < 0) days = 0;
  if (days > kMaxDays) days = kMaxDays;
  // A protected month count is kept in place of the computed one. Otherwise 45 days give 1 month
  // and a remainder of 15, so 2; the cap of 365 days gives 12 with a remainder of 5, so 12.
  if (!line_protected(l.months)) {
    int months = days / kDaysPerMonth;
    if (days % kDaysPerMonth >= kHalfMonth) ++months;
    set_line_count(l.months, clamp_count(months));
  }
  // Read back from the line so that a protected value is the one used. Only such a value can
  // exceed twelve, since the days are already capped. A negative one is passed on, and
  // compute_earnings then skips the proration.
  int months = line_count(l.months);
  if (months > kMaxMonths) {
    months = kMaxMonths;
    set_line_count(l.months, static_cast<int16_t>(months));
  }
  return months;
}

// Works down the form, reading each subtotal back from its line for the next step. With 260 total
// days, 60 off and 50 outside, 200 are worked and 150 fall in the city; the ratio is 7500, and
// wages of 4000000 cents allocate 3000000.
Amount allocate_wages(const EarningsLines& l, int limit_ratio) {
  int32_t days_off = 0;
  for (const LineRef& line : l.days_off_k) days_off += line_count(line);
  set_line_count(l.days_off, clamp_count(days_off));
  int32_t worked = static_cast<int32_t>(line_count(l.total_days)) - line_count(l.days_off);
  if (worked < 0) worked = 0;
  set_line_count(l.days_worked, clamp_count(worked));
  int32_t in_city = static_cast<int32_t>(line_count(l.days_worked)) - line_count(l.days_outside);
  if (in_city < 0) in_city = 0;
  set_line_count(l.days_in_city, clamp_count(in_city));
  Rate ratio = rate_of(line_count(l.days_in_city), line_count(l.days_worked));
  // In-city days can exceed days worked only when the days outside are negative; the cap covers
  // that case for New York City alone.
  if (limit_ratio) ratio = limited_rate(ratio);
  set_line_amount(l.wage_ratio, ratio);
  const Amount allocated = apply_rate(line_amount(l.total_wages), ratio);
  set_line_amount(l.allocated_wages, allocated);
  return allocated;
}

// New York City always counts the receipts factor; Yonkers counts only the
// factors that have an everywhere total.
Amount allocate_self_employment(const EarningsLines& l, int count_receipts_always) {
  int64_t all = 0;
  int64_t city = 0;
  for (int k = 0; k < 3; ++k) {
    all += line_amount(l.property_k_all[k]);
    city += line_amount(l.property_k_city[k]);
  }
  // The property totals must be stored before the loop below, which reads all three factors from
  // their lines.
  set_line_amount(l.property_all, saturate_amount(all));
  set_line_amount(l.property_city, saturate_amount(city));

  struct Factor {
    const LineRef* all;
    const LineRef* city;
    const LineRef* pct;
  };
  const Factor factors[3] = {{&l.property_all, &l.property_city, &l.property_pct},
                             {&l.payroll_all, &l.payroll_city, &l.payroll_pct},
                             {&l.receipts_all, &l.receipts_city, &l.receipts_pct}};
  Rate sum = 0;
  int counted = 0;
  for (int k = 0; k < 3; ++k) {
    const Amount everywhere = line_amount(*factors[k].all);
    const Rate pct = limited_rate(rate_of(line_amount(*factors[k].city), everywhere));
    set_line_amount(*factors[k].pct, pct);
    sum += pct;
    const int is_receipts = k == 2;
    // This count is the divisor of the average. If the percentages add up to 9000 and only
    // property and payroll have everywhere totals, New York City divides by 3 and gets 3000, while
    // Yonkers divides by 2 and gets 4500.
    if (everywhere > 0 || (is_receipts && count_receipts_always)) ++counted;
  }
  set_line_amount(l.pct_sum, sum);
  // Only Yonkers can arrive here with nothing counted. The division drops any fraction, so 10000
  // over 3 factors is 3333.
  const Rate business = counted == 0 ? 0 : sum / counted;
  set_line_amount(l.business_pct, business);
  const Amount allocated = apply_rate(line_amount(l.se_total), business);
  set_line_amount(l.allocated_se, allocated);
  return allocated;
}

// Whole-dollar brackets in cents. New York City's bounds are exclusive,
// Yonkers' inclusive, so exactly $10,000 of earnings falls differently.
Amount exclusion_for(Amount earnings, int bounds_inclusive) {
  // Earnings of exactly 1000000 cents get an exclusion of 200000 in New York City and 300000 in
  // Yonkers. Zero or negative earnings fall in the first bracket.
  const Amount bounds[3] = {1000000, 2000000, 3000000};
  const Amount exclusions[3] = {300000, 200000, 100000};
  for (int k = 0; k < 3; ++k) {
    const int within = bounds_inclusive ? earnings <= bounds[k] : earnings < bounds[k];
    if (within) return exclusions[k];
  }
  return 0;
}

// Allocations, the subject wages and self-employment earnings, and the
// (prorated) exclusion; both forms do these alike.
struct Earnings {
  // Wages and self-employment are the figures on the form's lines, before the exclusion; the
  // exclusion is already prorated.
  Amount wages;
  Amount self_employment;
  Amount total;
  Amount exclusion;
};

// The nyc flag selects three differences at once: the capped wage ratio, the receipts factor that
// is always counted, and the exclusive bracket bounds.
Earnings compute_earnings(const EarningsLines& l, int nyc) {
  const int months = period_months(l);
  const Amount allocated_wages = allocate_wages(l, nyc);
  const Amount allocated_se = allocate_self_employment(l, nyc);
  // An allocation replaces the line only when it is positive, so an amount entered directly stands
  // when the schedules yield nothing.
  if (allocated_wages > 0) set_line_amount(l.wages, allocated_wages);
  if (allocated_se > 0) set_line_amount(l.self_employment, allocated_se);

  Earnings e;
  e.wages = line_amount(l.wages);
  e.self_employment = line_amount(l.self_employment);
  e.total = saturate_amount(static_cast<int64_t>(e.wages) + e.self_employment);
  Amount exclusion = exclusion_for(e.total, !nyc);
  // The exclusion shrinks by a twelfth for each month: 300000 with 3 months leaves 225000, and
  // with 12 months nothing. A count of 0 leaves it whole.
  if (line_char(l.part_year) == 'X' && months >= 1 && months <= kMaxMonths)
    exclusion = round_amount(
        static_cast<Amount>(static_cast<int64_t>(exclusion) * (kMaxMonths - months) / kMaxMonths));
  e.exclusion = exclusion;
  return e;
}

int has_slot(int copy_number) { return copy_number >= 1 && copy_number <= kLastSlot; }

}  // namespace

// The copy number only picks the result slot; the figures come from the form 12 data page switched
// to here.
void calculate_nyc_earnings_tax(int copy_number) {
  namespace l = ref::f12;
  switch_data_page(kNycLines.form);
  const Earnings e = compute_earnings(kNycLines, 1);

  // The two kinds of earnings have different rates, so the exclusion is split in proportion. Wages
  // of 600000 and self-employment of 200000 share an exclusion of 300000 at a rate of 7500: 225000
  // goes to wages.
  const Amount wage_exclusion = apply_rate(e.exclusion, rate_of(e.wages, e.total));
  set_line_amount(l::nyc_e_wage_exclusion, wage_exclusion);
  const Amount taxable_wages = minus_not_below_zero(e.wages, wage_exclusion);
  set_line_amount(l::nyc_e_taxable_wages, taxable_wages);
  const Amount wage_tax = apply_rate(taxable_wages, kNycWageRate);
  set_line_amount(l::nyc_e_wage_tax, wage_tax);
  // Self-employment takes the remainder, not a rate of its own, so that the two parts add up to
  // the whole exclusion despite rounding.
  const Amount se_exclusion = saturate_amount(static_cast<int64_t>(e.exclusion) - wage_exclusion);
  set_line_amount(l::nyc_e_se_exclusion, se_exclusion);
  const Amount taxable_se = minus_not_below_zero(e.self_employment, se_exclusion);
  set_line_amount(l::nyc_e_taxable_se, taxable_se);
  const Amount se_tax = apply_rate(taxable_se, kNycSelfEmploymentRate);
  set_line_amount(l::nyc_e_se_tax, se_tax);
  const Amount tax = saturate_amount(static_cast<int64_t>(se_tax) + wage_tax);
  set_line_amount(l::nyc_e_tax, tax);

  // Copies beyond the slots have nowhere to leave their results.
  if (!has_slot(copy_number)) return;
  // The slots are overwritten, not added to, so repeated recalculation does not pile up. The
  // earnings stored are those before the exclusion.
  g_return.results.nyc_code[copy_number] = line_char(l::nyc_e_code);
  g_return.results.nyc_tax[copy_number] = tax;
  g_return.results.nyc_wages[copy_number] = e.wages;
  g_return.results.nyc_self_employment[copy_number] = e.self_employment;
}

void calculate_yonkers_earnings_tax(int copy_number) {
  namespace l = ref::f13;
  switch_data_page(kYonkersLines.form);
  const Earnings e = compute_earnings(kYonkersLines, 0);

  // One rate covers both kinds of earnings, so the exclusion comes off the total unsplit. Earnings
  // of 1000000 less 300000 leave 700000, taxed at 3500 cents.
  set_line_amount(l::yk_e_earnings, e.total);
  set_line_amount(l::yk_e_exclusion, e.exclusion);
  const Amount taxable = minus_not_below_zero(e.total, e.exclusion);
  set_line_amount(l::yk_e_taxable, taxable);
  const Amount tax = apply_rate(taxable, kYonkersRate);
  set_line_amount(l::yk_e_tax, tax);

  // The form's own lines are complete by now; a copy without a slot only leaves no results behind.
  if (!has_slot(copy_number)) return;
  g_return.results.yonkers_code[copy_number] = line_char(l::yk_e_code);
  g_return.results.yonkers_tax[copy_number] = tax;
  g_return.results.yonkers_wages[copy_number] = e.wages;
  g_return.results.yonkers_self_employment[copy_number] = e.self_employment;
}
