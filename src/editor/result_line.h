// What the editor shows of a recalculation on row 24: the notice while the
// whole return is computed and the return's result line afterwards.
#pragma once

#include "store/message_codes.h"

constexpr const char* kRecalculatingNotice = "Re-calculating..";

// Computes the whole return under the notice; a copy that could not be
// swapped is reported with its message afterwards, so nothing is left for
// the caller to show (the result is always 0, the form of recalculate_all's).
MessageCode recalculate_with_notice();

// Computes the copy and its parents up to the main form; a copy that could
// not be swapped is reported with its message.
void recalculate_copy(int copy_index);

// The return's result line on row 24: the tax, then the overpayment or the
// balance due.
void show_return_summary();
