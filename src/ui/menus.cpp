// Drawing of screen pages from their records, and the menus run on them.
#include "ui/menus.h"

#include <cstring>

#include "money/money.h"
#include "platform/bytes.h"
#include "platform/console.h"
#include "platform/screen_words.h"
#include "settings/settings.h"
#include "store/catalog.h"
#include "store/definitions.h"
#include "store/return_in_memory.h"
#include "ui/screen.h"

// Draws screen pages from their records and runs the menus on them. page_records and page_lines
// turn a page number into a clamped range, draw_texts decodes the fixed texts in that range, and
// draw_screen puts the line values on top. The menu loops work on the menu form's records: they
// highlight an item, read a translated key, draw the item back and move on, keeping the last item
// in g_menu_position between calls. The form picker needs its slots filled by set_pick_slot and
// its page drawn first, because its loop redraws only the item in focus. The colour goes to the
// drawing calls through g_ui.current_attr, so it is set before them.
int16_t g_menu_position = 0;
int16_t g_pick_form_numbers[kPickSlotCount];
uint8_t g_pick_marks[kFormCount];

namespace {

constexpr uint8_t kRunEscape = kTextRunEscape;
constexpr uint8_t kWordPrefix = kTextWordPrefix;
constexpr uint8_t kFirstWordCode = kFirstHighWord;
// One "@" and four groups of a separator and two digits: 1 + 4 * 3 = 13 bytes.
constexpr int kBoxEscapeLength = 13;
constexpr int kFieldBufferSize = 192;  // widest field plus an overlong number

// These are the class numbers that class_attribute maps to the menu and menu-key colours;
// set_pick_slot writes them and counts_marked reads them back, so the three must agree.
constexpr uint8_t kClassMenu = 2;
constexpr uint8_t kClassMenuKey = 3;

// Texts of the pick slots; a slot's record points at its own entry.
char g_pick_slot_texts[kPickSlotCount][kPickTitleWidth + 1];
// Shared by pick page records that lie past the slot table. It is a real empty string and not a
// null pointer, so such a record draws nothing.
char g_empty_text[1] = {0};

struct Box {
  int top, left, bottom, right;
};

// Codes above 127 would be negative where char is signed, and the range tests for word codes and
// escapes would miss them.
uint8_t text_byte(const char* text, int i) { return static_cast<uint8_t>(text[i]); }

// last_record is an index, so the count is one more: -1 gives 0. The cap keeps a catalog entry
// with too large an index within the record table.
int record_count(int form) {
  int count = g_return.catalog[form].last_record + 1;
  return count > kMaxRecords ? kMaxRecords : count;
}

int line_count(int form) {
  int count = g_return.catalog[form].last_line + 1;
  return count > kMaxLines ? kMaxLines : count;
}

// Needs low <= high. The range functions below meet this by clamping the start to 0..count before
// using it as the lower bound of the end.
int clamp(int value, int low, int high) {
  return value < low ? low : (value > high ? high : value);
}

// The record range [begin, end) of a page; empty for a page out of range.
void page_records(int form, int page, int* begin, int* end) {
  *begin = 0;
  *end = 0;
  if (page < 0 || page > kMaxPages) return;
  // A page ends where the next one starts, so entry page + 1 is the exclusive end. Clamping makes
  // odd catalog values give an empty range and not a negative one: with 50 records, starts of 60
  // and 70 become 50 and 50, and starts of 10 and 4 become 10 and 10.
  int count = record_count(form);
  *begin = clamp(g_return.catalog[form].page_first_record[page], 0, count);
  *end = clamp(g_return.catalog[form].page_first_record[page + 1], *begin, count);
}

// The same scheme as page_records, for the input and value lines; begin equals end when the page
// has none.
void page_lines(int form, int page, int* begin, int* end) {
  *begin = 0;
  *end = 0;
  if (page < 0 || page > kMaxPages) return;
  int count = line_count(form);
  *begin = clamp(g_return.catalog[form].page_first_line[page], 0, count);
  *end = clamp(g_return.catalog[form].page_first_line[page + 1], *begin, count);
}

// Null stands for an index out of range as well as for a record without text. Callers can
// therefore pass the "no item" results of first_item (the page's end) and last_item (one before
// its start) without checking them first.
const ScreenRecord* menu_record(int item) {
  if (item < 0 || item >= record_count(kMenuForm)) return nullptr;
  const ScreenRecord* record = &g_return.menu_tables.records[item];
  return record->text ? record : nullptr;
}

// The place byte holds the row in its low bits, the menu item flag, and the colour class in its
// top bits. Code that changes one of them has to put the others back, as set_pick_slot does.
int record_row(const ScreenRecord& record) { return record.place & kPlaceRowMask; }
int record_class(const ScreenRecord& record) { return record.place >> kPlaceClassShift; }

// An item is a menu record with the item flag and a key character.
bool is_item(int item) {
  const ScreenRecord* record = menu_record(item);
  return record && (record->place & kPlaceMenuItem) && record->text[0] != 0;
}

bool in_page(int page, int item) {
  int begin, end;
  page_records(kMenuForm, page, &begin, &end);
  return item >= begin && item < end;
}

// Both halves are needed: the saved menu position may be a real item that belongs to another page.
bool is_page_item(int page, int item) { return in_page(page, item) && is_item(item); }

uint8_t upper_case(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 32) : c; }

