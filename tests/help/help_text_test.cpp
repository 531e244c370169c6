// The help text loader and the viewer's page: tiny help files written byte
// by byte, loaded as the program loads them and drawn into the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/return_fixture.h"
#include "platform/bytes.h"
#include "screens/help_viewer.h"

namespace {

using return_test::ReturnFixture;

// Ends the text with the byte 0xFF, the line end of a help file. A text holding a NUL must come in
// as a std::string built with its length, since a plain literal would stop at the NUL.
std::string line(const std::string& text) { return text + "\xFF"; }

// ZI93.H93-style bytes: the 19 offsets, then the topics in order.
std::string with_header(const std::vector<std::pair<int, uint32_t>>& offsets, const std::string& body) {
  // The header is 19 four-byte offsets, 76 bytes, so an offset of 76 points at the first byte of
  // the body. Topic 2 has its offset in bytes 4 to 7. A topic not listed keeps offset 0, which the
  // loader refuses.
  std::string bytes(76, '\0');
  for (auto [topic, offset] : offsets) put_u32le(reinterpret_cast<uint8_t*>(&bytes[(topic - 1) * 4]), offset);
  return bytes + body;
}

class HelpText : public ReturnFixture {
 protected:
  // Each call overwrites T.H93, so a test can load several texts in turn. Topic 0 reads the bytes
  // as a general file with no header; any other topic is looked up through the offsets. The result
  // is 0 or the code of the message that says why nothing was loaded.
  MessageCode load(const std::string& bytes, int topic = 0) {
    dir_.write("T.H93", bytes);
    return load_help_text(topic, "T.H93");
  }
  // The text of row r of the box, columns 24 to 79.
  static std::string row(int r) { return trimmed(screen_text(r, kHelpTextColumn, 56)); }
  // Steps through the buffer from line to line, so it counts the lines stored, not the lines that
  // fit on a page.
  static int lines_loaded() {
    int n = 0;
    for (int p = 0; p < g_help.text_end; p = next_help_line(p)) ++n;
    return n;
  }
};

TEST_F(HelpText, LinesAreDrawnAsTheFormatReadsThem) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> rows;
  } const cases[] = {
      {"dictionary codes and the word prefix", line("\x7F \xAF\x01 \xAF-"), {"of disabled -"}},
      {"a run of one character", line("\xF2\x0A="), {"=========="}},
      {"a highlighted word takes a column each side", line("ab\x02word\x02" "cd"), {"ab word cd"}},
      {"a switch before anything draws no space", line("\x02Title\x02"), {"Title"}},
      {"an anchor item is no line", "-\x03" + line("after"), {"after"}},
      {"an anchor above 24 is ignored", "-\x1E" + line("x"), {"x"}},
      {"an escape cut by the line end draws nothing", line("a\xF2\x05") + line("b\xAF") + line("c"),
       {"a", "b", "c"}},
      {"the word of code 0 draws nothing", line(std::string("a\xAF\0\x01", 4)), {"a\x01"}},
      {"a NUL inside a line is not stored", line(std::string("a\0b", 3)), {"ab"}},
      {"a line end at an item's start is an empty line", "\xFF" + line("b"), {"", "b"}},
      {"a file ending inside a line ends the line and the text", line("a") + "bc", {"a", "bc"}},
      {"the text ends at ~", line("a") + "~" + line("b"), {"a"}},
      {"the file's end after an anchor mark ends the text", line("a") + "-", {"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(0, load(c.bytes));
    EXPECT_EQ(lines_loaded(), static_cast<int>(c.rows.size()));
    g_help.first_shown = 0;
    draw_help_page();
    for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(row(kHelpFirstRow + static_cast<int>(i)), c.rows[i]);
    // The row below the last expected one must be blank. The screen is not cleared between cases,
    // so this also shows that a short text wipes the rows of a longer one drawn before it.
    EXPECT_EQ(row(kHelpFirstRow + static_cast<int>(c.rows.size())), "");
  }
}

TEST_F(HelpText, AHighlightSwitchesTheAttributeOfItsSpaceAndWhatFollows) {
  // The literal is split before "cd" because c and d are hex digits and would be read as part of
  // the \x02 escape.
  ASSERT_EQ(0, load(line("ab\x02word\x02" "cd")));
  draw_help_page();
  const uint8_t normal = g_attrs.menu, high = g_attrs.menu_key;
  // Were the two attributes equal, the comparison below would pass without proving anything.
  ASSERT_NE(normal, high);
  // Two columns of "ab", then five highlighted ones for the opening switch's space and "word",
  // then three normal ones for the closing switch's space and "cd". Each space already has the
  // attribute that its switch turns on.
  const uint8_t expected[] = {normal, normal, high, high, high, high, high, normal, normal, normal};
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(g_screen.cells[kHelpFirstRow - 1][kHelpTextColumn - 1 + i].attr, expected[i]);
  }
}

