// The headless preparer of zi93-ret: the assignments of `set` typed line by
// line as the field editor types them, checked as the form editor checks
// them.
#pragma once
#include <string>

// One assignment as the command line gives it:
//   NAME=VALUE, NAME!=VALUE, FORM.NAME=VALUE, FORM#N.NAME=VALUE
struct Assignment {
  int form;         // 0 = the return's main form
  int copy_number;  // 1-based copy of a supporting form
  std::string name;
  std::string value;
  int override_line;  // "!=": the line's override bit is set too
};

// Splits the text into an assignment; 0 with error filled for a text that
// has none of the shapes above.
int parse_assignment(const char* text, Assignment* out, std::string* error);

// Types the assignment into its copy as the form editor would take it, the
// copy created first when it does not exist yet. 1 when the value was
// stored; 0 with the reason in error (the program's own message where it
// refused the value), the copy's index in *copy_index either way once known.
int apply_assignment(const Assignment& assignment, int* copy_index, std::string* error);
