// The help and message sources: the bytes they compile to, and the text the
// viewer would misread, which the compiler refuses with its line.
#include <gtest/gtest.h>

#include <string>

#include "datac_fixture.h"
#include "platform/bytes.h"

namespace {

// Holds the outcome of either parser, with the messages kept beside the compiled data so that a
// failed check can print them.
template <typename Compiled>
struct Result {
  int ok = 0;
  Compiled compiled;
  Diagnostics diag;
};

// Stops after parsing. A test that needs the bytes of the file passes the compiled part to
// build_help_file itself.
Result<CompiledHelp> compile_help(const std::string& source) {
  Result<CompiledHelp> r;
  r.ok = parse_help_source("h.src", split_source_lines(source), &r.compiled, &r.diag);
  return r;
}

Result<CompiledMessages> compile_messages(const std::string& source) {
  Result<CompiledMessages> r;
  r.ok = parse_message_source("m.src", split_source_lines(source), &r.compiled, &r.diag);
  return r;
}

// Each text line ends in 255 and the file in "~". The anchor becomes "-" and its number, which is
// why a text line that starts with "-" needs the prefix. The "~2" within a line needs none, since
// only the first character of a line can be taken for a mark.
TEST(HelpSource, GeneralTextCompilesToItemsWithTheDictionary) {
  Result<CompiledHelp> r = compile_help(
      "help general 1\n"
      "# a comment\n"
      "anchor 3\n"
      "|the tax\n"
      "|\n"
      "|-1 and ~2\n"
      "|a `zip` here\n"
      "|`Zulu`\n");
  ASSERT_EQ(r.ok, 1) << r.diag.text;
  EXPECT_EQ(r.compiled.general, 1);
  // Words become their codes; an empty line is one space; a line starting
  // with "-" or "~" gets the word prefix; "`" is the byte 2.
  EXPECT_EQ(build_help_file(r.compiled), bytes({'-', 3, 147, ' ', 157, 0xFF, ' ', 0xFF, 175, '-', '1', ' ', 148, ' ',
                                            '~', '2', 0xFF, 'a', ' ', 2, 'z', 'i', 'p', 2, ' ', 172, 0xFF, 2, 'Z',
                                            'u', 'l', 'u', 2, 0xFF, '~'}));
}

// The header has 19 offsets of four bytes, so topic 2 starts at 76. Its anchor, letter, end byte
// and closing "~" take 5 bytes, which puts topic 18 at 81. Topic 18 has no anchor and takes 3
// bytes.
TEST(HelpSource, TopicsGetTheirOffsetsAndTheRestStayZero) {
  Result<CompiledHelp> r = compile_help("help topics\ntopic 2\nanchor 1\n|x\ntopic 18\n|y\n");
  ASSERT_EQ(r.ok, 1) << r.diag.text;
  std::string file = build_help_file(r.compiled);
  ASSERT_EQ(file.size(), 76u + 5 + 3);
  const uint8_t* header = reinterpret_cast<const uint8_t*>(file.data());
  for (int topic = 1; topic <= 19; ++topic) {
    uint32_t expected = topic == 2 ? 76 : topic == 18 ? 81 : 0;
    EXPECT_EQ(get_u32le(header + (topic - 1) * 4), expected) << topic;
  }
  EXPECT_EQ(file.substr(76), bytes({'-', 1, 'x', 0xFF, '~', 'y', 0xFF, '~'}));
  // The anchors of a topic are a bit set in which anchor n sets bit n.
  EXPECT_EQ(r.compiled.anchors[2], 1 << 1);
}

TEST(HelpSource, RefusesWhatTheViewerWouldMisread) {
  // One character more than a line of 56. The case with the highlight comes to 58 columns: 55
  // letters, the x and two switches.
  const std::string wide(57, 'w');
  struct Case {
    const char* name;
    std::string source;
    int error;
    int line;
  } const cases[] = {
      {"a line wider than the box", "help general 2\n|" + wide + "\n", kErrHelpText, 2},
      {"a highlight switch takes a column", "help general 2\n|" + std::string(55, 'w') + "`x`\n", kErrHelpText, 2},
      {"the character of code 2", "help general 2\n|a \xE2\x98\xBB b\n", kErrHelpText, 2},
      {"a tab", "help general 2\n|a\tb\n", kErrHelpText, 2},
      {"an anchor above 24", "help general 2\nanchor 25\n|x\n", kErrAnchor, 2},
      {"an anchor given twice", "help general 2\nanchor 1\n|x\nanchor 1\n|y\n", kErrAnchor, 4},
      {"an anchor with no line after it", "help topics\ntopic 1\n|x\nanchor 2\ntopic 2\n|y\n", kErrAnchor, 4},
      {"a topic for no form", "help topics\ntopic 19\n|x\n", kErrTopic, 2},
      {"a topic given twice", "help topics\ntopic 3\n|x\ntopic 3\n|y\n", kErrTopic, 4},
      {"text before the first topic", "help topics\n|x\n", kErrDirective, 2},
      {"a topic in a general file", "help general 1\ntopic 1\n", kErrSyntax, 2},
      {"an unknown help file", "help general 3\n", kErrDirective, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<CompiledHelp> r = compile_help(c.source);
    EXPECT_EQ(r.ok, 0);
    EXPECT_NE(r.diag.text.find("h.src:" + std::to_string(c.line) + ": error " + std::to_string(c.error) + ":"),
              std::string::npos)
        << r.diag.text;
  }
}

TEST(HelpSource, ATopicMustFitTheViewersBuffer) {
  // 54 characters (no runs, no words) and the end byte: 55 bytes, 160 of
  // them make 8800.
  std::string row = "|";
  // Neighbouring characters always differ, so no run is shortened and each row keeps its full
  // size.
  for (int i = 0; i < 54; ++i) row += i % 2 ? 'z' : 'x';
  row += "\n";
  std::string fits = "help topics\ntopic 1\n";
  for (int i = 0; i < 160; ++i) fits += row;
  EXPECT_EQ(compile_help(fits).ok, 1);
  // A single short line on top of the full topic is enough to be refused, which pins the limit
  // from both sides.
  Result<CompiledHelp> over = compile_help(fits + "|x\n");
  EXPECT_EQ(over.ok, 0);
  EXPECT_NE(over.diag.text.find("error 44"), std::string::npos) << over.diag.text;
}

// A code need not be a number, as PEN-1 shows, and leading spaces of a text line are kept. Lines
// end in a bare newline, unlike the CR LF of the catalogue file.
TEST(MessageSource, CompilesToKeyLinesAndText) {
  Result<CompiledMessages> r = compile_messages("messages\nmessage 001\n|FIRST\n|  second\nmessage PEN-1\n|PENALTY\n");
  ASSERT_EQ(r.ok, 1) << r.diag.text;
  EXPECT_EQ(build_message_file(r.compiled), "#001\nFIRST\n  second\n#PEN-1\nPENALTY\n");
}

// The report tells a key line from text by its leading "#", so a text line may not start with one.
// A tilde is refused within a line too, where the help text allows it. The last case is reported
// at the message that has no text, not at the next one that reveals it.
TEST(MessageSource, RefusesTextTheReportWouldMisread) {
  struct Case {
    const char* name;
    const char* source;
    int line;
  } const cases[] = {
      {"a leading minus", "messages\nmessage 001\n|-5 dollars\n", 3},
      {"a leading tilde", "messages\nmessage 001\n|~ends\n", 3},
      {"a leading hash", "messages\nmessage 001\n|#002\n", 3},
      {"a character above }", "messages\nmessage 001\n|a ~ b\n", 3},
      {"a character outside ASCII", "messages\nmessage 001\n|caf\xC3\xA9\n", 3},
      {"an empty line", "messages\nmessage 001\n|\n", 3},
      {"a line over 56 characters",
       "messages\nmessage 001\n|123456789012345678901234567890123456789012345678901234567\n", 3},
      {"a code given twice", "messages\nmessage 001\n|a\nmessage 001\n|b\n", 4},
      {"a code with a space's worth of junk", "messages\nmessage 0#1\n|a\n", 2},
      {"a message without text", "messages\nmessage 001\nmessage 002\n|b\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<CompiledMessages> r = compile_messages(c.source);
    EXPECT_EQ(r.ok, 0);
    // Only the line is compared; the error code is left open.
    EXPECT_NE(r.diag.text.find("m.src:" + std::to_string(c.line) + ": error"), std::string::npos) << r.diag.text;
  }
}

}  // namespace
