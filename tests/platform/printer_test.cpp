// Printer ports: unmapped, a file appended to, and a command fed on its
// standard input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/printer.h"

namespace {

namespace fs = std::filesystem;

class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zi93-lpt-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    for (int port = 1; port <= 4; ++port) map_printer_port(port, nullptr);
  }
  void TearDown() override {
    for (int port = 1; port <= 4; ++port) map_printer_port(port, nullptr);
    unsetenv("ZI93_LPT2");
    fs::remove_all(dir_);
  }
  std::string read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static int print(int port, const std::string& bytes) {
    for (char c : bytes)
      if (!printer_write(port, static_cast<uint8_t>(c))) return 0;
    return 1;
  }
  std::string dir_;
};

TEST_F(PrinterTest, UnmappedAndInvalidPortsAreNotReady) {
  for (int port : {0, 1, 4, 5}) {
    EXPECT_EQ(printer_status(port), kPrinterNotReady) << port;
    EXPECT_EQ(printer_write(port, 'A'), 0) << port;
  }
  printer_end_job(5);
}

TEST_F(PrinterTest, AFilePortAppendsEveryJob) {
  std::string path = dir_ + "/lpt.out";
  std::ofstream(path) << "old|";
  setenv("ZI93_LPT2", path.c_str(), 1);
  init_printer_ports();
  EXPECT_EQ(printer_status(1), kPrinterNotReady);
  EXPECT_EQ(printer_status(2), kPrinterReady);
  ASSERT_EQ(print(2, std::string("A\0\xFF\r\n", 5)), 1);
  printer_end_job(2);
  ASSERT_EQ(print(2, "\x0C"), 1);
  printer_end_job(2);
  EXPECT_EQ(read(path), std::string("old|A\0\xFF\r\n\x0C", 10));

  map_printer_port(3, (dir_ + "/no/such/folder/lpt.out").c_str());
  EXPECT_EQ(printer_status(3), kPrinterNotReady);
  EXPECT_EQ(printer_write(3, 'A'), 0);
}

TEST_F(PrinterTest, ACommandPortGetsTheBytesRawAndIsWaitedFor) {
  std::string path = dir_ + "/piped.out";
  map_printer_port(1, ("|dd  of=" + path + " status=none").c_str());
  EXPECT_EQ(printer_status(1), kPrinterReady);
  std::string bytes("\x1B@line\r\n\0\xFF\x0C", 11);
  ASSERT_EQ(print(1, bytes), 1);
  printer_end_job(1);  // waits, so the file is complete
  EXPECT_EQ(read(path), bytes);

  map_printer_port(2, "|zi93-no-such-command");
  EXPECT_EQ(printer_status(2), kPrinterNotReady);
  EXPECT_EQ(printer_write(2, 'A'), 0);
  map_printer_port(3, "|");
  EXPECT_EQ(printer_status(3), kPrinterNotReady);
}

TEST_F(PrinterTest, ACommandThatStopsReadingFailsTheJobWithoutEndingTheProgram) {
  map_printer_port(1, "|true");
  int failed = 0;
  for (int i = 0; i < (1 << 22) && !failed; ++i) failed = !printer_write(1, 'x');
  EXPECT_TRUE(failed);
  EXPECT_EQ(printer_status(1), kPrinterNotReady);
  printer_end_job(1);
  EXPECT_EQ(printer_status(1), kPrinterReady);
}

}  // namespace
