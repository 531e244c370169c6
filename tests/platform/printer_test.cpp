// Printer ports: unmapped, a file appended to, and a command fed on its
// standard input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/dosfs.h"
#include "platform/printer.h"
#include "support/temp_directory.h"

namespace {

namespace fs = std::filesystem;

// Drives the printer ports through the targets a mapping string can name: a path appended to, a
// "|command" fed raw bytes, and the "pdf:" and "pdf|" forms, where a renderer draws each job when
// it ends. Most tests map a port, check its status, send bytes with print and call printer_end_job
// before reading the files in dir_. Port mappings and the renderer outlive a single test, so the
// fixture unmaps ports 1 to 4 on both sides, while a test that installs a renderer must clear it
// itself.
class PrinterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = make_temp_directory("zi93-lpt-");
    ASSERT_FALSE(dir_.empty());
    for (int port = 1; port <= 4; ++port) map_printer_port(port, nullptr);
  }
  void TearDown() override {
    for (int port = 1; port <= 4; ++port) map_printer_port(port, nullptr);
    // init_printer_ports reads this variable, so a value left set would map port 2 into a removed
    // folder for a later test.
    unsetenv("ZI93_LPT2");
    fs::remove_all(dir_);
  }
  // A file that cannot be opened reads as "", so missing output fails the comparison.
  std::string read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static int print(int port, const std::string& bytes) {
    // Stops at the first refused byte, with those before it already sent. The cast makes '\xFF' go
    // out as 255 where char is signed.
    for (char c : bytes)
      if (!printer_write(port, static_cast<uint8_t>(c))) return 0;
    return 1;
  }
  std::string dir_;
};

TEST_F(PrinterTest, UnmappedAndInvalidPortsAreNotReady) {
  // 0 and 5 lie just outside the valid range; 1 and 4 are its ends, left unmapped by SetUp.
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
  // The explicit length keeps the bytes after the embedded 0; without it the string would be just
  // "A".
  ASSERT_EQ(print(2, std::string("A\0\xFF\r\n", 5)), 1);
  printer_end_job(2);
  ASSERT_EQ(print(2, "\x0C"), 1);
  printer_end_job(2);
  // 4 old bytes, 5 from the first job and 1 from the second make 10.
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
  EXPECT_EQ(printer_end_job(1), 1);  // waits, so the file is complete
  EXPECT_EQ(read(path), bytes);

  // A command that takes the bytes and then fails loses the job.
  std::string failing = dir_ + "/takes-and-fails";
  // The script drains its input, so the writes succeed and only its exit status, collected by
  // printer_end_job, can reveal the failure.
  std::ofstream(failing) << "#!/bin/sh\ncat >/dev/null\nexit 3\n";
  fs::permissions(failing, fs::perms::owner_all);
  map_printer_port(4, ("|" + failing).c_str());
  ASSERT_EQ(print(4, "A"), 1);
  EXPECT_EQ(printer_end_job(4), 0);

  map_printer_port(2, "|zi93-no-such-command");
  EXPECT_EQ(printer_status(2), kPrinterNotReady);
  EXPECT_EQ(printer_write(2, 'A'), 0);
  map_printer_port(3, "|");
  EXPECT_EQ(printer_status(3), kPrinterNotReady);
}

TEST_F(PrinterTest, ACommandThatStopsReadingFailsTheJobWithoutEndingTheProgram) {
  map_printer_port(1, "|true");
  int failed = 0;
  // How many bytes are accepted before the pipe breaks depends on timing and pipe size, so up to 4
  // MiB are tried.
  for (int i = 0; i < (1 << 22) && !failed; ++i) failed = !printer_write(1, 'x');
  EXPECT_TRUE(failed);
  EXPECT_EQ(printer_status(1), kPrinterNotReady);
  printer_end_job(1);
  // The failure lasts only as long as the job; the mapping itself stays usable.
  EXPECT_EQ(printer_status(1), kPrinterReady);
}

// The stand-in for the PDF drawing: the job's bytes in brackets, handed
// over in three pieces, so each test sees which bytes reached the file;
// "FAIL" in a job fails it.
int bracket_renderer(const uint8_t* bytes, size_t length, PrinterSink sink, void* context) {
  std::string job(reinterpret_cast<const char*>(bytes), length);
  if (job.find("FAIL") != std::string::npos) return 0;
  return sink(context, reinterpret_cast<const uint8_t*>("["), 1) && sink(context, bytes, length) &&
         sink(context, reinterpret_cast<const uint8_t*>("]"), 1);
}