TEST_F(HelpText, ALongLineIsClippedInsideTheBox) {
  // One line is too long as plain text, the other as a run of 0xC8 = 200 characters; both must
  // stop after the 56 text columns.
  ASSERT_EQ(0, load(line(std::string(70, 'x')) + line("\xF2\xC8y")));
  draw_help_page();
  EXPECT_EQ(row(kHelpFirstRow), std::string(56, 'x'));
  EXPECT_EQ(row(kHelpFirstRow + 1), std::string(56, 'y'));
  // The box's right side stays whole.
  EXPECT_EQ(g_screen.cells[kHelpFirstRow - 1][kHelpBoxRight - 1].ch, 186);
  EXPECT_EQ(g_screen.cells[kHelpFirstRow][kHelpBoxRight - 1].ch, 186);
}

TEST_F(HelpText, TheBoxTrianglesMarkAndEndNotice) {
  std::string text;
  // Thirty lines are more than a page holds, so the first page must not carry the end notice.
  for (int i = 0; i < 30; ++i) text += line("line");
  ASSERT_EQ(0, load(text));
  draw_help_page();
  EXPECT_EQ(g_screen.cells[kHelpBoxTop - 1][kHelpBoxLeft - 1].ch, 201);
  EXPECT_EQ(g_screen.cells[kHelpBoxBottom - 1][kHelpBoxRight - 1].ch, 188);
  EXPECT_EQ(g_screen.cells[2][kHelpBoxLeft - 1].ch, kHelpUpMark);
  EXPECT_EQ(g_screen.cells[21][kHelpBoxLeft - 1].ch, kHelpDownMark);
  EXPECT_EQ(g_screen.cells[3][kHelpBoxLeft - 1].ch, kHelpPositionMark);
  // Until the end is on the page, the notice's 19 columns show the plain double border, 0xCD.
  EXPECT_EQ(screen_text(kHelpBoxBottom, kHelpEndNoticeColumn, 19), std::string(19, '\xCD'));
  move_help_view(kKeyEnd);
  draw_help_page();
  EXPECT_EQ(screen_text(kHelpBoxBottom, kHelpEndNoticeColumn, 19), kHelpEndNotice);
}

TEST_F(HelpText, ThePositionMarkFollowsTheBytesAfterThePage) {
  // 100 lines of 9 characters: 10 bytes each in the buffer.
  std::string text;
  for (int i = 0; i < 100; ++i) text += line("123456789");
  ASSERT_EQ(0, load(text));
  struct Case {
    int first_line;
    int row;
  } const cases[] = {{0, 4}, {1, 7}, {40, 15}, {80, 21}, {99, 21}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_line);
    g_help.first_shown = c.first_line * 10;
    // 3 + 21 x (1 - after / total), within rows 4 to 21.
    EXPECT_EQ(help_mark_row(), c.row);
  }
  // With the page before anchor 1 the mark stays at the top.
  ASSERT_EQ(0, load(line("a") + line("b") + "-\x01" + text));
  // "a" and "b" take two bytes each with their ends, so byte 2 is the start of "b" and anchor 1
  // stands at byte 4.
  g_help.first_shown = 2;
  EXPECT_EQ(help_mark_row(), 4);
  // An empty text has nothing to divide by.
  ASSERT_EQ(0, load(""));
  EXPECT_EQ(g_help.text_end, 0);
  EXPECT_EQ(help_mark_row(), 4);
  draw_help_page();
  EXPECT_EQ(screen_text(kHelpBoxBottom, kHelpEndNoticeColumn, 19), kHelpEndNotice);
}

TEST_F(HelpText, ALongTextIsCutAtTheLastWholeLineThatFits) {
  // 99 characters and the end mark: 100 bytes a line, 88 of them fit.
  std::string text;
  for (int i = 0; i < 89; ++i) text += line(std::string(99, static_cast<char>('A' + i % 26)));
  ASSERT_EQ(0, load(text));
  EXPECT_EQ(lines_loaded(), 88);
  // 88 x 100 bytes fill the buffer exactly: a line that ends on its last byte is still kept.
  EXPECT_EQ(g_help.text_end, kHelpBufferSize);
  // An anchor after the cut stays at the text's start.
  ASSERT_EQ(0, load(text + "-\x05" + line("z")));
  EXPECT_EQ(g_help.anchors[5], 0);
  // Position 0 alone could also be a real anchor at the top; the bit tells the two apart.
  EXPECT_EQ(g_help.anchors_given & (1u << 5), 0u);
}

