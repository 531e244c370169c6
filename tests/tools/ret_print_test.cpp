// zi93-ret print: a saved return printed headless through the whole-return
// job in each mode, from small print files written by the test.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/commands.h"
#include "support/scenario.h"
#include "support/temp_directory.h"

namespace {

CommandRun run_ret(const ProgramDirectory& dir, const std::string& command, const std::vector<std::string>& rest) {
  return run_command(ret_command(dir, command, "R1.NY3", rest) + " 2>>" + shell_quoted(dir.file("stderr.txt")));
}

std::string line_at(int at, const std::string& text) {
  std::string line = std::string(static_cast<size_t>(at), ' ') + text;
  line.resize(80, ' ');
  return line + "\r\n";
}

class RetPrint : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(run_ret(dir_, "new", {"1"}).status, 0);
    ASSERT_EQ(run_ret(dir_, "set", {"taxpayer_last_name=SMITH"}).status, 0);
    // Section 1 with the name at column 7, section 2 with it at column 12.
    dir_.write_file("NY201.P93", std::string("//1\xe4" "1NAME:\xdf\x07\xe1\x01\xdd\xf0") +
                                     "//2\xe4" "1\xdf\x0c\xe1\x01\xdd\xf0");
    dir_.write_file("GXNY201.P93", std::string("//4\xe4" "1\xdf\x03\xe1\x01\xf0"));
  }
  ProgramDirectory dir_;
};

