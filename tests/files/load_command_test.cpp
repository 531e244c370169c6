// The return menu's load command in the whole program: the list of the data
// directory's returns, leaving it, and a file that does not load.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/commands.h"
#include "support/scenario.h"

namespace {

// A saved return's header record and nothing else: it lists with its
// description but holds no form, so it does not load.
std::string header_only(const std::string& description) {
  std::string text = description;
  text.resize(25, ' ');
  return std::string("\x29\x00H", 3) + "04/15/94" + "09:30" + text;
}

TEST(LoadCommand, AnEmptyDataDirectoryKeepsTheReturnMenu) {
  ProgramDirectory dir;
  ScenarioResult r = run_scenario(dir, "12<dump>");
  ASSERT_FALSE(r.dumps.empty()) << r.output;
  EXPECT_EQ(r.last().text(24, 3, 39), "No tax returns found on data drive/path");
  EXPECT_TRUE(r.last().contains("RETURN MENU"));
}

TEST(LoadCommand, TheListShowsTheReturnsAndEscLeavesTheMenu) {
  ProgramDirectory dir;
  dir.write_file("SMITH.NY3", header_only("SMITH, JOHN"));
  dir.write_file("JONES.NY3", header_only("JONES, MARY"));
  ScenarioResult r = run_scenario(dir, "12<dump><Esc><dump>");
  ASSERT_EQ(r.dumps.size(), 3u) << r.output;
  const ScreenDump& list = r.dumps[0];
  EXPECT_TRUE(list.contains("LOAD A TAX RETURN")) << r.output;
  EXPECT_EQ(list.text(6, 5, 5), "JONES");
  EXPECT_EQ(list.text(7, 5, 5), "SMITH");
  EXPECT_EQ(list.text(7, 32, 11), "SMITH, JOHN");
  EXPECT_EQ(list.text(4, 35, 23), "File Search: [        ]");
  EXPECT_TRUE(r.dumps[1].contains("MAIN MENU")) << r.output;
}

// F3 edits the list's directory; Esc or F10 leave that dialog even when the
// field holds a drive that does not exist, and the list stays where it was.
TEST(LoadCommand, EscOrF10LeavesTheChangeOfDirectoryUnchanged) {
  ProgramDirectory dir;
  dir.write_file("SMITH.NY3", header_only("SMITH, JOHN"));
  for (const char* key : {"<Esc>", "<F10>"}) {
    ScenarioResult r = run_scenario(dir, std::string("12<dump><F3>Q:\\NOWHERE") + key + "<dump>");
    ASSERT_EQ(r.dumps.size(), 3u) << r.output;
    const ScreenDump& back = r.dumps[1];
    EXPECT_FALSE(back.contains("CHANGE DIRECTORY")) << key << r.output;
    EXPECT_EQ(back.text(2, 1, 40), r.dumps[0].text(2, 1, 40)) << key;
    EXPECT_EQ(back.text(6, 5, 5), "SMITH") << key;
  }
}

TEST(LoadCommand, AReturnThatDoesNotLoadCannotBeResumed) {
  ProgramDirectory dir;
  dir.write_file("BROKEN.NY3", header_only("BROKEN"));
  ScenarioResult r = run_scenario(dir, "12<Enter><dump>13<dump>");
  ASSERT_EQ(r.dumps.size(), 3u) << r.output;
  EXPECT_EQ(r.dumps[0].text(24, 3, 24), "Error loading tax return");
  EXPECT_TRUE(r.dumps[0].contains("MAIN MENU"));
  EXPECT_EQ(r.dumps[1].text(24, 3, 35), "First load a tax return into memory");
}

// What zi93-ret prints for a saved return.
std::string show_return(const ProgramDirectory& dir, const std::string& file) {
  return run_command(ret_command(dir, "show", file)).out;
}

TEST(LoadCommand, AReturnSavedFromTheEditorLoadsBack) {
  ProgramDirectory dir;
  ScenarioResult r = run_scenario(
      dir, "11JOHN<F2>SMITH<Tab>JOHN SMITH<F2><F10><dump>12<dump><Enter><dump>");
  ASSERT_EQ(r.dumps.size(), 4u) << r.output;
  EXPECT_TRUE(r.dumps[0].contains("MAIN MENU")) << r.output;
  EXPECT_EQ(r.dumps[1].text(6, 5, 40), "SMITH     04-15-94  09:30  JOHN SMITH   ");
  EXPECT_EQ(r.dumps[2].text(1, 55, 10), "[SMITH   ]");
  EXPECT_EQ(r.dumps[2].text(4, 35, 4), "JOHN");
  std::string shown = show_return(dir, "SMITH.NY3");
  EXPECT_EQ(shown.substr(0, 26), "return SMITH \"JOHN SMITH\"\n") << shown;
  EXPECT_NE(shown.find("\n0 1 0 taxpayer_first_name A \"JOHN\"\n"), std::string::npos) << shown;
  EXPECT_FALSE(dir.exists("SMITH.$$$"));
}

}  // namespace
