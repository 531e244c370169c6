/*
 * Holds the code tables and resets them to zeros, source 'D'.
 */
#include "print/printer_codes.h"

#include <cstring>

PrinterCodeTables g_printer_codes;

void reset_printer_codes() {
  g_printer_codes.source = 'D';
  std::memset(g_printer_codes.tables, 0, sizeof g_printer_codes.tables);
}
