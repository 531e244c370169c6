// The screen primitives over the console grid: clipping, boxes, rectangles,
// the key bar, and the status that wait_key keeps up to date without moving
// the user's cursor.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "support/fake_console.h"
#include "ui/screen.h"

namespace {

// Rows and columns count from 1 here, but cursor_row and cursor_col count from 0: after
// set_cursor(10, 12) they hold 9 and 11.
uint8_t attr_at(int row, int column) { return g_screen.cells[row - 1][column - 1].attr; }

// Compares the cells, the cursor position and the cursor's start line. A change of cursor_end
// alone goes unnoticed.
bool same_screen(const ConsoleScreen& a, const ConsoleScreen& b) {
  return std::memcmp(a.cells, b.cells, sizeof a.cells) == 0 && a.cursor_row == b.cursor_row &&
         a.cursor_col == b.cursor_col && a.cursor_start == b.cursor_start;
}

// Writes the grid directly, so the cursor and the current attribute stay as they were and no
// tested function is involved.
void fill_screen(uint8_t ch, uint8_t attr) {
  for (auto& row : g_screen.cells)
    for (auto& cell : row) cell = Cell{ch, attr};
}

class ScreenLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    install_fake_console();
    reset_console_screen();
    set_default_attributes('C');
    // Comes after the reset, since show_cursor later puts back the shape saved here.
    save_cursor_shape();
    // 0x1E is in none of the default colours, so a cell that has it was drawn with the current
    // attribute.
    g_ui.current_attr = 0x1E;
    g_ui.message_pending = 0;
    // Start values that count as "nothing drawn yet": the first update of the indicators and of
    // the clock then draws.
    g_ui.last_lock_state = 0xFFFF;
    g_ui.last_clock[0] = 0;
    ASSERT_EQ(set_fixed_clock("04/15/94 09:05"), 1);
  }
  void TearDown() override {
    // The fixed time is global state and would carry over into tests that run later.
    remove_fake_console();
    clear_fixed_clock();
  }
};

TEST(DefaultAttributes, TablesOfBothDisplayKinds) {
  set_default_attributes('M');
  // Copied by value, because the next call overwrites g_attrs.
  AttributeSet m = g_attrs;
  set_default_attributes('C');
  AttributeSet c = g_attrs;
  struct Row {
    const char* name;
    uint8_t mono, colour, got_mono, got_colour;
  } rows[] = {
      {"normal", 0x07, 0x17, m.normal, c.normal},       {"clear", 0x00, 0x17, m.clear, c.clear},
      {"emphasis", 0x0F, 0x1F, m.emphasis, c.emphasis}, {"value", 0x07, 0x17, m.value, c.value},
      {"message", 0x07, 0x1B, m.message, c.message},    {"title", 0x0F, 0x1B, m.title, c.title},
      {"box", 0x0F, 0x3F, m.box, c.box},                {"menu", 0x07, 0x30, m.menu, c.menu},
      {"menu key", 0x0F, 0x3F, m.menu_key, c.menu_key},
      {"key label", 0x70, 0x71, m.key_label, c.key_label},
      {"highlight", 0x70, 0x0F, m.highlight, c.highlight},
  };
  // The high digit is the background and the low digit the foreground. 0x17 is light grey on blue;
  // the mono "clear" value 0x00 is black on black.
  for (const Row& r : rows) {
    EXPECT_EQ(r.got_mono, r.mono) << r.name;
    EXPECT_EQ(r.got_colour, r.colour) << r.name;
  }
}

TEST_F(ScreenLayer, WritesUseCurrentAttributeAndClipAtGridEdges) {
  fill_screen('.', 0x07);
  // Columns 78, 79 and 80 take A, B and C; D and E fall off the edge and are dropped.
  put_text(1, 78, "ABCDE");
  EXPECT_EQ(screen_text(1, 77, 4), ".ABC");
  EXPECT_EQ(attr_at(1, 78), 0x1E);
  EXPECT_EQ(screen_text(2, 1, 2), "..");  // nothing wraps onto the next row
  EXPECT_EQ(g_screen.cursor_row, 0);  // cursor on the last character written
  EXPECT_EQ(g_screen.cursor_col, 79);

  // From column 75, six of the 20 characters fit, up to column 80.
  put_char_repeat(3, 75, '=', 20);
  EXPECT_EQ(screen_text(3, 74, 7), ".======");
  EXPECT_EQ(screen_text(4, 1, 1), ".");

  // The calls below all start outside the grid and must change neither the cells nor the cursor.
  // The repeat from column 0 is dropped whole, although its second and third characters would land
  // in columns 1 and 2.
  ConsoleScreen before = g_screen;
  put_char(26, 1, 'X');
  put_char(0, 5, 'X');
  put_text(25, 81, "XYZ");
  put_char_repeat(5, 0, 'X', 3);
  clear_window(0, 30, 90, 40, 100);
  EXPECT_TRUE(same_screen(before, g_screen));
  EXPECT_EQ(read_char_at(1, 79), 'B');
}

