// The tax rules that more than one return calculation applies: standard
// deduction, dependent exemption, the high-income itemized adjustment, the
// state and city household credits and the filer's age. None keeps state;
// each takes the main-form values it depends on as arguments.
#pragma once
#include <cstdint>

#include "money/money.h"

// Filing status "1".."5"; claimed_as_dependent "Y" when another taxpayer can
// claim the filer. Another status gets no deduction.
Amount standard_deduction(char filing_status, char claimed_as_dependent);

Amount dependent_exemption(int32_t dependents, char claimed_as_dependent);

// The amount by which itemized deductions are reduced at a high New York
// adjusted gross income; 0 for a filing status outside "1".."5".
Amount itemized_adjustment(Amount ny_agi, Amount itemized_deductions, char filing_status);

Amount household_credit(Amount federal_agi, int32_t exemptions, char filing_status,
                        char claimed_as_dependent);

Amount city_household_credit(Amount federal_agi, int32_t exemptions, char filing_status,
                             char claimed_as_dependent, char nyc_resident);

// Age at the end of the tax year from a birth date typed as MM?DD?YY; 0 when
// the year reads as 0. The birth month (0 when it is not a number) goes to
// *birth_month when that is not null, for the test of a filer who is 59.
int16_t age_in_tax_year(const char* birth_date, int16_t* birth_month);
