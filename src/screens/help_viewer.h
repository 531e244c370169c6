// The help viewer: the scrolling double-line box on the right of the
// screen that shows the help text read into the help buffer
// (help/help_file.h), its position mark and its keys.
#pragma once
#include <cstdint>

#include "help/help_file.h"
#include "platform/keys.h"

constexpr int kHelpPageLines = 20;

// The viewer's box and where its parts stand.
constexpr int kHelpBoxTop = 2;
constexpr int kHelpBoxLeft = 22;
constexpr int kHelpBoxBottom = 23;
constexpr int kHelpBoxRight = 80;
constexpr int kHelpFirstRow = 3;
constexpr int kHelpTextColumn = 24;
constexpr int kHelpLastColumn = 79;  // the box's right side stays whole
constexpr int kHelpEndNoticeColumn = 42;
constexpr const char* kHelpEndNotice = " END OF HELP TOPIC ";
constexpr uint8_t kHelpUpMark = 30;
constexpr uint8_t kHelpDownMark = 31;
constexpr uint8_t kHelpPositionMark = 178;

// Shows the loaded text from the anchor (a number outside 0..24 shows from
// the text's start) until Esc, F2 or F10, which it returns.
KeyCode view_help_text(int anchor);

// One viewer key other than the leaving keys: moves the page or beeps.
void move_help_view(KeyCode key);

// Draws the box and the page that starts at g_help.first_shown.
void draw_help_page();

// The position after the last line the page shows.
int help_page_end();

// The row of the position mark for the page now shown.
int help_mark_row();