// Reads the text without a null check, so the item must already have passed is_item or
// menu_record.
uint8_t item_key(int item) { return text_byte(g_return.menu_tables.records[item].text, 0); }

void set_attr(uint8_t attribute) { g_ui.current_attr = attribute; }

uint8_t class_attribute(int colour_class) {
  switch (colour_class) {
    case 1: return g_attrs.emphasis;
    case 2: return g_attrs.menu;
    case 3: return g_attrs.menu_key;
    default: return g_attrs.normal;
  }
}

// Returns 0 and leaves *value alone unless both bytes are digits; "07" gives 7. It reads two
// bytes, so the caller makes sure that they lie before the end of the text.
int two_digits(const char* text, int i, int* value) {
  uint8_t high = text_byte(text, i), low = text_byte(text, i + 1);
  if (high < '0' || high > '9' || low < '0' || low > '9') return 0;
  *value = (high - '0') * 10 + (low - '0');
  return 1;
}

// A box escape at text[0]: "@" and four separator-and-two-digit numbers. Text
// that ends early or does not describe a box on the screen is not one; the
// bytes are then read only up to the NUL.
int parse_box(const char* text, Box* box) {
  // The length is checked before any digits are read, so two_digits cannot run past the NUL.
  for (int i = 1; i < kBoxEscapeLength; ++i)
    if (text[i] == 0) return 0;
  // The order is top, left, bottom, right, with the digits at offsets 2, 5, 8 and 11: "@ 05 10 20
  // 70" is a box from row 5, column 10 to row 20, column 70.
  int values[4];
  for (int n = 0; n < 4; ++n)
    if (!two_digits(text, 2 + n * 3, &values[n])) return 0;
  *box = Box{values[0], values[1], values[2], values[3]};
  // Rows and columns count from 1, and a box may be one row or one column wide, since equal edges
  // pass.
  return box->top >= 1 && box->top <= box->bottom && box->bottom <= kScreenRows &&
         box->left >= 1 && box->left <= box->right && box->right <= kScreenCols;
}

