// The help viewer: a help text read from a help file (or the review report,
// which is read the same way) into the viewer's buffer, and the scrolling
// double-line box on the right of the screen that shows it.
//
// A help text is a sequence of items: '~' ends it, '-' and a byte n make
// the next line anchor n, anything else starts a line that a byte 255 ends.
// Inside a line, 242 count ch repeats ch, the dictionary codes stand for
// their words, and the byte 2 switches between the normal and the
// highlighted attribute. The buffer is the menu text pool, so whoever shows
// help has the menu screens file read again afterwards.
#pragma once
#include <cstdint>

#include "platform/keys.h"

constexpr const char* kFormHelpFile = "ZI93.H93";
constexpr const char* kGeneralHelpFile = "NYSCRN1.H93";
constexpr const char* kPrintingHelpFile = "NYSCRN2.H93";

constexpr int kHelpBufferSize = 8800;
constexpr int kHelpAnchorCount = 25;  // anchors 0..24
constexpr int kHelpHeaderOffsets = 19;
constexpr int kHelpHeaderBytes = kHelpHeaderOffsets * 4;
constexpr int kHelpLastTopic = 18;    // topics are catalogue rows 1..18
constexpr int kHelpPageLines = 20;

// Bytes of the help-text format.
constexpr uint8_t kHelpLineEnd = 255;
constexpr uint8_t kHelpTextEnd = '~';
constexpr uint8_t kHelpAnchorItem = '-';
constexpr uint8_t kHelpHighlight = 2;
constexpr uint8_t kHelpRunEscape = 242;
constexpr uint8_t kHelpWordPrefix = 175;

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

struct HelpViewer {
  uint8_t* text;                    // kHelpBufferSize bytes; each line ends with a 0
  int anchors[kHelpAnchorCount];    // line positions in text
  uint32_t anchors_given;           // bit n: the text set anchor n
  int text_end;                     // position after the last line
  int first_shown;                  // position of the page's first line
};
extern HelpViewer g_help;

// Reads the help text of topic (a catalogue row; 0 = a file without the
// header of topic offsets) from the file, here or on B:. False after
// message 50 (no file) or 51 (no help for the topic).
bool load_help_text(int topic, const char* file_name);

// Shows the loaded text from the anchor (a number outside 0..24 shows from
// the text's start) until Esc, F2 or F10, which it returns.
KeyCode view_help_text(int anchor);

// The text of a stored line as it is shown, without its attributes; a
// byte 2 gives "`" (with the space it draws, where it draws one).
int help_line_text(int position, char* out, int size);

// The position of the line after the one at position.
int next_help_line(int position);

// One viewer key other than the leaving keys: moves the page or beeps.
void move_help_view(KeyCode key);

// Draws the box and the page that starts at g_help.first_shown.
void draw_help_page();

// The position after the last line the page shows.
int help_page_end();

// The row of the position mark for the page now shown.
int help_mark_row();
