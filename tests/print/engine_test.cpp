// The print engine on small print files written by the tests: sections and
// modes, columns and offsets, the commands, underline, the skip rule, a
// missing file, Esc, and print files cut short or pointing past the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "editor/return_fixture.h"
#include "form_lines.h"
#include "platform/bytes.h"
#include "platform/screen_words.h"
#include "print/print_engine.h"
#include "print/print_job.h"
#include "print/print_options.h"
#include "print/print_output.h"
#include "print/printer_driver.h"
#include "print/print_fixture.h"
#include "screens/print_questions_screen.h"
#include "store/return_in_memory.h"
#include "ui/menus.h"

namespace {

using namespace return_test;

// Codes that show themselves in the output: code A sends "{A}" and so on.
std::string visible_driver() {
  std::string text;
  for (char key = 'A'; key <= 'O'; ++key) text += std::string(1, key) + "={" + std::string(1, key) + "}\n";
  return text;
}

std::string spaces(int n) { return std::string(static_cast<size_t>(n), ' '); }

// An 80-column printed line: text at index `at`, CR LF.
std::string line_at(int at, const std::string& text) {
  std::string line = spaces(at) + text;
  line.resize(80, ' ');
  return line + "\r\n";
}

// A page end in the text sections: the line in the buffer (here empty) is
// sent before the form feed.
const std::string kPageEnd = line_at(0, "") + "\f";

class Engine : public ReturnFixture {
 protected:
  void SetUp() override {
    ReturnFixture::SetUp();
    g_print_job.questions = &screen_print_questions();
    clear_control_codes();
    const std::string driver = visible_driver();
    parse_driver_text(reinterpret_cast<const uint8_t*>(driver.data()), driver.size());
    prepare_print_settings("11NN1YNYYYN1YYN1Y");
  }

  // Prints the form (blank, or copy 0 of the return) from the bytes given as
  // its print file; the bytes that reached the output file.
  std::string print(int form, const std::string& file, char main_mode = '1', bool blank = true,
                    const char* file_name = nullptr, int copy = 0) {
    std::string name = file_name ? file_name : std::string(g_return.catalog[form].code) + ".P93";
    if (!file.empty() || !file_name) dir_.write(name, file);
    set_print_option(kOptMainMode, main_mode);
    set_print_option(kOptPrintChoice, blank ? '4' : '1');
    EXPECT_EQ(open_print_output(screen_print_questions()), 0);
    set_print_class(form);
    result_ = print_form_copy(blank ? form : copy);
    close_print_output();
    return dir_.read("R1.LDT");
  }

