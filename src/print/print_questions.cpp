// The silent question record: what a print job gets when nobody set one up.
// It asks nothing and cancels on a printer that is not ready, so a job run
// without a screen can never wait for a key.
#include "print/print_questions.h"

namespace {

void silent_begin_job(void*) {}
void silent_show_progress(void*, const PrintProgress&) {}
void silent_wait_for_paper(void*, const PrintProgress&, const char*) {}
int silent_stop_requested(void*) { return 0; }
int silent_printer_not_ready(void*) { return 0; }
void silent_tell(void*, MessageCode, const char*) {}

}  // namespace

const PrintQuestions kSilentPrintQuestions = {
    nullptr,
    silent_begin_job,
    silent_show_progress,
    silent_wait_for_paper,
    silent_stop_requested,
    silent_printer_not_ready,
    silent_tell,
};
