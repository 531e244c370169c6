// The selected and printed marks of a print job's copies.
#include "print/print_marks.h"
#include "print/print_job.h"

#include <cstring>

void clear_printed_marks() { std::memset(g_print_job.marks.printed, ' ', sizeof g_print_job.marks.printed); }
