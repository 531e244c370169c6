// Characters, rectangles, the cursor, keys and the status kept on screen,
// drawn into the console's cell grid. Every write is checked against the
// 80x25 grid: a caller's off-screen coordinate is dropped, never stored past
// the grid.
#include "ui/screen.h"

#include <cstring>

#include "platform/clock.h"
#include "platform/console.h"
#include "settings/settings.h"

// Drawing calls take no colour argument: one of these values is copied into g_ui.current_attr, and
// put_char, put_char_repeat and clear_window stamp it on the cells they fill. These start values
// equal what set_default_attributes gives for any kind but 'M'.
AttributeSet g_attrs = {0x17, 0x17, 0x1F, 0x17, 0x1B, 0x1B, 0x3F, 0x30, 0x3F, 0x71, 0x0F};

ScreenState g_ui = {
    .current_attr = 0x07,
    .display_kind = 'C',
    .saved_cursor_start = 6,
    .saved_cursor_end = 7,
    .key_bar = {},
    .command_keys = {},
    .page_keys_move = 0,
    .last_field_exit = 0,
    .insert_mode = 0,
    .last_lock_state = 0xFFFF,
    .last_clock = {},
    .message_pending = 0,
};

// Six characters plus the two of the key number fill a key bar slot exactly, so a redrawn slot
// leaves nothing of its former label.
const char* const kKeyLabels[kLabelCount] = {
    "      ", " Help ", "  Go  ", "ChgDir", "Return", " Save ", "Forms ", " Supp ",
    "Recalc", " Menu ", "Ovride", "  Yes ", "  No  ", "  ALL ", "C Mem ", "Deflts",
    "      ", "Mem - ", "R Mem ", "Save R", "NoSave", "Print ", "Prime ", " View "};

namespace {

constexpr int kClockRow = 1;
constexpr int kDateColumn = 66;
constexpr int kTimeColumn = 75;
constexpr int kStatusRow = 24;
// Ends short of the NUM and CAPS columns, so clearing a message leaves the lock indicators alone.
constexpr int kMessageAreaEnd = 53;
constexpr int kNumColumn = 56;
constexpr int kCapsColumn = 60;
constexpr int kKeyBarRow = 25;
constexpr int kKeyBarSlotWidth = 8;

bool on_screen(int row, int column) {
  return row >= 1 && row <= kScreenRows && column >= 1 && column <= kScreenCols;
}

// Does no check of its own; row and column must already have passed on_screen or been clipped to
// the grid.
Cell& cell_at(int row, int column) { return g_screen.cells[row - 1][column - 1]; }

int clamp(int value, int low, int high) {
  return value < low ? low : (value > high ? high : value);
}

// Drawing somewhere else without disturbing the user's cursor: its place and
// visibility are noted, it is hidden while the status is drawn, and it comes
// back where it was, visible only if it was visible.
struct KeptCursor {
  int row;
  int column;
  uint8_t start_line;
};

// The shape is read before hide_cursor overwrites it.
KeptCursor keep_cursor() {
  KeptCursor kept;
  get_cursor(&kept.row, &kept.column, &kept.start_line);
  hide_cursor();
  return kept;
}

void restore_kept_cursor(const KeptCursor& kept) {
  set_cursor(kept.row, kept.column);
  // The visible shape comes from g_ui's saved lines; the kept start line only tells whether to
  // show it.
  if (kept.start_line != kCursorHidden) show_cursor();
}

// Writes two characters and no terminator, so the caller's buffer supplies the rest. Clamping
// keeps both characters digits: 7 gives "07", 120 gives "99".
void put_two_digits(char* out, int value) {
  value = clamp(value, 0, 99);
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
}

}  // namespace

void set_default_attributes(char display_kind) {
  if (display_kind == 'M')
    g_attrs = AttributeSet{0x07, 0x00, 0x0F, 0x07, 0x07, 0x0F, 0x0F, 0x07, 0x0F, 0x70, 0x70};
  else
    g_attrs = AttributeSet{0x17, 0x17, 0x1F, 0x17, 0x1B, 0x1B, 0x3F, 0x30, 0x3F, 0x71, 0x0F};
}

