// zi93-ret new, set and show --recalc, run as built on a fresh copy of the
// program directory, the returns saved beside the program's files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "form_lines.h"
#include "forms/computed_lines.h"
#include "support/commands.h"
#include "support/scenario.h"
#include "support/temp_directory.h"

namespace {

using RetResult = ToolRun;

// env: assignments that go before the command ("NAME=VALUE ").
RetResult run_ret(const ProgramDirectory& dir, const std::string& command, const std::string& file,
                  const std::vector<std::string>& rest = {}, const std::string& env = "") {
  // The assignments are joined to the front of the command text as they stand, so env has to end
  // with a blank, or its last value would run into the command.
  return run_tool(dir, env + ret_command(dir, command, file, rest));
}

// The switch travels inside the command word, and the status is left for the caller to check.
// Without recalc the saved figures are shown as they stand.
RetResult show(const ProgramDirectory& dir, const std::string& file, bool recalc = false) {
  return run_ret(dir, recalc ? "show --recalc" : "show", file);
}

// To match a whole value, callers give the blank before the name and the newline after the value:
// " income_line_1 $ 1250\n" cannot be met by a longer amount such as 12500.
bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// A new long-form return with the values set; asserts both commands worked.
void make_return(const ProgramDirectory& dir, const std::string& file, const std::vector<std::string>& values) {
  // ASSERT_ macros need a function returning void, and a failure here leaves just this helper: the
  // test that called it is marked failed but runs on.
  RetResult made = run_ret(dir, "new", file, {"1"});
  ASSERT_EQ(made.status, 0) << made.err;
  RetResult set = run_ret(dir, "set", file, values);
  ASSERT_EQ(set.status, 0) << set.err;
}

TEST(RetNew, MakesAnEmptyReturnOnEachMainForm) {
  ProgramDirectory dir;
  for (int form = 1; form <= 3; ++form) {
    SCOPED_TRACE(form);
    std::string file = "NEW" + std::to_string(form) + ".NY3";
    RetResult made = run_ret(dir, "new", file, {std::to_string(form)});
    ASSERT_EQ(made.status, 0) << made.err;
    // A finished save must leave no file with the .$$$ ending beside the return.
    EXPECT_FALSE(dir.exists("NEW" + std::to_string(form) + ".$$$"));
    RetResult shown = show(dir, file);
    ASSERT_EQ(shown.status, 0) << shown.out;
    // Fifteen characters are the whole first line: "return " is 7, "NEW1" 4, the blank 1, the two
    // quotes 2 and the newline 1. The quotes are empty because a new return has no title yet.
    EXPECT_EQ(shown.out.substr(0, 15), "return NEW" + std::to_string(form) + " \"\"\n");
    // Copy 0 is the main form itself, with zeros for a parent. A copy 1 would be a supporting
    // form, which a new return must not have.
    EXPECT_TRUE(has(shown.out, "copy 0 form " + std::to_string(form) + " number 1 parent 0 0 line 0 \"\"\n"))
        << shown.out;
    EXPECT_FALSE(has(shown.out, "copy 1 ")) << shown.out;
  }
}

TEST(RetCommandLine, BadCommandsEndWithStatusTwoAndWriteNothing) {
  ProgramDirectory dir;
  struct Case {
    const char* command;
    std::vector<std::string> rest;
  } cases[] = {
      {"new", {"4"}},
      {"new", {"0"}},
      {"new", {"12"}},
      {"set", {"income_line_1"}},
      {"set", {"=5"}},
      {"set", {"12#x.nyc_e_wages=1"}},
      {"set", {"12#0.nyc_e_wages=1"}},
      {"set", {"x12.nyc_e_wages=1"}},
  };
  // The set cases need a sound return to work on, so that status 2 can come from nothing but the
  // spelling of the assignment.
  make_return(dir, "BAD.NY3", {"income_line_1=1.00"});
  std::string before = dir.read_file("BAD.NY3");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rest[0]);
    // A refused new must create nothing, so it gets a name not yet in use. A refused set must
    // change nothing, so it gets the existing return, whose bytes are compared after the loop.
    std::string file = std::string(c.command) == "new" ? "OTHER.NY3" : "BAD.NY3";
    EXPECT_EQ(run_ret(dir, c.command, file, c.rest).status, 2);
  }
  EXPECT_FALSE(dir.exists("OTHER.NY3"));
  EXPECT_EQ(dir.read_file("BAD.NY3"), before);
}

