// Where the printer's control codes come from, and the tables that hold them
// while a print job builds its pages.
#pragma once
#include <cstdint>

constexpr int kPrinterCodeTables = 5;
constexpr int kPrinterCodeEntries = 11;

struct PrinterCodeTables {
  char source;  // 'D' = the printer driver's defaults
  int16_t tables[kPrinterCodeTables][kPrinterCodeEntries];
};
extern PrinterCodeTables g_printer_codes;

void reset_printer_codes();
