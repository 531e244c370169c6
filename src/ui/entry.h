// The field entry editor: typing one line's value in place on the screen (the
// rules of which key stores what, and the storing by kind, are the store's
// line typing), the fill-in loop over the input lines of a menu-form
// page with its checks of directories and setup values, and the movement
// between input lines and pages that the form editor shares.
#pragma once
#include <cstdint>

#include "platform/keys.h"
#include "store/line_typing.h"

// Where the insert-mode indicator stands on the status row.
constexpr int kInsertRow = 24;
constexpr int kInsertColumn = 65;

// The field being typed, one character per screen column; after edit_field
// returns it holds the text last drawn in the field.
struct EntryState {
  TypedField field;  // its insert_mode is copied from g_ui as each key is typed
  // Set by a screen whose values are dropped when it is left by one of these
  // keys (0 = none): edit_field and edit_screen return such a key without
  // checking the field's value, and a number that does not fit is left
  // unstored rather than holding the cursor, so that what a damaged screens
  // file puts on the screen can never keep the user in.
  KeyCode unchecked_exits[3];
  // 1 when the last edit_field stored an edited value. Whether that changes
  // the return or a setting is for the caller to say: only the form editor
  // edits the return's own lines.
  uint8_t stored;
};
extern EntryState g_entry;

// The keys that leave the screens filled in from now on without their values
// checked; called with no keys, it ends that.
void set_unchecked_exits(KeyCode first = 0, KeyCode second = 0, KeyCode third = 0);

// Edits one line of the active form. Returns the key that ended entry: the
// KeyCode for a movement key, the negated KeyCode for a command key.
int edit_field(int line);

// Fills in the input lines of the form (always the menu form in use) from
// the page on, starting on start_line when it is an input line of the page
// (otherwise the page's first); returns the command key that ended it, or
// the last-field exit.
KeyCode edit_screen(int form, int page, int start_line = -1);

// Movement over input lines; each returns a line of the form.
int first_input_line(int form, int page);
int last_input_line(int form, int page);
int next_input_line(int form, int page, int line);
int previous_input_line(int form, int page, int line);
int next_row_line(int form, int page, int line);
// The first input line of the following (preceding) page, wrapping round.
int next_page(int form, int page);
int previous_page(int form, int page);

// A bare drive letter, or a drive and colon, becomes the drive's root
// ("B" and "B:" are "B:\"), after trailing blanks go; other texts stay.
// The directory has room for two more characters.
void complete_drive_root(char* directory);
