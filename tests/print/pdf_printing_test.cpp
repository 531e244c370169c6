// Printing a return on today's printers: the shipped print files of a
// return with figures in it, printed as PDF headless and from the print
// menu, to a folder and through a print command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "print/pdf_fixture.h"
#include "support/commands.h"
#include "support/scenario.h"
#include "support/temp_directory.h"

namespace {

namespace fs = std::filesystem;

int run_ret(const ProgramDirectory& dir, const std::string& command, const std::vector<std::string>& rest) {
  return run_command(ret_command(dir, command, "R1.NY3", rest) + " >/dev/null 2>>" +
                     shell_quoted(dir.file("stderr.txt")))
      .status;
}

// What an Epson 9-pin printer puts on paper from the bytes of a Draft print:
// the pages between form feeds, the lines between CR LF, without the
// driver's codes (ESC and a letter, with one argument byte after "-", "W",
// "x" and "C"; DC2 and SI).
std::vector<std::string> epson_draft_pages(const std::string& raw) {
  std::vector<std::string> pages;
  std::string page;
  for (size_t i = 0; i < raw.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c == 27 && i + 1 < raw.size()) {
      char command = raw[++i];
      if (command == '-' || command == 'W' || command == 'x' || command == 'C') ++i;
      continue;
    }
    if (c == '\f') {
      // A text reader starts a page at its first printed line.
      std::string text = pdf_test_trimmed(page);
      pages.push_back(text.substr(std::min(text.find_first_not_of('\n'), text.size())));
      page.clear();
    } else if (c == '\n') {
      page += '\n';
    } else if (c != '\r' && c != 18 && c != 15) {
      page += pdf_test_utf8(std::string(1, static_cast<char>(c)));
    }
  }
  return pages;
}

class PdfPrinting : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(run_ret(dir_, "new", {"1"}), 0);
    ASSERT_EQ(run_ret(dir_, "set", {"taxpayer_first_name=MARY A", "taxpayer_last_name=SMITH",
                                    "filing_status=1", "income_line_1=1234567.89"}),
              0)
        << dir_.read_file("stderr.txt");
  }
  ProgramDirectory dir_;
};

TEST_F(PdfPrinting, ADraftPrintReadsBackAsTheTextThatWasPrinted) {
  ASSERT_EQ(run_ret(dir_, "print", {"--mode", "1", "--printer", "1", "--out", dir_.file("draft.prn"),
                                    "--pdf", dir_.file("draft.pdf")}),
            0)
      << dir_.read_file("stderr.txt");
  const std::string pdf = dir_.file("draft.pdf");
  std::vector<std::string> pages = epson_draft_pages(dir_.read_file("draft.prn"));
  ASSERT_GE(pages.size(), 3u);
  EXPECT_EQ(pdf_test_page_count(pdf), static_cast<int>(pages.size()));
  for (size_t p = 0; p < pages.size(); ++p)
    EXPECT_EQ(pdf_test_text(pdf, static_cast<int>(p) + 1), pages[p]) << "page " << p + 1;
  EXPECT_NE(pages[0].find("SMITH"), std::string::npos);
  // An amount of two separators prints whole, cents and all.
  EXPECT_NE(pages[0].find("   1,234,567.89\n"), std::string::npos) << pages[0];
  EXPECT_EQ(pdf_test_check(pdf), 0);
}

TEST_F(PdfPrinting, ALaserPrintShowsTheFormsRulesWithTheValuesInTheirBoxes) {
  ASSERT_EQ(run_ret(dir_, "print", {"--mode", "3", "--printer", "5", "--pdf", dir_.file("laser.pdf")}), 0)
      << dir_.read_file("stderr.txt");
  const std::string pdf = dir_.file("laser.pdf");
  EXPECT_EQ(pdf_test_check(pdf), 0);
  // The title box of IT-201's first laser page: its top rule 74 dots and
  // its bottom rule 274 dots down, from 14 dots to 2327 dots across (the
  // logical page starts a quarter inch in; 300 dots to the inch).
  EXPECT_TRUE(pdf_test_dark_at(pdf, 1, 40, 18));
  EXPECT_TRUE(pdf_test_dark_at(pdf, 1, 500, 18));
  EXPECT_TRUE(pdf_test_dark_at(pdf, 1, 300, 66));
  EXPECT_FALSE(pdf_test_dark_at(pdf, 1, 300, 12));
  EXPECT_FALSE(pdf_test_dark_at(pdf, 1, 590, 18));
  const std::string text = pdf_test_text(pdf, 1);
  EXPECT_NE(text.find("SMITH"), std::string::npos) << text;
  EXPECT_NE(text.find("Resident Income Tax Return"), std::string::npos) << text;
  EXPECT_NE(pdf_test_text(pdf, 2).find("96,749.72"), std::string::npos) << pdf_test_text(pdf, 2);
}