// Decodes a record's text from left to right, with i as the position in the text and column as the
// position on the screen. They advance separately, because an escape of two or three bytes can
// fill many columns.
void draw_record(const ScreenRecord& record, int first_of_page, int page) {
  const char* text = record.text;
  int row = record_row(record);
  int column = record.column;
  // On the pick page the whole title takes the colour of its class, which shows whether the form
  // is present, so its first letter is not coloured as a key.
  bool menu_item = (record.place & kPlaceMenuItem) != 0 && page != kPickPage;
  set_attr(class_attribute(record_class(record)));
  int i = 0;
  while (text[i] != 0) {
    uint8_t b = text_byte(text, i);
    Box box;
    // A box is recognised only in the page's first record. It does not move the column: the text
    // after it starts at the record's own place, in the box colour. An "@" that does not parse as
    // a box goes on to the tests below.
    if (b == '@' && first_of_page && parse_box(text + i, &box)) {
      draw_box(box.top, box.left, box.bottom, box.right);
      set_attr(g_attrs.box);
      i += kBoxEscapeLength;
    } else if (b == kRunEscape) {
      // A run is the escape, a count and the character to repeat. If the text ends inside it,
      // drawing stops, since stepping on by three would pass the NUL.
      if (text[i + 1] == 0 || text[i + 2] == 0) break;
      int count = text_byte(text, i + 1);
      put_char_repeat(row, column, text_byte(text, i + 2), count);
      column += count;
      i += 3;
    } else if (b >= kFirstWordCode && b <= kWordPrefix) {
      const char* word;
      // A word comes either from a prefix and a second byte or from a single high code. The prefix
      // is the top of the tested range, so it has to be told apart before the byte is taken as a
      // word code itself.
      if (b == kWordPrefix) {
        if (text[i + 1] == 0) break;
        word = expand_word(text_byte(text, i + 1));
        i += 2;
      } else {
        word = expand_word(b);
        i += 1;
      }
      if (word[0] != 0) put_text(row, column, word);
      column += static_cast<int>(std::strlen(word));
    } else {
      // Only the very first byte of a menu item is its key letter; the rest of the text goes on in
      // the menu colour.
      if (i == 0 && menu_item) {
        set_attr(g_attrs.menu_key);
        put_char(row, column, b);
        set_attr(g_attrs.menu);
      } else {
        put_char(row, column, b);
      }
      column += 1;
      i += 1;
    }
  }
}

// Also selects the form again when it is the active one but its tables are not there, so that the
// drawing code can index them.
void make_active(int form) {
  if (g_return.active.form != form || g_return.active.records == nullptr || g_return.active.lines == nullptr)
    select_form(form);
}

// True only for page 12 of the menu form while the main screens file is in use; there
// build_text_field shows blanks as they are. Only the current name is upper-cased, and the names
// must end together, so a longer name with the same beginning does not match.
bool plain_text_screen(int form, int page) {
  if (form != kMenuForm || page != 12) return false;
  const char* name = g_return.store.screens_file_name;
  const char* wanted = kMainScreensFile;
  for (int i = 0;; ++i) {
    if (upper_case(static_cast<uint8_t>(name[i])) != static_cast<uint8_t>(wanted[i])) return false;
    if (wanted[i] == 0) return true;
  }
}

// position counts from 1. The test keeps a separator inside the text, so a short field is not
// lengthened and its NUL is not overwritten.
void put_separator(char* text, int length, int position, char separator) {
  if (position <= length) text[position - 1] = separator;
}

// The kind-A display: underscores for the blank tail of a text that starts
// with a space, then the separators of its format tag.
void build_text_field(const LineRecord& line, int plain, char* out) {
  const char* value = reinterpret_cast<const char*>(line.value);
  int length = 0;
  // Stops at the NUL or at the field width, whichever comes first, so out needs room for width + 1
  // characters.
  while (length < line.width && value[length] != 0) {
    out[length] = value[length];
    ++length;
  }
  out[length] = 0;
  // A value that does not start with a space counts as filled in and is shown unchanged.
  if (plain || length == 0 || out[0] != ' ') return;
  // Only the blanks at the end become underscores. An SSN field of 11 spaces turns into 11
  // underscores and then, with separators at positions 4 and 7, into "___-__-____"; " AB  "
  // without a tag becomes " AB__".
  for (int i = length - 1; i >= 0 && out[i] == ' '; --i) out[i] = '_';
  const char* tag = line.label;
  if (!tag) return;
  if (std::strcmp(tag, "SSN") == 0) {
    put_separator(out, length, 4, '-');
    put_separator(out, length, 7, '-');
  } else if (std::strcmp(tag, "MDY") == 0 || std::strcmp(tag, "DT1") == 0 ||
             std::strcmp(tag, "DT2") == 0) {
    put_separator(out, length, 3, '/');
    put_separator(out, length, 6, '/');
  } else if (std::strcmp(tag, "PH") == 0) {
    put_separator(out, length, 4, '-');
    put_separator(out, length, 8, '-');
  } else if (std::strcmp(tag, "EID") == 0) {
    put_separator(out, length, 3, '-');
  }
}

