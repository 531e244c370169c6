// The print menu and the printer screens driven through the whole program
// (the editor's F7 on a new return), and a print file printed to LPT1.
#include <gtest/gtest.h>

#include <string>

#include <cstdlib>

#include "platform/dosfs.h"
#include "support/commands.h"
#include "support/scenario.h"

namespace {

// A new long resident return, the editor's print key.
const std::string kPrintMenu = "11<F7>";

class PrintScreens : public ::testing::Test {
 protected:
  ProgramDirectory dir_;
};

TEST_F(PrintScreens, ThePrintMenuShowsThePrinterAndTheModes) {
  ScenarioResult r = run_scenario(dir_, kPrintMenu + "<dump>");
  ASSERT_FALSE(r.dumps.empty()) << r.output;
  EXPECT_TRUE(r.last().contains("PRINT MENU")) << r.output;
  EXPECT_EQ(r.last().text(7, 29, 12), "Epson 9-pin ");
  EXPECT_EQ(r.last().text(8, 29, 17), "Draft; Substitute");
  EXPECT_NE(r.last().text(25, 1, 80).find("Return"), std::string::npos);

  dir_.write_file("ZI93.OPT", "S52\nD13NN2YNYYNN1YYN1Y\n");
  r = run_scenario(dir_, kPrintMenu + "<dump>");
  ASSERT_FALSE(r.dumps.empty()) << r.output;
  EXPECT_EQ(r.last().text(7, 29, 12), "HP Laserjet ");
  EXPECT_EQ(r.last().text(8, 29, 16), "Laser; Data Only");
}

TEST_F(PrintScreens, TheSetupMenuShowsItsValuesAndRefusesCodesForHp) {
  dir_.write_file("ZI93.OPT", "S13\nG\\27 E and more text here\n");
  ScenarioResult r = run_scenario(dir_, kPrintMenu + "1<dump>");
  ASSERT_FALSE(r.dumps.empty()) << r.output;
  const ScreenDump& s = r.last();
  EXPECT_EQ(s.text(7, 45, 12), "Epson 9-pin ");
  EXPECT_EQ(s.text(8, 45, 13), "Default Codes");
  EXPECT_EQ(s.text(9, 45, 4), "LPT3");
  EXPECT_EQ(s.text(11, 25, 20), "\\27 E and more text ");
  // Nothing of the larger print menu box stays below the setup menu's.
  for (int row = 17; row <= 22; ++row) EXPECT_EQ(s.text(row, 1, 80), std::string(80, ' ')) << row;

  // The kind menu sets a laser printer: no codes to change, message 18.
  r = run_scenario(dir_, kPrintMenu + "115<dump>2<dump>");
  ASSERT_GE(r.dumps.size(), 2u) << r.output;
  EXPECT_EQ(r.dumps[0].text(7, 45, 12), "HP Laserjet ");
  EXPECT_EQ(r.dumps[0].text(8, 45, 3), "N/A");
  EXPECT_TRUE(r.dumps[1].contains("Can't change control codes on HP printer"));
}

TEST_F(PrintScreens, TheControlCodeQuestionsKeepOrDropTheEdits) {
  // Row A cell 1 changed to 99. Yes: manual codes; the table keeps the edit.
  const std::string edit = kPrintMenu + "12<C-End>99<Enter><Esc>";
  ScenarioResult yes = run_scenario(dir_, edit + "y<dump>2<dump>");
  ASSERT_GE(yes.dumps.size(), 2u) << yes.output;
  EXPECT_EQ(yes.dumps[0].text(8, 45, 12), "Manually Set");
  EXPECT_EQ(yes.dumps[1].text(6, 33, 3), " 99");
  // No: the driver's codes come back, ESC P DC2 for code A.
  ScenarioResult no = run_scenario(dir_, edit + "n<dump>2<dump>");
  ASSERT_GE(no.dumps.size(), 2u) << no.output;
  EXPECT_EQ(no.dumps[0].text(8, 45, 13), "Default Codes");
  EXPECT_EQ(no.dumps[1].text(6, 33, 13), " 27   80   18");

  // In manual mode a new printer kind keeps the user's codes on No...
  ScenarioResult keep = run_scenario(dir_, edit + "y" + "13n" + "<dump>2<dump>");
  ASSERT_GE(keep.dumps.size(), 2u) << keep.output;
  EXPECT_EQ(keep.dumps[0].text(7, 45, 9), "IBM 9-pin");
  EXPECT_EQ(keep.dumps[0].text(8, 45, 12), "Manually Set");
  EXPECT_EQ(keep.dumps[1].text(6, 33, 3), " 99");
  // ...and takes the new driver's on Yes (code A of the IBM driver is DC2).
  ScenarioResult reset = run_scenario(dir_, edit + "y" + "13y" + "<dump>2<dump>");
  ASSERT_GE(reset.dumps.size(), 2u) << reset.output;
  EXPECT_EQ(reset.dumps[0].text(8, 45, 13), "Default Codes");
  EXPECT_EQ(reset.dumps[1].text(6, 33, 8), " 18    0");
}

TEST_F(PrintScreens, TheOptionsScreenRefusesModesAndCopiesOutOfRange) {
  struct Case {
    const char* what;
    const char* keys;  // typed into the options screen (a full field moves on)
  } const kCases[] = {
      {"main mode 4", "4"},
      {"other mode 4", "14"},
      {"no copies", "11YN0"},
  };
  for (const Case& c : kCases) {
    ScenarioResult r = run_scenario(dir_, kPrintMenu + "2" + c.keys + "<dump>");
    ASSERT_FALSE(r.dumps.empty()) << r.output;
    EXPECT_EQ(r.last().text(24, 3, 13), "Invalid value") << c.what;
  }
  // Accepted values reach the print menu's mode line.
  ScenarioResult r = run_scenario(dir_, kPrintMenu + "232<F2><dump>");
  ASSERT_FALSE(r.dumps.empty()) << r.output;
  EXPECT_EQ(r.last().text(8, 29, 16), "Laser; Data Only");
}

TEST_F(PrintScreens, TheWholeReturnPrintsToLpt1InEveryMode) {
  // Text at column 1 in Draft, a rule at column 11 in section 2, and a
  // Graphic rendering of its own.
  dir_.write_file("NY201.P93", std::string("//1\xe4" "1TOP\xdd\xf0//2\xe4" "1\xdf\x0b-\xdd\xf0"));
  dir_.write_file("GXNY201.P93", std::string("//4\xe4" "1G\xf0"));
  const std::string lpt = dir_.file("printout.prn");
  std::string blank(80, ' ');
  auto line = [](int at, const std::string& text) {
    std::string l = std::string(static_cast<size_t>(at), ' ') + text;
    l.resize(80, ' ');
    return l + "\r\n";
  };
  struct Case {
    char mode;
    std::string bytes;
  } const kCases[] = {
      {'1', line(0, "TOP") + blank + "\r\n\f"},
      {'2', line(10, "-") + blank + "\r\n\f"},
      {'3', line(8, "-") + blank + "\r\n\f"},
      {'4', "G\f"},
  };
  for (const Case& c : kCases) {
    // Laser mode on the laser printer, which it is made for.
    dir_.write_file("ZI93.OPT", std::string(c.mode == '3' ? "S51\n" : "") + "D1" + c.mode + "NN1YNYYNN1YYN1Y\n");
    dir_.remove("printout.prn");
    ScenarioResult r = run_scenario(dir_, kPrintMenu + "3<dump>", {"--lpt", lpt});
    ASSERT_FALSE(r.dumps.empty()) << r.output;
    EXPECT_EQ(dir_.read_file("printout.prn"), c.bytes) << c.mode;
  }
}

TEST_F(PrintScreens, LaserModeOnADotMatrixPrinterIsRefusedBeforeAnythingPrints) {
  ASSERT_EQ(std::system((ret_command(dir_, "new", "SAVED.NY3", {"1"}) + " >/dev/null 2>&1").c_str()), 0);
  dir_.write_file("NY201.P93", std::string("//1\xe4" "1TOP\xdd\xf0//2\xe4" "1\xdf\x0b-\xdd\xf0"));
  const std::string lpt = dir_.file("printout.prn");
  // The options (D record) with Laser as the main-form or the other-form
  // mode, on the Epson 9-pin or the IBM 24-pin; the whole return or blank
  // forms from the editor, or a saved return from the main menu.
  struct Case {
    const char* settings;
    std::string keys;
  } const kCases[] = {
      {"D13NN1YNYYNN1YYN1Y\n", kPrintMenu + "3<dump>"},
      {"S41\nD11NN3YNYYNN1YYN1Y\n", kPrintMenu + "3<dump>"},
      {"D13NN1YNYYNN1YYN1Y\n", kPrintMenu + "5<dump>"},
      {"D13NN1YNYYNN1YYN1Y\n", "2<F9><Enter>3<dump>"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.settings + c.keys);
    dir_.write_file("ZI93.OPT", c.settings);
    dir_.remove("printout.prn");
    ScenarioResult r = run_scenario(dir_, c.keys, {"--lpt", lpt});
    ASSERT_FALSE(r.dumps.empty()) << r.output;
    EXPECT_EQ(r.dumps[0].text(24, 3, 50), "Laser mode needs an HP LaserJet or DeskJet printer") << r.output;
    EXPECT_EQ(dir_.read_file("printout.prn"), "");
  }
}

}  // namespace