AttributeSet attributes_from_colours(const uint8_t* c) {
  AttributeSet a;
  const uint8_t screen_number = c[kColourScreenBackground] >= 8 ? c[kColourScreenBackground] - 8 : c[kColourScreenBackground];
  const uint8_t menu_number = c[kColourMenuBackground] >= 8 ? c[kColourMenuBackground] - 8 : c[kColourMenuBackground];
  const uint8_t screen = static_cast<uint8_t>(screen_number << 4);
  const uint8_t menu = static_cast<uint8_t>(menu_number << 4);
  a.normal = static_cast<uint8_t>(c[kColourNormal] + screen);
  a.clear = static_cast<uint8_t>(screen + 7);
  a.emphasis = static_cast<uint8_t>(c[kColourEmphasis] + screen);
  a.value = static_cast<uint8_t>(c[kColourValue] + screen);
  a.message = static_cast<uint8_t>(c[kColourMessage] + screen);
  a.title = static_cast<uint8_t>(c[kColourTitle] + screen);
  a.box = static_cast<uint8_t>(c[kColourBox] + menu);
  a.menu = static_cast<uint8_t>(c[kColourMenuText] + menu);
  a.menu_key = static_cast<uint8_t>(c[kColourMenuKey] + menu);
  a.key_label = static_cast<uint8_t>(((c[kColourValue] & 0x07) << 4) | screen_number);
  a.highlight = menu_number != 0 ? static_cast<uint8_t>(c[kColourMenuKey] & 0x0F) : 0x70;
  return a;
}

namespace {

char screen_display_kind() { return g_ui.display_kind; }

void screen_colours_set(int defaults) {
  if (defaults)
    set_default_attributes(g_ui.display_kind == 'M' ? 'M' : 'C');
  else
    g_attrs = attributes_from_colours(g_settings.colours);
}

}  // namespace

const SettingsNotice kScreenSettingsNotice = {screen_display_kind, screen_colours_set};

void put_char(int row, int column, uint8_t character) {
  if (!on_screen(row, column)) return;
  // Writing also moves the cursor, which is why the status drawing wraps itself in keep_cursor and
  // restore_kept_cursor.
  set_cursor(row, column);
  cell_at(row, column) = Cell{character, g_ui.current_attr};
}

void put_char_repeat(int row, int column, uint8_t character, int count) {
  if (!on_screen(row, column)) return;
  set_cursor(row, column);
  int last = column + count - 1;
  // Clipped at the right edge rather than wrapped: column 78 with count 5 would end at 82 and
  // fills 78 to 80.
  if (last > kScreenCols) last = kScreenCols;
  for (int c = column; c <= last; ++c) cell_at(row, c) = Cell{character, g_ui.current_attr};
}

// Text does not wrap; characters past column 80 are dropped one by one, and the cursor stays on
// the last one drawn.
void put_text(int row, int column, const char* text) {
  for (int i = 0; text[i] != 0; ++i)
    put_char(row, column + i, static_cast<uint8_t>(text[i]));
}

uint8_t read_char_at(int row, int column) {
  if (!on_screen(row, column)) return ' ';
  set_cursor(row, column);
  return cell_at(row, column).ch;
}

void clear_window(int lines, int top, int left, int bottom, int right) {
  // Only the part of the rectangle that lies on the screen is touched.
  if (top < 1) top = 1;
  if (left < 1) left = 1;
  if (bottom > kScreenRows) bottom = kScreenRows;
  if (right > kScreenCols) right = kScreenCols;
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  // Zero, or a count of at least the clipped height, blanks the whole rectangle instead of
  // scrolling it.
  if (lines <= 0 || lines >= height) lines = height;
  for (int r = top; r + lines <= bottom; ++r)
    for (int c = left; c <= right; ++c) cell_at(r, c) = cell_at(r + lines, c);
  for (int r = bottom - lines + 1; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) cell_at(r, c) = Cell{' ', g_ui.current_attr};
}

// Leaves current_attr at the box colour, so text drawn inside needs its own attribute set
// afterwards.
void draw_box(int top, int left, int bottom, int right) {
  g_ui.current_attr = g_attrs.menu;
  clear_window(0, top, left, bottom, right);
  g_ui.current_attr = g_attrs.box;
  int width = right - left - 1;
  for (int r = top + 1; r < bottom; ++r) {
    put_char(r, left, 186);
    put_char(r, right, 186);
  }
  if (width > 0) {
    put_char_repeat(top, left + 1, 205, width);
    put_char_repeat(bottom, left + 1, 205, width);
  }
  put_char(top, left, 201);
  put_char(top, right, 187);
  put_char(bottom, left, 200);
  put_char(bottom, right, 188);
}

void save_window(int top, int left, int bottom, int right, uint8_t* buffer) {
  int i = 0;
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      // Off-screen cells are stored as blanks so that the buffer keeps the full size and layout
      // restore_window expects.
      Cell cell = on_screen(r, c) ? cell_at(r, c) : Cell{' ', 0x07};
      buffer[i++] = cell.ch;
      buffer[i++] = cell.attr;
    }
  }
}

void restore_window(int top, int left, int bottom, int right, const uint8_t* buffer) {
  int i = 0;
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      if (on_screen(r, c)) cell_at(r, c) = Cell{buffer[i], buffer[i + 1]};
      // Advances for skipped cells too, keeping the buffer in step with the rectangle; the bounds
      // must be those given to save_window.
      i += 2;
    }
  }
}

