// The named field codes of the print files: the preparer block (from the
// settings or from the return's own preparer lines), the filers' names,
// numbers and addresses from the main form, a few computed amounts, and the
// two codes that print another form's copy on the page. The three print
// names are composed once per pass by build_print_names.
#pragma once

constexpr int kPrintNameMax = 52;

struct PrintNames {
  char name[kPrintNameMax + 1];
  char yname[kPrintNameMax + 1];
  char sname[kPrintNameMax + 1];
};

// The field text of a code (letters, without the '*') for the form copy
// being printed (its copy table index; -1 for a blank form), into text
// (kFieldTextSize bytes). A name that is no code gives 8 spaces.
void field_code_text(const char* name, int copy, char* text);

// NAME, YNAME and SNAME from the main form.
void build_print_names();