void draw_line_value(const LineRecord& line, int plain) {
  char field[kFieldBufferSize];
  int width = line.width;
  const uint8_t* value = line.value;
  switch (line.kind & kKindCodeMask) {
    case kKindA:
      build_text_field(line, plain, field);
      break;
    // These kinds hold a single character with no NUL after it, so it is drawn directly and not
    // through the field buffer.
    case kKindB:
    case kKindY:
      put_char(line.row, line.column, value[0]);
      return;
    case kKindI:
      format_integer(get_i16le(value), field, width);
      break;
    case kKindDollar:
    case kKindPercent:
      format_number(get_i32le(value), field, width, 2);
      break;
    case kKindZ:
    case kKindAt: {
      // A zero amount is shown as "0.00" at the right edge of the field instead of going through
      // format_number.
      int32_t amount = get_i32le(value);
      if (amount != 0) {
        format_number(amount, field, width, 2);
        break;
      }
      static const char kZero[] = "0.00";
      for (int i = 0; i < width; ++i) field[i] = ' ';
      // Copies from the right, so a field narrower than four columns keeps the last characters:
      // width 8 gives four spaces and "0.00", width 3 gives ".00".
      for (int i = 0; i < 4 && i < width; ++i) field[width - 1 - i] = kZero[3 - i];
      field[width] = 0;
      break;
    }
    case kKindX:
      format_whole_dollars(get_i32le(value), field, width);
      break;
    default:
      format_number(get_i32le(value), field, width, 0);
      break;
  }
  put_text(line.row, line.column, field);
}

// Command keys become the item keys of the entries they stand for, so that
// the editor's shortcuts choose the same entries in its menu.
KeyCode translate_menu_key(KeyCode key) {
  // A key is translated only while it is a command key of the current screen; F2 becomes '3' when
  // it has a label on the key bar. Enter and Esc have no entry in the table and come back
  // unchanged.
  if (!is_command_key(key)) return key;
  struct Translation {
    KeyCode key;
    char item;
  };
  const Translation table[] = {
      {'+', '5'},                  {kKeyF11, '5'},              {alt_letter_key('Q'), 'Q'},
      {alt_letter_key('R'), '9'},  {alt_letter_key('T'), '6'},  {alt_letter_key('A'), 'A'},
      {alt_letter_key('S'), '7'},  {alt_letter_key('D'), '2'},  {alt_letter_key('F'), '8'},
      {alt_letter_key('K'), 'K'},  {kKeyF2, '3'},               {kKeyF3, 'C'},
      {kKeyF7, '4'},               {kKeyF8, '1'}};
  for (const Translation& t : table)
    if (t.key == key) return static_cast<KeyCode>(t.item);
  return key;
}

KeyCode read_translated_key() {
  wait_key();
  return translate_menu_key(read_key());
}

// An item back in the menu colour with its key letter in the menu-key colour.
void draw_item_plain(int item) {
  // draw_item paints the whole text in one colour, so the key letter has to be painted over it
  // afterwards. The item must exist, because its record is used without a null check.
  draw_item(item, g_attrs.menu);
  const ScreenRecord* record = menu_record(item);
  uint8_t key = item_key(item);
  // A text that starts with a run has an escape byte in first place and no letter to colour.
  if (key == 0 || key == kRunEscape) return;
  set_attr(g_attrs.menu_key);
  put_char(record_row(*record), record->column, key);
}

// key must already be upper-cased, since only the item's side is folded here. When two items share
// a key, the first one on the page wins.
int find_item_by_key(int page, KeyCode key) {
  int begin, end;
  page_records(kMenuForm, page, &begin, &end);
  for (int r = begin; r < end; ++r)
    if (is_item(r) && upper_case(item_key(r)) == key) return r;
  return -1;
}

// Position 0 means "no position yet". A position left by a menu on another page fails the page
// test and also falls back to the first item, which is the page's end when it has no items.
int start_item(int page) {
  int item = g_menu_position;
  if (item == 0 || !is_page_item(page, item)) item = first_item(page);
  return item;
}