// A return's name is a bare DOS base name whatever the file is called:
// `new` writes nothing for any other, and `show` and `set` of a file so
// named refuse to load it. Names that DOS cannot spell at all stop at the
// command line (status 2); the others are refused by the save and the load
// themselves with "Invalid value" (status 1).
TEST(RetNames, ANameThatIsNotABareBaseNameIsRefused) {
  ProgramDirectory dir;
  make_return(dir, "GOOD.NY3", {"income_line_1=1.00"});
  // These bytes load well under their own name, so when they are refused under another one the
  // name alone is the reason.
  std::string good = dir.read_file("GOOD.NY3");
  // Among the names with status 1, "ABCDEFGHI" has nine characters, one more than a DOS base name
  // holds, and "A.B" would put a second dot in the file name.
  struct Case {
    const char* name;
    int status;
  } cases[] = {{"..\\X", 2}, {"A\\B", 2}, {"A:B", 2}, {"A.B", 1}, {"ABCDEFGHI", 1}, {"", 1}, {"A B", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = std::string(c.name) + ".NY3";
    RetResult made = run_ret(dir, "new", file, {"1"});
    EXPECT_EQ(made.status, c.status) << made.err;
    // Read this as "if status 1 is expected, the message must be there". For status 2 the text is
    // not checked.
    EXPECT_TRUE(c.status != 1 || has(made.err, "Invalid value")) << made.err;
    EXPECT_FALSE(dir.exists(file));
    EXPECT_FALSE(dir.exists(std::string(c.name) + ".$$$"));
    // The same bytes as a good return, under the bad name.
    dir.write_file(file, good);
    RetResult shown = show(dir, file);
    EXPECT_EQ(shown.status, c.status) << shown.out;
    EXPECT_TRUE(c.status != 1 || has(shown.out, "Invalid value")) << shown.out;
    EXPECT_EQ(run_ret(dir, "set", file, {"income_line_1=2.00"}).status, c.status);
    // Neither show nor set may have touched the planted file. It is then removed so that nothing
    // of this case is left for the next.
    EXPECT_EQ(dir.read_file(file), good);
    dir.remove(file);
  }
  // Nothing was written above the program directory either.
  EXPECT_FALSE(dir.exists("../X.NY3"));
}

TEST(RetSet, StoresEachKindAsTheFieldEditorDoes) {
  ProgramDirectory dir;
  make_return(dir, "KINDS.NY3",
              {"income_line_1=12.50", "income_line_2=7", "taxpayer_first_name=JOHN Q", "nyc_resident=y",
               "filing_status=2", "mailing_state=ny", "taxpayer_birth_date=041550", "spouse_ssn=123456789",
               "state_tax_withheld=-3.5"});
  // Saving over an existing return keeps the former one under the .BNY ending. The file is there
  // because make_return saves twice, once for new and once for set.
  EXPECT_TRUE(dir.exists("KINDS.BNY"));
  EXPECT_FALSE(dir.exists("KINDS.$$$"));
  RetResult shown = show(dir, "KINDS.NY3");
  ASSERT_EQ(shown.status, 0);
  // Amounts are shown in cents: 12.50 gives 1250, 7 gives 700 and -3.5 gives -350. Letters come
  // out as capitals, six date digits get slashes and nine number digits get dashes.
  const char* expected[] = {
      " income_line_1 $ 1250\n",          " income_line_2 $ 700\n",
      " taxpayer_first_name A \"JOHN Q\"\n", " nyc_resident Y \"Y\"\n",
      " filing_status B \"2\"\n",          " mailing_state A \"NY\"\n",
      " taxpayer_birth_date A \"04/15/50\"\n", " spouse_ssn A \"123-45-6789\"\n",
      " state_tax_withheld $ -350\n",
  };
  for (const char* line : expected) EXPECT_TRUE(has(shown.out, line)) << line << shown.out;

  // A later set changes only what it names; an empty value blanks the line.
  ASSERT_EQ(run_ret(dir, "set", "KINDS.NY3", {"income_line_1=", "taxpayer_first_name=ANN"}).status, 0);
  shown = show(dir, "KINDS.NY3");
  EXPECT_TRUE(has(shown.out, " taxpayer_first_name A \"ANN\"\n")) << shown.out;
  // This proves that the old amount is gone, without fixing how a blank line is shown. The
  // untouched income_line_2 must still hold its 700.
  EXPECT_FALSE(has(shown.out, " income_line_1 $ 1250\n")) << shown.out;
  EXPECT_TRUE(has(shown.out, " income_line_2 $ 700\n")) << shown.out;
}

TEST(RetSet, RefusesWhatTheEditorRefusesAndLeavesTheFileAlone) {
  ProgramDirectory dir;
  // Several cases lean on these two entries. Filing status 1 makes a spouse's city copy wrong, and
  // the form 12 copy created here is what blocks a direct entry in nyc_earnings_tax. As it is the
  // one copy present, asking for copy 3 is refused too.
  make_return(dir, "REFUSE.NY3", {"filing_status=1", "12.nyc_e_wages=10.00"});
  std::string before = dir.read_file("REFUSE.NY3");
  struct Case {
    std::vector<std::string> values;
    // Just a piece of the message is given, and it is looked for anywhere in the error output.
    const char* message;
  } cases[] = {
      {{"filing_status=7"}, "Invalid value"},
      {{"taxpayer_birth_date=13-01-50"}, "Bad date format. Enter as MM-DD-YY (04-15-94)"},
      {{"spouse_ssn=12X"}, "Invalid value"},
      {{"income_line_1=30,000.00"}, "does not take"},
      {{"nyc_resident=Q"}, "does not take"},
      {{"taxpayer_first_name=ABCDEFGHIJKLMNOP"}, "wider"},
      {{"no_such_line=1"}, "no such line"},
      // The line carries its supporting copy's total.
      {{"nyc_earnings_tax=5.00"}, "Entry not permitted. Supporting form present."},
      {{"12#2.nyc_e_code=2"}, "Not filing joint return"},
      {{"17.statement_total=1.00"}, "Must access this form using F6"},
      {{"12#3.nyc_e_wages=1.00"}, "has no copy 3"},
      {{"filing_status!=2"}, "takes no override"},
      // One refusal keeps every earlier assignment of the command unsaved.
      {{"income_line_1=99.00", "13.no_such_line=1", "income_line_2=1.00"}, "no such line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values[0]);
    RetResult r = run_ret(dir, "set", "REFUSE.NY3", c.values);
    // Status 1, not 2: these assignments are well formed, and it is the return that does not
    // accept them.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(has(r.err, c.message)) << r.err;
    EXPECT_EQ(dir.read_file("REFUSE.NY3"), before);
    EXPECT_FALSE(dir.exists("REFUSE.$$$"));
  }
}

TEST(RetSet, CreatesSupportingCopiesAsTheFormsListDoes) {
  ProgramDirectory dir;
  // Filing status 2 is needed for the second copy below, since a city copy with code 2 is refused
  // on a return that is not joint.
  make_return(dir, "CITY.NY3", {"filing_status=2", "12.nyc_e_code=1", "12.nyc_e_wages=10.00"});
  // The second copy comes from a separate command, so it is added to a return that was saved with
  // one copy and loaded again.
  ASSERT_EQ(run_ret(dir, "set", "CITY.NY3", {"12#2.nyc_e_code=2", "12#2.nyc_e_wages=5.00"}).status, 0);
  RetResult shown = show(dir, "CITY.NY3");
  // Both city copies hang on the main form's line 62 (line index 106).
  EXPECT_TRUE(has(shown.out, "copy 1 form 12 number 1 parent 1 1 line 106 \"Your NYC-203\"\n")) << shown.out;
  EXPECT_TRUE(has(shown.out, "copy 2 form 12 number 2 parent 1 1 line 106 \"Spouse's NYC-203\"\n")) << shown.out;
  // The line starts with the copy, the form and the line index, so equal names on the two city
  // copies are told apart. The amount is in cents, 10.00 giving 1000.
  EXPECT_TRUE(has(shown.out, "\n1 12 6 nyc_e_wages $ 1000\n")) << shown.out;
  EXPECT_TRUE(has(shown.out, "\n2 12 6 nyc_e_wages $ 500\n")) << shown.out;
  EXPECT_FALSE(has(shown.out, "copy 3 ")) << shown.out;

  // A form reached through the attachment table, on the nonresident return.
  ASSERT_EQ(run_ret(dir, "new", "NONRES.NY3", {"3"}).status, 0);
  ASSERT_EQ(run_ret(dir, "set", "NONRES.NY3", {"7.alloc_total_days=250"}).status, 0);
  shown = show(dir, "NONRES.NY3");
  EXPECT_TRUE(has(shown.out, "copy 1 form 7 number 1 parent 3 1 line 38 ")) << shown.out;
  EXPECT_TRUE(has(shown.out, "\n1 7 2 alloc_total_days I 250\n")) << shown.out;
}

TEST(RetSet, AnOverriddenLineKeepsItsValueThroughRecalculation) {
  ProgramDirectory dir;
  // The two returns differ in one character: "!=" enters the value as an override, "=" as an
  // ordinary entry. Recalculation must keep the first 20000.00 and replace the second by the
  // figure worked out from the 30000.00 of income.
  make_return(dir, "OVER.NY3", {"filing_status=1", "income_line_1=30000.00", "taxable_income!=20000.00"});
  make_return(dir, "PLAIN.NY3", {"filing_status=1", "income_line_1=30000.00", "taxable_income=20000.00"});
  RetResult over = show(dir, "OVER.NY3", true);
  RetResult plain = show(dir, "PLAIN.NY3", true);
  EXPECT_TRUE(has(over.out, " taxable_income $ 2000000\n")) << over.out;
  EXPECT_FALSE(has(plain.out, " taxable_income $ 2000000\n")) << plain.out;
}

// Every main-form line that carries the "C" keeps a value put in with an
// override through a whole recalculation, and a computed line without the
// mark takes no override at all.
TEST(RetSet, EveryMarkedMainFormLineKeepsItsOverride) {
  ProgramDirectory dir;
  for (int form = 1; form <= 3; ++form) {
    SCOPED_TRACE(form);
    std::vector<std::string> values = {"filing_status=2"};
    std::vector<std::string> names;
    // The list holds pairs of a form and a line index for several forms, so the lines of other
    // forms are skipped. The index then gives the name that set and show use.
    for (const auto& [line_form, index] : overridable_lines()) {
      if (line_form != form) continue;
      names.push_back(kLineNameTable[form][index]);
      values.push_back(names.back() + "!=1.23");
    }
    // Without this check a form with no marked lines would pass, as the loop over the names would
    // have nothing to test.
    ASSERT_FALSE(names.empty());
    std::string file = "OVR" + std::to_string(form) + ".NY3";
    ASSERT_EQ(run_ret(dir, "new", file, {std::to_string(form)}).status, 0);
    // All the overrides go in with one command, so a single refused line fails the whole set and
    // its message names the cause.
    RetResult set = run_ret(dir, "set", file, values);
    ASSERT_EQ(set.status, 0) << set.err;
    RetResult shown = show(dir, file, true);
    for (const std::string& name : names)
      EXPECT_TRUE(has(shown.out, " " + name + " $ 123\n")) << name << "\n" << shown.out;
  }
  // This uses the form 1 return left by the first pass of the loop.
  RetResult refused = run_ret(dir, "set", "OVR1.NY3", {"ny_agi_again!=1.23"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(has(refused.err, "takes no override")) << refused.err;
}

TEST(RetShow, RecalcComputesTheWholeReturnWithoutWritingIt) {
  ProgramDirectory dir;
  make_return(dir, "JOHN.NY3",
              {"filing_status=1", "nyc_resident=Y", "income_line_1=30000.00", "state_tax_withheld=1600.00",
               "nyc_tax_withheld=800.00"});
  std::string before = dir.read_file("JOHN.NY3");
  RetResult shown = show(dir, "JOHN.NY3", true);
  ASSERT_EQ(shown.status, 0) << shown.out;
  // The figures hang together: state tax 1,533.00 plus city tax 837.00 is 2,370.00. The tax
  // withheld is 1,600.00 plus 800.00, or 2,400.00, which leaves the refund of 30.00, shown as
  // 3000.
  const char* expected[] = {"\n0 1 89 state_tax $ 153300\n", "\n0 1 103 nyc_tax $ 83700\n",
                            "\n0 1 114 total_tax $ 237000\n", "\n0 1 122 refund $ 3000\n"};
  for (const char* line : expected) EXPECT_TRUE(has(shown.out, line)) << line << shown.out;
  EXPECT_EQ(dir.read_file("JOHN.NY3"), before);
}

// The work file has no name: no command leaves a file or folder behind in
// the temporary folder, also when copies go through the work file.
TEST(RetShow, NoCommandLeavesAnythingInTheTemporaryFolder) {
  ProgramDirectory dir;
  std::string temp = make_temp_directory("zi93-ret-tmp-");
  ASSERT_FALSE(temp.empty());
  // TMPDIR is set for the one command and not for the test process. The blank at the end parts it
  // from the program's name.
  std::string env = "TMPDIR='" + temp + "' ";
  // The folder is looked at anew on each call, so a leftover is pinned to the command that has
  // just run.
  auto empty = [&] { return std::filesystem::is_empty(temp); };
  ASSERT_EQ(run_ret(dir, "new", "TWO.NY3", {"1"}, env).status, 0);
  EXPECT_TRUE(empty());
  const std::vector<std::string> two_city_copies = {"filing_status=2", "12.nyc_e_code=1", "12.nyc_e_wages=10.00",
                                                    "12#2.nyc_e_code=2", "12#2.nyc_e_wages=5.00"};
  ASSERT_EQ(run_ret(dir, "set", "TWO.NY3", two_city_copies, env).status, 0);
  EXPECT_TRUE(empty());
  RetResult shown = run_ret(dir, "show --recalc", "TWO.NY3", {}, env);
  ASSERT_EQ(shown.status, 0) << shown.out;
  // Both amounts must come back, which shows that the two copies really were stored and read and
  // that the empty folder is not due to work left undone.
  EXPECT_TRUE(has(shown.out, "\n1 12 6 nyc_e_wages $ 1000\n")) << shown.out;
  EXPECT_TRUE(has(shown.out, "\n2 12 6 nyc_e_wages $ 500\n")) << shown.out;
  EXPECT_TRUE(empty());
  std::filesystem::remove_all(temp);
}

// zi93-ret import: a federal file written by zi93-r93 taken over into a
// saved return of each main form, the return keeping its own name.
std::string write_federal(const ProgramDirectory& dir, const std::string& name, const std::string& text) {
  // The description goes to a .txt file, zi93-r93 turns it into the .R93 file beside it, and the
  // full path of that file is returned, ready to be passed to import.
  dir.write_file(name + ".txt", text);
  std::string line = std::string(ZI93_BUILD_DIR) + "/zi93-r93 " + shell_quoted(dir.file(name + ".txt")) + " " +
                     shell_quoted(dir.file(name + ".R93"));
  // This has to be EXPECT_, because an ASSERT_ macro cannot be used in a function that returns a
  // value.
  EXPECT_EQ(std::system(line.c_str()), 0) << line;
  return dir.file(name + ".R93");
}

// zi93-r93 writes its file whole: a link planted at the name is replaced,
// and what it points at is never written.
TEST(RetImport, TheFederalFileWriterFollowsNoLink) {
  ProgramDirectory dir;
  dir.write_file("victim", "not yours");
  // The link must be in place before the writer runs. Its target exists, so a writer that followed
  // the link would replace the target's bytes and the comparison below would show it.
  std::filesystem::create_symlink(dir.file("victim"), dir.file("LINKED.R93"));
  write_federal(dir, "LINKED", "header \"LINKED 1993\"\nform 1\namount 103 100.00\nend\n");
  EXPECT_EQ(dir.read_file("victim"), "not yours");
  EXPECT_FALSE(std::filesystem::is_symlink(dir.file("LINKED.R93")));
  EXPECT_NE(dir.read_file("LINKED.R93"), "");
}

TEST(RetImport, TakesTheFederalFiguresIntoEachMainForm) {
  ProgramDirectory dir;
  std::string federal = write_federal(dir, "GREEN",
                                      "header \"GREEN 1993\"\n"
                                      "form 1\ntext 0 \"AL\" width 15\namount 103 30000.00\n"
                                      "form 43\nchar 0 \"1\"\ntext 38 \"NY\"\namount 40 30000\namount 41 1500\n"
                                      "end\n");
  // The array is indexed by the form number, which starts at 1, so entry 0 just fills the place.
  // The short form has its wages on a line of another name.
  const char* wages_line[] = {"", " income_line_1 $ 3000000\n", " short_income_1 $ 3000000\n",
                              " income_line_1 $ 3000000\n"};
  for (int form = 1; form <= 3; ++form) {
    SCOPED_TRACE(form);
    std::string file = "R" + std::to_string(form) + ".NY3";
    ASSERT_EQ(run_ret(dir, "new", file, {std::to_string(form)}).status, 0);
    RetResult imported = run_ret(dir, "import", file, {federal});
    ASSERT_EQ(imported.status, 0) << imported.err << imported.out;
    RetResult shown = show(dir, file);
    // The title in quotes comes from the federal file's header, while the name before it stays
    // that of the saved return.
    EXPECT_TRUE(has(shown.out, "return R" + std::to_string(form) + " \"GREEN 1993\"\n")) << shown.out;
    EXPECT_TRUE(has(shown.out, " taxpayer_first_name A \"AL\"\n")) << shown.out;
    EXPECT_TRUE(has(shown.out, wages_line[form])) << shown.out;
    EXPECT_TRUE(has(shown.out, " state_tax_withheld $ 150000\n")) << shown.out;
    // The transfer recalculated: the payments total has the tax withheld.
    EXPECT_TRUE(has(shown.out, " total_payments $ 150000\n")) << shown.out;
  }
}

TEST(RetImport, AFederalFileThatCannotBeReadLeavesTheSavedReturnAlone) {
  ProgramDirectory dir;
  make_return(dir, "KEEP.NY3", {"taxpayer_first_name=KEPT", "income_line_1=100.00"});
  std::string before = dir.read_file("KEEP.NY3");
  // The description closes with a raw entry and has no end line. The writer still has to succeed
  // with it: the fault is meant to lie in the file it makes, for import to find.
  std::string broken = write_federal(dir, "BROKEN", "form 1\ntext 0 \"X\"\nraw 0500\n");
  RetResult refused = run_ret(dir, "import", "KEEP.NY3", {broken});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(has(refused.err, "Error loading tax return")) << refused.err;
  EXPECT_EQ(dir.read_file("KEEP.NY3"), before);
  // A federal file that does not exist stops at the command line with status 2, unlike one that is
  // there but cannot be loaded, which gives 1.
  EXPECT_EQ(run_ret(dir, "import", "KEEP.NY3", {dir.file("NONE.R93")}).status, 2);
  EXPECT_EQ(dir.read_file("KEEP.NY3"), before);
}

TEST(RetImport, AFederalFileCutAtARecordsEndChangesNothing) {
  ProgramDirectory dir;
  make_return(dir, "KEEP.NY3", {"taxpayer_first_name=KEPT", "income_line_1=100.00"});
  std::string before = dir.read_file("KEEP.NY3");
  write_federal(dir, "WHOLE",
                "header \"WHOLE 1993\"\n"
                "form 1\ntext 0 \"AL\" width 15\namount 103 30000.00\n"
                "form 43\nchar 0 \"1\"\ntext 38 \"NY\"\namount 40 30000\namount 41 1500\n"
                "end\n");
  std::string whole = dir.read_file("WHOLE.R93");
  // Each record's end short of the end record, the empty file first.
  std::vector<size_t> cuts{0};
  for (size_t at = 0; at < whole.size();) {
    // A record opens with its length in two bytes, low byte first, and the length counts those two
    // bytes as well, so adding it lands on the next record. Bytes 05 01 would mean 5 + 256 = 261.
    // The casts keep a byte above 7F from turning negative where char is signed. The walk relies
    // on a well-formed file, as a length of zero would never move it on.
    at += static_cast<uint8_t>(whole[at]) | static_cast<uint8_t>(whole[at + 1]) << 8;
    // The end of the last record is the end of the file. Cutting there would leave the file whole,
    // so it is not listed.
    if (at < whole.size()) cuts.push_back(at);
  }
  // This makes sure that the walk did step through the records, so that the loop below tests a
  // real range of cuts.
  ASSERT_GE(cuts.size(), 9u);
  for (size_t cut : cuts) {
    SCOPED_TRACE(cut);
    dir.write_file("CUT.R93", whole.substr(0, cut));
    RetResult refused = run_ret(dir, "import", "KEEP.NY3", {dir.file("CUT.R93")});
    // Even the longest cut, which lacks just the last record, must be refused, although the
    // figures before it are all there.
    EXPECT_EQ(refused.status, 1) << refused.out;
    EXPECT_TRUE(has(refused.err, "Error loading tax return")) << refused.err;
    EXPECT_EQ(dir.read_file("KEEP.NY3"), before);
  }
  // The full bytes go through the same file name and the same command, and now the return must
  // change. This shows that it was the cut that caused the refusals above.
  dir.write_file("CUT.R93", whole);
  EXPECT_EQ(run_ret(dir, "import", "KEEP.NY3", {dir.file("CUT.R93")}).status, 0);
  EXPECT_NE(dir.read_file("KEEP.NY3"), before);
}

}  // namespace