TEST_F(ScreenLayer, ClearWindowScrollsUpOrClearsWhole) {
  for (int r = 1; r <= 4; ++r) {
    g_ui.current_attr = 0x07;
    put_text(r, 1, std::string(3, static_cast<char>('0' + r)).c_str());
  }
  g_ui.current_attr = 0x40;
  // The first argument is the number of lines to scroll up, and the rest are top, left, bottom and
  // right. Columns 1 and 2 of rows 1 to 3 move up one row while column 3 stays, so "111" becomes
  // "221" and row 3 becomes "  3".
  clear_window(1, 1, 1, 3, 2);
  EXPECT_EQ(screen_text(1, 1, 3), "221");
  EXPECT_EQ(screen_text(2, 1, 3), "332");
  EXPECT_EQ(screen_text(3, 1, 3), "  3");
  // The freed row takes the current attribute, not that of the text which stood there.
  EXPECT_EQ(attr_at(3, 1), 0x40);
  EXPECT_EQ(screen_text(4, 1, 3), "444");

  // Zero lines means blank the whole window, not leave it as it is.
  clear_window(0, 1, 1, 4, 3);
  for (int r = 1; r <= 4; ++r) EXPECT_EQ(screen_text(r, 1, 3), "   ");
}

TEST_F(ScreenLayer, DrawBoxFramesInBoxAttributeOverMenuInterior) {
  // The '#' background shows if the box writes outside its borders or leaves part of its interior
  // unfilled.
  fill_screen('#', 0x07);
  draw_box(9, 18, 13, 62);
  EXPECT_EQ(g_screen.cells[8][17].ch, 201);
  EXPECT_EQ(g_screen.cells[8][61].ch, 187);
  EXPECT_EQ(g_screen.cells[12][17].ch, 200);
  EXPECT_EQ(g_screen.cells[12][61].ch, 188);
  // In code page 437, 205 is the horizontal and 186 the vertical double line.
  EXPECT_EQ(g_screen.cells[8][30].ch, 205);
  EXPECT_EQ(g_screen.cells[12][30].ch, 205);
  EXPECT_EQ(g_screen.cells[10][17].ch, 186);
  EXPECT_EQ(g_screen.cells[10][61].ch, 186);
  EXPECT_EQ(attr_at(9, 18), g_attrs.box);
  EXPECT_EQ(attr_at(11, 62), g_attrs.box);
  EXPECT_EQ(screen_text(11, 19, 43), std::string(43, ' '));
  EXPECT_EQ(attr_at(11, 40), g_attrs.menu);
  EXPECT_EQ(screen_text(11, 17, 1), "#");
  EXPECT_EQ(screen_text(11, 63, 1), "#");
  EXPECT_EQ(screen_text(8, 18, 1), "#");
}

TEST_F(ScreenLayer, SaveRestoreRoundTripRowAfterRow) {
  // Neighbouring cells get different characters. Cells on one diagonal share a character, so the
  // attribute holds the row number to tell them apart.
  for (int r = 0; r < kScreenRows; ++r)
    for (int c = 0; c < kScreenCols; ++c)
      g_screen.cells[r][c] = Cell{static_cast<uint8_t>('A' + (r + c) % 26), static_cast<uint8_t>(r)};
  ConsoleScreen original = g_screen;
  // Three rows of four cells at two bytes each make 24 bytes. The extra byte at index 24 is a
  // guard that save_window must not overwrite.
  uint8_t buffer[3 * 4 * 2 + 1];
  buffer[sizeof buffer - 1] = 0xEE;
  save_window(10, 20, 12, 23, buffer);
  EXPECT_EQ(buffer[sizeof buffer - 1], 0xEE);
  // Cells are character then attribute, the rows one after another.
  EXPECT_EQ(buffer[0], original.cells[9][19].ch);
  EXPECT_EQ(buffer[1], original.cells[9][19].attr);
  // One row takes 4 * 2 = 8 bytes, so the second row starts at index 8 with no gap.
  EXPECT_EQ(buffer[8], original.cells[10][19].ch);
  EXPECT_EQ(buffer[9], original.cells[10][19].attr);

  g_ui.current_attr = 0x70;
  // Wipes the screen in another colour, so what is found afterwards can come only from the buffer.
  clear_window(0, 1, 1, 25, 80);
  restore_window(10, 20, 12, 23, buffer);
  for (int r = 10; r <= 12; ++r)
    for (int c = 20; c <= 23; ++c) {
      EXPECT_EQ(g_screen.cells[r - 1][c - 1].ch, original.cells[r - 1][c - 1].ch);
      EXPECT_EQ(g_screen.cells[r - 1][c - 1].attr, original.cells[r - 1][c - 1].attr);
    }
  EXPECT_EQ(screen_text(10, 19, 1), " ");
  EXPECT_EQ(screen_text(10, 24, 1), " ");
}