// Turns a record index into a slot number by taking off the page start and the fixed records: with
// the page starting at 200, record 206 is slot 206 - 200 - 4 = 2. Fixed texts, cleared slots and
// form numbers out of range give -1.
int pick_slot(int page, int item) {
  int begin, end;
  page_records(kMenuForm, page, &begin, &end);
  int n = item - begin - kPickFixedRecords;
  if (!is_page_item(page, item) || n < 0 || n >= kPickSlotCount) return -1;
  int form = g_pick_form_numbers[n];
  return (form >= 0 && form < kFormCount) ? n : -1;
}

struct FocusColours {
  uint8_t plain;
  uint8_t marked;
};

// The focus colours of the form picker. The menu background here is the
// background nibble of the menu colours, so a colour "equal to the menu
// background" is one whose foreground is black.
FocusColours focus_colours() {
  uint8_t background = g_attrs.menu & 0xF0;
  int key_fg = g_attrs.menu_key & 0x0F;
  FocusColours colours;
  // On a black menu background the focus is black on light grey (0x70). A key colour of 7 would
  // vanish on that grey (0x77), so it becomes bright white, 0x7F.
  if (background == 0) {
    colours.plain = 0x70;
    if (g_ui.display_kind == 'M') colours.marked = 0x78;
    else colours.marked = key_fg == 7 ? 0x7F : static_cast<uint8_t>(key_fg | 0x70);
  } else {
    // On other backgrounds the focus is the item's own foreground on black: menu 0x1F gives 0x0F.
    // A black foreground would be black on black, so plain becomes 0x07 and marked 0x0F.
    colours.plain = g_attrs.menu == background ? 0x07 : g_attrs.menu & 0x0F;
    colours.marked = g_attrs.menu_key == background ? 0x0F : static_cast<uint8_t>(key_fg);
  }
  return colours;
}

// Looks only at forms in the page's slots; a mark on a form that is not listed does not count.
bool any_listed_form_marked(int page) {
  int begin, end;
  page_records(kMenuForm, page, &begin, &end);
  for (int item = begin; item < end; ++item) {
    int n = pick_slot(page, item);
    if (n >= 0 && g_pick_marks[g_pick_form_numbers[n]]) return true;
  }
  return false;
}

// Marked for colouring: marked in marking mode, or listed as present.
bool counts_marked(int item, int form, bool marking) {
  return (marking && g_pick_marks[form]) ||
         record_class(g_return.menu_tables.records[item]) != kClassMenu;
}

void draw_description(int form) {
  set_attr(g_attrs.menu_key);
  // Clears the old description even when the new form has none. Columns 32 to 72 are 41 columns,
  // which is why the text is cut to 41 characters.
  clear_window(0, 6, 32, 6, 72);
  if (form < 0 || !g_return.catalog[form].description) return;
  char text[42];
  copy_text(text, g_return.catalog[form].description, 41);
  put_text(6, 32, text);
}

}  // namespace

void draw_texts(int form, int page) {
  if (form < 0 || form >= kFormCount) return;
  make_active(form);
  // The title row is built from the program's own text and the settings tag, on page 1 of
  // whichever form is drawn.
  if (page == 1) {
    set_attr(g_attrs.clear);
    clear_window(0, 1, 20, 1, 65);
    set_attr(g_attrs.emphasis);
    put_text(1, 1, "ZI93");
    char tag[sizeof g_settings.title_tag];
    copy_text(tag, g_settings.title_tag, static_cast<int>(sizeof tag) - 1);
    put_text(1, 6, tag);
  }
  int begin, end;
  page_records(form, page, &begin, &end);
  for (int r = begin; r < end; ++r) {
    const ScreenRecord& record = g_return.active.records[r];
    if (record.text) draw_record(record, r == begin, page);
  }
}

void draw_screen(int form, int page, int full) {
  if (form < 0 || form >= kFormCount) return;
  if (full) draw_texts(form, page);
  // draw_texts is skipped when full is 0, so the form has to be made active here too before its
  // lines are read.
  make_active(form);
  int plain = plain_text_screen(form, page);
  int begin, end;
  page_lines(form, page, &begin, &end);
  for (int m = begin; m < end; ++m) {
    const LineRecord& line = g_return.active.lines[m];
    uint8_t flags = g_return.active.line_flags ? g_return.active.line_flags[m] : 0;
    // The mark stands three columns left of the value, so a value in columns 1 to 3 has no room
    // for one. An override shows 'O' even when other flags are set.
    if (flags != 0 && line.column > 3) {
      set_attr(g_attrs.emphasis);
      put_char(line.row, line.column - 3, (flags & kLineOverride) ? 'O' : '*');
    }
    // The flag mark comes before this test, so a line without a value can still show its mark.
    if (!line.value) continue;
    set_attr((line.kind & kKindHighlighted) ? g_attrs.menu_key : g_attrs.value);
    draw_line_value(line, plain);
  }
}

