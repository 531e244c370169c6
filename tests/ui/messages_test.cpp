// Numbered messages on row 24, status texts that yield to a pending message,
// and the yes/no question box drawn over page 6 of the menu form.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>

#include "platform/console.h"
#include "store/catalog.h"
#include "store/forms.h"
#include "store/return_in_memory.h"
#include "support/fake_console.h"
#include "ui/menus.h"
#include "ui/messages.h"
#include "ui/screen.h"

namespace {

std::deque<KeyCode>& g_keys = g_fake_console.keys;  // then Esc ends a runaway loop
int& g_bells = g_fake_console.bells;

uint8_t attr_at(int row, int column) { return g_screen.cells[row - 1][column - 1].attr; }

class MessageLine : public ::testing::Test {
 protected:
  // set_default_attributes fills g_attrs, so the clear colour is changed after it. Row 24 is
  // filled with 'j' so that a cell left untouched can be told from one that was blanked.
  void SetUp() override {
    install_fake_console();
    reset_console_screen();
    set_default_attributes('C');
    g_attrs.clear = 0x10;  // distinct from the message colour
    g_ui.message_pending = 0;
    for (auto& cell : g_screen.cells[23]) cell = Cell{'j', 0x07};
  }
  void TearDown() override { remove_fake_console(); }
};

// The first character of an entry is the beep digit and the text follows it. Codes 38 and 47 are
// empty, 52 is a lone space, and 49 is the only entry that starts with '0'.
TEST(MessageTable, BeepDigitsAndEmptyEntries) {
  for (int code = 0; code < kMessageCount; ++code) {
    const char* entry = message_entry(static_cast<MessageCode>(code));
    if (code == 38 || code == 47) {
      EXPECT_STREQ(entry, "") << code;
    } else if (code == 52) {
      EXPECT_STREQ(entry, " ");
    } else {
      ASSERT_GT(std::strlen(entry), 1u) << code;
      EXPECT_EQ(entry[0] == '0', code == 49) << code;
      EXPECT_TRUE(entry[0] >= '0' && entry[0] <= '2') << code;
    }
  }
  // kMessageCount is one past the last code checked above, and it gives an empty string.
  EXPECT_STREQ(message_entry(kMessageCount), "");
  EXPECT_STREQ(message_entry(kMsgPrinterNotReady), "2Printer not ready. Correct and press any key.");
  EXPECT_STREQ(message_entry(kMsgBadDate), "2Bad date format. Enter as MM-DD-YY (04-15-94)");
  EXPECT_STREQ(message_entry(kMsgHelpNotAvailable), "1Help not available for this topic");
  EXPECT_STREQ(message_entry(44), "1Not enough memory to link to the forms service");
  EXPECT_STREQ(message_entry(46), "1Forms service not installed");
  EXPECT_STREQ(message_entry(kMsgLaserNeedsHp), "1Laser mode needs an HP LaserJet or DeskJet printer");
}

// A message owns columns 1 to 53: two blanks, the text from column 3, then blanks. "Invalid value"
// takes columns 3 to 15 and 38 blanks follow, while columns 54 to 80 keep their 'j'. The beep
// digit itself is not shown.
TEST_F(MessageLine, ShowMessageClearsAreaWritesTextAndBeepsByDigit) {
  struct Case {
    MessageCode code;
    int bells;
    const char* shown;
  } cases[] = {
      {49, 0, "Updating DCNs..."},
      {kMsgInvalidValue, 1, "Invalid value"},
      {kMsgProgramDisk, 1, "Program disk not in B: or not installed"},
      {52, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    for (auto& cell : g_screen.cells[23]) cell = Cell{'j', 0x07};
    g_bells = 0;
    g_ui.message_pending = 0;
    show_message(c.code);
    int length = static_cast<int>(std::strlen(c.shown));
    EXPECT_EQ(screen_text(24, 1, 2), "  ");
    EXPECT_EQ(attr_at(24, 1), g_attrs.clear);
    EXPECT_EQ(screen_text(24, 3, length), c.shown);
    if (length > 0) {
      EXPECT_EQ(attr_at(24, 3), g_attrs.message);
    }
    EXPECT_EQ(screen_text(24, 3 + length, 51 - length), std::string(51 - length, ' '));
    EXPECT_EQ(screen_text(24, 54, 27), std::string(27, 'j'));
    EXPECT_EQ(g_bells, c.bells);
    EXPECT_EQ(g_ui.message_pending, 1);
  }
}

// While a message is pending, show_status and clear_status leave the row as it is. wait_key ends
// that: it resets the flag and blanks the 53 columns, after which a status is drawn again.
TEST_F(MessageLine, PendingMessageHoldsOffStatusUntilNextKey) {
  show_message(kMsgDiskDriveError);
  std::string shown = screen_text(24, 1, 80);
  show_status("Loading tax return...");
  clear_status();
  EXPECT_EQ(screen_text(24, 1, 80), shown);

  g_keys = {'x'};
  wait_key();
  EXPECT_EQ(g_ui.message_pending, 0);
  EXPECT_EQ(screen_text(24, 1, 53), std::string(53, ' '));

  show_status("Reading directory...");
  EXPECT_EQ(screen_text(24, 3, 20), "Reading directory...");
  // Status text has the message colour with the top attribute bit flipped, which tells the two
  // apart.
  EXPECT_EQ(attr_at(24, 3), g_attrs.message ^ 0x80);
  clear_status();
  // clear_status blanks 79 columns, more than the 53 of a message, and leaves column 80 alone.
  EXPECT_EQ(screen_text(24, 1, 79), std::string(79, ' '));
  EXPECT_EQ(attr_at(24, 79), g_attrs.clear);
  EXPECT_EQ(screen_text(24, 80, 1), "j");
}

// Page 6 of a menu definition built in memory: the question's record and a
// fixed text under it.
class QuestionBox : public MessageLine {
 protected:
  void SetUp() override {
    MessageLine::SetUp();
    std::memset(&g_return.menu_tables.records, 0, sizeof g_return.menu_tables.records);
    std::memset(g_return.catalog[kMenuForm].page_first_record, 0, 31);
    std::memset(g_return.catalog[kMenuForm].page_first_line, 0, 31);
    std::memset(g_return.store.menu_flags, 0, sizeof g_return.store.menu_flags);
    // Page 6 ends where page 7 starts, so with 2 there it has records 0 and 1. The later pages
    // start at 2 as well, which leaves them empty.
    for (int p = 7; p < 31; ++p) g_return.catalog[kMenuForm].page_first_record[p] = 2;
    g_return.catalog[kMenuForm].page_first_record[6] = 0;
    g_return.catalog[kMenuForm].last_record = 1;
    g_return.catalog[kMenuForm].last_line = 0;
    std::strcpy(placeholder_, "?");
    std::strcpy(footer_, "F9 / F10");
    g_return.menu_tables.records[0] = ScreenRecord{0x80 | 11, 1, placeholder_};
    g_return.menu_tables.records[1] = ScreenRecord{0x80 | 12, 36, footer_};
    // Not 0, so that a test can see ask_yes_no reset it.
    g_menu_position = 5;
  }
  char placeholder_[2];
  char footer_[9];
};

// The question runs from column 20 to 59; with a space on each side it fills 19 to 60, between the
// box sides at 18 and 62. Its record was set up at column 1, so the 20 found there shows that the
// call moved it.
TEST_F(QuestionBox, FortyCharacterQuestionIsCentredInItsBox) {
  const std::string question = "Delete the forms marked on this return?!";
  ASSERT_EQ(question.size(), 40u);
  g_keys = {'y'};
  EXPECT_EQ(ask_yes_no(question.c_str()), 1);

  EXPECT_EQ(g_screen.cells[8][17].ch, 201);   // row 9, column 18
  EXPECT_EQ(g_screen.cells[8][61].ch, 187);   // row 9, column 62
  EXPECT_EQ(g_screen.cells[12][17].ch, 200);  // row 13, column 18
  EXPECT_EQ(g_screen.cells[12][61].ch, 188);  // row 13, column 62
  EXPECT_EQ(g_return.menu_tables.records[0].column, 20);
  EXPECT_EQ(screen_text(11, 19, 42), " " + question + " ");
  EXPECT_EQ(attr_at(11, 20), g_attrs.menu);
  EXPECT_EQ(screen_text(12, 36, 8), "F9 / F10");
  // Each function key has eight columns of row 25, so F9 starts at 65 and F10, shown as F0, at 73.
  EXPECT_EQ(screen_text(25, 65, 16), "F9  Yes F0  No  ");
  EXPECT_EQ(screen_text(25, 1, 8), "F1      ");
  EXPECT_EQ(g_ui.key_bar[kKeyF9 - kKeyF1], kLabelYes);
  EXPECT_EQ(g_ui.key_bar[kKeyF10 - kKeyF1], kLabelNo);
  EXPECT_EQ(g_ui.page_keys_move, 0);
  EXPECT_EQ(g_menu_position, 0);
}

// One key settles the question. 'Y', 'y' and F9 give 1 and the other keys here give 0; a key that
// is no proper answer also rings the bell once, but is not asked for again.
TEST_F(QuestionBox, AnswerKeys) {
  struct Case {
    KeyCode key;
    int answer;
    int bells;
  } cases[] = {
      {'Y', 1, 0},      {'y', 1, 0},       {kKeyF9, 1, 0},   {'N', 0, 0},      {'n', 0, 0},
      {kKeyEsc, 0, 0},  {kKeyF10, 0, 0},   {'X', 0, 1},      {kKeyEnter, 0, 1}, {kKeyF1, 0, 1},
  };
  for (const Case& c : cases) {
    g_keys = {c.key};
    g_bells = 0;
    EXPECT_EQ(ask_yes_no("Save changes?"), c.answer) << c.key;
    EXPECT_EQ(g_bells, c.bells) << c.key;
    EXPECT_TRUE(g_keys.empty()) << c.key;
  }
}

TEST_F(QuestionBox, PendingMessageIsClearedByTheAnswer) {
  show_message(kMsgInvalidValue);
  g_keys = {'n'};
  EXPECT_EQ(ask_yes_no("Exit?"), 0);
  EXPECT_EQ(g_ui.message_pending, 0);
  EXPECT_EQ(screen_text(24, 1, 53), std::string(53, ' '));
}

}  // namespace
