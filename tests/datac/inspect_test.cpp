// zi93-data's inspection commands on the built program directory.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/commands.h"

namespace {

// Runs the built zi93-data program and checks what its --render, --lines and --topic commands
// print and the exit status they end with. run() puts the command line together, merges error
// output into the returned text and hands the status back through its pointer. The tests search
// that text directly, except the slot test, which first passes it through lines_by_name() to find
// rows by form and line name.
std::string run(const std::string& args, int* status) {
  CommandRun run = run_command(std::string(ZI93_BUILD_DIR) + "/zi93-data " + args + " 2>&1");
  *status = run.status;
  return run.out;
}

TEST(Inspect, RenderDrawsAMenuPageInTheDumpFormat) {
  int status = 0;
  std::string out = run(std::string("--render ") + ZI93_PROGRAM_DIR + " 0 2", &status);
  EXPECT_EQ(status, 0) << out;
  // rfind with position 0 can match only at the very start, so nothing, not even a message on the
  // error output, may come before the dump heading.
  EXPECT_EQ(out.rfind("--- dump 1 beeps 0 cursor ", 0), 0u) << out;
  EXPECT_NE(out.find("MAIN MENU"), std::string::npos) << out;
}

TEST(Inspect, RenderRefusesAPageTheFormDoesNotHave) {
  int status = 0;
  std::string out = run(std::string("--render ") + ZI93_PROGRAM_DIR + " 0 30", &status);
  EXPECT_EQ(status, 1) << out;
}

TEST(Inspect, LinesListsEveryLineWithTwelveColumns) {
  int status = 0;
  std::string out = run(std::string("--lines ") + ZI93_PROGRAM_DIR, &status);
  EXPECT_EQ(status, 0) << out;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    // Without a final line feed, end is npos and the huge length makes substr take the rest of the
    // text; the break below then ends the loop.
    std::string row = out.substr(start, end - start);
    int fields = 0;
    bool in_field = false;
    for (char c : row) {
      // A field begins at a nonspace that follows a space or the row's start, so a run of padding
      // counts once: "1  75 tax" gives 3.
      if (c != ' ' && !in_field) ++fields;
      in_field = c != ' ';
    }
    EXPECT_EQ(fields, 12) << row;
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

// The rows of --lines as fields, by form and name.
std::map<std::string, std::vector<std::string>> lines_by_name(const std::string& out) {
  std::map<std::string, std::vector<std::string>> rows;
  std::istringstream in(out);
  std::string row;
  while (std::getline(in, row)) {
    std::istringstream fields(row);
    std::vector<std::string> f;
    std::string field;
    while (fields >> field) f.push_back(field);
    // A row named "-" has no key of its own and is left out, as is a row without 12 fields, so
    // f[11] exists in each kept row. A repeated key keeps the later row.
    if (f.size() == 12 && f[2] != "-") rows[f[0] + "." + f[2]] = f;
  }
  return rows;
}

TEST(Inspect, LinesShowTheAttachmentLinesAndTheSharedSlots) {
  int status = 0;
  auto rows = lines_by_name(run(std::string("--lines ") + ZI93_PROGRAM_DIR, &status));
  ASSERT_EQ(status, 0);
  struct Parent {
    const char* key;
    const char* index;
    const char* support;
  };
  // FORM LINE NAME KIND WIDTH ROW COLUMN LABEL SUPPORT OFFSET PAGE INPUT
  for (const Parent& p : {Parent{"1.itemized_subtraction", "75", "16"}, Parent{"1.state_tax", "89", "15"},
                          Parent{"1.penalty", "126", "11"}, Parent{"2.real_property_tax_credit", "71", "8"},
                          Parent{"3.penalty", "149", "11"}}) {
    // This must come before the lookups: operator[] would add an empty vector for a missing key,
    // and reading its element 1 or 8 would be out of bounds.
    ASSERT_TRUE(rows.count(p.key)) << p.key;
    EXPECT_EQ(rows[p.key][1], p.index) << p.key;
    EXPECT_EQ(rows[p.key][8], p.support) << p.key;
  }
  // A shared line has one slot in all three main forms; a "1 and 3" line in
  // forms 1 and 3.
  for (const char* name : {"filing_status", "total_tax", "refund"}) {
    std::string one = std::string("1.") + name;
    ASSERT_TRUE(rows.count(one) && rows.count(std::string("2.") + name) && rows.count(std::string("3.") + name)) << name;
    EXPECT_EQ(rows[one][9], rows[std::string("2.") + name][9]) << name;
    EXPECT_EQ(rows[one][9], rows[std::string("3.") + name][9]) << name;
  }
  EXPECT_EQ(rows["1.federal_agi"][9], rows["3.federal_agi"][9]);
  EXPECT_EQ(rows["1.federal_agi"][3], "$");
}

// --topic: a help text as the viewer loads it, anchors before their lines.
TEST(Inspect, TopicShowsAFormsHelpWithItsAnchorsAndHighlights) {
  int status = 0;
  std::string out = run(std::string("--topic ") + ZI93_PROGRAM_DIR + " ZI93.H93 15", &status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(out.rfind("anchor 1\n|`TAX COMPUTATION - NEW YORK AGI OVER $100,000`\n", 0), 0u) << out;
  // Dictionary words come out as the words they stand for.
  EXPECT_NE(out.find("the State tax"), std::string::npos) << out;
}

TEST(Inspect, TopicReportsWhatTheViewerWouldShowInstead) {
  int status = 0;
  std::string out = run(std::string("--topic ") + ZI93_PROGRAM_DIR + " ZI93.H93 19", &status);
  EXPECT_NE(out.find("Help not available for this topic"), std::string::npos) << out;
  EXPECT_EQ(status, 1);
  // A missing help file gives another message than a missing topic in an existing file, yet both
  // end with status 1.
  out = run(std::string("--topic ") + ZI93_PROGRAM_DIR + " NONE.H93 0", &status);
  EXPECT_NE(out.find("Help file must be installed on hard drive"), std::string::npos) << out;
  EXPECT_EQ(status, 1);
}

}  // namespace
