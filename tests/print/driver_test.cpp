// Driver files: the text rules into the control code pool, the code modes
// with the user's table, the init string compiler, and the five shipped
// drivers (no forbidden bytes, within the pool, the reset sequence).
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/dosfs.h"
#include "print/printer_driver.h"
#include "settings/settings.h"
#include "support/scenario.h"
#include "support/started_program.h"
#include "ui/messages.h"

namespace {

std::string code_text(int k) { return reinterpret_cast<const char*>(control_code(k)); }

// The pool bytes a code occupies: up to and with its closing 0.
std::string stored_bytes(int k) {
  const uint8_t* p = g_control_codes.codes[k];
  if (!p) return "<none>";
  std::string bytes(reinterpret_cast<const char*>(p), 5);
  for (int i = 5;; ++i) {
    bytes += static_cast<char>(p[i]);
    if (p[i] == 0) break;
  }
  return bytes;
}

void parse(const std::string& text) {
  parse_driver_text(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

class DriverText : public ::testing::Test {
 protected:
  void SetUp() override { clear_control_codes(); }
};

TEST_F(DriverText, LinesGiveTheirCodesByTheTextRules) {
  const std::string esc = "\x1b";
  struct Case {
    const char* what;
    std::string text;
    int code;
    std::string stored;  // the pool bytes of the code, closing 0 included
  } const kCases[] = {
      {"quoted", "B=\"" + esc + "E\"\n", 1, esc + "E" + std::string(4, '\0')},
      {"unquoted", "B=" + esc + "E\n", 1, esc + "E" + std::string(4, '\0')},
      {"spaces after =", "C=   \"-1\"\n", 2, "-1" + std::string(4, '\0')},
      {"CR dropped everywhere", "D=\"" + esc + "\r-0\"\r\n", 3, esc + "-0" + std::string(3, '\0')},
      {"longer than five", "A=\"" + esc + "(s16.67H\"\n", 0, esc + "(s16.67H" + std::string(1, '\0')},
      {"no = takes the line", "E" + esc + "\n", 4, "E" + esc + std::string(4, '\0')},
      {"ends at a quote", "F=ab\"cd\n", 5, "ab" + std::string(4, '\0')},
      {"same key twice: the later", "G=one\nG=two\n", 6, "two" + std::string(3, '\0')},
      {"other keys ignored", "W=80,137\nG=x\n", 6, "x" + std::string(5, '\0')},
      {"a last line without LF is ignored", "H=first\nH=second", 7, "first" + std::string(1, '\0')},
  };
  for (const Case& c : kCases) {
    clear_control_codes();
    parse(c.text);
    EXPECT_EQ(stored_bytes(c.code), c.stored) << c.what;
  }
  // A code the text does not give is empty, whatever it held before.
  clear_control_codes();
  parse("A=abc\nB=def\n");
  parse("B=ghi\n");
  EXPECT_EQ(code_text(0), "");
  EXPECT_EQ(code_text(1), "ghi");
}

TEST_F(DriverText, ACodeThatNoLongerFitsThePoolIsRefusedWhole) {
  // Ten codes of 19 bytes take 200 bytes; the eleventh finds no room.
  std::string text;
  for (char key = 'A'; key <= 'K'; ++key) text += std::string(1, key) + "=" + std::string(19, key) + "\n";
  parse(text);
  EXPECT_EQ(g_control_codes.used, 200);
  EXPECT_EQ(code_text(9), std::string(19, 'J'));
  EXPECT_EQ(g_control_codes.codes[10], nullptr);
  EXPECT_EQ(code_text(10), "");
}

// A copy of the program directory whose only driver is the test's own.
class DriverFile : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_control_codes();
    for (const char* name : {"EPSON9.DRV", "EPSON24.DRV", "IBM9.DRV", "IBM24.DRV", "HP.DRV"}) dir_.remove(name);
    ASSERT_TRUE(enter_host_directory(dir_.path(), saved_));
    PrinterSettings& p = g_settings.printer;
    std::memset(p.control_codes, 0, sizeof p.control_codes);
    p.printer_kind = '1';
    p.code_mode = 'D';
  }
  void TearDown() override { dos_change_directory(saved_); }
  ProgramDirectory dir_;
  char saved_[kDosPathMax] = {};
};

TEST_F(DriverFile, ModeDFillsTheTableAndModeMRebuildsCodesAToKFromIt) {
  PrinterSettings& p = g_settings.printer;
  dir_.write_file("EPSON9.DRV", "A=\"\x1b(s16.67H\"\nB=\"\x0f\"\nL=\"\x1bx1\"\n");
  EXPECT_EQ(read_printer_driver(), 0);
  // Mode D: the whole code is sent, its first five bytes reach the table.
  EXPECT_EQ(code_text(0), "\x1b(s16.67H");
  const int16_t row_a[5] = {27, '(', 's', '1', '6'};
  for (int cell = 0; cell < 5; ++cell) EXPECT_EQ(p.control_codes[0][cell], row_a[cell]) << cell;
  EXPECT_EQ(p.control_codes[1][0], 15);
  EXPECT_EQ(p.control_codes[1][1], 0);

  // Mode M: the table's rows (low 8 bits, up to a 0) are codes A..K; L..O
  // stay the driver's.
  p.code_mode = 'M';
  p.control_codes[0][0] = 27;
  p.control_codes[0][1] = 'P';
  p.control_codes[0][2] = 0;
  p.control_codes[0][3] = 'x';
  p.control_codes[1][0] = 256 + 18;
  EXPECT_EQ(read_printer_driver(), 0);
  EXPECT_EQ(code_text(0), "\x1bP");
  EXPECT_EQ(code_text(1), "\x12");
  EXPECT_EQ(code_text(11), "\x1bx1");
}

TEST_F(DriverFile, AMissingDriverKeepsTheCodesAndStillAppliesTheTable) {
  PrinterSettings& p = g_settings.printer;
  dir_.write_file("EPSON9.DRV", "A=one\nL=ell\n");
  read_printer_driver();
  p.printer_kind = '2';  // EPSON24.DRV is nowhere
  EXPECT_EQ(read_printer_driver(), kMsgNoPrintDriver);
  EXPECT_EQ(code_text(0), "one");
  EXPECT_EQ(code_text(11), "ell");
  p.code_mode = 'M';
  p.control_codes[0][0] = 'Z';
  p.control_codes[0][1] = 0;
  EXPECT_EQ(read_printer_driver(), kMsgNoPrintDriver);
  EXPECT_EQ(code_text(0), "Z");
  EXPECT_EQ(code_text(11), "ell");
}

TEST(InitString, CompilesAsTyped) {
  struct Case {
    const char* text;
    std::string bytes;
  } const kCases[] = {
      {"\\27 E", "\x1b" "E\r"},
      {"\\27E", std::string(1, static_cast<char>((27 * 10 + ('E' - '0')) & 0xFF)) + "\r"},
      {"                                        ", ""},
      {"", ""},
      {"AB", "AB\r"},
      {"\\300", std::string(1, static_cast<char>(300 & 0xFF)) + "\r"},
      {"\\27 & l 1 O", "\x1b&l1O\r"},
      {"\\0 X", std::string(1, '\0') + "X\r"},
  };
  for (const Case& c : kCases) {
    uint8_t out[kInitStringMax + 1];
    int n = compile_init_text(c.text, out);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n)), c.bytes) << c.text;
    EXPECT_EQ(out[n], 0);
  }
  // Forty characters give at most forty bytes and the CR.
  uint8_t out[kInitStringMax + 1];
  EXPECT_EQ(compile_init_text(std::string(40, 'x').c_str(), out), 41);
}