TEST_F(ScreenLayer, CursorShapeHiddenAndShownBack) {
  g_screen.cursor_start = 11;
  g_screen.cursor_end = 12;
  // Replaces the shape saved in SetUp. The order matters: hiding overwrites cursor_start, so the
  // shape has to be saved before that.
  save_cursor_shape();
  hide_cursor();
  EXPECT_EQ(g_screen.cursor_start, kCursorHidden);
  show_cursor();
  EXPECT_EQ(g_screen.cursor_start, 11);
  EXPECT_EQ(g_screen.cursor_end, 12);
  set_cursor(7, 33);
  int row, column;
  uint8_t start;
  get_cursor(&row, &column, &start);
  EXPECT_EQ(row, 7);
  EXPECT_EQ(column, 33);
  EXPECT_EQ(start, 11);
}

TEST_F(ScreenLayer, KeyBarShowsNumbersAndSixCharacterLabels) {
  // Two characters for the key and six for the label give 8 columns, and ten keys fill the 80
  // columns of the row. A shorter or longer label would shift the keys after it.
  for (int i = 0; i < kLabelCount; ++i) EXPECT_EQ(std::strlen(kKeyLabels[i]), 6u) << i;
  // Shows that reset_key_bar empties the command keys as well as the labels.
  g_ui.command_keys[0] = kKeyEnter;
  reset_key_bar();
  EXPECT_EQ(g_ui.command_keys[0], 0);
  set_key_label(kKeyF1, kLabelHelp);
  set_key_label(kKeyF2, kLabelSave);
  set_key_label(kKeyF9, kLabelYes);
  set_key_label(kKeyF10, kLabelNo);
  set_key_label(kKeyF11, kLabelPrint);  // not on the bar
  draw_key_bar();
  EXPECT_EQ(screen_text(25, 1, 80),
            "F1 Help F2 Save F3      F4      F5      F6      F7      F8      F9  Yes F0  No  ");
  EXPECT_EQ(attr_at(25, 1), g_attrs.title);
  EXPECT_EQ(attr_at(25, 2), g_attrs.title);
  EXPECT_EQ(attr_at(25, 3), g_attrs.key_label);
  EXPECT_EQ(attr_at(25, 80), g_attrs.key_label);
  // Column 73 = 9 * 8 + 1 is where the tenth key starts, so it has the colour of a key number.
  EXPECT_EQ(attr_at(25, 73), g_attrs.title);
}

// Caps Lock switched while the program waits: the indicator follows, the
// cursor stays where it was and keeps its visibility.
TEST_F(ScreenLayer, LockIndicatorsFollowShiftStateWithoutMovingCursor) {
  for (bool visible : {true, false}) {
    SCOPED_TRACE(visible ? "cursor visible" : "cursor hidden");
    // Clears what the first round left behind, so it has to come before the script for this round
    // is set.
    clear_fake_console();
    g_fake_console.shift = kShiftNum;
    g_fake_console.keys = {'a'};
    g_fake_console.idle_polls = 4;
    // Caps Lock changes at poll 2, before the four idle polls are over and the key arrives. The
    // indicator can be right only if wait_key refreshes it while it waits.
    g_fake_console.caps_toggle_at = 2;
    g_ui.last_lock_state = 0xFFFF;
    set_cursor(10, 12);
    if (visible) show_cursor();
    else hide_cursor();
    wait_key();
    // NUM is in columns 56 to 58 and CAPS in 60 to 63.
    EXPECT_EQ(screen_text(24, 56, 8), "NUM CAPS");
    EXPECT_EQ(attr_at(24, 60), g_attrs.title);
    EXPECT_EQ(attr_at(24, 56), g_attrs.title);
    EXPECT_EQ(g_screen.cursor_row, 9);
    EXPECT_EQ(g_screen.cursor_col, 11);
    EXPECT_EQ(g_screen.cursor_start == kCursorHidden, !visible);
    EXPECT_EQ(read_key(), 'a');  // wait_key left the key for read_key
  }

  // The state differs from the last one drawn, so both words are blanked without forcing.
  g_fake_console.shift = 0;
  update_lock_indicators(0);
  EXPECT_EQ(screen_text(24, 56, 8), "        ");
  // Unchanged and not forced: nothing is drawn; forced: drawn again.
  put_text(24, 56, "abc?defg");
  update_lock_indicators(0);
  EXPECT_EQ(screen_text(24, 56, 8), "abc?defg");
  update_lock_indicators(1);
  // Column 59 between the two words is never written, so the '?' survives even a forced redraw.
  EXPECT_EQ(screen_text(24, 56, 8), "   ?    ");
}