  int result_ = 0;
};

constexpr char kSection1[] = "//1";
constexpr char kSection2[] = "//2";
constexpr char kSection4[] = "//4";

std::string cmd(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

TEST_F(Engine, DraftDataOnlyAndLaserReadTheirSectionsAtTheirColumns) {
  const std::string file = std::string(kSection1) + cmd({228, '1'}) + "DRAFT" + cmd({221, 240}) +
                           kSection2 + cmd({228, '1', 223, 10}) + "X" + cmd({221, 240}) + kSection4 +
                           cmd({228, '1'}) + "G" + cmd({240});
  EXPECT_EQ(print(1, file, '1'), line_at(0, "DRAFT") + kPageEnd);
  EXPECT_EQ(print(1, file, '2'), line_at(9, "X") + kPageEnd);
  // Laser reads section 2, two columns left of Data Only, plus the offset.
  EXPECT_EQ(print(1, file, '3'), line_at(7, "X") + kPageEnd);
  g_settings.printer.horizontal_offset_value = 4;
  EXPECT_EQ(print(1, file, '3'), line_at(11, "X") + kPageEnd);
  EXPECT_EQ(print(1, file, '2'), line_at(13, "X") + kPageEnd);
  // Graphic mode reads section 4 of the GX file and sends as it comes.
  dir_.write("GXNY201.P93", file);
  EXPECT_EQ(print(1, "", '4', true, "GXNY201.P93"), "G\f");
}

TEST_F(Engine, VerticalOffsetDropsOrAddsLinesAtThePageTop) {
  const std::string file =
      std::string(kSection2) + cmd({228, '1'}) + "a" + cmd({221}) + "b" + cmd({221}) + "c" + cmd({221, 240});
  g_settings.printer.vertical_offset_value = 2;
  EXPECT_EQ(print(1, file, '2'), line_at(0, "c") + kPageEnd);
  g_settings.printer.vertical_offset_value = -2;
  EXPECT_EQ(print(1, file, '2'), "\r\n\r\n" + line_at(0, "a") + line_at(0, "b") + line_at(0, "c") + kPageEnd);
}

TEST_F(Engine, DataOnlyPlacesALineValueAtItsColumn) {
  const int line = line::f1::taxpayer_last_name;
  set_line_text(ref::f1::taxpayer_last_name, "SMITH");
  const std::string file = std::string(kSection2) + cmd({228, '1', 223, 12, 225, line, 221, 240});
  EXPECT_EQ(print(1, file, '2', false), line_at(11, "SMITH" + spaces(15)) + kPageEnd);
}

TEST_F(Engine, CommandsSendCodesRepeatCharactersAndMarkBoxes) {
  set_line_char(ref::f1::filing_status, '2');
  const int status = line::f1::filing_status;
  const std::string file = std::string(kSection1) + cmd({228, '1'}) +
                           cmd({242, '-', 0}) + cmd({242, '=', 2}) +          // one, then three
                           cmd({237}) + "C" + cmd({236}) +                    // codes in the line
                           cmd({226, status, 0, '2', 226, status, 0, '1'}) +  // one box matches
                           cmd({250, status, 0, '2'}) + cmd({221}) +          // never printed
                           cmd({241, 221}) + cmd({222, 255, 240});
  const std::string codes = "{B}C{A}";
  std::string first = "-===" + codes + "X";
  first.resize(80 + 6, ' ');  // six code bytes take no column
  std::string reset = "{A}{M}{D}{F}{J}{K}";
  reset.resize(80 + reset.size(), ' ');
  EXPECT_EQ(print(1, file, '1', false), first + "\r\n" + reset + "\r\n" + "\xde" + kPageEnd);
}

TEST_F(Engine, UnderlineTurnsSpacesIntoRulesOnDotMatrixPrintersOnly) {
  set_print_option(kOptUnderline, 'Y');
  const std::string file = std::string(kSection1) + cmd({228, '1', 238}) + "A B" + cmd({239}) + " C" + cmd({221, 240});
  std::string dot = "{C}A_B{D} C";
  dot.resize(80 + 6, ' ');
  EXPECT_EQ(print(1, file, '1', false), dot + "\r\n" + kPageEnd);
  // A laser printer keeps its spaces; its Draft pages start with codes A, K.
  g_settings.printer.printer_kind = '5';
  std::string hp = "{C}A B{D} C";
  hp.resize(80 + 6, ' ');
  EXPECT_EQ(print(1, file, '1', false), "{A}{K}" + hp + "\r\n" + kPageEnd);
  // With the underline setting off, or on blank forms, the commands do
  // nothing.
  g_settings.printer.printer_kind = '1';
  EXPECT_EQ(print(1, file, '1', true), line_at(0, "A B C") + kPageEnd);
  set_print_option(kOptUnderline, 'N');
  EXPECT_EQ(print(1, file, '1', false), line_at(0, "A B C") + kPageEnd);
}

// A supporting form whose first page holds nothing and whose second page
// holds a value.
class EngineSkip : public Engine {
 protected:
  void SetUp() override {
    Engine::SetUp();
    copy_ = create_attached_copy(kForm);
    ASSERT_GT(copy_, 0);
    make_resident(copy_);
    for (int line = 0; line <= g_return.catalog[kForm].last_line; ++line)
      if ((g_return.form_tables.lines[line].kind & kKindCodeMask) == kKindDollar) {
        amount_line_ = line;
        break;
      }
    ASSERT_GE(amount_line_, 0);
    empty_line_ = amount_line_ + 1;
    put_u32le(g_return.form_tables.lines[amount_line_].value, 12345);
  }
  static constexpr int kForm = 4;
  int copy_ = -1;
  int amount_line_ = -1;
  int empty_line_ = -1;
};

TEST_F(EngineSkip, AnEmptySupportingPageIsSkippedWithoutAFormFeed) {
  const std::string file = std::string(kSection1) + cmd({228, '1'}) + "P1" + cmd({225, empty_line_, 221, 240}) +
                           cmd({228, '2'}) + "P2" + cmd({225, amount_line_, 221, 240});
  const std::string printed = print(kForm, file, '1', false, nullptr, copy_);
  EXPECT_EQ(printed.find("P1"), std::string::npos);
  EXPECT_EQ(printed.substr(0, 2), "P2");
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\f'), 1);
  // With the option off both pages print.
  set_print_option(kOptSkipEmpty, 'N');
  const std::string both = print(kForm, file, '1', false, nullptr, copy_);
  EXPECT_EQ(both.substr(0, 2), "P1");
  EXPECT_EQ(std::count(both.begin(), both.end(), '\f'), 2);
}

TEST_F(EngineSkip, AScanStoppedAtASectionMarkerLeavesTheMarkerToBeRead) {
  // The empty page has no page end before the next section begins: the
  // section's character must not be printed as text.
  const std::string file = std::string(kSection1) + cmd({228, '1'}) + "P1" + cmd({225, empty_line_, 221}) +
                           kSection2 + "data only" + kSection1 + cmd({228, '2'}) + "Q" +
                           cmd({225, amount_line_, 221, 240});
  const std::string printed = print(kForm, file, '1', false, nullptr, copy_);
  EXPECT_EQ(printed.substr(0, 1), "Q") << printed;
}

TEST_F(Engine, MainFormPagesAreNeverSkipped) {
  const std::string file = std::string(kSection1) + cmd({228, '1'}) + "M" + cmd({225, line::f1::federal_agi, 221, 240});
  EXPECT_EQ(print(1, file, '1', false).substr(0, 1), "M");
}

TEST_F(Engine, AMissingPrintFileShowsItsPathAndStopsTheJob) {
  dir_.write("NY201.P93", kSection4);
  set_print_option(kOptMainMode, '4');
  set_print_option(kOptPrintChoice, '4');
  set_print_class(1);
  EXPECT_EQ(print_form_copy(1), kPrintCopyNoFile);
  EXPECT_EQ(trimmed(screen_text(13, 26, 14)), "Error with");
  EXPECT_EQ(screen_text(13, 40, 13), "B:GXNY201.P93");
  EXPECT_EQ(message_text(), message_entry(kMsgNoPrintFile) + 1);
  // In Laser mode the message says the laser forms are not installed.
  set_print_option(kOptMainMode, '3');
  std::remove(dir_.host("NY201.P93").c_str());
  EXPECT_EQ(print_form_copy(1), kPrintCopyNoFile);
  EXPECT_EQ(message_text(), message_entry(kMsgLaserNotInstalled) + 1);
}

TEST_F(Engine, EscStopsTheCopyAtOnceWithoutTheRestOfTheLine) {
  g_fake_console.press_at = 8;
  add_keys({kKeyEsc});
  const std::string file = std::string(kSection1) + cmd({228, '1'}) + "ABCDEFGHIJ" + cmd({221, 240});
  EXPECT_EQ(print(1, file), "");
  EXPECT_EQ(result_, kPrintCopyEsc);
  // Another key is dropped and printing goes on.
  clear_fake_console();
  g_fake_console.press_at = 3;
  add_keys({'x'});
  EXPECT_EQ(print(1, file), line_at(0, "ABCDEFGHIJ") + kPageEnd);
  EXPECT_EQ(result_, kPrintCopyDone);
}

TEST_F(Engine, FilesCutShortOrPointingPastTheLineStayInsideTheBuffer) {
  const std::string start = std::string(kSection1) + cmd({228, '1'});
  const std::string long_code(150, 'c');
  const std::string driver = "A=" + long_code + "\n";
  struct Case {
    const char* what;
    std::string file;
  } const kCases[] = {
      {"column past the buffer", start + cmd({223, 250}) + "XYZ" + cmd({221, 240})},
      {"text past the buffer", start + std::string(300, 'w') + cmd({221, 240})},
      {"codes past the buffer", start + cmd({223, 190, 236, 236, 221, 240})},
      {"repeat past the buffer", start + cmd({242, 'r', 255, 242, 'r', 255, 221})},
      {"name without its end", start + cmd({227}) + "PNAMPNAMPNAMPNAMPNAM"},
      {"laser name without its end", start + cmd({244}) + "FORM"},
      {"ends in a column", start + cmd({223})},
      {"ends in a check box", start + cmd({226, 3, 0})},
      {"ends in a repeat", start + cmd({242, 'x'})},
      {"ends in a page start", cmd({228})},
      {"ends in a word", start + cmd({175})},
      {"ends in a section marker", std::string("//")},
      {"ends after a slash", start + "/"},
  };
  for (const Case& c : kCases) {
    std::string printed = print(1, c.file);
    EXPECT_EQ(result_, kPrintCopyDone) << c.what;
  }
  // The first case: the text stays at the buffer's end, the line is cut at 80.
  EXPECT_EQ(print(1, kCases[0].file), line_at(0, "") + kPageEnd);
  // Long codes shift the line's characters out of the buffer's end.
  parse_driver_text(reinterpret_cast<const uint8_t*>(driver.data()), driver.size());
  std::string printed = print(1, start + "ab" + cmd({236, 236, 221}));
  EXPECT_EQ(printed.size(), 199u + 2);
}

TEST_F(Engine, WordsExpandFromTheDictionary) {
  const std::string file = std::string(kSection1) + cmd({228, '1', 175, 1, ' ', 127, 221, 240});
  std::string expected = std::string(expand_word(1)) + " " + expand_word(127);
  EXPECT_EQ(print(1, file), line_at(0, expected) + kPageEnd);
}

TEST_F(Engine, TheResetSequenceOfEachShippedDriverInGraphicMode) {
  // Graphic mode sends the codes as they come: the bytes are the driver's.
  const std::string file = std::string(kSection4) + cmd({228, '1', 241});
  dir_.write("GXNY201.P93", file);
  for (char kind : {'1', '3', '5'}) {
    const std::string driver = read_host_file(std::string(ZI93_PROGRAM_DIR) + "/" + driver_file_name(kind));
    parse_driver_text(reinterpret_cast<const uint8_t*>(driver.data()), driver.size());
    g_settings.printer.printer_kind = kind;
    std::string expected;
    for (int k : {kCtlA, kCtlM, kCtlD, kCtlF, kCtlJ, kCtlK})
      expected += reinterpret_cast<const char*>(control_code(k));
    EXPECT_EQ(print(1, "", '4', true, "GXNY201.P93"), expected) << kind;
  }
}

}  // namespace

namespace {

using namespace return_test;

TEST_F(Engine, LaserModeCopiesTheLaserFormFileNamedByBaseNameOnly) {
  dir_.write("FORM1.HP", "<form>");
  std::filesystem::create_directory(dir_.host("SUB"));
  dir_.write("SUB/FORM2.HP", "<elsewhere>");
  const std::string file = std::string(kSection2) + cmd({228, '1', 244}) + "FORM1*" + cmd({244}) +
                           "SUB\\FORM2*" + cmd({244}) + "..\\FORM1*" + cmd({240});
  EXPECT_EQ(print(1, file, '3'), "<form>" + kPageEnd);
  // Other modes leave the laser forms out.
  EXPECT_EQ(print(1, file, '2'), kPageEnd);
  // A laser form that is nowhere: message 41, and the page goes on.
  EXPECT_EQ(print(1, std::string(kSection2) + cmd({228, '1', 244}) + "NOFORM*X" + cmd({240}), '3'),
            line_at(0, "X") + "\f");
  EXPECT_EQ(message_text(), message_entry(kMsgLaserNotInstalled) + 1);
}

}  // namespace
