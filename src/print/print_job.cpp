// The one print job record; its questions start at the silent record.
#include "print/print_job.h"

PrintJob g_print_job = {&kSilentPrintQuestions, {}};
