// The rate schedules of the state and city taxes, for the tax year and for
// the following year, and the lookup that turns a taxable income into a tax.
// The tables are constant; nothing here keeps state between calls.
#pragma once
#include <cstdint>

#include "money/money.h"

// One row: over this taxable income, the base tax plus the rate times the
// excess. A schedule is a list of rows in increasing threshold order closed by
// a sentinel row whose threshold is negative.
struct ScheduleRow {
  int32_t threshold;  // cents; -1 in the sentinel
  int32_t base_tax;   // cents
  float rate;         // single precision, as the tax tables were computed
};
static_assert(sizeof(ScheduleRow) == 12, "a schedule row is 12 bytes");

// Schedule kinds.
constexpr char kScheduleStateTax = 'T';      // state tax of the tax year
constexpr char kScheduleCityTax = 'C';       // New York City resident tax of the tax year
constexpr char kScheduleNextStateTax = '1';  // state tax of the following year
constexpr char kScheduleNextCityTax = '2';   // city tax of the following year

// Taxable income below this is taxed at the midpoint of its $50 bracket (the
// tax-year kinds only), and its tax is always in whole dollars.
constexpr Amount kTaxTableLimit = 6500000;

// The schedule of a kind for a filing status "1".."5"; null for any other
// kind or status.
const ScheduleRow* find_schedule(char kind, char filing_status);

// The tax on a taxable income; 0 for an income of zero or less and for a
// kind or filing status without a schedule. Reads the rounding setting.
Amount tax_from_schedule(Amount taxable_income, char kind, char filing_status);
