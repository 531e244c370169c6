// The print files the module ships, as the build compiled them: one for
// every printable form under the name printing looks for, the sections its
// print class reaches, every line of the form's definition in each section,
// pages that fit 66 lines of 80 columns, and a laser form file for every one
// that a page names.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "datac_fixture.h"
#include "form_lines.h"
#include "platform/bytes.h"
#include "print/print_file_format.h"
#include "support/printable_forms.h"

namespace {

using namespace print_file;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The lines a form's print source says are not on the paper (the editor's
// own switches), by index.
std::set<int> unprinted_lines(int form, const std::string& file) {
  std::set<int> lines;
  std::string lower;
  for (char c : std::string(file)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::istringstream in(read_file(source_path("print/" + lower + ".src")));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string word, name;
    if (!(words >> word >> name) || word != "unprinted") continue;
    for (int i = 0; i < kFormLineCount[form]; ++i)
      if (name == kLineNameTable[form][i]) lines.insert(i);
  }
  return lines;
}

class ShippedPrintFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    definitions_ = read_file(program_path("ZI93.S93"));
    ASSERT_GT(definitions_.size(), 76u);
  }
  DecodedDefinition form(int number) {
    DecodedDefinition def;
    std::string why;
    uint32_t offset = get_u32le(reinterpret_cast<const uint8_t*>(definitions_.data()) + (number - 1) * 4);
    EXPECT_TRUE(decode_definition(definitions_, offset, &def, &why)) << why;
    return def;
  }
  std::string definitions_;
};

struct SectionFacts {
  std::set<int> lines;                 // lines placed by 225 or 226
  std::vector<int> page_lines;         // lines sent on each page
  std::vector<std::string> lasers;     // laser form files named
  int widest = 0;                      // the furthest column a page reaches
};

// Follows one section's steps as the engine places them in an 80-column line.
SectionFacts follow(const std::vector<PrintStep>& steps, char section, const DecodedDefinition& def) {
  SectionFacts facts;
  int column = 0, lines = 0, in_page = 0;
  auto reach = [&](int width) {
    column += width;
    if (column > facts.widest) facts.widest = column;
  };
  for (const PrintStep& step : steps) {
    if (step.section != section) continue;
    if (step.command < 0) {
      reach(static_cast<int>(step.text.size()));
      continue;
    }
    switch (step.command) {
      case kPageStart: in_page = 1; lines = 0; column = 0; break;
      case kLineEnd: ++lines; column = 0; break;
      case kPageEnd:
        // Below section '3' the page end sends the last line itself.
        facts.page_lines.push_back(lines + (section < '3' ? 1 : 0));
        in_page = 0;
        break;
      case kColumn: column = step.args[0] - 1; break;
      case kField: {
        facts.lines.insert(step.args[0]);
        const DecodedLine& line = def.lines.at(static_cast<size_t>(step.args[0]));
        reach(printed_value_width(line.kind & kKindCodeMask, line.width));
        break;
      }
      case kCheckBox: facts.lines.insert(step.args[0]); reach(1); break;
      case kNamedField: reach(field_code_width(step.name)); break;
      case kRepeat: reach(step.args[1] + 1); break;
      case kLaserForm: facts.lasers.push_back(step.name); break;
      default: break;
    }
  }
  EXPECT_FALSE(in_page) << "a page without its end";
  return facts;
}

TEST_F(ShippedPrintFiles, EveryPrintableFormPrintsEveryLineInEachSection) {
  for (const PrintableForm& p : kPrintableForms) {
    SCOPED_TRACE(p.file);
    DecodedDefinition def = form(p.form);
    std::set<int> unprinted = unprinted_lines(p.form, p.file);
    // Laser mode reads the values-only section; Graphic mode its own file.
    std::string modes = p.modes;
    std::vector<std::pair<std::string, std::string>> files = {
        {std::string(p.file) + ".P93", modes.find('2') != std::string::npos ? "12" : "1"}};
    if (modes.find('4') != std::string::npos) files.push_back({std::string("GX") + p.file + ".P93", "4"});
    for (const auto& [name, sections] : files) {
      std::string bytes = read_file(program_path(name));
      ASSERT_FALSE(bytes.empty()) << name;
      std::vector<PrintStep> steps;
      std::string why;
      ASSERT_TRUE(decode_print_file(bytes, &steps, &why)) << name << ": " << why;
      std::set<char> found;
      for (const PrintStep& step : steps) found.insert(step.section);
      EXPECT_EQ(found, std::set<char>(sections.begin(), sections.end())) << name;
      for (char section : sections) {
        SCOPED_TRACE(std::string("section ") + section);
        SectionFacts facts = follow(steps, section, def);
        for (int line = 0; line < static_cast<int>(def.lines.size()); ++line)
          EXPECT_NE(facts.lines.count(line) + unprinted.count(line), 0u)
              << "line " << line << " " << kLineNameTable[p.form][line];
        for (int line : unprinted) EXPECT_EQ(facts.lines.count(line), 0u) << line;
        EXPECT_EQ(facts.page_lines.size(), static_cast<size_t>(p.pages));
        for (int count : facts.page_lines) EXPECT_LE(count, kPaperRows);
        EXPECT_LE(facts.widest, kPaperColumns);
        for (const std::string& laser : facts.lasers)
          EXPECT_FALSE(read_file(program_path(laser + ".HP")).empty()) << laser;
        if (section == '2' && p.form != 10) {
          EXPECT_EQ(facts.lasers.size(), static_cast<size_t>(p.pages));
        }
      }
    }
  }
}

TEST_F(ShippedPrintFiles, VoucherPageOfTheEstimatedTaxFormIsPageThreeWithoutLaserForm) {
  std::string bytes = read_file(program_path("NY2105.P93"));
  std::vector<PrintStep> steps;
  std::string why;
  ASSERT_TRUE(decode_print_file(bytes, &steps, &why)) << why;
  std::map<char, std::vector<char>> pages;  // section: page characters
  std::vector<std::string> lasers;
  for (const PrintStep& step : steps) {
    if (step.command == kPageStart) pages[step.section].push_back(static_cast<char>(step.args[0]));
    if (step.command == kLaserForm) lasers.push_back(step.name);
  }
  EXPECT_EQ(pages['1'], (std::vector<char>{'1', '2', '3'}));
  EXPECT_EQ(pages['2'], (std::vector<char>{'1', '2', '3'}));
  EXPECT_EQ(lasers, (std::vector<std::string>{"NY2105L1", "NY2105L2"}));
  // The vouchers carry the four payments of each quarter.
  std::set<int> placed;
  for (const PrintStep& step : steps)
    if (step.section == '2' && step.command == kField) placed.insert(step.args[0]);
  for (int line : {line::f10::es_voucher_1_total, line::f10::es_voucher_4_yonkers})
    EXPECT_EQ(placed.count(line), 1u) << line;
}

}  // namespace
