// The federal transfer area: the import's running totals, zeroed at every
// transfer and whenever the return in memory is reset.
#pragma once
#include <cstdint>

constexpr int kFederalTransferAreaSize = 420;

struct FederalTransferArea {
  uint8_t bytes[kFederalTransferAreaSize];
};
extern FederalTransferArea g_federal_area;

void clear_federal_transfer_area();
