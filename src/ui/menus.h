// Screens drawn from screen records and line records (fixed texts with their
// word dictionary and escapes, values shown by kind), menu item navigation,
// the menu key loop and the form picker with its slot table and marks.
#pragma once
#include <cstdint>

#include "platform/keys.h"
#include "store/forms.h"

// The page of the menu form that lists forms for pick_form; its first four
// records are fixed texts, the records after them are the slots.
constexpr int kPickPage = 17;
constexpr int kPickFixedRecords = 4;
constexpr int kPickSlotCount = 20;
constexpr int kPickTitleWidth = 80;

// The check mark shown beside a marked form in marking mode.
constexpr uint8_t kCheckMark = 251;

// Index of the highlighted menu item, shared by every menu; 0 = start at the
// page's first item.
extern int16_t g_menu_position;

// Form number of each listed slot (slot n is record 4 + n of the pick page).
extern int16_t g_pick_form_numbers[kPickSlotCount];
// Marking mode marks, one per form: 1 = marked.
extern uint8_t g_pick_marks[kFormCount];

void draw_screen(int form, int page, int full);
void draw_texts(int form, int page);
void draw_item(int item, uint8_t attribute);

// Item navigation over the records of a page of the menu form.
int first_item(int page);
int last_item(int page);
int next_item(int page, int item);
int previous_item(int page, int item);
int next_item_in_row(int page, int item);
int previous_item_in_row(int page, int item);

// A key that ends the current screen: one of the command keys or a labelled
// function key of the key bar.
bool is_command_key(KeyCode key);

// Makes the named file the menu screens file (form 0) and reads it; 1/0.
int use_screens_file(const char* name);

// The key bar and entry keys that the main, return and link menus share.
void prepare_menu_keys();
// The key bar of a one-screen dialog (F2 Go, F10 Return), drawn, with "+"
// and Esc as its command keys and "+" as the exit from its last field.
void prepare_dialog_keys();

// Runs a menu on a drawn page of the menu form: the upper-cased key of the
// chosen item, or Esc / F10.
KeyCode read_menu_key(int page);
// read_menu_key with the highlight starting on item *position, which is left
// on the item the user moved to, for a menu that is shown again after each
// choice.
KeyCode read_menu_key_at(int page, int16_t* position);
// The keys that leave a menu without a choice: Esc, F10 and Q.
int is_menu_leave_key(KeyCode key);

// Lists a form in slot n of the pick page: the form's title becomes the slot's
// text and the slot a menu item, in the menu-key colour when present is 1.
// Returns 0 when the page has no slot n.
int set_pick_slot(int n, int form, int present);
// Makes slots from..last of the pick page empty non-items.
void clear_pick_slots(int from);
void clear_pick_marks();
// The chosen record of the pick page, or -1 after Esc / F10.
int pick_form(int page);
// The form number behind a pick_form result on that page; -1 for none.
int picked_form(int page, int item);