TEST_F(ScreenLayer, ClockRedrawnOnlyWhenMinuteChangesOrEmptied) {
  set_cursor(5, 5);
  show_cursor();
  // Column 74 lies between the date (66 to 73) and the time (75 to 79). The mark shows that the
  // clock leaves it alone.
  put_char(1, 74, '?');
  // Set again after the mark is drawn, so that the cursor check below concerns update_clock alone.
  set_cursor(5, 5);
  update_clock();
  EXPECT_EQ(screen_text(1, 66, 14), "04/15/94?09:05");
  EXPECT_EQ(attr_at(1, 66), g_attrs.emphasis);
  EXPECT_EQ(attr_at(1, 79), g_attrs.emphasis);
  EXPECT_EQ(g_screen.cursor_row, 4);
  EXPECT_EQ(g_screen.cursor_col, 4);
  EXPECT_NE(g_screen.cursor_start, kCursorHidden);

  // Overwrites the clock, so that a redraw, or the lack of one, can be seen.
  put_text(1, 66, "--------?-----");
  update_clock();
  EXPECT_EQ(screen_text(1, 66, 14), "--------?-----");

  ASSERT_EQ(set_fixed_clock("04/16/94 09:05"), 1);  // same minute, new day
  update_clock();
  // The new date is not shown yet: the minute alone decides, and the date catches up at the next
  // change, to 09:06.
  EXPECT_EQ(screen_text(1, 66, 14), "--------?-----");

  ASSERT_EQ(set_fixed_clock("04/16/94 09:06"), 1);
  update_clock();
  EXPECT_EQ(screen_text(1, 66, 14), "04/16/94?09:06");

  put_text(1, 66, "--------?-----");
  // Emptying the remembered time forces a redraw within the same minute. Code that has overwritten
  // the clock can use this to bring it back.
  g_ui.last_clock[0] = 0;
  update_clock();
  EXPECT_EQ(screen_text(1, 66, 14), "04/16/94?09:06");
}

TEST_F(ScreenLayer, WaitKeyClearsPendingMessageAreaButNotIndicators) {
  g_fake_console.shift = kShiftCaps | kShiftNum;
  g_fake_console.keys = {kKeyF10};
  // Drawn before the wait, so that the check below tells whether clearing the message damages
  // them.
  update_lock_indicators(1);
  g_ui.current_attr = 0x1B;
  put_char_repeat(24, 1, 'm', 53);
  // Columns 54 and 55 lie between the message area and the indicators, and would show a clear that
  // runs too far.
  put_text(24, 54, "xy");
  set_cursor(12, 40);
  hide_cursor();
  // Set by hand, without show_message, so the flag alone makes wait_key clear the row.
  g_ui.message_pending = 1;

  wait_key();
  EXPECT_EQ(g_ui.message_pending, 0);
  EXPECT_EQ(screen_text(24, 1, 53), std::string(53, ' '));
  EXPECT_EQ(attr_at(24, 1), g_attrs.clear);
  EXPECT_EQ(attr_at(24, 53), g_attrs.clear);
  EXPECT_EQ(screen_text(24, 54, 10), "xyNUM CAPS");
  EXPECT_EQ(g_screen.cursor_row, 11);
  EXPECT_EQ(g_screen.cursor_col, 39);
  EXPECT_EQ(g_screen.cursor_start, kCursorHidden);
  EXPECT_EQ(read_key(), kKeyF10);

  // Without a pending message the row is left as it is.
  put_char_repeat(24, 1, 'm', 53);
  // The flag is still 0 from the first wait, so this one must not touch the row.
  g_fake_console.keys = {'z'};
  wait_key();
  EXPECT_EQ(screen_text(24, 1, 53), std::string(53, 'm'));
}

}  // namespace