// Callers count from 1, the console grid from 0. An off-screen position leaves the cursor where it
// was.
void set_cursor(int row, int column) {
  if (!on_screen(row, column)) return;
  g_screen.cursor_row = row - 1;
  g_screen.cursor_col = column - 1;
}

void get_cursor(int* row, int* column, uint8_t* start_line) {
  *row = g_screen.cursor_row + 1;
  *column = g_screen.cursor_col + 1;
  *start_line = g_screen.cursor_start;
}

// Call while the cursor is visible; otherwise the hidden shape is saved and show_cursor can no
// longer bring it back.
void save_cursor_shape() {
  g_ui.saved_cursor_start = g_screen.cursor_start;
  g_ui.saved_cursor_end = g_screen.cursor_end;
}

void hide_cursor() {
  g_screen.cursor_start = kCursorHidden;
  g_screen.cursor_end = 0;
}

void show_cursor() {
  g_screen.cursor_start = g_ui.saved_cursor_start;
  g_screen.cursor_end = g_ui.saved_cursor_end;
}

KeyCode read_key() { return console_read_key(); }

// Keeps the lock indicators and clock current until a key is waiting, but leaves that key for
// read_key to fetch.
void wait_key() {
  for (;;) {
    update_lock_indicators(0);
    update_clock();
    if (console_key_waiting()) break;
  }
  // A lock key pressed just before the waiting key is shown before that key
  // is handled.
  update_lock_indicators(0);
  // A message therefore stays up until the next key arrives. current_attr is left at the clear
  // colour, so later drawing must set its own.
  if (g_ui.message_pending) {
    KeptCursor kept = keep_cursor();
    g_ui.current_attr = g_attrs.clear;
    clear_window(0, kStatusRow, 1, kStatusRow, kMessageAreaEnd);
    g_ui.message_pending = 0;
    restore_kept_cursor(kept);
  }
}

void beep() { console_bell(); }

// Changes only the stored state; the screen keeps the old bar until draw_key_bar runs.
void reset_key_bar() {
  for (uint16_t& slot : g_ui.key_bar) slot = kLabelNone;
  for (KeyCode& key : g_ui.command_keys) key = 0;
}

void set_key_label(KeyCode f_key, uint16_t label) {
  // Other keys are ignored, since the subtraction below would index outside the bar.
  if (f_key < kKeyF1 || f_key > kKeyF10) return;
  g_ui.key_bar[f_key - kKeyF1] = label;
}

void draw_key_bar() {
  for (int slot = 0; slot < kKeyBarSlots; ++slot) {
    int column = 1 + slot * kKeyBarSlotWidth;
    // The remainder keeps the number to one digit, so the tenth slot, at column 73, reads "F0".
    char number[3] = {'F', static_cast<char>('0' + (slot + 1) % 10), 0};
    g_ui.current_attr = g_attrs.title;
    put_text(kKeyBarRow, column, number);
    uint16_t label = g_ui.key_bar[slot];
    // An index outside the label table is drawn as blank rather than read past its end.
    if (label >= kLabelCount) label = kLabelNone;
    g_ui.current_attr = g_attrs.key_label;
    put_text(kKeyBarRow, column + 2, kKeyLabels[label]);
  }
}

void update_lock_indicators(int forced) {
  uint16_t state = console_shift_state();
  // Any change in the shift state causes a redraw; forced redraws even when nothing changed.
  if (!forced && state == g_ui.last_lock_state) return;
  g_ui.last_lock_state = state;
  KeptCursor kept = keep_cursor();
  g_ui.current_attr = g_attrs.title;
  // The blanks are as wide as the word, so they erase it when the lock goes off.
  put_text(kStatusRow, kCapsColumn, (state & kShiftCaps) ? "CAPS" : "    ");
  put_text(kStatusRow, kNumColumn, (state & kShiftNum) ? "NUM" : "   ");
  restore_kept_cursor(kept);
}

void update_clock() {
  DosDateTime now;
  get_dos_date_time(&now);
  char time[6] = "00:00";
  put_two_digits(time, now.hour);
  put_two_digits(time + 3, now.minute);
  // The comparison covers all six bytes, so an emptied last_clock never matches. The date is
  // redrawn only along with a new minute, which also covers midnight.
  if (std::memcmp(time, g_ui.last_clock, sizeof time) == 0) return;
  std::memcpy(g_ui.last_clock, time, sizeof time);
  char date[9] = "00/00/00";
  put_two_digits(date, now.month);
  put_two_digits(date + 3, now.day);
  put_two_digits(date + 6, now.year % 100);
  KeptCursor kept = keep_cursor();
  g_ui.current_attr = g_attrs.emphasis;
  put_text(kClockRow, kDateColumn, date);
  put_text(kClockRow, kTimeColumn, time);
  restore_kept_cursor(kept);
}
