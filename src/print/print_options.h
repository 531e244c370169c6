// The places of the print options (the settings file's D record) and the
// readings of them that printing shares.
#pragma once

#include "settings/settings.h"

enum PrintOptionPlace : int {
  kOptPrintChoice = 0,     // '1' whole return, '2' selected forms, '4' blank forms
  kOptMainMode = 1,        // '1' Draft, '2' Data Only, '3' Laser, '4' Graphic
  kOptPause = 2,           // 'Y' stop before each page
  kOptReserved4 = 3,
  kOptOtherMode = 4,       // '1' Substitute, '2' Data Only, '3' Laser
  kOptReserved6 = 5,
  kOptUnderline = 6,       // 'Y' underline commands take effect
  kOptReserved8 = 7,
  kOptReserved9 = 8,
  kOptPrintToFile = 9,     // 'Y' output to a .LDT file
  kOptLaserExport = 10,    // 'Y' forced data-only export to file
  kOptCopies = 11,         // '1'..'9'
  kOptCopiesPerForm = 12,  // 'Y' each form its copies in a row
  kOptSkipEmpty = 13,      // 'Y' empty supporting pages are not printed
  kOptReserved15 = 14,
  kOptReserved16 = 15,
  kOptStatements = 16,     // 'Y' statements and the forms after them
};

inline char print_option(int place) { return g_settings.printer.print_options[place]; }
inline void set_print_option(int place, char value) {
  g_settings.printer.print_options[place] = value;
}
inline int print_option_is(int place, char value) { return print_option(place) == value; }

// The print modes as they are used: a main-form mode outside '1'..'4' and an
// other-form mode outside '1'..'3' (a damaged settings file) count as '1'.
inline char main_form_mode() {
  char m = print_option(kOptMainMode);
  return m >= '1' && m <= '4' ? m : '1';
}
inline char other_form_mode() {
  char m = print_option(kOptOtherMode);
  return m >= '1' && m <= '3' ? m : '1';
}