std::string read_program_file(const std::string& name) {
  std::ifstream in(std::string(ZI93_PROGRAM_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(ShippedDrivers, EveryCodeIsCleanFitsThePoolAndTheResetSequenceIsPlain) {
  struct Driver {
    char kind;
    std::string reset;  // codes A, M, D, F, J, K in a row
  } const kDrivers[] = {
      {'1', "\x1bP\x12" "\x1bx0" "\x1b-0" "\x1b" "F" "\x1bW0" "\x1b" "2"},
      {'2', "\x1bP\x12" "\x1bx0" "\x1b-0" "\x1b" "F" "\x1bW0" "\x1b" "2"},
      {'3', "\x12" "\x1bI0" "\x1b-0" "\x1b" "F" "\x1bW0" "\x1b" "A\x0c\x1b" "2"},
      {'4', "\x12" "\x1bI0" "\x1b-0" "\x1b" "F" "\x1bW0" "\x1b" "A\x0c\x1b" "2"},
      {'5', "\x1b(s10H" "\x1b(s1Q" "\x1b&d@" "\x1b(s0B" "\x1b(s10H" "\x1b&l6d0e66F"},
  };
  for (const Driver& d : kDrivers) {
    const std::string name = driver_file_name(d.kind);
    const std::string text = read_program_file(name);
    ASSERT_FALSE(text.empty()) << name;
    clear_control_codes();
    parse(text);
    EXPECT_LE(g_control_codes.used, kControlCodePoolSize) << name;
    std::string reset;
    for (int k = 0; k < kControlCodeCount; ++k) {
      ASSERT_NE(g_control_codes.codes[k], nullptr) << name << " code " << static_cast<char>('A' + k);
      const std::string bytes = code_text(k);
      EXPECT_FALSE(bytes.empty()) << name << " code " << static_cast<char>('A' + k);
      EXPECT_EQ(bytes.find_first_of(std::string("\n\r", 2)), std::string::npos) << name;
    }
    for (int k : {kCtlA, kCtlM, kCtlD, kCtlF, kCtlJ, kCtlK}) reset += code_text(k);
    EXPECT_EQ(reset, d.reset) << name;
  }
  EXPECT_STREQ(driver_file_name('6'), "HP.DRV");
}

}  // namespace