TEST_F(RetPrint, PrintsTheReturnInEveryMode) {
  const std::string name = "SMITH" + std::string(15, ' ');
  const std::string page_end = line_at(0, "") + "\f";
  struct Case {
    const char* mode;
    std::string bytes;
    const char* printer = "1";
  } const kCases[] = {
      {"1", line_at(0, "NAME: " + name) + page_end},
      {"2", line_at(11, name) + page_end},
      // Laser mode is for the laser printers only.
      {"3", line_at(9, name) + page_end, "5"},
      // Graphic: sent as it comes, the value between codes M and L (draft
      // and letter quality of the Epson 9-pin driver).
      {"4", "\r  \x1bx0" + name + "\x1bx1\f"},
  };
  for (const Case& c : kCases) {
    CommandRun run = run_ret(dir_, "print", {"--mode", c.mode, "--printer", c.printer});
    EXPECT_EQ(run.status, 0) << c.mode << dir_.read_file("stderr.txt");
    EXPECT_EQ(run.out, c.bytes) << c.mode;
  }
  // --out writes a file afresh each time; the laser printer's Draft page
  // starts with its codes A and K.
  for (int i = 0; i < 2; ++i) {
    CommandRun run = run_ret(dir_, "print", {"--printer", "5", "--out", dir_.file("out.prn")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_EQ(dir_.read_file("out.prn"), "\x1b(s10H\x1b&l6d0e66F" + line_at(0, "NAME: " + name) + page_end);
}

TEST_F(RetPrint, LaserModeNeedsAnHpPrinter) {
  // Either mode in Laser on each dot-matrix kind is refused before anything
  // is printed; the HP LaserJet and DeskJet print it.
  for (const char* printer : {"1", "2", "3", "4", "5", "6"}) {
    for (const std::vector<std::string>& modes :
         {std::vector<std::string>{"--mode", "3"}, std::vector<std::string>{"--mode", "1", "--other-mode", "3"}}) {
      SCOPED_TRACE(std::string("printer ") + printer + " " + modes.back());
      dir_.remove("stderr.txt");
      std::vector<std::string> rest = modes;
      rest.insert(rest.end(), {"--printer", printer, "--out", dir_.file("out.prn")});
      CommandRun run = run_ret(dir_, "print", rest);
      const bool hp = printer[0] >= '5';
      EXPECT_EQ(run.status, hp ? 0 : 1);
      EXPECT_EQ(dir_.read_file("stderr.txt").find("Laser mode needs an HP LaserJet or DeskJet printer") !=
                    std::string::npos,
                !hp)
          << dir_.read_file("stderr.txt");
      EXPECT_EQ(dir_.exists("out.prn"), hp);
      dir_.remove("out.prn");
    }
  }
}

TEST_F(RetPrint, AMissingLaserFormFailsTheRunOnceTheReturnHasPrinted) {
  // Section 2 brings the page's laser form, then the name.
  dir_.write_file("NY201.P93", std::string("//2\xe4" "1\xf4NOFORM1*\xdf\x0c\xe1\x01\xdd\xf0"));
  const std::vector<std::string> laser = {"--mode", "3", "--printer", "5", "--out", dir_.file("out.prn")};
  CommandRun run = run_ret(dir_, "print", laser);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(dir_.read_file("stderr.txt").find("Error with NOFORM1.HP: Formlith Software not installed"),
            std::string::npos)
      << dir_.read_file("stderr.txt");
  EXPECT_FALSE(dir_.exists("out.prn"));
  dir_.write_file("NOFORM1.HP", "<form>");
  dir_.remove("stderr.txt");
  run = run_ret(dir_, "print", laser);
  EXPECT_EQ(run.status, 0) << dir_.read_file("stderr.txt");
  EXPECT_NE(dir_.read_file("out.prn").find("<form>"), std::string::npos);
  EXPECT_NE(dir_.read_file("out.prn").find("SMITH"), std::string::npos);
}

// --out and --pdf are written whole: on a disk that fills up at a write of
// the print, each holds its earlier file or the whole new one, no temporary
// is left and the run fails with its message; a link planted at either
// name is replaced, and what it points at is never written.
TEST_F(RetPrint, OutAndPdfAreWrittenWholeAndFollowNoLink) {
  const std::vector<std::string> outputs = {"--out", dir_.file("out.prn"), "--pdf", dir_.file("out.pdf")};
  ASSERT_EQ(run_ret(dir_, "print", outputs).status, 0) << dir_.read_file("stderr.txt");
  const std::string printed = dir_.read_file("out.prn");
  const std::string pdf = dir_.read_file("out.pdf");
  ASSERT_FALSE(printed.empty());
  ASSERT_EQ(pdf.rfind("%PDF", 0), 0u);
  // Every write early in the job, then ever fewer of the PDF's many.
  for (int writes = 0;; writes += writes < 8 ? 1 : writes / 2) {
    SCOPED_TRACE(writes);
    ASSERT_LT(writes, 100000);
    dir_.write_file("out.prn", "earlier bytes");
    dir_.write_file("out.pdf", "earlier pdf");
    dir_.remove("stderr.txt");
    std::vector<std::string> rest = outputs;
    rest.insert(rest.end(), {"--writes-left", std::to_string(writes)});
    const int status = run_ret(dir_, "print", rest).status;
    EXPECT_EQ(leftover_temporaries(dir_.file("")), 0);
    if (status == 0) {
      EXPECT_EQ(dir_.read_file("out.prn"), printed);
      EXPECT_EQ(dir_.read_file("out.pdf"), pdf);
      break;
    }
    EXPECT_EQ(status, 1);
    EXPECT_NE(dir_.read_file("stderr.txt"), "");
    EXPECT_EQ(dir_.read_file("out.prn"), "earlier bytes");
    EXPECT_EQ(dir_.read_file("out.pdf"), "earlier pdf");
  }
  dir_.write_file("victim", "not yours");
  for (const char* name : {"out.prn", "out.pdf"}) {
    dir_.remove(name);
    std::filesystem::create_symlink(dir_.file("victim"), dir_.file(name));
  }
  EXPECT_EQ(run_ret(dir_, "print", outputs).status, 0);
  EXPECT_EQ(dir_.read_file("victim"), "not yours");
  EXPECT_EQ(dir_.read_file("out.prn"), printed);
  EXPECT_EQ(dir_.read_file("out.pdf"), pdf);
  // An output in a folder that is not there is refused before anything runs.
  EXPECT_EQ(run_ret(dir_, "print", {"--out", dir_.file("none/out.prn")}).status, 2);
}

TEST_F(RetPrint, AMissingPrintFileOrABadOptionFails) {
  dir_.remove("GXNY201.P93");
  CommandRun run = run_ret(dir_, "print", {"--mode", "4"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(dir_.read_file("stderr.txt").find("Print file for form not found"), std::string::npos);
  // A print that failed leaves no output file that could pass for it.
  EXPECT_EQ(run_ret(dir_, "print", {"--mode", "4", "--out", dir_.file("out.prn"), "--pdf", dir_.file("out.pdf")}).status, 1);
  EXPECT_FALSE(dir_.exists("out.prn"));
  EXPECT_FALSE(dir_.exists("out.pdf"));
  EXPECT_EQ(run_ret(dir_, "print", {"--mode", "5"}).status, 2);
  EXPECT_EQ(run_ret(dir_, "print", {"--other-mode"}).status, 2);
}

}  // namespace

namespace {

// The shipped print files: a resident, a short and a nonresident return,
// each with a supporting form, print whole in every main-form mode.
TEST(RetPrintShipped, EveryMainFormPrintsInEveryMode) {
  ProgramDirectory dir;
  struct Case {
    const char* form;
    std::vector<std::string> values;
  } const kCases[] = {
      {"1", {"taxpayer_last_name=SMITH", "income_line_1=40000", "5.f5_credit_2=100"}},
      {"2", {"taxpayer_last_name=SMITH", "short_income_1=20000"}},
      {"3", {"taxpayer_last_name=SMITH", "residency_status=1", "income_line_1=40000"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.form);
    dir.remove("R1.NY3");
    ASSERT_EQ(run_ret(dir, "new", {c.form}).status, 0);
    ASSERT_EQ(run_ret(dir, "set", c.values).status, 0) << dir.read_file("stderr.txt");
    for (const char* mode : {"1", "2", "3", "4"}) {
      // Laser mode on the laser printer, which it is made for.
      CommandRun run = run_ret(dir, "print", {"--mode", mode, "--other-mode", std::string(mode) == "4" ? "1" : mode,
                                              "--printer", std::string(mode) == "3" ? "5" : "1"});
      EXPECT_EQ(run.status, 0) << "mode " << mode << ": " << dir.read_file("stderr.txt");
      EXPECT_NE(run.out.find('\f'), std::string::npos) << "mode " << mode;
      EXPECT_NE(run.out.find("SMITH"), std::string::npos) << "mode " << mode;
    }
  }
}

}  // namespace
