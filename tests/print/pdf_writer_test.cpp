// Printed pages as PDF: the text a reader extracts is the text that was
// printed, one PDF page per form feed, the file is valid and the same job
// always gives the same bytes; a write of the PDF that fails fails the job.
// The font comes from the files it was told of, and from fontconfig for a
// style whose file is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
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

// Words far apart on a line, a bold one between them and one in 17 pitch
// after them, and blank lines: each word starts at the left end of its
// own cell, however far it is from the one before and whatever was drawn
// in another font on the way.
TEST_F(PdfWriterTest, WordsAcrossBlankRegionsKeepTheirCells) {
  struct Word {
    int line;
    int column;  // from 0, in 10-pitch cells unless condensed
    std::string text;
    bool bold;
    bool condensed;
  };
  const Word words[] = {
      {0, 0, "FIRST", false, false},  {0, 30, "FAR", false, false},
      {0, 41, "BOLD", true, false},   {0, 47, "NEAR", false, false},
      {0, 79, "EDGE", false, false},  {1, 3, "SECOND", false, false},
      {4, 60, "ALONE", false, false}, {5, 5, "LEFT", false, false},
      {5, 20, "TINY", false, true},   {5, 40, "BACK", true, false},
  };
  std::string job = "\x1b@";
  int line = 0;
  for (const Word& word : words) {
    for (; line < word.line; ++line) job += "\r\n";
    // An absolute position in 1/60 inch from the left margin.
    int at = word.condensed ? word.column * 60 * 10 / 171 : word.column * 6;
    job += "\r\x1b$" + std::string(1, static_cast<char>(at % 256)) +
           std::string(1, static_cast<char>(at / 256));
    if (word.condensed) job += "\x0f";
    if (word.bold) job += "\x1b" "E";
    job += word.text;
    if (word.bold) job += "\x1b" "F";
    if (word.condensed) job += "\x12";
  }
  job += "\r\n\f";
  std::string pdf = dir_ + "/columns.pdf";
  ASSERT_EQ(draw_to_file(job, kFamilyEpson9, pdf), 1);

  // Every word read back where it was put, to a hundredth of a point.
  std::istringstream boxes(pdf_test_run("pdftotext -q -bbox '" + pdf + "' -"));
  std::string row;
  std::map<std::string, double> found;  // each word's left end
  while (std::getline(boxes, row)) {
    size_t x = row.find("xMin=\"");
    size_t text = row.find('>');
    if (row.find("<word") == std::string::npos || x == std::string::npos) continue;
    found[row.substr(text + 1, row.find('<', text) - text - 1)] = std::atof(row.c_str() + x + 6);
  }
  ASSERT_EQ(found.size(), std::size(words));
  for (const Word& word : words) {
    double at = word.condensed ? (word.column * 60 * 10 / 171) * 1.2 : word.column * 7.2;
    ASSERT_EQ(found.count(word.text), 1u) << word.text;
    EXPECT_NEAR(found[word.text], 18.0 + at, 0.01) << word.text;
  }
  // And in the text layer, by 10-pitch cells.
  const std::string lines =
      "FIRST                         FAR        BOLD  NEAR                            EDGE\n"
      "   SECOND\n\n\n"
      "                                                            ALONE\n";
  EXPECT_EQ(pdf_test_text(pdf, 1).substr(0, lines.size()), lines);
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

// The font is opened from the file of each style in the folder it is
// given; a style whose file is not there, or a folder that is not there at
// all, is drawn in the font fontconfig finds by name, and the PDF keeps its
// text either way.
class PdfFontFilesTest : public PdfWriterTest {
 protected:
  void TearDown() override {
    g_pdf_font_files = PdfFontFiles{};
    PdfWriterTest::TearDown();
  }
  // The embedded fonts' names without their subset tags (a face can be
  // embedded as more than one subset).
  static std::set<std::string> font_names(const std::string& pdf) {
    std::istringstream listing(pdf_test_run("pdffonts '" + pdf + "'"));
    std::string line;
    std::set<std::string> names;
    while (std::getline(listing, line)) {
      size_t tag = line.find('+');
      if (tag != std::string::npos) names.insert(line.substr(tag + 1, line.find(' ') - tag - 1));
    }
    return names;
  }
};

constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";

TEST_F(PdfFontFilesTest, TheInstalledFilesAreFoundAndUsed) {
  std::vector<std::string> pages;
  std::string pdf = dir_ + "/found.pdf";
  ASSERT_EQ(draw_to_file(draft_job(&pages), kFamilyEpson9, pdf), 2);
  EXPECT_EQ(std::string(g_pdf_font_files.paths[0]), std::string(kDejaVuFolder) + "/DejaVuSansMono.ttf");
  EXPECT_EQ(std::string(g_pdf_font_files.paths[kStyleBold]),
            std::string(kDejaVuFolder) + "/DejaVuSansMono-Bold.ttf");
  EXPECT_EQ(font_names(pdf), (std::set<std::string>{"DejaVuSansMono", "DejaVuSansMono-Bold"}));
  EXPECT_EQ(pdf_test_text(pdf, 1), pdf_test_trimmed(pages[0]));
}

TEST_F(PdfFontFilesTest, AStyleWithoutItsFileOrAFolderWithoutFilesFallsBackToFontconfig) {
  // A stand-in for the regular face that no one would mistake for it: the
  // proportional face of the same family, under the monospaced one's name.
  std::string folder = dir_ + "/fonts";
  fs::create_directory(folder);
  fs::copy_file(std::string(kDejaVuFolder) + "/DejaVuSans.ttf", folder + "/DejaVuSansMono.ttf");
  struct Case {
    std::string folder;
    std::set<std::string> fonts;
  };
  const Case cases[] = {
      {folder, {"DejaVuSans", "DejaVuSansMono-Bold"}},
      {dir_ + "/no such folder", {"DejaVuSansMono", "DejaVuSansMono-Bold"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    g_pdf_font_files = PdfFontFiles{};
    g_pdf_font_files.folder = c.folder.c_str();
    std::vector<std::string> pages;
    std::string pdf = dir_ + "/fallback.pdf";
    ASSERT_EQ(draw_to_file(draft_job(&pages), kFamilyEpson9, pdf), 2);
    EXPECT_EQ(pdf_test_check(pdf), 0);
    EXPECT_EQ(font_names(pdf), c.fonts);
    // The stand-in's narrow glyphs leave gaps that read back as blanks, so
    // the words are compared without them.
    std::string text = pdf_test_run("pdftotext -q '" + pdf + "' -");
    std::erase(text, ' ');
    EXPECT_NE(text.find("NEWYORKSTATERESIDENTINCOMETAXRETURN"), std::string::npos) << text;
    EXPECT_NE(text.find("Wages,salaries,tips"), std::string::npos) << text;
  }
}

}  // namespace
