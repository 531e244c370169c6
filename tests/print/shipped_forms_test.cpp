// The shipped print files through the print engine: every printable form
// prints blank in every mode its print class reaches, page for page, in
// lines of 80 columns; the values of a filled return stand at the same
// places in the full form and in the values-only rendering.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/return_fixture.h"
#include "form_lines.h"
#include "print/print_engine.h"
#include "print/print_job.h"
#include "print/print_options.h"
#include "print/print_output.h"
#include "print/printer_driver.h"
#include "screens/print_questions_screen.h"
#include "store/return_in_memory.h"
#include "support/printable_forms.h"

namespace {

using namespace return_test;

std::string read_host_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string program_file(const std::string& name) { return read_host_file(std::string(ZI93_PROGRAM_DIR) + "/" + name); }

class ShippedForms : public ReturnFixture {
 protected:
  void SetUp() override {
    ReturnFixture::SetUp();
    g_print_job.questions = &screen_print_questions();
    clear_control_codes();  // no control codes: the output is the text alone
    reset_print_engine();
    PrinterSettings& p = g_settings.printer;
    std::memcpy(p.print_options, "11NN1YNYYYN1YYN1Y", 17);
    p.printer_kind = '1';
    p.horizontal_offset_value = 0;
    p.vertical_offset_value = 0;
    std::memset(p.init_string, ' ', 40);
    compile_init_string();
    char here[kDosPathMax];
    dos_current_directory(here, kDosPathMax);
    std::strcpy(g_settings.print_dir, here);
    std::memcpy(g_return_id.name, "R1      ", 9);
  }

  void install(const PrintableForm& p) {
    dir_.write(std::string(p.file) + ".P93", program_file(std::string(p.file) + ".P93"));
    dir_.write(std::string("GX") + p.file + ".P93", program_file(std::string("GX") + p.file + ".P93"));
    for (char page = '1'; page <= '9'; ++page) {
      std::string laser = std::string(g_return.catalog[p.form].code) + "L" + page + ".HP";
      if (p.form == 7) laser = std::string("NY203BL") + page + ".HP";
      std::string bytes = program_file(laser);
      if (!bytes.empty()) dir_.write(laser, bytes);
    }
  }

  // The bytes one copy prints: a blank form, or copy 0 of the return.
  std::string print(int form, char mode, bool blank) {
    set_print_option(kOptMainMode, mode);
    set_print_option(kOptOtherMode, mode == '4' ? '1' : mode);
    set_print_option(kOptPrintChoice, blank ? '4' : '1');
    EXPECT_EQ(open_print_output(screen_print_questions()), 0);
    set_print_class(form);
    result_ = print_form_copy(blank ? form : 0);
    close_print_output();
    return dir_.read("R1.LDT");
  }

  int result_ = -1;
};

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0, end;
  while ((end = text.find("\r\n", from)) != std::string::npos) {
    lines.push_back(text.substr(from, end - from));
    from = end + 2;
  }
  return lines;
}

TEST_F(ShippedForms, EveryFormPrintsBlankInEveryModeItsClassReaches) {
  for (const PrintableForm& p : kPrintableForms) {
    install(p);
    for (const char* mode = p.modes; *mode; ++mode) {
      SCOPED_TRACE(std::string(p.file) + " mode " + *mode);
      std::string out = print(p.form, *mode, true);
      ASSERT_EQ(result_, kPrintCopyDone);
      EXPECT_EQ(std::count(out.begin(), out.end(), '\f'), p.pages);
      if (*mode == '3' && p.form != 14 && p.form != 15 && p.form != 16 && p.form != 18) {
        // Each laser page brings its form drawn with the laser commands.
        EXPECT_NE(out.find("\x1B&l0o6d0l0e66F"), std::string::npos);
        continue;
      }
      size_t start = 0;
      for (int page = 0; page < p.pages; ++page) {
        size_t feed = out.find('\f', start);
        std::vector<std::string> lines = split_lines(out.substr(start, feed - start));
        EXPECT_LE(lines.size(), 66u) << "page " << page + 1;
        // Graphic mode reaches a column with a carriage return and spaces,
        // so a line is printed in passes over the same 80 columns.
        for (const std::string& line : lines) {
          size_t from = 0, cr;
          do {
            cr = line.find('\r', from);
            EXPECT_LE((cr == std::string::npos ? line.size() : cr) - from, 80u) << line;
            from = cr + 1;
          } while (cr != std::string::npos);
        }
        // The full renderings carry the title block's rule, as text or as
        // a box character.
        if (*mode == '1' || *mode == '4') {
          EXPECT_NE(out.substr(start, feed - start).find(*mode == '1' ? "+---" : "\xDA\xC4\xC4"), std::string::npos)
              << "page " << page + 1;
        }
        start = feed + 1;
      }
    }
  }
}

TEST_F(ShippedForms, ValuesStandWhereTheFullFormPrintsThem) {
  install(kPrintableForms[0]);
  set_line_text(ref::f1::taxpayer_first_name, "JOHN Q");
  set_line_text(ref::f1::taxpayer_last_name, "TAXPAYER");
  set_main_amount(line::f1::income_line_1, 12345678);
  set_main_amount(line::f1::total_tax, 98765);
  std::string draft = print(1, '1', false);
  ASSERT_EQ(result_, kPrintCopyDone);
  std::string data_only = print(1, '2', false);
  ASSERT_EQ(result_, kPrintCopyDone);
  EXPECT_NE(data_only.find("123,456.78"), std::string::npos);
  EXPECT_NE(data_only.find("987.65"), std::string::npos);
  // Every character of the values-only pages is the full form's character
  // at the same line and column.
  std::vector<std::string> full = split_lines(draft), values = split_lines(data_only);
  ASSERT_LE(values.size(), full.size());
  size_t compared = 0;
  for (size_t i = 0; i < values.size(); ++i) {
    std::string line = values[i];
    if (!line.empty() && line[0] == '\f') line.erase(0, 1);
    std::string under = full[i];
    if (!under.empty() && under[0] == '\f') under.erase(0, 1);
    for (size_t c = 0; c < line.size(); ++c) {
      if (line[c] == ' ') continue;
      ASSERT_LT(c, under.size());
      EXPECT_EQ(line[c], under[c]) << "line " << i << " column " << c + 1;
      ++compared;
    }
  }
  EXPECT_GT(compared, 20u);
}

}  // namespace