// Draws one blank before the text and one after it, so the highlight reaches past the words on
// both sides. The leading blank also wipes a check mark in that column.
void draw_item(int item, uint8_t attribute) {
  const ScreenRecord* record = menu_record(item);
  if (!record) return;
  const char* text = record->text;
  int row = record_row(*record);
  int column = record->column;
  set_attr(attribute);
  if (column > 1) put_char(row, column - 1, ' ');
  for (int i = 0; text[i] != 0;) {
    uint8_t b = text_byte(text, i);
    if (b == kRunEscape) {
      if (text[i + 1] == 0 || text[i + 2] == 0) break;
      int count = text_byte(text, i + 1);
      put_char_repeat(row, column, text_byte(text, i + 2), count);
      column += count;
      i += 3;
    } else {
      put_char(row, column, b);
      column += 1;
      i += 1;
    }
  }
  put_char(row, column, ' ');
}

int first_item(int page) {
  int begin, end;
  page_records(kMenuForm, page, &begin, &end);
  for (int r = begin; r < end; ++r)
    if (is_item(r)) return r;
  return end;
}

// Returns one before the page's start when there is no item, which is_page_item rejects.
int last_item(int page) {
  int begin, end;
  page_records(kMenuForm, page, &begin, &end);
  for (int r = end - 1; r >= begin; --r)
    if (is_item(r)) return r;
  return begin - 1;
}

// Searches the whole record table and not just the page, then checks where it ended. After a
// page's last item the next item found lies on another page, so the result is the page's first
// item. The step limit ends the search when there are no items at all.
int next_item(int page, int item) {
  int count = record_count(kMenuForm);
  int r = item;
  for (int step = 0; step < count; ++step) {
    r = (r + 1 >= count || r + 1 < 0) ? 0 : r + 1;
    if (is_item(r)) break;
  }
  return is_page_item(page, r) ? r : first_item(page);
}

// Mirrors next_item: walking back past the page's start gives the page's last item. A start beyond
// the table is pulled back to the last record first.
int previous_item(int page, int item) {
  int count = record_count(kMenuForm);
  int r = item - 1 >= count ? count - 1 : item - 1;
  while (r >= 0 && !is_item(r)) --r;
  return (r >= 0 && in_page(page, r)) ? r : last_item(page);
}

int next_item_in_row(int page, int item) {
  if (!is_page_item(page, item)) return item;
  int begin, end;
  page_records(kMenuForm, page, &begin, &end);
  int row = record_row(g_return.menu_tables.records[item]);
  int r = item;
  // Visits each other record of the page once, wrapping at its end, so an item alone on its row
  // returns itself.
  for (int step = 1; step < end - begin; ++step) {
    r = r + 1 >= end ? begin : r + 1;
    if (is_item(r) && record_row(g_return.menu_tables.records[r]) == row) return r;
  }
  return item;
}

int previous_item_in_row(int page, int item) {
  if (!is_page_item(page, item)) return item;
  int begin, end;
  page_records(kMenuForm, page, &begin, &end);
  int row = record_row(g_return.menu_tables.records[item]);
  int r = item;
  for (int step = 1; step < end - begin; ++step) {
    r = r - 1 < begin ? end - 1 : r - 1;
    if (is_item(r) && record_row(g_return.menu_tables.records[r]) == row) return r;
  }
  return item;
}

bool is_command_key(KeyCode key) {
  // Key 0 is refused first, because it would match any command slot that holds 0.
  if (key == 0) return false;
  for (KeyCode command : g_ui.command_keys)
    if (command == key) return true;
  // Works as an index only because the codes F1 to F10 follow one another. A function key without
  // a label does not count.
  return key >= kKeyF1 && key <= kKeyF10 && g_ui.key_bar[key - kKeyF1] != 0;
}