// The print menu's whole-return print of a new long-form return.
const std::string kPrintWholeReturn = "11<F7>3<dump>";

class PdfPort : public ::testing::Test {
 protected:
  void SetUp() override {
    out_ = make_temp_directory("zi93-pdfport-");
    ASSERT_FALSE(out_.empty());
    path_ = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  }
  void TearDown() override {
    unsetenv("ZI93_LPT1");
    setenv("PATH", path_.c_str(), 1);
    fs::remove_all(out_);
  }
  // A stand-in print command on PATH: records its arguments, saves what it
  // reads, and ends with the status given.
  void stand_in_command(const std::string& name, int status) {
    fs::create_directories(out_ + "/bin");
    std::string script = out_ + "/bin/" + name;
    std::ofstream(script) << "#!/bin/sh\necho \"$@\" >> " << out_ << "/args\n"
                          << "n=$(ls " << out_ << " | grep -c '^job') \ncat > " << out_
                          << "/job$n.pdf\nexit " << status << "\n";
    fs::permissions(script, fs::perms::owner_all);
    setenv("PATH", (out_ + "/bin:" + path_).c_str(), 1);
  }
  ProgramDirectory dir_;
  std::string out_;
  std::string path_;
};

TEST_F(PdfPort, APdfFolderGetsTheJobNamedAfterTheReturn) {
  setenv("ZI93_LPT1", ("pdf:" + out_).c_str(), 1);
  ScenarioResult r = run_scenario(dir_, kPrintWholeReturn);
  ASSERT_FALSE(r.dumps.empty()) << r.output;
  EXPECT_FALSE(r.last().contains("Printer not ready")) << r.output;
  // A return not yet saved prints as TAX.
  const std::string pdf = out_ + "/TAX.pdf";
  ASSERT_TRUE(fs::exists(pdf));
  EXPECT_EQ(pdf_test_check(pdf), 0);
  EXPECT_GE(pdf_test_page_count(pdf), 3);
  EXPECT_NE(pdf_test_text(pdf, 1).find("Resident Income Tax Return"), std::string::npos);

  run_scenario(dir_, kPrintWholeReturn);
  EXPECT_TRUE(fs::exists(out_ + "/TAX-2.pdf"));  // the first job's file stays
}

TEST_F(PdfPort, APrintCommandGetsOnePdfPerJobAndItsFailureIsReported) {
  stand_in_command("office-lp", 0);
  setenv("ZI93_LPT1", "pdf|office-lp -d office", 1);
  ScenarioResult r = run_scenario(dir_, kPrintWholeReturn);
  ASSERT_FALSE(r.dumps.empty()) << r.output;
  EXPECT_FALSE(r.last().contains("Printer not ready")) << r.output;
  EXPECT_EQ(pdf_test_read(out_ + "/args"), "-d office\n");
  ASSERT_TRUE(fs::exists(out_ + "/job0.pdf"));
  EXPECT_EQ(pdf_test_check(out_ + "/job0.pdf"), 0);
  EXPECT_FALSE(fs::exists(out_ + "/job1.pdf"));

  stand_in_command("broken-lp", 1);
  setenv("ZI93_LPT1", "pdf|broken-lp", 1);
  r = run_scenario(dir_, kPrintWholeReturn);
  ASSERT_FALSE(r.dumps.empty()) << r.output;
  EXPECT_TRUE(r.last().contains("Printer not ready")) << r.output;
}

}  // namespace
