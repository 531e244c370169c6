// Which copies of the return the current print pass prints, and which it
// has printed: the print job sets them, the field codes that print another
// form's copy on a page mark that copy printed too.
#pragma once
#include <cstdint>

#include "store/forms.h"

struct PrintMarks {
  char printed[kMaxCopies];   // 'Y' once printed in this pass, else ' '
  char selected[kMaxCopies];  // 'Y' when the pass prints the copy
};

void clear_printed_marks();
