// The federal transfer area itself, and its clearing.
#include "store/transfer_area.h"

#include <cstring>

FederalTransferArea g_federal_area;

void clear_federal_transfer_area() { std::memset(&g_federal_area, 0, sizeof g_federal_area); }
