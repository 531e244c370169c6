// Print jobs: the return in memory from the editor, marked saved returns
// from disk, or blank forms; the print order of forms, copies and the
// attached statements, the number of copies and passes, and how a job
// opens and ends its output.
#pragma once

// The order in which a return's forms print; kStatementsMarker stands for
// the attached statements, kEndOfFormList ends it.
constexpr unsigned char kStatementsMarker = 254;
extern const unsigned char kPrintOrder[];
// The forms offered for blank printing, in menu order.
extern const unsigned char kBlankFormList[];

// Results of print_return besides 27 (stopped by Esc).
constexpr int kJobDone = 1;
constexpr int kJobStopped = 0;  // cancelled, a print file missing, or the output lost

// What a job may change and a print-from-disk job puts back.
void apply_laser_export();

// 0, or kMsgLaserNeedsHp when either print mode is Laser and the printer
// kind is not of the HP family: the laser form files are that family's page
// description, which any other printer prints as garbage with values lost.
// Every job is refused then before anything is printed.
int laser_mode_refusal();

// The return in memory: the print menu, the printer check, the job.
void print_from_editor();
// Marked saved returns of the data directory, or blank forms. 1 (the main
// menu redraws), or 0 when the directory held no return at all.
int print_from_disk();
// The forms of the return in memory, recomputed whole first, in print
// order, with its copies and passes; kJobDone, kJobStopped (also when a copy
// could not be swapped in for the recalculation, after its message), or 27
// when stopped by Esc. The output is left open for the caller to close.
int print_return();
// The blank forms chosen from the menu of forms; opens and closes its own
// output. kJobDone or kJobStopped.
int print_blank_forms();

// The copy table indices of every copy of the return in catalogue order,
// into copies (kMaxCopies); their count.
int build_copy_list(unsigned char* copies);