int use_screens_file(const char* name) {
  select_form(kMenuForm);
  // 12 characters hold a name in 8.3 form.
  copy_text(g_return.store.screens_file_name, name, 12);
  return load_form(kMenuForm);
}

// Leaves the drawing of the key bar to the caller, unlike prepare_dialog_keys.
void prepare_menu_keys() {
  reset_key_bar();
  set_key_label(kKeyF10, kLabelReturn);
  g_ui.command_keys[0] = kKeyEnter;
  g_ui.command_keys[1] = kKeyEsc;
  g_ui.last_field_exit = 0;
  g_ui.page_keys_move = 0;
}

void prepare_dialog_keys() {
  reset_key_bar();
  set_key_label(kKeyF2, kLabelGo);
  set_key_label(kKeyF10, kLabelReturn);
  g_ui.command_keys[0] = '+';
  g_ui.command_keys[1] = kKeyEsc;
  g_ui.page_keys_move = 0;
  g_ui.last_field_exit = '+';
  draw_key_bar();
}

KeyCode read_menu_key(int page) {
  int item = start_item(page);
  for (;;) {
    bool valid = is_page_item(page, item);
    if (valid) draw_item(item, g_attrs.highlight);
    KeyCode key = read_translated_key();
    // Enter leaves the chosen item highlighted; after other keys it is drawn plain before the
    // highlight moves.
    if (key != kKeyEnter && valid) draw_item_plain(item);
    switch (key) {
      case kKeyTab:
      case kKeyRight:
      case kKeyDown:
        item = next_item(page, item);
        break;
      case kKeyShiftTab:
      case kKeyUp:
      case kKeyLeft:
        item = previous_item(page, item);
        break;
      case kKeyHome:
        item = first_item(page);
        break;
      case kKeyEnd:
        item = last_item(page);
        break;
      case kKeyEnter:
        // A page without items has nothing to choose.
        if (!valid) break;
        g_menu_position = static_cast<int16_t>(item);
        return upper_case(item_key(item));
      case kKeyEsc:
      case kKeyF10:
        g_menu_position = static_cast<int16_t>(item);
        return key;
      default: {
        // Letters match in either case. Codes of 256 and above are not characters and are compared
        // as they are, since the cast to a byte would cut them.
        KeyCode wanted = key < 256 ? upper_case(static_cast<uint8_t>(key)) : key;
        int found = find_item_by_key(page, wanted);
        if (found < 0) break;
        // The shortcut highlights the item it chose and saves it as the position, the same result
        // as moving there and pressing Enter.
        draw_item(found, g_attrs.highlight);
        g_menu_position = static_cast<int16_t>(found);
        return wanted;
      }
    }
  }
}

// g_menu_position is shared by the menus, so a menu shown in between would overwrite it; the
// caller's own variable keeps this menu's place.
KeyCode read_menu_key_at(int page, int16_t* position) {
  g_menu_position = *position;
  KeyCode key = read_menu_key(page);
  *position = g_menu_position;
  return key;
}

int is_menu_leave_key(KeyCode key) {
  return key == kKeyEsc || key == kKeyF10 || key == 'Q' || key == 'q';
}

int set_pick_slot(int n, int form, int present) {
  int begin, end;
  page_records(kMenuForm, kPickPage, &begin, &end);
  int r = begin + kPickFixedRecords + n;
  // The slot table, the page's real length and the form number are all checked before anything is
  // changed, so a 0 result leaves the page as it was.
  if (n < 0 || n >= kPickSlotCount || r >= end || form < 0 || form >= kFormCount) return 0;
  const char* title = g_return.catalog[form].title ? g_return.catalog[form].title : "";
  copy_text(g_pick_slot_texts[n], title, kPickTitleWidth);
  ScreenRecord& record = g_return.menu_tables.records[r];
  // The record keeps a pointer, so the text must be in storage that outlives this call. A form
  // without a title gets an empty text, which is_item rejects, so such a slot cannot be chosen
  // although the result is 1.
  record.text = g_pick_slot_texts[n];
  uint8_t colour_class = present ? kClassMenuKey : kClassMenu;
  record.place = static_cast<uint8_t>((record.place & kPlaceRowMask) | kPlaceMenuItem |
                                      colour_class << kPlaceClassShift);
  g_pick_form_numbers[n] = static_cast<int16_t>(form);
  return 1;
}

