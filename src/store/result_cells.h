// The return-wide block through which one form's calculation hands results
// to another. Saved with the return byte for byte, so its 146-byte layout is
// fixed; encode/decode convert between these fields and those bytes.
#pragma once
#include <cstdint>

#include "money/money.h"

constexpr int kResultCellsSize = 146;

struct ResultCells {
  Amount state_minimum_tax;        // offset 0, form 9
  Amount city_minimum_tax;         // 4, form 9
  Amount credit[5];                // 8, credit cells 1..5 (index 0 = cell 1), forms 5/6
  Amount investment_credit;        // 28, form 4
  Amount investment_second;        // 32, form 4
  Amount estimated_payment[6];     // 36, cells 1..6 (index 0 = cell 1), form 14
  Amount unused;                   // 60, zero
  char nyc_code[3];                // 64, form 12 code characters, slots 0..2
  char yonkers_code[3];            // 67, form 13
  Amount nyc_tax[3];               // 70, slots 0..2 (slot k = copy number k)
  Amount yonkers_tax[3];           // 82
  Amount nyc_wages[3];             // 94, wages subject to tax
  Amount yonkers_wages[3];         // 106
  Amount nyc_self_employment[3];   // 118, self-employment earnings subject to tax
  Amount yonkers_self_employment[3];  // 130
  Amount special_base;             // 142, forms 5/6
};

void clear_result_cells(ResultCells* cells);
void encode_result_cells(const ResultCells& cells, uint8_t out[kResultCellsSize]);
void decode_result_cells(const uint8_t in[kResultCellsSize], ResultCells* cells);
