// Printed pages as PDF: the text a reader extracts is the text that was
// printed, one PDF page per form feed, the file is valid and the same job
// always gives the same bytes; a write of the PDF that fails fails the job.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "print/pdf_writer.h"
#include "print/pdf_fixture.h"
#include "support/temp_directory.h"

namespace {

namespace fs = std::filesystem;

class PdfWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = make_temp_directory("zi93-pdf-");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string dir_;
};

int append_to_string(void* text, const uint8_t* bytes, size_t length) {
  static_cast<std::string*>(text)->append(reinterpret_cast<const char*>(bytes), length);
  return 1;
}

// The job drawn as a PDF file at path: its pages, or -1.
int draw_to_file(const std::string& job, PrinterFamily family, const std::string& path) {
  std::string pdf;
  int pages = write_job_pdf(reinterpret_cast<const uint8_t*>(job.data()), job.size(), family,
                            append_to_string, &pdf);
  if (pages > 0) std::ofstream(path, std::ios::binary) << pdf;
  return pages;
}

// A sink that takes `left` pieces and fails every one after them.
struct FailingSink {
  int left;
  int asked_after_failure;
  std::string taken;
};

int take_until_full(void* context, const uint8_t* bytes, size_t length) {
  FailingSink* sink = static_cast<FailingSink*>(context);
  if (sink->left < 0) ++sink->asked_after_failure;
  if (sink->left-- <= 0) return 0;
  sink->taken.append(reinterpret_cast<const char*>(bytes), length);
  return 1;
}

// Two pages of a dot-matrix job: a title in bold, box lines and the check
// mark of code page 437, an underlined caption, and amounts in columns.
std::string draft_job(std::vector<std::string>* pages) {
  std::string job;
  for (int p = 1; p <= 2; ++p) {
    std::string text;
    std::string bytes = "\x1b@";
    auto line = [&](const std::string& printed, const std::string& sent) {
      text += printed + "\n";
      bytes += sent + "\r\n";
    };
    line("  NEW YORK STATE  RESIDENT INCOME TAX RETURN  1993   PAGE " + std::to_string(p),
         "  \x1b" "ENEW YORK STATE\x1b" "F  RESIDENT INCOME TAX RETURN  1993   PAGE " +
             std::to_string(p));
    line(pdf_test_utf8("\xc9\xcd\xcd\xcd\xbb  \xfb  Filing status"),
         "\xc9\xcd\xcd\xcd\xbb  \xfb  \x1b-\x01" "Filing status\x1b-" + std::string(1, '\0'));
    for (int row = 3; row <= 60; ++row) {
      char amount[80];
      std::snprintf(amount, sizeof amount, "%3d  Wages, salaries, tips  %32s%13s", row, "",
                    row % 3 ? "1,234,567.89" : "");
      line(amount, amount);
    }
    bytes += "\f";
    job += bytes;
    pages->push_back(text);
  }
  return job;
}

TEST_F(PdfWriterTest, DraftTextPagesAndValidity) {
  std::vector<std::string> pages;
  std::string job = draft_job(&pages);
  std::string pdf = dir_ + "/draft.pdf";
  ASSERT_EQ(draw_to_file(job, kFamilyEpson9, pdf),
            2);
  EXPECT_EQ(pdf_test_page_count(pdf), 2);
  for (int p = 0; p < 2; ++p)
    EXPECT_EQ(pdf_test_text(pdf, p + 1), pdf_test_trimmed(pages[p])) << "page " << p + 1;
  EXPECT_EQ(pdf_test_check(pdf), 0);

  std::string again = dir_ + "/again.pdf";
  ASSERT_EQ(draw_to_file(job, kFamilyEpson9, again),
            2);
  EXPECT_EQ(pdf_test_read(pdf), pdf_test_read(again));
}

TEST_F(PdfWriterTest, AnEmptyJobStillOpensAndAFailedWriteFailsTheJob) {
  std::string pdf = dir_ + "/empty.pdf";
  EXPECT_EQ(draw_to_file("", kFamilyLaser, pdf), 1);
  EXPECT_EQ(pdf_test_check(pdf), 0);

  // Whichever piece of the stream cannot be written, the job fails: a
  // full disk never gives a PDF that looks drawn.
  const std::string job = "\x1b@PAGE 1\r\n\f";
  std::string whole;
  for (int left = 0;; ++left) {
    SCOPED_TRACE(left);
    FailingSink sink = {left, 0, ""};
    int drawn = write_job_pdf(reinterpret_cast<const uint8_t*>(job.data()), job.size(), kFamilyEpson9,
                              take_until_full, &sink);
    if (sink.left >= 0) {
      EXPECT_EQ(drawn, 1);
      whole = sink.taken;
      break;
    }
    EXPECT_EQ(drawn, -1);
    EXPECT_EQ(sink.asked_after_failure, 0);  // nothing more handed over
    ASSERT_LT(left, 10000);
  }
  std::ofstream(dir_ + "/whole.pdf", std::ios::binary) << whole;
  EXPECT_EQ(pdf_test_check(dir_ + "/whole.pdf"), 0);
}

TEST_F(PdfWriterTest, LaserRulesAreDrawn) {
  // A rule 4 inches wide and 1/30 inch high at one inch down, and a value
  // below it.
  std::string job = "\x1b" "E\x1b&l0E\x1b*p0x300Y\x1b*c1200a10b0P\x1b&a8R\x1b&a5C1,234.00\f";
  std::string pdf = dir_ + "/laser.pdf";
  ASSERT_EQ(draw_to_file(job, kFamilyLaser, pdf),
            1);
  // Sampled at 72 dots per inch: the rule starts a quarter inch in.
  EXPECT_TRUE(pdf_test_dark_at(pdf, 1, 18 + 10, 72 + 1));
  EXPECT_TRUE(pdf_test_dark_at(pdf, 1, 18 + 280, 72 + 1));
  EXPECT_FALSE(pdf_test_dark_at(pdf, 1, 18 + 300, 72 + 1));
  EXPECT_FALSE(pdf_test_dark_at(pdf, 1, 18 + 10, 72 + 20));
  EXPECT_NE(pdf_test_text(pdf, 1).find("1,234.00"), std::string::npos);
}

}  // namespace
