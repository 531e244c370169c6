// Deductions, exemptions, household credits and the age test of the tax
// year. Amounts are in cents; the dollar figures of the tax law are spelled
// out next to them.
#include "calc/tax_rules.h"

#include <cstdint>

namespace {

constexpr int kTaxYear = 93;  // the tax year's last two digits

// A count typed into a 16-bit line can make a product no 32-bit amount
// holds; such a figure is held at the largest amount instead of wrapping.

Amount times_count(int32_t count, Amount per_unit) {
  return saturate_amount(static_cast<int64_t>(count) * per_unit);
}

// A two-character field read as a decimal number: leading blanks skipped,
// digits up to the first other character; no digits reads as 0. Stops at the
// text's end, so a short date never reads past its NUL.
int read_two_digits(const char* text, int start) {
  if (text == nullptr) return 0;
  int position = start;
  int end = start + 2;
  for (int i = 0; i < start; ++i)
    if (text[i] == '\0') return 0;
  while (position < end && text[position] == ' ') ++position;
  int value = 0;
  while (position < end && text[position] >= '0' && text[position] <= '9') {
    value = value * 10 + (text[position] - '0');
    ++position;
  }
  return value;
}

struct CreditBracket {
  Amount upper;        // cents; the bracket's bound
  Amount fixed;        // cents
  Amount per_exemption;  // cents
};

// Up to and including each bound. Above the last bound there is no credit.
constexpr CreditBracket kSingleHouseholdCredit[] = {
    {500000, 7500, 0},   // $5,000: $75
    {600000, 6000, 0},   // $6,000: $60
    {700000, 5000, 0},   // $7,000: $50
    {2000000, 4500, 0},  // $20,000: $45
    {2500000, 4000, 0},  // $25,000: $40
    {2800000, 2000, 0},  // $28,000: $20
};
constexpr CreditBracket kOtherHouseholdCredit[] = {
    {500000, 7500, 1500},   // $5,000: $75 + $15 each
    {600000, 6000, 1500},   // $6,000: $60 + $15
    {700000, 5000, 1500},   // $7,000: $50 + $15
    {2000000, 4500, 1500},  // $20,000: $45 + $15
    {2200000, 5000, 1000},  // $22,000: $50 + $10
    {2500000, 4000, 1000},  // $25,000: $40 + $10
    {2800000, 3500, 500},   // $28,000: $35 + $5
    {3200000, 1500, 500},   // $32,000: $15 + $5
};

// Below each bound (strictly).
constexpr CreditBracket kSingleCityCredit[] = {
    {750000, 1500, 0},   // $7,500: $15
    {1000000, 1000, 0},  // $10,000: $10
};
constexpr CreditBracket kOtherCityCredit[] = {
    {1500000, 0, 5000},  // $15,000: $50 each
    {1750000, 0, 2500},  // $17,500: $25 each
    {2000000, 0, 1500},  // $20,000: $15 each
};

template <int N>
const CreditBracket* bracket_up_to(const CreditBracket (&table)[N], Amount agi) {
  for (const CreditBracket& bracket : table)
    if (agi <= bracket.upper) return &bracket;
  return nullptr;
}

template <int N>
const CreditBracket* bracket_below(const CreditBracket (&table)[N], Amount agi) {
  for (const CreditBracket& bracket : table)
    if (agi < bracket.upper) return &bracket;
  return nullptr;
}

Amount bracket_credit(const CreditBracket* bracket, int32_t exemptions) {
  if (bracket == nullptr) return 0;
  return saturate_amount(static_cast<int64_t>(exemptions) * bracket->per_exemption +
                         bracket->fixed);
}

}  // namespace

Amount standard_deduction(char filing_status, char claimed_as_dependent) {
  switch (filing_status) {
    case '1':
      return claimed_as_dependent == 'Y' ? 280000 : 600000;  // $2,800 or $6,000
    case '2':
    case '5':
      return 950000;  // $9,500
    case '3':
      return 475000;  // $4,750
    case '4':
      return 700000;  // $7,000
    default:
      return 0;
  }
}

Amount dependent_exemption(int32_t dependents, char claimed_as_dependent) {
  if (claimed_as_dependent == 'Y') return 0;
  return times_count(dependents, 100000);  // $1,000 each
}

Amount itemized_adjustment(Amount ny_agi, Amount itemized_deductions, char filing_status) {
  Amount threshold;
  switch (filing_status) {
    case '1':
    case '3':
      threshold = 10000000;  // $100,000
      break;
    case '2':
    case '5':
      threshold = 20000000;  // $200,000
      break;
    case '4':
      threshold = 15000000;  // $150,000
      break;
    default:
      return 0;
  }
  constexpr Amount kSecondPhaseStart = 47500000;  // $475,000
  constexpr Amount kSecondPhaseEnd = 52500000;    // $525,000
  constexpr Amount kPhaseWidth = 5000000;         // $50,000

  if (ny_agi < threshold) return 0;
  if (ny_agi > kSecondPhaseEnd) return apply_rate(itemized_deductions, 5000);
  if (ny_agi >= kSecondPhaseStart) {
    const Rate share = rate_of(ny_agi - kSecondPhaseStart, kPhaseWidth);
    const Amount first = apply_rate(itemized_deductions, 2500);
    return first + apply_rate(first, share);
  }
  Amount over = ny_agi - threshold;
  if (over > kPhaseWidth) over = kPhaseWidth;
  const Rate share = rate_of(over, kPhaseWidth);
  return apply_rate(apply_rate(itemized_deductions, 2500), share);
}

Amount household_credit(Amount federal_agi, int32_t exemptions, char filing_status,
                        char claimed_as_dependent) {
  if (claimed_as_dependent == 'Y') return 0;
  const CreditBracket* bracket = filing_status == '1'
                                     ? bracket_up_to(kSingleHouseholdCredit, federal_agi)
                                     : bracket_up_to(kOtherHouseholdCredit, federal_agi);
  Amount credit = bracket_credit(bracket, exemptions);
  // Each spouse filing separately takes half, the odd cent dropped.
  if (filing_status == '3') credit = round_amount(credit / 2);
  return credit;
}

Amount city_household_credit(Amount federal_agi, int32_t exemptions, char filing_status,
                             char claimed_as_dependent, char nyc_resident) {
  if (claimed_as_dependent == 'Y' || nyc_resident != 'Y') return 0;
  if (filing_status == '1') return bracket_credit(bracket_below(kSingleCityCredit, federal_agi), 0);
  Amount credit = bracket_credit(bracket_below(kOtherCityCredit, federal_agi), exemptions);
  // The city's half is a 50 % rate, rounded like any other; the state's
  // half above is a truncating division.
  if (filing_status == '3') credit = apply_rate(credit, 5000);
  return credit;
}

int16_t age_in_tax_year(const char* birth_date, int16_t* birth_month) {
  const int month = read_two_digits(birth_date, 0);
  const int year = read_two_digits(birth_date, 6);
  if (birth_month != nullptr) *birth_month = static_cast<int16_t>(month);
  if (year == 0) return 0;
  return static_cast<int16_t>(kTaxYear - year);
}