namespace {

TEST(PrintFromDisk, TwoMarkedReturnsPrintToTwoFilesNamedAfterThem) {
  ProgramDirectory dir;
  for (const char* name : {"ALPHA", "BETA"}) {
    const std::string make = ret_command(dir, "new", std::string(name) + ".NY3", {"1"}) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
  }
  dir.write_file("NY201.P93", std::string("//1\xe4" "1PAGE\xdd\xf0"));
  char dos[kDosPathMax];
  ASSERT_TRUE(host_to_dos_path(dir.path().c_str(), dos, kDosPathMax));
  // Print to file, into the program directory.
  dir.write_file("ZI93.OPT", std::string("D11NN1YNYYYN1YYN1Y\nb") + dos + "\n");
  ScenarioResult r = run_scenario(dir, "2<F9><Enter>3<dump>");
  ASSERT_FALSE(r.dumps.empty()) << r.output;
  std::string line = "PAGE";
  line.resize(80, ' ');
  const std::string page = line + "\r\n" + std::string(80, ' ') + "\r\n\f";
  EXPECT_EQ(dir.read_file("ALPHA.LDT"), page);
  EXPECT_EQ(dir.read_file("BETA.LDT"), page);
}

}  // namespace

namespace {

// A return made by zi93-ret prints the same bytes through the main menu's
// print from disk (to LPT1 and to a file) as through zi93-ret print.
TEST(PrintFromDisk, TheMenusAndZi93RetPrintTheSameBytes) {
  ProgramDirectory dir;
  const std::string file = "KOWALSKI.NY3";
  ASSERT_EQ(std::system((ret_command(dir, "new", file, {"1"}) + " >/dev/null 2>&1").c_str()), 0);
  ASSERT_EQ(std::system((ret_command(dir, "set", file,
                                     {"taxpayer_first_name=ROBERT", "taxpayer_last_name=KOWALSKI",
                                      "spouse_first_name=ELLEN", "spouse_last_name=MARCH", "filing_status=2",
                                      "income_line_1=1187500"}) +
                         " >/dev/null 2>&1")
                            .c_str()),
            0);
  ASSERT_EQ(std::system((ret_command(dir, "print", file, {"--out", dir.file("headless.prn")}) + " 2>/dev/null").c_str()),
            0);
  const std::string headless = dir.read_file("headless.prn");
  ASSERT_NE(headless.find("KOWALSKI"), std::string::npos);

  ScenarioResult r = run_scenario(dir, "2<F9><Enter>3<dump>", {"--lpt", dir.file("lpt1.prn")});
  ASSERT_FALSE(r.dumps.empty()) << r.output;
  EXPECT_TRUE(dir.read_file("lpt1.prn") == headless);

  char dos[kDosPathMax];
  ASSERT_TRUE(host_to_dos_path(dir.path().c_str(), dos, kDosPathMax));
  dir.write_file("ZI93.OPT", std::string("D11NN1YNYYYN1YYN1Y\nb") + dos + "\n");
  r = run_scenario(dir, "2<F9><Enter>3<dump>");
  ASSERT_FALSE(r.dumps.empty()) << r.output;
  EXPECT_TRUE(dir.read_file("KOWALSKI.LDT") == headless);
}

}  // namespace

