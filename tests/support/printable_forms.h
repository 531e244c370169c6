// The forms the module prints, with the print file each prints from, the
// actual modes its print class reaches and its number of pages: shared by
// the tests of the shipped print files.
#pragma once

struct PrintableForm {
  int form;
  const char* file;   // the print file's base name
  const char* modes;  // '1' full form, '2' values only, '3' laser, '4' graphic
  int pages;
};

// Rows 1..3 take the main-form mode (Draft, Data Only, Laser, Graphic); the
// State's other forms the other-form mode; the module's worksheets always
// print in full. Row 7 prints from NY203ATT.P93; row 17 never as a form.
inline constexpr PrintableForm kPrintableForms[] = {
    {1, "NY201", "1234", 3},  {2, "NY200", "1234", 3},  {3, "NY203", "1234", 4},   {4, "NY212", "123", 2},
    {5, "NY201A", "123", 1},  {6, "NY203A", "123", 1},  {7, "NY203ATT", "123", 1}, {8, "NY214", "123", 2},
    {9, "NY220", "123", 1},   {10, "NY2105", "123", 3}, {11, "NY1059", "123", 2},  {12, "NYC203", "123", 2},
    {13, "Y203", "123", 2},   {14, "NYEST", "1", 1},    {15, "NY100K", "1", 1},    {16, "NYIDS", "1", 1},
    {18, "NYOTH", "1", 2},
};
