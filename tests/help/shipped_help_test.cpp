// The help files and the message file as built from data/: every form has
// its topic with an anchor for each of its pages, every topic fits the
// viewer whole, the general topics stand at the anchors the help menu opens,
// and the message file holds every code the review writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "editor/return_fixture.h"
#include "help/help.h"
#include "help/help_file.h"
#include "help/review_report.h"
#include "platform/bytes.h"
#include "store/return_in_memory.h"

namespace {

using return_test::ReturnFixture;

class ShippedHelp : public ReturnFixture {
 protected:
  void SetUp() override {
    ReturnFixture::SetUp();
    ASSERT_EQ(copy_program_files(dir_.host_root(), {kFormHelpFile, kGeneralHelpFile, kPrintingHelpFile,
                                                    kReviewMessageFile}),
              1);
  }
  static int lines_loaded() {
    int n = 0;
    for (int p = 0; p < g_help.text_end; p = next_help_line(p)) ++n;
    return n;
  }
};

TEST_F(ShippedHelp, EveryFormHasAWholeTopicWithAnAnchorForEachPage) {
  const std::string file = dir_.read(kFormHelpFile);
  ASSERT_GE(file.size(), 76u);
  const uint8_t* header = reinterpret_cast<const uint8_t*>(file.data());
  EXPECT_EQ(get_u32le(header + 18 * 4), 0u);
  for (int form = 1; form <= kHelpLastTopic; ++form) {
    SCOPED_TRACE(form);
    ASSERT_EQ(load_form(form), 1);
    const int pages = g_return.catalog[form].page_count;
    ASSERT_EQ(load_help_text(form, kFormHelpFile), 0);
    ASSERT_GE(pages, 1);
    for (int page = 1; page <= pages; ++page) EXPECT_TRUE(g_help.anchors_given >> page & 1u) << "page " << page;
    // No anchor for a page the form does not have.
    EXPECT_EQ(g_help.anchors_given >> (pages + 1), 0u);
    // Pages in order, each with some text of its own.
    for (int page = 2; page <= pages; ++page) EXPECT_GT(g_help.anchors[page], g_help.anchors[page - 1]);
    // Whole: as many lines as the topic's bytes end.
    uint32_t start = get_u32le(header + (form - 1) * 4);
    uint32_t end = static_cast<uint32_t>(file.size());
    for (int other = 1; other <= kHelpLastTopic; ++other) {
      uint32_t offset = get_u32le(header + (other - 1) * 4);
      if (offset > start && offset < end) end = offset;
    }
    EXPECT_EQ(lines_loaded(), std::count(file.begin() + start, file.begin() + end, '\xFF'));
    EXPECT_LE(g_help.text_end, kHelpBufferSize);
  }
}

TEST_F(ShippedHelp, TheGeneralTopicsStandAtTheMenusAnchors) {
  struct Case {
    const char* file;
    int anchor;
    const char* heading;
  } const cases[] = {
      {kGeneralHelpFile, 1, "`EDITOR KEYS`"},
      {kGeneralHelpFile, 2, "`ENTERING VALUES`"},
      {kGeneralHelpFile, 3, "`SUPPORTING FORMS, STATEMENTS AND COPIES`"},
      {kPrintingHelpFile, 4, "`PRINTING`"},
      {kGeneralHelpFile, 5, "`SAVING, LOADING AND THE LIST OF RETURNS`"},
      {kGeneralHelpFile, 6, "`CALCULATOR, TAX SUMMARY AND SETUP`"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    ASSERT_EQ(load_help_text(0, c.file), 0);
    ASSERT_TRUE(g_help.anchors_given >> c.anchor & 1u);
    char text[kHelpBufferSize];
    help_line_text(g_help.anchors[c.anchor], text, sizeof text);
    EXPECT_EQ(std::string(text), c.heading);
  }
}

TEST_F(ShippedHelp, TheMessageFileHoldsEveryCodeWithTextTheViewerShowsAsWritten) {
  const std::string file = dir_.read(kReviewMessageFile);
  for (const char* code : {"001", "002", "003", "004", "005", "006", "007", "008", "014", "PEN-1", "PEN-2"}) {
    SCOPED_TRACE(code);
    size_t at = file.find(std::string("#") + code + "\n");
    ASSERT_NE(at, std::string::npos);
    EXPECT_TRUE(at == 0 || file[at - 1] == '\n');
    // At least one line of text follows the key.
    size_t text = file.find('\n', at) + 1;
    ASSERT_LT(text, file.size());
    EXPECT_NE(file[text], '#');
  }
  size_t start = 0;
  while (start < file.size()) {
    size_t end = file.find('\n', start);
    ASSERT_NE(end, std::string::npos) << "the last line has no line feed";
    std::string text = file.substr(start, end - start);
    SCOPED_TRACE(text);
    if (text[0] != '#') {
      EXPECT_LE(text.size(), 56u);
      EXPECT_FALSE(text.empty());
      EXPECT_TRUE(text[0] != '-' && text[0] != '~');
      for (char c : text) EXPECT_TRUE(c >= 32 && c <= 125);
    }
    start = end + 1;
  }
}

}  // namespace
