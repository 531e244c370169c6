// The twelve rate schedules and the schedule lookup. The rates are float on
// purpose: the published tax tables were produced with single-precision
// rates and a single-precision sum, and a return must agree with them to the
// cent.
#include "calc/schedules.h"

#include "money/money.h"

namespace {

constexpr ScheduleRow kEnd = {-1, 999999, 9999.0f};

// Tax year, state. The rows at $65,000 repeat the rate before them: above it
// the tax is computed exactly instead of from the $50 table brackets. Their
// base taxes are the published ones, which for joint filers is 4,401.00
// where the continuous value would be 4,401.25.
constexpr ScheduleRow kStateSingle[] = {
    {0, 0, 0.04f},         {550000, 22000, 0.05f},      {800000, 34500, 0.06f},
    {1100000, 52500, 0.07f}, {1300000, 66500, 0.07875f}, {6500000, 476000, 0.07875f},
    kEnd};
constexpr ScheduleRow kStateJoint[] = {
    {0, 0, 0.04f},          {1100000, 44000, 0.05f},     {1600000, 69000, 0.06f},
    {2200000, 105000, 0.07f}, {2600000, 133000, 0.07875f}, {6500000, 440100, 0.07875f},
    kEnd};
constexpr ScheduleRow kStateHead[] = {
    {0, 0, 0.04f},          {750000, 30000, 0.05f},     {1100000, 47500, 0.06f},
    {1500000, 71500, 0.07f}, {1700000, 85500, 0.07875f}, {6500000, 463500, 0.07875f},
    kEnd};

// Tax year, New York City.
constexpr ScheduleRow kCitySingle[] = {
    {0, 0, 0.0251f},          {800000, 20100, 0.0308f},  {900000, 23200, 0.0366f},
    {1500000, 45100, 0.0428f}, {2500000, 87900, 0.0440f}, {6000000, 241900, 0.0446f},
    {6500000, 264200, 0.0446f}, kEnd};
constexpr ScheduleRow kCityJoint[] = {
    {0, 0, 0.0251f},           {1440000, 36100, 0.0308f},  {1550000, 39500, 0.0366f},
    {2700000, 81600, 0.0428f},  {4500000, 158700, 0.0440f}, {6500000, 246700, 0.0440f},
    {10800000, 435900, 0.0446f}, kEnd};
constexpr ScheduleRow kCityHead[] = {
    {0, 0, 0.0251f},           {880000, 22100, 0.0366f},   {1650000, 50300, 0.0428f},
    {2750000, 97400, 0.0440f},  {6500000, 262400, 0.0440f}, {6600000, 266800, 0.0446f},
    kEnd};

// Following year, state.
constexpr ScheduleRow kNextStateSingle[] = {
    {0, 0, 0.0455f}, {650000, 29600, 0.0555f}, {950000, 46200, 0.0655f},
    {1250000, 65900, 0.0759375f}, kEnd};
constexpr ScheduleRow kNextStateJoint[] = {
    {0, 0, 0.0455f}, {1300000, 59200, 0.0555f}, {1900000, 92500, 0.0655f},
    {2500000, 131800, 0.0759375f}, kEnd};
constexpr ScheduleRow kNextStateHead[] = {
    {0, 0, 0.0455f}, {900000, 41000, 0.0555f}, {1400000, 68700, 0.0655f},
    {1900000, 101500, 0.0759375f}, kEnd};

// Following year, New York City.
constexpr ScheduleRow kNextCitySingle[] = {
    {0, 0, 0.0257f},          {800000, 20600, 0.0325f},  {840000, 21900, 0.0383f},
    {1500000, 47200, 0.0439f}, {2500000, 91100, 0.0440f}, {6000000, 245100, 0.0446f},
    kEnd};
constexpr ScheduleRow kNextCityJoint[] = {
    {0, 0, 0.0257f},          {1440000, 37000, 0.0383f},   {2700000, 85300, 0.0439f},
    {4500000, 164300, 0.0440f}, {10800000, 441500, 0.0446f}, kEnd};
constexpr ScheduleRow kNextCityHead[] = {
    {0, 0, 0.0257f},           {735000, 18900, 0.0304f},  {920000, 24500, 0.0383f},
    {1725000, 55300, 0.0439f},  {2875000, 105800, 0.0440f}, {6900000, 282900, 0.0446f},
    kEnd};

enum StatusGroup { kGroupSingle = 0, kGroupJoint, kGroupHead, kGroupCount };

struct ScheduleSet {
  char kind;
  const ScheduleRow* groups[kGroupCount];
};

constexpr ScheduleSet kSchedules[] = {
    {kScheduleStateTax, {kStateSingle, kStateJoint, kStateHead}},
    {kScheduleCityTax, {kCitySingle, kCityJoint, kCityHead}},
    {kScheduleNextStateTax, {kNextStateSingle, kNextStateJoint, kNextStateHead}},
    {kScheduleNextCityTax, {kNextCitySingle, kNextCityJoint, kNextCityHead}},
};

// Married filing separately shares the single schedules, and a qualifying
// widow(er) the joint ones.
int status_group(char filing_status) {
  switch (filing_status) {
    case '1':
    case '3':
      return kGroupSingle;
    case '2':
    case '5':
      return kGroupJoint;
    case '4':
      return kGroupHead;
    default:
      return -1;
  }
}

// Whole dollars whatever the preparer chose, by the one rounding rule of the
// program.
Amount round_to_dollars(Amount amount) {
  const char saved = g_money_settings.rounding;
  g_money_settings.rounding = 'Y';
  const Amount rounded = round_amount(amount);
  g_money_settings.rounding = saved;
  return rounded;
}

}  // namespace

const ScheduleRow* find_schedule(char kind, char filing_status) {
  const int group = status_group(filing_status);
  if (group < 0) return nullptr;
  for (const ScheduleSet& set : kSchedules)
    if (set.kind == kind) return set.groups[group];
  return nullptr;
}

Amount tax_from_schedule(Amount taxable_income, char kind, char filing_status) {
  if (taxable_income <= 0) return 0;
  const ScheduleRow* schedule = find_schedule(kind, filing_status);
  if (schedule == nullptr) return 0;

  Amount income = taxable_income;
  // The tax-year tables below $65,000 are printed in $50 brackets, each taxed
  // at its midpoint.
  const bool table_kind = kind == kScheduleStateTax || kind == kScheduleCityTax;
  if (table_kind && income < kTaxTableLimit) income = income - income % 5000 + 2500;

  int used = 0;
  for (int i = 0; schedule[i].threshold >= 0 && schedule[i].threshold <= income; ++i) used = i;
  const ScheduleRow& row = schedule[used];

  const double exact = static_cast<double>(row.base_tax) +
                       static_cast<double>(income - row.threshold) * static_cast<double>(row.rate);
  // One rounding to single precision, then the cents truncated: this is the
  // step that makes $100,000 joint come to 7,157.25 and not 7,157.24.
  Amount tax = static_cast<Amount>(static_cast<float>(exact));

  if (income < kTaxTableLimit || g_money_settings.rounding == 'Y') tax = round_to_dollars(tax);
  return tax;
}
