// The screens over the tree of form copies: reaching a line's supporting
// copy (F6), the forms list (F8), the list of the copies of a multi-copy
// form, and the check-mark list of every copy. The table's bookkeeping is
// the store's (store/copy_table.h).
#pragma once
#include <cstdint>

#include "platform/keys.h"
#include "store/copy_table.h"
#include "store/forms.h"

// Pages of the menu screens (NYSCRN1.S93) drawn here.
constexpr int kCheckListPage = 10;      // the check-mark list of all copies
constexpr int kDeleteFormsPage = 11;    // its heading when forms are deleted
constexpr int kCopiesListPage = 12;     // the copies of one multi-copy form
constexpr int kCopyListHeadingPage = 24;  // its heading for the editor's Alt-R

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
// index, or kRefused after a message (the screen needs no redraw).
int create_support_copy(int form, int parent_copy, int line);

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
