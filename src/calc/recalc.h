// The recalculation driver: which copies of the return are computed, in
// which order, by which form's routine; and the supporting statement's
// routine, which carries a statement's total to its parent line.
#pragma once
#include <cstdint>

#include "store/forms.h"
#include "store/message_codes.h"

// The CopyTable indices that the last recalculate_all or recalculate
// computed, in the order computed; kept so that order can be checked.
struct RecalculationLog {
  int count;
  uint8_t copies[2 * kMaxCopies];
};
extern RecalculationLog g_recalculation_log;

// Computes every copy of the return, from the last CopyTable entry down to
// the main form and then forward again from entry 1. Afterwards the last
// entry computed is current. 0, or the MessageCode of a copy that could not
// be swapped in (it was not computed) for the caller to show.
MessageCode recalculate_all();

// Computes the copy, then its parent and so on up to the main form; the
// starting copy's form and copy are current again afterwards. 0 or a
// MessageCode, as recalculate_all.
MessageCode recalculate(int copy_index);

// The routine of the copy's form on the copy, which the caller has made
// current. An entry whose form is not 1..18 is skipped.
void calculate_copy(int copy_index);

// Form 17: the statement's total of its 45 rows, and that total carried to
// the statement's parent line unless every row is empty.
void total_statement(int copy_index);
