// The help files' reader: a help text read from a help file (or the review
// report, which is read the same way) into the help buffer, and the walk
// through its stored lines as the format reads them. It draws nothing; the
// help viewer (screens/help_viewer.h) shows what it read.
//
// A help text is a sequence of items: '~' ends it, '-' and a byte n make
// the next line anchor n, anything else starts a line that a byte 255 ends.
// Inside a line, 242 count ch repeats ch, the dictionary codes stand for
// their words, and the byte 2 switches between the normal and the
// highlighted attribute. The buffer is the menu text pool, so whoever shows
// help has the menu screens file read again afterwards.
#pragma once
#include <cstdint>

#include "platform/screen_words.h"
#include "store/message_codes.h"

constexpr const char* kFormHelpFile = "ZI93.H93";
constexpr const char* kGeneralHelpFile = "NYSCRN1.H93";
constexpr const char* kPrintingHelpFile = "NYSCRN2.H93";

constexpr int kHelpBufferSize = 8800;
constexpr int kHelpAnchorCount = 25;  // anchors 0..24
constexpr int kHelpHeaderOffsets = 19;
constexpr int kHelpHeaderBytes = kHelpHeaderOffsets * 4;
constexpr int kHelpLastTopic = 18;    // topics are catalogue rows 1..18

// Bytes of the help-text format.
constexpr uint8_t kHelpLineEnd = 255;
constexpr uint8_t kHelpTextEnd = '~';
constexpr uint8_t kHelpAnchorItem = '-';
constexpr uint8_t kHelpHighlight = 2;
constexpr uint8_t kHelpRunEscape = 242;
constexpr uint8_t kHelpWordPrefix = 175;

struct HelpText {
  uint8_t* text;                    // kHelpBufferSize bytes; each line ends with a 0
  int anchors[kHelpAnchorCount];    // line positions in text
  uint32_t anchors_given;           // bit n: the text set anchor n
  int text_end;                     // position after the last line
  int first_shown;                  // where the viewer's page starts; a load starts it at 0
};
extern HelpText g_help;

// Reads the help text of topic (a catalogue row; 0 = a file without the
// header of topic offsets) from the file, here or on B:. Returns 0, or
// kMsgHelpOnHardDrive (no file) or kMsgHelpNotAvailable (no help for the
// topic), with the buffer then as it was. While it reads, the store's
// definition notice shows kWorkingStatus.
MessageCode load_help_text(int topic, const char* file_name);

// The text of a stored line as it is shown, without its attributes; a
// byte 2 gives "`" (with the space it draws, where it draws one).
int help_line_text(int position, char* out, int size);

// The position of the line after the one at position (text_end after the
// last), and of the line before it (0 before the first).
int next_help_line(int position);
int previous_help_line(int position);

// Walks the stored line at position as the format reads it: put(ch) for
// each character shown, toggle() for each switch of the highlight. An
// escape that the line's end cuts short ends the walk and shows nothing of
// itself.
template <typename Put, typename Toggle>
void walk_help_line(int position, Put put, Toggle toggle) {
  const uint8_t* text = g_help.text;
  int p = position;
  while (p < g_help.text_end && text[p] != 0) {
    uint8_t b = text[p];
    if (b == kHelpRunEscape) {
      if (text[p + 1] == 0 || text[p + 2] == 0) return;
      int count = text[p + 1];
      uint8_t ch = text[p + 2];
      for (int i = 0; i < count; ++i) put(ch);
      p += 3;
    } else if (b >= 127 && b <= kHelpWordPrefix) {
      int code = b;
      if (b == kHelpWordPrefix) {
        if (text[p + 1] == 0) return;
        code = text[p + 1];
        p += 2;
      } else {
        p += 1;
      }
      const char* word = expand_word(code);
      for (int i = 0; word[i] != 0; ++i) put(static_cast<uint8_t>(word[i]));
    } else if (b == kHelpHighlight) {
      toggle();
      p += 1;
    } else {
      put(b);
      p += 1;
    }
  }
}