namespace {

// A marked return that cannot be loaded is passed over (its message shown):
// the returns before and after it still print, each to its own file.
TEST(PrintFromDisk, AnUnloadableReturnIsSkipped) {
  ProgramDirectory dir;
  for (const char* name : {"ALPHA", "GAMMA"}) {
    const std::string make = ret_command(dir, "new", std::string(name) + ".NY3", {"1"}) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);
  }
  dir.write_file("BETA.NY3", "not a return");
  dir.write_file("NY201.P93", std::string("//1\xe4" "1PAGE\xdd\xf0"));
  char dos[kDosPathMax];
  ASSERT_TRUE(host_to_dos_path(dir.path().c_str(), dos, kDosPathMax));
  dir.write_file("ZI93.OPT", std::string("D11NN1YNYYYN1YYN1Y\nb") + dos + "\n");
  ScenarioResult r = run_scenario(dir, "2<F9><Enter>3<dump>");
  ASSERT_FALSE(r.dumps.empty()) << r.output;
  EXPECT_NE(dir.read_file("ALPHA.LDT").find("PAGE"), std::string::npos);
  EXPECT_NE(dir.read_file("GAMMA.LDT").find("PAGE"), std::string::npos);
  EXPECT_FALSE(dir.exists("BETA.LDT"));
}

}  // namespace

