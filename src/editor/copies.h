// The tree of form copies in a return: reaching a line's supporting copy
// (F6), creating, finding, deleting and renumbering copies, the rule of
// which forms can attach to the return, the forms list (F8), the list of the
// copies of a multi-copy form, and the check-mark list of every copy.
#pragma once
#include <cstdint>

#include "platform/keys.h"
#include "store/forms.h"

// Pages of the menu screens (NYSCRN1.S93) drawn here.
constexpr int kCheckListPage = 10;      // the check-mark list of all copies
constexpr int kDeleteFormsPage = 11;    // its heading when forms are deleted
constexpr int kCopiesListPage = 12;     // the copies of one multi-copy form
constexpr int kCopyListHeadingPage = 24;  // its heading for the editor's Alt-R

// Results of open_line_support and create_support_copy besides a copy index.
constexpr int kNothingChosen = -1;
constexpr int kRefused = -2;  // a message was shown; the screen needs no redraw

constexpr int kTempSpaceForCopy = 20000;  // bytes free before a multi-copy form gains a copy
constexpr int kCopiesListRows = 50;       // rows numbered " 1." to "50."
constexpr int kCopiesListPageRows = 13;
constexpr int kCheckListPageRows = 14;

// The check-mark list of all copies, as check_copies left it: copy indices
// in the forms' display order and, within a form, in chain order; one mark
// per row, blank or kCheckMarkChar.
constexpr char kCheckMarkChar = static_cast<char>(251);
struct CheckList {
  int count;
  uint8_t copy[kMaxCopies];
  char mark[kMaxCopies];
};
extern CheckList g_check_list;

// The row the copies list starts on at its next call.
struct CopiesListState {
  int next_row;
};
extern CopiesListState g_copies_list;

// The supporting copy of a line of copy copy_index (resident), reached,
// chosen from the copies list or created: a CopyTable index, kNothingChosen,
// or kRefused after a message. The form of copy_index is active afterwards.
int open_line_support(int copy_index, int line);

// A new copy of form attached to a line of the parent copy (resident): its
// index, or kRefused after a message.
int create_support_copy(int form, int parent_copy, int line);

// A new copy of form attached where the attachment table puts it, the
// parent form's first copy created first when it has none. Shows nothing
// (the calculations use it too): kRefused when no attachment row reaches
// this return's main form or the CopyTable is full. The form and copy that
// were resident before are resident again afterwards.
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

// 0 when the form can be attached to this return from the forms list,
// otherwise the MessageCode that says why not (23, 25 or 27).
int attach_refusal(int form);

// The F8 list of forms, run from an editor on current_form.
void forms_list(int current_form);

// Starts the copies list on its first row at its next call.
void reset_copies_list_position();

// The check-mark list of all copies under the caller's heading page; the
// key that ended it (Enter, Esc or F10). The marks stay in g_check_list.
KeyCode check_copies(int screen);

// The CopyTable index of the first marked row of the check-mark list; -1
// when no row is marked.
int first_marked_copy();
