// Print jobs: the return in memory from the editor, marked saved returns
// from disk, or blank forms; the print order of forms, copies and the
// attached statements, the number of copies and passes, and how a job
// opens and ends its output.
#pragma once
#include "print/print_questions.h"
#include "store/message_codes.h"

// The order in which a return's forms print; kStatementsMarker stands for
// the attached statements, kEndOfFormList ends it.
constexpr unsigned char kStatementsMarker = 254;
extern const unsigned char kPrintOrder[];
// The forms offered for blank printing, in menu order.
extern const unsigned char kBlankFormList[];

// A job ends with 0 when it is done, kMsgLeftByUser when the user left it,
// or the message that stopped it (already told through its questions).
constexpr MessageCode kJobDone = 0;

// A return without a name prints as "TAX".
void name_blank_return();

// What a job may change and a print-from-disk job puts back.
void apply_laser_export();

// 0, or kMsgLaserNeedsHp when either print mode is Laser and the printer
// kind is not of the HP family: the laser form files are that family's page
// description, which any other printer prints as garbage with values lost.
// Every job is refused then before anything is printed.
MessageCode laser_mode_refusal();

// The first steps of printing the return in memory: the whole return
// recomputed (a copy computed on its own leaves a sibling that reads its
// results behind, and a saved file holds what was current when it was
// written; this comes before the copies are listed, since the main form may
// remove its worksheet), the laser export applied and the laser refusal
// checked, and the job begun. 0, or the message that stopped it (told).
MessageCode begin_print_return(const PrintQuestions& questions);
// The rest: the output opened, then the forms of the return in print order,
// with their copies and passes. Under print choice '2' the copies chosen
// (with their marks) are printed, otherwise every copy. The output is left
// open for the caller to close.
MessageCode print_begun_return(const PrintCopies& chosen, const PrintQuestions& questions);
// Both of the above in turn.
MessageCode print_return(const PrintCopies& chosen, const PrintQuestions& questions);

// Blank forms: the first steps (laser export and refusal, the job's name,
// the output opened); 0 or the message that stopped it (told).
MessageCode begin_blank_forms(const PrintQuestions& questions);
// The forms given, each as many copies as the copies setting says, then the
// job ended. A copy stopped by Esc goes on with the next form.
MessageCode print_blank_forms(const unsigned char* forms, int count, const PrintQuestions& questions);
// The end of a blank forms job with the result so far: the print choice back
// at the whole return and the output closed (its failure is the result when
// there was none).
MessageCode end_blank_forms(MessageCode result);

// The copy table indices of every copy of the return in catalogue order,
// into copies (kMaxCopies); their count.
int build_copy_list(unsigned char* copies);
