// The federal transfer area itself, and its clearing.
#include "store/transfer_area.h"
#include "store/return_in_memory.h"

#include <cstring>

void clear_federal_transfer_area() { std::memset(&g_return.federal_area, 0, sizeof g_return.federal_area); }
