// The bookkeeping of the CopyTable: finding, appending, linking, deleting
// and renumbering the copies of a return, attaching a copy where the
// attachment table puts it, and the rule of which forms can attach to the
// return. Nothing here draws: a refusal comes back as a MessageCode for the
// caller that owns the screen to show.
#pragma once
#include <cstdint>

#include "store/catalog.h"
#include "store/forms.h"
#include "store/message_codes.h"

// Results of the operations that return a copy index, besides the index.
constexpr int kNothingChosen = -1;
constexpr int kRefused = -2;  // refused; any message was shown or returned

constexpr int kTempSpaceForCopy = 20000;  // bytes free before a multi-copy form gains a copy

// 1 when the entry holds a live copy of form 1 to 18.
int copy_in_use(int copy);

// The form of copy 0: this return's main form (0 when no return).
int return_main_form();

// The LineFlags of the form's resident copy.
uint8_t* line_flags_of(int form);

// The resident definition's line, or null when the form is not resident or
// the line is beyond its last.
const LineRecord* resident_line(int form, int line);

// A line label of up to three characters, NUL-filled to four bytes.
void copy_line_label(char out[4], const char* label);

// The form's first and last attachment rows that reach this return's main
// form; both name lines of the first row's parent form. 0 = none.
int find_attachment(int form, const AttachmentRow** first, const AttachmentRow** last);

// A new copy of form attached to a line of the parent copy (resident), on
// the lines the attachment table names when it names any: its index, or
// kRefused with *refusal the message that says why (0 for arguments out of
// range, which need no message).
int add_support_copy(int form, int parent_copy, int line, MessageCode* refusal);

// A new copy of form attached where the attachment table puts it, the
// parent form's first copy created first when it has none: kRefused when no
// attachment row reaches this return's main form or the CopyTable is full.
// The form and copy that were resident before are resident again afterwards.
int create_attached_copy(int form);

// The CopyTable index of copy number copy_number of the form; 0 for the
// main forms, -1 for a number the form does not have.
int find_copy(int form, int copy_number);

// Deletes the copy and, first, every copy attached to it. With
// clear_parent_lines the parent line's numeric value becomes 0. The entry is
// marked deleted (form 0) until compact_copies.
void delete_copy(int copy_index, int clear_parent_lines);

// Removes the deleted entries from the CopyTable, renumbers every reference
// to a later index and rebuilds the attachment bytes of the LineFlags.
void compact_copies();

// Deletes the copies of a list whose mark is not blank (' '), each with the
// copies attached to it and its parent line cleared, then compacts the
// table. Row 0 is the main form's and is never deleted; a copy already gone
// with one marked before it is passed over. before_each, when not null, is
// called before each copy is deleted (the screen shows what it does there).
// Returns the number of copies deleted from the list.
int delete_marked_copies(const uint8_t* copies, const char* marks, int count,
                         void (*before_each)());

// A key that tells the copy at the index apart from every other copy for as
// long as it exists: it moves with the copy when compact_copies renumbers
// the table, while the copy's index and its number within its form may
// change. Given on first request; never 0. Kept in memory only.
uint16_t copy_key(int copy_index);

// The index of the copy of the form with the key, or -1 when it is gone.
int find_copy_by_key(int form, uint16_t key);

// 0 when the form can be attached to this return from the forms list,
// otherwise the MessageCode that says why not (23, 25 or 27).
int attach_refusal(int form);