void clear_pick_slots(int from) {
  int begin, end;
  page_records(kMenuForm, kPickPage, &begin, &end);
  if (from < 0) from = 0;
  for (int r = begin + kPickFixedRecords + from; r < end; ++r) {
    int n = r - begin - kPickFixedRecords;
    ScreenRecord& record = g_return.menu_tables.records[r];
    // Keeps the row but drops the item flag, so navigation and pick_slot pass over the record.
    record.place = static_cast<uint8_t>((record.place & kPlaceRowMask) |
                                        kClassMenu << kPlaceClassShift);
    // A title left from an earlier list must not show in an unused slot.
    if (n < kPickSlotCount) {
      g_pick_slot_texts[n][0] = 0;
      g_pick_form_numbers[n] = 0;
      record.text = g_pick_slot_texts[n];
    } else {
      record.text = g_empty_text;
    }
  }
}

void clear_pick_marks() {
  for (uint8_t& mark : g_pick_marks) mark = 0;
}

int picked_form(int page, int item) {
  int n = pick_slot(page, item);
  return n < 0 ? -1 : g_pick_form_numbers[n];
}

// Each turn shows the description and focus of the current item, reads a key, draws the item back
// and then acts on the key. record is null when the current item is not a filled slot; then
// nothing is highlighted and Enter does nothing.
int pick_form(int page) {
  const bool marking = g_settings.printer.print_options[0] == '4';
  const FocusColours focus = focus_colours();
  int item = start_item(page);
  for (;;) {
    int n = pick_slot(page, item);
    int form = n >= 0 ? g_pick_form_numbers[n] : -1;
    draw_description(form);
    const ScreenRecord* record = n >= 0 ? &g_return.menu_tables.records[item] : nullptr;
    if (record) {
      draw_item(item, counts_marked(item, form, marking) ? focus.marked : focus.plain);
      // Comes after draw_item, which blanks this column. When the focus leaves, the check mark is
      // blanked again and only the item's colour still shows the mark.
      if (marking && g_pick_marks[form] && record->column > 1)
        put_char(record_row(*record), record->column - 1, kCheckMark);
    }
    KeyCode key = read_translated_key();
    // The mark changes before the item is drawn back, so that its colour
    // shows the new state.
    bool mark_key = marking && record && (key == kKeySpace || key == '+' || key == '-');
    if (mark_key) {
      // Space switches the mark, '+' sets it and '-' takes it away. '+' arrives here only while it
      // is not a command key, because the translation would have made it '5'.
      if (key == kKeySpace) g_pick_marks[form] = g_pick_marks[form] ? 0 : 1;
      else g_pick_marks[form] = key == '+' ? 1 : 0;
    }
    if (record) draw_item(item, counts_marked(item, form, marking) ? g_attrs.menu_key : g_attrs.menu);
    if (mark_key) {
      // Moves on after a mark, so a run of forms can be marked by repeating the key.
      item = next_item(page, item);
      continue;
    }
    switch (key) {
      case kKeyTab:
      case kKeyRight:
        item = next_item_in_row(page, item);
        break;
      case kKeyShiftTab:
      case kKeyLeft:
        item = previous_item_in_row(page, item);
        break;
      case kKeyHome:
        item = first_item(page);
        break;
      case kKeyUp:
        item = previous_item(page, item);
        break;
      case kKeyEnd:
        item = last_item(page);
        break;
      case kKeyDown:
        item = next_item(page, item);
        break;
      case kKeyEnter:
        if (!record) break;
        g_menu_position = static_cast<int16_t>(item);
        // With nothing marked in the list, Enter marks the form in focus, so the caller finds at
        // least one mark. If other listed forms are marked, the one in focus is not added.
        if (marking && !any_listed_form_marked(page)) g_pick_marks[form] = 1;
        return item;
      case kKeyEsc:
      case kKeyF10:
        g_menu_position = static_cast<int16_t>(item);
        return -1;
      default:
        break;
    }
  }
}
