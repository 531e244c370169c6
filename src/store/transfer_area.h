// The federal transfer area: the import totals that outlive one transfer's
// working state, zeroed at every transfer and whenever the return in
// memory is reset.
#pragma once
#include <cstdint>

constexpr int kFederalTransferAreaSize = 420;

struct FederalTransferArea {
  int32_t tot_414h;                 // cents: "414(h)" retirement contributions
  int32_t tot_form34_taxpayer;      // cents: federal form 34 amounts, taxpayer
  int32_t tot_form34_spouse;        // cents: the same, spouse
  uint8_t form34_taxpayer_present;  // 1 when a taxpayer's form 34 was read
  uint8_t form34_spouse_present;    // 1 when a spouse's form 34 was read
  uint8_t unused[kFederalTransferAreaSize - 14];
};
static_assert(sizeof(FederalTransferArea) == kFederalTransferAreaSize);

void clear_federal_transfer_area();