TEST_F(PrinterTest, APdfFolderGetsOneFilePerJobNamedAfterIt) {
  set_printer_job_renderer(nullptr);
  map_printer_port(1, ("pdf:" + dir_).c_str());
  EXPECT_EQ(printer_status(1), kPrinterNotReady);  // nothing to draw with yet
  set_printer_job_renderer(bracket_renderer);
  EXPECT_EQ(printer_status(1), kPrinterReady);

  printer_set_job_name(1, "SMITH   ");
  ASSERT_EQ(print(1, "one"), 1);
  EXPECT_EQ(printer_end_job(1), 1);
  // No new name is set, so this job is SMITH too and gets "-2" because SMITH.pdf exists.
  ASSERT_EQ(print(1, "two"), 1);
  EXPECT_EQ(printer_end_job(1), 1);
  printer_set_job_name(1, "../x");  // a name never leaves the folder
  ASSERT_EQ(print(1, "three"), 1);
  EXPECT_EQ(printer_end_job(1), 1);
  EXPECT_EQ(printer_end_job(1), 1);  // an empty job makes no file
  ASSERT_EQ(print(1, "FAIL"), 1);
  EXPECT_EQ(printer_end_job(1), 0);

  EXPECT_EQ(read(dir_ + "/SMITH.pdf"), "[one]");
  EXPECT_EQ(read(dir_ + "/SMITH-2.pdf"), "[two]");
  EXPECT_EQ(read(dir_ + "/x.pdf"), "[three]");
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) files += entry.is_regular_file();
  EXPECT_EQ(files, 3);  // no half-drawn file left behind

  map_printer_port(2, ("pdf:" + dir_ + "/missing").c_str());
  EXPECT_EQ(printer_status(2), kPrinterNotReady);
  set_printer_job_renderer(nullptr);
}

// A PDF in the folder is written whole: on a disk that fills up at any
// write it is there whole or not at all, never over a file or a link that
// another user planted at its name, and readable as any file made there.
TEST_F(PrinterTest, APdfFolderPublishesOnlyWholeFilesAndFollowsNoLink) {
  set_printer_job_renderer(bracket_renderer);
  map_printer_port(1, ("pdf:" + dir_).c_str());
  printer_set_job_name(1, "TAX");
  for (int writes = 0;; ++writes) {
    SCOPED_TRACE(writes);
    ASSERT_LT(writes, 5);
    ASSERT_EQ(print(1, "job"), 1);
    g_dos_writes_left = writes;
    int delivered = printer_end_job(1);
    g_dos_writes_left = -1;
    EXPECT_EQ(leftover_temporaries(dir_), 0);
    if (!delivered) {
      EXPECT_FALSE(fs::exists(dir_ + "/TAX.pdf"));
      continue;
    }
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(read(dir_ + "/TAX.pdf"), "[job]");
    break;
  }
  const mode_t mask = umask(022);
  umask(mask);
  EXPECT_EQ(static_cast<unsigned>(fs::status(dir_ + "/TAX.pdf").permissions()), 0666u & ~mask);

  std::ofstream(dir_ + "/victim") << "not yours";
  fs::create_symlink(dir_ + "/victim", dir_ + "/TAX-2.pdf");
  ASSERT_EQ(print(1, "two"), 1);
  EXPECT_EQ(printer_end_job(1), 1);
  EXPECT_EQ(read(dir_ + "/victim"), "not yours");
  EXPECT_EQ(read(dir_ + "/TAX-3.pdf"), "[two]");
  set_printer_job_renderer(nullptr);
}

TEST_F(PrinterTest, APdfCommandGetsEachJobOnItsInputAndItsFailureFailsTheJob) {
  set_printer_job_renderer(bracket_renderer);
  std::string script = dir_ + "/lp";
  std::ofstream(script) << "#!/bin/sh\necho \"$@\" >> " << dir_ << "/args\ncat >> " << dir_
                        << "/input\n";
  fs::permissions(script, fs::perms::owner_all);
  map_printer_port(1, ("pdf|" + script + " -d office").c_str());
  EXPECT_EQ(printer_status(1), kPrinterReady);
  ASSERT_EQ(print(1, "job"), 1);
  EXPECT_EQ(printer_end_job(1), 1);
  EXPECT_EQ(read(dir_ + "/args"), "-d office\n");
  EXPECT_EQ(read(dir_ + "/input"), "[job]");

  map_printer_port(2, "pdf|false");
  ASSERT_EQ(print(2, "job"), 1);
  EXPECT_EQ(printer_end_job(2), 0);
  // A PDF that cannot be drawn whole is never handed on: the command is
  // not even started.
  ASSERT_EQ(print(1, "FAIL"), 1);
  EXPECT_EQ(printer_end_job(1), 0);
  EXPECT_EQ(read(dir_ + "/args"), "-d office\n");
  EXPECT_EQ(read(dir_ + "/input"), "[job]");

  // A command that ends without reading loses a job larger than the pipe.
  map_printer_port(3, "pdf|true");
  ASSERT_EQ(print(3, std::string(1 << 20, 'x')), 1);
  EXPECT_EQ(printer_end_job(3), 0);
  map_printer_port(4, "pdf|zi93-no-such-command");
  EXPECT_EQ(printer_status(4), kPrinterNotReady);
  set_printer_job_renderer(nullptr);
}

}  // namespace
