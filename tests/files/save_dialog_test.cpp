// The save dialog in the whole program: the Name field takes only a bare
// DOS base name, Esc and F10 leave whatever the fields hold, and the
// directory is checked when the return is to be saved.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cctype>
#include <string>
#include <vector>

#include "support/scenario.h"

namespace {

// The names of the saved-return files (".NY3", ".$$$", ".BNY") in a host
// folder.
std::vector<std::string> return_files(const std::string& folder) {
  std::vector<std::string> found;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      for (const char* ext : {".NY3", ".$$$", ".BNY"})
        if (name.size() > 4 && name.substr(name.size() - 4) == ext) found.push_back(name);
    }
    closedir(d);
  }
  return found;
}

// A new long-form return, its first line typed, and the save dialog, which
// opens on the Name field while the directory shown is usable.
const std::string kToNameField = "11JOHN<F2>";

TEST(SaveDialog, ANameThatIsNotABareBaseNameIsReadAgain) {
  struct Case {
    const char* typed;  // into the Name field, after clearing it
  } cases[] = {{"..\\X"}, {"A\\B"}, {"A/B"}, {"A:B"}, {"A.B"}, {"A B"}, {""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ProgramDirectory dir;
    ScenarioResult r = run_scenario(dir, kToNameField + "<C-End>" + c.typed + "<Tab><dump>" +
                                             "<F2><dump><Esc><dump>");
    ASSERT_EQ(r.dumps.size(), 4u) << r.output;
    for (int i : {0, 1}) {
      const ScreenDump& refused = r.dumps[static_cast<size_t>(i)];
      EXPECT_EQ(refused.text(24, 3, 13), "Invalid value") << r.output;
      EXPECT_TRUE(refused.contains("SAVE TAX RETURN"));
      EXPECT_EQ(refused.cursor_row, 13);  // still on the Name field
    }
    // Esc leaves the dialog; the refused name is not kept.
    EXPECT_TRUE(r.dumps[2].contains("IT-201 Resident Long Form   [        ]")) << r.output;
    EXPECT_TRUE(return_files(dir.path()).empty());
    EXPECT_TRUE(return_files(dir.path() + "/..").empty());
  }
}

TEST(SaveDialog, TheNameFieldHoldsAtMostEightCharacters) {
  ProgramDirectory dir;
  ScenarioResult r = run_scenario(dir, kToNameField + "ABCDEFGHI<F2><dump>");
  ASSERT_FALSE(r.dumps.empty()) << r.output;
  std::vector<std::string> saved = return_files(dir.path());
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].size(), 12u) << saved[0];
  EXPECT_EQ(saved[0].substr(0, 7), "ABCDEFG");
}

TEST(SaveDialog, EscAndF10LeaveEvenWithAnInvalidDirectory) {
  for (const char* key : {"<Esc>", "<F10>"}) {
    SCOPED_TRACE(key);
    ProgramDirectory dir;
    ScenarioResult r =
        run_scenario(dir, std::string("11JOHN<F2><Up><C-End>C:\\NO\\SUCH\\PLACE") + key + "<dump>");
    ASSERT_EQ(r.dumps.size(), 2u) << r.output;
    EXPECT_TRUE(r.dumps[0].contains("IT-201 Resident Long Form")) << r.output;
    EXPECT_FALSE(r.dumps[0].contains("SAVE TAX RETURN"));
    EXPECT_NE(r.dumps[0].text(24, 3, 26), "Drive and/or path invalid.");
  }
}

TEST(SaveDialog, AnInvalidDirectoryIsRefusedWhenSaving) {
  ProgramDirectory dir;
  std::string dos = "C:";
  for (char c : dir.path()) dos += c == '/' ? '\\' : static_cast<char>(std::toupper(c));
  ScenarioResult r = run_scenario(
      dir, "11JOHN<F2><Up><C-End>C:\\NO\\SUCH\\PLACE<F2><dump><C-End>" + dos + "<Enter>SMITH<F2><dump>");
  ASSERT_EQ(r.dumps.size(), 3u) << r.output;
  EXPECT_EQ(r.dumps[0].text(24, 3, 26), "Drive and/or path invalid.");
  EXPECT_TRUE(r.dumps[0].contains("SAVE TAX RETURN"));
  EXPECT_TRUE(r.dumps[1].contains("IT-201 Resident Long Form   [SMITH   ]")) << r.output;
  EXPECT_EQ(return_files(dir.path()), std::vector<std::string>{"SMITH.NY3"});
}

}  // namespace

namespace {

// A header record's description, as the file holds it.
std::string saved_description(const ProgramDirectory& dir, const std::string& name) {
  std::string bytes = dir.read_file(name);
  return bytes.size() >= 41 ? bytes.substr(16, 25) : std::string();
}

TEST(SaveDialog, OpensOnTheNameWhileTheDirectoryIsUsable) {
  ProgramDirectory dir;
  ScenarioResult r =
      run_scenario(dir, "11JOHN<Enter><F2><dump>SAMPLE<Enter>JOHN Q SAMPLE 1993<F2><dump>");
  ASSERT_GE(r.dumps.size(), 2u) << r.output;
  EXPECT_EQ(r.dumps[0].cursor_row, 13) << r.output;  // the Name field
  EXPECT_EQ(r.dumps[0].cursor_col, 14);
  EXPECT_TRUE(r.dumps[1].contains("IT-201 Resident Long Form   [SAMPLE  ]")) << r.output;
  EXPECT_EQ(return_files(dir.path()), std::vector<std::string>{"SAMPLE.NY3"});
  EXPECT_EQ(saved_description(dir, "SAMPLE.NY3"), "JOHN Q SAMPLE 1993       ");
}

// A data directory that is not there: the dialog opens on it, and leaving
// it by Enter or Tab says so at once, before anything else is typed.
TEST(SaveDialog, AnUnusableDirectoryIsWhereItOpensAndIsRefusedAsItIsLeft) {
  for (const char* key : {"<Enter>", "<Tab>"}) {
    SCOPED_TRACE(key);
    ProgramDirectory dir;
    dir.write_file("ZI93.OPT", "BC:\\NO\\SUCH\\PLACE\n");
    ScenarioResult r = run_scenario(dir, std::string("11JOHN<F2><dump>") + key + "<dump>");
    ASSERT_GE(r.dumps.size(), 2u) << r.output;
    EXPECT_EQ(r.dumps[0].cursor_row, 11) << r.output;  // the Directory field
    EXPECT_EQ(r.dumps[0].text(11, 14, 16), "C:\\NO\\SUCH\\PLACE");
    const ScreenDump& left = r.dumps[1];
    EXPECT_EQ(left.text(24, 3, 26), "Drive and/or path invalid.") << r.output;
    EXPECT_EQ(left.beeps, 1);
    EXPECT_EQ(left.cursor_row, 11);
    EXPECT_EQ(left.cursor_col, 14);
  }
}

// From a Name not typed yet the user can still go back up to the directory.
TEST(SaveDialog, AnEmptyNameLetsTheCursorBackToTheDirectory) {
  for (const char* key : {"<Up>", "<S-Tab>", "<Home>"}) {
    SCOPED_TRACE(key);
    ProgramDirectory dir;
    ScenarioResult r = run_scenario(dir, std::string("11JOHN<F2>") + key + "<dump>");
    ASSERT_GE(r.dumps.size(), 1u) << r.output;
    EXPECT_EQ(r.dumps[0].cursor_row, 11) << r.output;
    EXPECT_NE(r.dumps[0].text(24, 3, 13), "Invalid value");
  }
}

}  // namespace