namespace {

// Blank forms printed from the main menu: the picker offers the State's
// forms, rows 1 to 13, and the job sends the init string of the settings at
// the top of each page, as every other print job does.
const char* const g_catalog_titles[14] = {
    "",
    "IT-201 Resident Long Form",
    "IT-200 Resident Short Form",
    "IT-203 Nonresident",
    "IT-212 Investment Credit",
    "IT-201-ATT Other Credits",
    "IT-203-ATT Other Credits",
    "IT-203-B Wage Allocation",
    "IT-214 Real Property Credit",
    "IT-220 Minimum Income Tax",
    "IT-2105 1994 Estimated Tax",
    "IT-2105.9 Underpayment",
    "NYC-203 NYC Nonresident",
    "Y-203 Yonkers Nonresident",
};

TEST(PrintFromDisk, BlankFormsOfferTheStateFormsAndSendTheInitString) {
  ProgramDirectory dir;
  const std::string make = ret_command(dir, "new", "ALPHA.NY3", {"1"}) + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0);
  dir.write_file("NY201.P93", std::string("//1\xe4" "1PAGE\xdd\xf0"));
  char dos[kDosPathMax];
  ASSERT_TRUE(host_to_dos_path(dir.path().c_str(), dos, kDosPathMax));
  // To file; the init string is the letter A.
  dir.write_file("ZI93.OPT", std::string("D11NN1YNYYYN1YYN1Y\nb") + dos + "\nG\\65\n");
  ScenarioResult r = run_scenario(dir, "2<Enter>5<dump><Enter><dump>");
  ASSERT_GE(r.dumps.size(), 2u) << r.output;
  const ScreenDump& picker = r.dumps[0];
  EXPECT_TRUE(picker.contains("PRINT BLANK TAX FORMS"));
  for (int row = 1; row <= 13; ++row) EXPECT_TRUE(picker.contains(g_catalog_titles[row])) << row;
  EXPECT_FALSE(picker.contains("Estimated Tax Payments"));
  EXPECT_FALSE(picker.contains("Supporting Statement"));
  EXPECT_EQ(dir.read_file("TAX.LDT").substr(0, 6), "A\rPAGE");
}

}  // namespace
