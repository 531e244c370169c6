// The print job: everything a job keeps while it prints, in one record,
// g_print_job: whom it asks, the copies chosen, the engine's state for the
// copy being printed, the output channel, the marks of the pass, the names
// composed for it and the laser form files found nowhere.
//
// Who sets it: every job's entry (begin_print_return, print_begun_return,
// begin_blank_forms, print_blank_forms) points the questions at its
// caller's record, and a job's start clears the missing laser forms;
// open_print_output opens the channel and close_print_output ends it; each
// pass sets the marks and builds the names; print_form_copy sets the engine
// up for each copy. The questions start at the silent record, so a job
// nobody set up never waits for a key. After a job every part stays as it
// left it, to be set over by the next. It lives for the whole run, one job
// at a time.
//
// The printer driver's control codes are not part of it: they are read with
// the driver at start-up or in the printer setup and serve every job alike
// (print/printer_driver.h).
#pragma once

#include "print/field_codes.h"
#include "print/print_engine.h"
#include "print/print_marks.h"
#include "print/print_output.h"
#include "print/print_questions.h"

struct PrintJob {
  const PrintQuestions* questions;        // whom the job asks and tells
  PrintCopies copies;                     // the copies chosen, with their marks
  PrintEngine engine;                     // the print file being obeyed for one copy
  PrintOutput output;                     // the channel every printed byte leaves by
  PrintMarks marks;                       // the copies the pass prints and has printed
  PrintNames names;                       // NAME, YNAME and SNAME of the pass
  MissingLaserForms missing_laser_forms;  // laser form files found nowhere in this job
};
extern PrintJob g_print_job;

// The questions of the job: what g_print_job holds.
inline const PrintQuestions& job_questions() { return *g_print_job.questions; }
inline void tell_job(MessageCode message, const char* path = nullptr) {
  job_questions().tell(job_questions().context, message, path);
}
