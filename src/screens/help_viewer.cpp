// The help viewer: its page drawing, its position mark and its keys, over
// the text that the help file's reader left in the help buffer.
#include "screens/help_viewer.h"

#include "ui/screen.h"

namespace {

// Stops at position 0 even when fewer than count lines lie before the start, so the result can
// fall ahead of anchor 1; PgUp clamps it for that reason.
int lines_back(int position, int count) {
  for (int i = 0; i < count && position > 0; ++i) position = previous_help_line(position);
  return position;
}

// The top for Home, Up, PgUp and the position mark. A view opened at text position 0 may start
// before it.
int anchor_one() { return g_help.anchors[1]; }

// One stored line at a row, clipped at the box's inner edge. The space that
// a switch draws takes the attribute it switches to.
void draw_help_line(int row, int position) {
  const uint8_t normal = g_attrs.menu;
  const uint8_t highlighted = g_attrs.menu_key;
  bool high = false;
  int column = kHelpTextColumn;
  // The column advances even past the box's edge, so the rest of a long line is dropped instead of
  // overwriting the border.
  auto put = [&](uint8_t ch) {
    if (column <= kHelpLastColumn) put_char(row, column, ch);
    ++column;
  };
  g_ui.current_attr = normal;
  walk_help_line(position, put, [&]() {
    high = !high;
    g_ui.current_attr = high ? highlighted : normal;
    // A switch at the very start of a line draws no space, which keeps the text aligned at its
    // first column.
    if (column > kHelpTextColumn) put(' ');
  });
  g_ui.current_attr = normal;
}

}  // namespace

int help_page_end() {
  int position = g_help.first_shown;
  for (int i = 0; i < kHelpPageLines && position < g_help.text_end; ++i) position = next_help_line(position);
  return position;
}

int help_mark_row() {
  int first = anchor_one();
  if (g_help.first_shown <= first) return kHelpFirstRow + 1;
  int total = g_help.text_end - first;
  if (total <= 0) return kHelpFirstRow + 1;
  int after = g_help.text_end - help_page_end();
  // The mark follows the end of the page, not its start: with total 1000 and 500 left after the
  // page, the row is 3 + 21 * 500 / 1000 = 13. The last page gives 24, which the clamp brings to
  // 21, just above the down arrow on row 22.
  int row = kHelpFirstRow + 21 * (total - after) / total;
  if (row < kHelpFirstRow + 1) row = kHelpFirstRow + 1;
  if (row > kHelpFirstRow + 18) row = kHelpFirstRow + 18;
  return row;
}

void draw_help_page() {
  draw_box(kHelpBoxTop, kHelpBoxLeft, kHelpBoxBottom, kHelpBoxRight);
  int position = g_help.first_shown;
  for (int i = 0; i < kHelpPageLines && position < g_help.text_end; ++i) {
    draw_help_line(kHelpFirstRow + i, position);
    position = next_help_line(position);
  }
  g_ui.current_attr = g_attrs.box;
  put_char(kHelpFirstRow, kHelpBoxLeft, kHelpUpMark);
  put_char(kHelpFirstRow + kHelpPageLines - 1, kHelpBoxLeft, kHelpDownMark);
  put_char(help_mark_row(), kHelpBoxLeft, kHelpPositionMark);
  // position has moved past the last line drawn, so this holds exactly when the page reaches the
  // end of the text.
  if (position >= g_help.text_end) {
    g_ui.current_attr = g_attrs.menu_key;
    put_text(kHelpBoxBottom, kHelpEndNoticeColumn, kHelpEndNotice);
  }
}

void move_help_view(KeyCode key) {
  int& first = g_help.first_shown;
  switch (key) {
    case kKeyHome:
      first = anchor_one();
      break;
    case kKeyUp:
      if (first == anchor_one()) beep();
      else if (first < anchor_one()) first = anchor_one();
      else first = previous_help_line(first);
      break;
    case kKeyPgUp: {
      if (first == anchor_one()) {
        beep();
        break;
      }
      int back = lines_back(first, kHelpPageLines);
      first = back < anchor_one() ? anchor_one() : back;
      break;
    }
    case kKeyEnd:
      // Counting back from the end fills the last page instead of leaving a single line at its
      // top.
      first = lines_back(g_help.text_end, kHelpPageLines);
      break;
    case kKeyDown: {
      int next = next_help_line(first);
      // Refusing here keeps at least one line of text on the page.
      if (next >= g_help.text_end) beep();
      else first = next;
      break;
    }
    case kKeyPgDn: {
      int end = help_page_end();
      if (end >= g_help.text_end) beep();
      else first = end;
      break;
    }
    default:
      beep();
      break;
  }
}

KeyCode view_help_text(int anchor) {
  // The range check comes before the array is read; a number outside it starts at position 0.
  g_help.first_shown = anchor >= 0 && anchor < kHelpAnchorCount ? g_help.anchors[anchor] : 0;
  hide_cursor();
  for (;;) {
    draw_help_page();
    wait_key();
    KeyCode key = read_key();
    if (key == kKeyEsc || key == kKeyF2 || key == kKeyF10) return key;
    move_help_view(key);
  }
}
