// The program as a whole on the scripted console: start-up, the two menus,
// their keys, the closing line and the fatal start-up failure.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/scenario.h"

namespace {

// Exactly 27 characters, so the tests read it back with text(10, 27, 27), meaning row 10, from
// column 27, 27 cells wide. A change of wording must change that width too.
const char kClosing[] = "THANK YOU for using Quillex";

TEST(MainMenu, QuitsWithTheClosingLineAfterShowingTheMenu) {
  ProgramDirectory dir;
  ScenarioResult r = run_scenario(dir, "<dump>q");
  // The script asks for one dump and the second is the screen left when the program ends, so
  // dumps[0] is the menu and dumps[1] the closing screen.
  ASSERT_EQ(r.dumps.size(), 2u) << r.output;
  EXPECT_TRUE(r.dumps[0].contains("Setup")) << r.output;
  EXPECT_TRUE(r.dumps[0].contains("╔")) << r.output;
  EXPECT_EQ(r.dumps[0].text(25, 1, 2), "F1");
  // Columns 73 to 80 are the last eight of the row, so the F10 label must end flush with the right
  // edge.
  EXPECT_EQ(r.dumps[0].text(25, 73, 8), "F0Return");
  EXPECT_EQ(r.dumps[1].text(10, 27, 27), kClosing);
  EXPECT_TRUE(r.dumps[1].cursor_on);
  EXPECT_EQ(r.ending, "exit");
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_FALSE(dir.exists("TEMP!.S93"));
  EXPECT_TRUE(dir.exists("ZI93.OPT"));
}

TEST(MainMenu, EveryQuitKeyEndsTheProgram) {
  // Each key gets its own directory and its own run, so files left by one way of quitting cannot
  // influence the next.
  for (const char* key : {"q", "Q", "<Esc>", "<F10>"}) {
    ProgramDirectory dir;
    ScenarioResult r = run_scenario(dir, key);
    EXPECT_EQ(r.ending, "exit") << key;
    EXPECT_EQ(r.exit_status, 0) << key;
    EXPECT_EQ(r.last().text(10, 27, 27), kClosing) << key;
  }
}

TEST(MainMenu, ArgumentOneOpensTheReturnMenuWithoutAKey) {
  ProgramDirectory dir;
  // The key script is empty, so the menu can only have been opened by the argument. The program
  // then stops for input, which the harness reports as "waiting".
  ScenarioResult r = run_scenario(dir, "", {"--arg", "1"});
  ASSERT_EQ(r.ending, "waiting") << r.output;
  EXPECT_TRUE(r.last().contains("Resume")) << r.output;
}

TEST(MainMenu, ArgumentQEndsAfterOneDrawing) {
  ProgramDirectory dir;
  ScenarioResult r = run_scenario(dir, "", {"--arg", "q"});
  EXPECT_EQ(r.ending, "exit");
  EXPECT_EQ(r.exit_status, 0);
  EXPECT_EQ(r.last().text(10, 27, 27), kClosing);
}

TEST(MainMenu, AnInvalidKeyShowsItsMessageOverTheMenu) {
  ProgramDirectory dir;
  // The argument acts like a typed key, and 3 is no choice of the main menu. The message must not
  // replace the menu, which is why "Setup" is looked for as well.
  ScenarioResult r = run_scenario(dir, "", {"--arg", "3"});
  ASSERT_EQ(r.ending, "waiting") << r.output;
  EXPECT_EQ(r.last().text(24, 3, 13), "Invalid value");
  EXPECT_EQ(r.last().beeps, 1);
  EXPECT_TRUE(r.last().contains("Setup"));
}

TEST(MainMenu, TheNextKeyClearsTheMessage) {
  ProgramDirectory dir;
  ScenarioResult r = run_scenario(dir, "<dump><Down><dump>", {"--arg", "3"});
  ASSERT_GE(r.dumps.size(), 2u) << r.output;
  EXPECT_EQ(r.dumps[0].text(24, 3, 13), "Invalid value");
  EXPECT_EQ(r.dumps[1].text(24, 3, 13), "             ");
  // The beep count runs on from the start of the program. Still 1 here, it shows that clearing the
  // message made no second sound.
  EXPECT_EQ(r.dumps[1].beeps, 1);
}

TEST(MainMenu, TargetsReturnToTheMenu) {
  // Printing returns at once; file maintenance, setup and the federal
  // link are left with Esc.
  for (const char* keys : {"2", "5<Esc>", "4<Esc>", "6<Esc>"}) {
    ProgramDirectory dir;
    ScenarioResult r = run_scenario(dir, std::string(keys) + "<dump>q");
    ASSERT_EQ(r.ending, "exit") << keys << r.output;
    EXPECT_TRUE(r.dumps[0].contains("Setup")) << keys;
    EXPECT_EQ(r.last().text(10, 27, 27), kClosing) << keys;
  }
}

TEST(ReturnMenu, ResumeWithoutAReturnAsksForOne) {
  ProgramDirectory dir;
  // The 1 opens the return menu from the main menu and the 3 picks its resume entry.
  ScenarioResult r = run_scenario(dir, "13");
  ASSERT_EQ(r.ending, "waiting") << r.output;
  EXPECT_EQ(r.last().text(24, 3, 35), "First load a tax return into memory");
  EXPECT_TRUE(r.last().contains("Resume"));
}

TEST(ReturnMenu, QuitKeysGoBackToTheMainMenu) {
  for (const char* key : {"q", "<Esc>", "<F10>"}) {
    ProgramDirectory dir;
    ScenarioResult r = run_scenario(dir, std::string("1") + key + "<dump>");
    ASSERT_FALSE(r.dumps.empty()) << key;
    EXPECT_TRUE(r.dumps[0].contains("Setup")) << key << r.output;
    // The absence of "Resume" matters as much as the presence of "Setup", since together they tell
    // the two menus apart.
    EXPECT_FALSE(r.dumps[0].contains("Resume")) << key;
  }
}

TEST(ReturnMenu, ANewReturnCreatesTheWorkFile) {
  ProgramDirectory dir;
  // The script stops without quitting, so the work file is looked for while a return is still
  // open.
  ScenarioResult r = run_scenario(dir, "11<dump>");
  ASSERT_FALSE(r.dumps.empty()) << r.output;
  EXPECT_TRUE(dir.exists("TEMP!.S93"));
}

TEST(ReturnMenu, AReturnStartedEarlierIsResumed) {
  ProgramDirectory dir;
  ScenarioResult r = run_scenario(dir, "11<F10>" "13<dump>");
  ASSERT_FALSE(r.dumps.empty()) << r.output;
  EXPECT_FALSE(r.dumps[0].contains("First load a tax return into memory"));
  EXPECT_TRUE(r.dumps[0].contains("IT-201 Resident Long Form")) << r.output;
}

// A settings file as the program writes it, with its temporary-work
// directory record replaced.
void use_temp_directory(const ProgramDirectory& dir, const std::string& temp) {
  // A plain start and quit makes the program write ZI93.OPT, which gives the loop below a complete
  // set of records to edit.
  run_scenario(dir, "q");
  std::string options = dir.read_file("ZI93.OPT");
  std::string edited;
  size_t start = 0;
  while (start < options.size()) {
    size_t end = options.find('\n', start);
    std::string line = options.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // rfind with position 0 is a starts-with test. Only records beginning with C are swapped, the
    // others are copied unchanged and in order.
    edited += (line.rfind("C", 0) == 0 ? "C" + temp : line) + "\n";
    // A last line without a newline must leave the loop here, because npos + 1 wraps to 0 and
    // would start over at the first record.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  dir.write_file("ZI93.OPT", edited);
}

TEST(ReturnMenu, ATempDirectoryOnAMissingDriveIsAnInvalidDrive) {
  ProgramDirectory dir;
  use_temp_directory(dir, "Q:\\");
  ScenarioResult r = run_scenario(dir, "11");
  ASSERT_EQ(r.ending, "waiting") << r.output;
  EXPECT_EQ(r.last().text(24, 3, 32), "Invalid drive for temp work file");
  EXPECT_TRUE(r.last().contains("Resume"));
}

TEST(ReturnMenu, ATempDriveThatIsNotReadyIsToldApart) {
  ProgramDirectory dir;
  use_temp_directory(dir, "T:\\");
  // Drive T is mapped to a folder that is never created, so the drive is known but cannot be used,
  // unlike the unmapped Q above.
  setenv("ZI93_DRIVES", ("T=" + dir.path() + "/no-such-folder").c_str(), 1);
  ScenarioResult r = run_scenario(dir, "11");
  // Cleared before the first ASSERT, which returns from the test on failure and would otherwise
  // leave the mapping set for later tests.
  unsetenv("ZI93_DRIVES");
  ASSERT_EQ(r.ending, "waiting") << r.output;
  EXPECT_EQ(r.last().text(24, 3, 34), "Drive for temp work disk not ready");
}

TEST(StartUp, ASettingsFileMissingRecordsKeepsTheDefaultColours) {
  ProgramDirectory dir;
  // One B record and nothing else, so no colour can come from the file.
  dir.write_file("ZI93.OPT", "BC:\\\n");
  ScenarioResult r = run_scenario(dir, "<dump>q", {"--attrs"});
  ASSERT_FALSE(r.dumps.empty()) << r.output;
  EXPECT_EQ(r.dumps[0].attr(25, 1), 0x1B);  // the F-key number in the title colour
  EXPECT_EQ(r.dumps[0].attr(25, 3), 0x71);  // its label
}

// A data file missing or cut short ends the start-up with status 8, and
// both the message row and standard error say which file it was.
TEST(StartUp, AMissingOrDamagedDataFileIsFatalAndNamed) {
  struct Case {
    const char* file;
    int keep_bytes;  // -1 = the file is removed
    const char* row_note;
    const char* stderr_note;
  };
  const Case cases[] = {
      {"NYFORMS.S93", -1, "(NYFORMS.S93 not found)", "NYFORMS.S93 was not found"},
      {"ZI93.S93", -1, "(ZI93.S93 not found)", "ZI93.S93 was not found"},
      {"NYSCRN1.S93", -1, "(NYSCRN1.S93 not found)", "NYSCRN1.S93 was not found"},
      {"NYSCRN1.S93", 20, "(NYSCRN1.S93 damaged)", "NYSCRN1.S93 is damaged"},
  };
  for (const Case& c : cases) {
    ProgramDirectory dir;
    if (c.keep_bytes < 0) dir.remove(c.file);
    else dir.write_file(c.file, dir.read_file(c.file).substr(0, c.keep_bytes));
    ScenarioResult r = run_scenario(dir, "q");
    SCOPED_TRACE(c.file);
    EXPECT_EQ(r.ending, "exit") << r.output;
    EXPECT_EQ(r.exit_status, 8);
    const std::string message = "Program disk not in B: or not installed";
    const std::string note = c.row_note;
    EXPECT_EQ(r.last().text(24, 3, 40 + static_cast<int>(note.size())), message + " " + note);
    // After the last screen: the message with the file's host path.
    const std::string expected =
        "ZI93: " + message + ": " + dir.path() + "/" + c.stderr_note + "\n";
    size_t at = r.output.find("--- end exit 8 ---\n");
    ASSERT_NE(at, std::string::npos) << r.output;
    EXPECT_NE(r.output.find(expected, at), std::string::npos) << r.output;
  }
}

}  // namespace