// The reader shows nothing when it refuses: it returns the message, which
// its caller shows, and leaves the text loaded before as it was.
TEST_F(HelpText, TopicsAreFoundThroughTheHeaderOrRefusedWithTheirMessage) {
  // Nine characters, the line end and the ~ make 11 bytes, so the file ends at 76 + 11 = 87, the
  // first offset past its last byte.
  const std::string body = line("topic two") + "~";
  const std::string before = line("kept") + line("text");
  struct Case {
    const char* name;
    std::string bytes;
    int topic;
    MessageCode result;
  } const cases[] = {
      {"the topic's offset", with_header({{2, 76}}, body), 2, 0},
      {"offset 0: no help", with_header({{2, 76}}, body), 3, kMsgHelpNotAvailable},
      {"an offset into the header", with_header({{2, 40}}, body), 2, kMsgHelpNotAvailable},
      {"an offset at the file's end", with_header({{2, 76 + 11}}, body), 2, kMsgHelpNotAvailable},
      {"an offset past the file's end", with_header({{2, 5000}}, body), 2, kMsgHelpNotAvailable},
      {"topic 19 names no form", with_header({{19, 76}}, body), 19, kMsgHelpNotAvailable},
      {"a header cut short", std::string(40, '\0'), 2, kMsgHelpNotAvailable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Loaded first so that a refusal can be seen to leave these two lines in place; a successful
    // load leaves one.
    ASSERT_EQ(0, load(before));
    g_ui.message_pending = 0;
    clear_window(0, 1, 1, 25, 80);
    EXPECT_EQ(load(c.bytes, c.topic), c.result);
    EXPECT_EQ(g_ui.message_pending, 0);
    EXPECT_EQ(message_text(), "");
    g_help.first_shown = 0;
    draw_help_page();
    EXPECT_EQ(row(kHelpFirstRow), c.result == 0 ? "topic two" : "kept");
    EXPECT_EQ(lines_loaded(), c.result == 0 ? 1 : 2);
  }
  g_ui.message_pending = 0;
  clear_window(0, 1, 1, 25, 80);
  // A file that is not there has its own message, different from that of a topic without help.
  EXPECT_EQ(load_help_text(1, "NONE.H93"), kMsgHelpOnHardDrive);
  EXPECT_EQ(g_ui.message_pending, 0);
  EXPECT_EQ(message_text(), "");
}

TEST_F(HelpText, TheViewerStartsAtItsAnchorAndEndsWithItsKeys) {
  const std::string text = line("before") + "-\x01" + line("one") + "-\x02" + line("two");
  struct Case {
    int anchor;
    const char* top;
  } const starts[] = {{1, "one"}, {2, "two"}, {3, "before"}, {25, "before"}, {-1, "before"}};
  // Anchor 3 is not in the text, and 25 and -1 lie outside the anchors' range; all three fall back
  // to the first line.
  for (const Case& c : starts) {
    SCOPED_TRACE(c.anchor);
    ASSERT_EQ(0, load(text));
    set_keys({kKeyEsc});
    EXPECT_EQ(view_help_text(c.anchor), kKeyEsc);
    EXPECT_EQ(row(kHelpFirstRow), c.top);
  }
  for (KeyCode key : {kKeyF2, kKeyF10}) {
    // Down is used up inside the viewer; the key after it ends the view and is returned to the
    // caller.
    set_keys({kKeyDown, key});
    EXPECT_EQ(view_help_text(1), key);
  }
}

// Up and PgUp from a page before anchor 1, and End on a text shorter than
// a page: the cases that the full key scenario cannot reach.
TEST_F(HelpText, MovesFromBeforeAnchorOneAndOnAShortText) {
  ASSERT_EQ(0, load(line("a") + line("b") + "-\x01" + line("c") + line("d")));
  // Both keys go forward here, to anchor 1 at byte 4, and without a bell.
  for (KeyCode key : {kKeyUp, kKeyPgUp}) {
    g_help.first_shown = 0;
    int bells = g_fake_console.bells;
    move_help_view(key);
    EXPECT_EQ(g_help.first_shown, g_help.anchors[1]);
    EXPECT_EQ(g_fake_console.bells, bells);
  }
  // The whole text fits on one page, so End goes back to byte 0, even though that lies before
  // anchor 1.
  move_help_view(kKeyEnd);
  EXPECT_EQ(g_help.first_shown, 0);
}

}  // namespace
