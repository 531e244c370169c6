// The output channel: the output file's name, the printer check before a
// job, and writes that fail (a full disk, a print command that went away),
// which must stop the job with their message.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>

#include "editor/return_fixture.h"
#include "platform/dosfs.h"
#include "platform/printer.h"
#include "print/print_engine.h"
#include "print/print_job.h"
#include "print/print_options.h"
#include "print/print_output.h"
#include "print/printer_driver.h"
#include "screens/print_questions_screen.h"
#include "support/temp_directory.h"

namespace {

using namespace return_test;

class Output : public ReturnFixture {
 protected:
  void SetUp() override {
    ReturnFixture::SetUp();
    g_print_job.questions = &screen_print_questions();
    clear_control_codes();
    reset_print_engine();
    std::memcpy(g_settings.printer.print_options, "11NN1YNYYNN1YYN1Y", 17);
    g_settings.printer.printer_port = '1';
    for (int port = 1; port <= 4; ++port) map_printer_port(port, nullptr);
    char here[kDosPathMax];
    dos_current_directory(here, kDosPathMax);
    std::strcpy(g_settings.print_dir, here);
    std::memcpy(g_return_id.name, "R1      ", 9);
  }
  void TearDown() override {
    g_dos_writes_left = -1;
    for (int port = 1; port <= 4; ++port) map_printer_port(port, nullptr);
    ReturnFixture::TearDown();
  }
  static std::string message() { return message_text(); }
  static std::string text_of(MessageCode code) { return message_entry(code) + 1; }
};

TEST_F(Output, PrintingToFileNamesTheFileAfterTheReturnAndNeverAsksThePort) {
  std::strcpy(g_settings.print_dir, "C:\\OUT");
  char path[kDosPathMax];
  print_output_path(path);
  EXPECT_STREQ(path, "C:\\OUT\\R1.LDT");
  std::memcpy(g_return_id.name, "TAX     ", 9);
  print_output_path(path);
  EXPECT_STREQ(path, "C:\\OUT\\TAX.LDT");

  // The port is not mapped, so asking it would show message 14.
  set_print_option(kOptPrintToFile, 'Y');
  EXPECT_EQ(printer_ready(screen_print_questions()), 0);
  EXPECT_EQ(message(), "");
}

TEST_F(Output, AFileThatCannotBeCreatedStopsTheJobBeforeItStarts) {
  set_print_option(kOptPrintToFile, 'Y');
  std::strcpy(g_settings.print_dir, (std::string(g_settings.print_dir) + "\\NOWHERE").c_str());
  EXPECT_EQ(open_print_output(screen_print_questions()), kMsgCantCreateTaxFile);
  EXPECT_EQ(message(), text_of(kMsgCantCreateTaxFile));
  EXPECT_EQ(g_print_job.output.to_file, 0);
}

TEST_F(Output, APortThatIsNotReadyIsAskedAgainUntilEsc) {
  set_keys({'x', kKeyEsc});
  EXPECT_EQ(printer_ready(screen_print_questions()), kMsgLeftByUser);
  EXPECT_TRUE(g_fake_console.keys.empty());  // both keys were read
  EXPECT_EQ(message(), text_of(kMsgPrinterNotReady));
  // A mapped port is ready at once.
  map_printer_port(1, dir_.host("printout.prn").c_str());
  set_keys({kKeyEsc});
  EXPECT_EQ(printer_ready(screen_print_questions()), 0);
  EXPECT_EQ(g_fake_console.keys.size(), 1u);  // nothing asked
}

TEST_F(Output, PrintedBytesReachTheMappedPort) {
  map_printer_port(1, dir_.host("printout.prn").c_str());
  ASSERT_EQ(open_print_output(screen_print_questions()), 0);
  EXPECT_EQ(send_text("page"), 1);
  EXPECT_EQ(close_print_output(), 0);
  EXPECT_EQ(dir_.read("printout.prn"), "page");
}

TEST_F(Output, AFullDiskStopsTheJobWithMessage5) {
  set_print_option(kOptPrintToFile, 'Y');
  ASSERT_EQ(open_print_output(screen_print_questions()), 0);
  g_dos_writes_left = 0;
  // A small job fails when its last bytes are handed over: the job's end
  // says it lost its output.
  EXPECT_EQ(send_text("short"), 1);
  EXPECT_EQ(close_print_output(), kMsgDisketteError);
  EXPECT_EQ(message(), text_of(kMsgDisketteError));

  // A page larger than the buffer stops the form copy itself.
  g_dos_writes_left = -1;
  clear_fake_console();
  ASSERT_EQ(open_print_output(screen_print_questions()), 0);
  g_dos_writes_left = 0;
  std::string page = "//1\xe4" "1";
  for (int i = 0; i < 80; ++i) page += "line\xdd";
  dir_.write("NY201.P93", page);
  set_print_option(kOptPrintChoice, '4');
  set_print_class(1);
  EXPECT_EQ(print_form_copy(1), kPrintCopyLost);
  EXPECT_EQ(print_output_lost(), 1);
  EXPECT_EQ(close_print_output(), kMsgDisketteError);
  EXPECT_EQ(message(), text_of(kMsgDisketteError));
}

// Print to file on a disk that fills up at any write of the job: the
// earlier file stays as it was, or the whole new one replaces it, and no
// temporary is left; a link planted at the name is replaced, and what it
// points at is never written.
TEST_F(Output, PrintToFileLeavesTheEarlierFileOrTheWholeNewOne) {
  set_print_option(kOptPrintToFile, 'Y');
  const std::string job(3 * kPrintBufferSize + 100, 'p');
  for (int writes = 0;; ++writes) {
    SCOPED_TRACE(writes);
    ASSERT_LT(writes, 10);
    dir_.write("R1.LDT", "the earlier job");
    clear_fake_console();
    ASSERT_EQ(open_print_output(screen_print_questions()), 0);
    g_dos_writes_left = writes;
    send_bytes(reinterpret_cast<const uint8_t*>(job.data()), static_cast<int>(job.size()));
    const int whole = close_print_output() == 0;
    g_dos_writes_left = -1;
    EXPECT_EQ(leftover_temporaries(dir_.host_root()), 0);
    if (!whole) {
      EXPECT_EQ(dir_.read("R1.LDT"), "the earlier job");
      EXPECT_EQ(message(), text_of(kMsgDisketteError));
      continue;
    }
    EXPECT_EQ(writes, 4);
    EXPECT_EQ(dir_.read("R1.LDT"), job);
    break;
  }
  dir_.write("victim", "not yours");
  unlink(dir_.host("R1.LDT").c_str());
  ASSERT_EQ(symlink(dir_.host("victim").c_str(), dir_.host("R1.LDT").c_str()), 0);
  ASSERT_EQ(open_print_output(screen_print_questions()), 0);
  EXPECT_EQ(send_text("printed"), 1);
  EXPECT_EQ(close_print_output(), 0);
  EXPECT_EQ(dir_.read("victim"), "not yours");
  EXPECT_EQ(dir_.read("R1.LDT"), "printed");
}

TEST_F(Output, APrintCommandThatWentAwayStopsTheJobWithMessage14) {
  map_printer_port(1, "|true");
  ASSERT_EQ(open_print_output(screen_print_questions()), 0);
  int sent = 1;
  for (int i = 0; i < (1 << 20) && sent; ++i) sent = send_byte('x');
  if (sent) sent = flush_print_output();
  EXPECT_EQ(sent, 0);
  EXPECT_EQ(print_output_lost(), 1);
  EXPECT_EQ(message(), text_of(kMsgPrinterNotReady));
  EXPECT_EQ(close_print_output(), kMsgPrinterNotReady);
}

}  // namespace
