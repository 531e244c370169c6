// The selected and printed marks of a print job's copies.
#include "print/print_marks.h"

#include <cstring>

PrintMarks g_print_marks;

void clear_printed_marks() { std::memset(g_print_marks.printed, ' ', sizeof g_print_marks.printed); }
