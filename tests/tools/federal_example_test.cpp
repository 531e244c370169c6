// The example federal text shipped in data/federal, taken through zi93-r93
// and zi93-ret import into a new return as the README shows it, and the
// warning zi93-r93 gives for a statement whose owner code the transfer does
// not split by.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/commands.h"
#include "support/scenario.h"

namespace {

ToolRun run_r93(const ProgramDirectory& dir, const std::string& text_file, const std::string& out_file) {
  return run_tool(dir, std::string(ZI93_BUILD_DIR) + "/zi93-r93 " + shell_quoted(text_file) + " " +
                           shell_quoted(dir.file(out_file)));
}

ToolRun run_ret(const ProgramDirectory& dir, const std::string& verb, const std::string& file,
                const std::vector<std::string>& rest = {}) {
  return run_ret_tool(dir, verb, file, rest);
}

std::string example_path() { return std::string(ZI93_SOURCE_DIR) + "/data/federal/example_federal.txt"; }

bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// A new long-form return of the couple, with what the federal file does not
// carry set first (the exclusion is recomputed from the birth dates when
// the federal figures come in), then the federal file imported. The shown
// return.
std::string imported_return(const ProgramDirectory& dir, const std::string& federal) {
  EXPECT_EQ(run_ret(dir, "new", "MARTIN.NY3", {"1"}).status, 0);
  ToolRun set = run_ret(dir, "set", "MARTIN.NY3",
                        {"taxpayer_birth_date=061247", "spouse_birth_date=030830", "nyc_resident=Y"});
  EXPECT_EQ(set.status, 0) << set.err;
  ToolRun imported = run_ret(dir, "import", "MARTIN.NY3", {dir.file(federal)});
  EXPECT_EQ(imported.status, 0) << imported.err;
  ToolRun shown = run_ret(dir, "show", "MARTIN.NY3");
  EXPECT_EQ(shown.status, 0) << shown.out;
  dir.remove("MARTIN.NY3");
  dir.remove("MARTIN.BNY");
  return shown.out;
}

TEST(FederalExample, TheShippedTextImportsIntoANewReturn) {
  ProgramDirectory dir;
  ToolRun made = run_r93(dir, example_path(), "MARTIN.R93");
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.err, "");  // every statement has an owner the transfer uses
  const std::string shown = imported_return(dir, "MARTIN.R93");
  const char* expected[] = {
      "return MARTIN \"MARTIN 1993\"\n",
      " taxpayer_first_name A \"JOHN\"\n",
      " spouse_ssn A \"987-65-4321\"\n",
      " filing_status B \"2\"\n",
      " income_line_1 $ 4200000\n",              // wages
      " income_line_2 $ 125000\n",               // interest
      " income_line_11 $ 1200000\n",             // taxable pensions
      " pension_exclusion_taxpayer $ 0\n",       // the taxpayer is under 59 1/2
      " pension_exclusion_spouse $ 1200000\n",   // the spouse's 1099-R
      " ny_agi $ 4325000\n",
      " state_tax_withheld $ 189000\n",          // the taxpayer's W-2
      " nyc_tax_withheld $ 102000\n",
      " total_payments $ 291000\n",
  };
  for (const char* line : expected) EXPECT_TRUE(has(shown, line)) << line << shown;
}

// Each owner line of the W-2 and of the pension statement: the transfer
// takes the withholding or the pension exactly when zi93-r93 gives no
// warning, and the warning changes neither the exit status nor the file.
TEST(FederalExample, AnOwnerCodeTheTransferDropsIsWarnedOf) {
  std::ifstream in(example_path(), std::ios::binary);
  const std::string example((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string w2_owner = "form 43 1\nchar 0 \"1\"\n";
  const std::string pension_owner = "form 44 1\nchar 0 \"2\"\n";
  ASSERT_TRUE(has(example, w2_owner) && has(example, pension_owner));
  struct Case {
    const char* w2;       // what follows the W-2's form line
    const char* pension;  // what follows the pension statement's
    const char* withheld;
    const char* exclusion;
    std::vector<std::string> warnings;
  };
  const std::string w2_warning = "warning: form 43 copy 1 has ";
  const std::string pension_warning = "warning: form 44 copy 1 has ";
  const Case cases[] = {
      {"char 0 \"2\"\n", "char 0 \"2\"\n", "189000", "1200000", {}},
      {"char 0 \"3\"\n", "char 0 \"2\"\n", "0", "1200000", {w2_warning + "owner code \"3\""}},
      {"", "char 0 \"2\"\n", "0", "1200000", {w2_warning + "no owner line (line 0)"}},
      {"char 0 \" \"\n", "char 0 \"2\"\n", "0", "1200000", {w2_warning + "owner code \" \""}},
      {"int 0 1\n", "char 0 \"2\"\n", "0", "1200000", {w2_warning + "owner code byte 0x01"}},
      // The last owner line of a copy is the one the transfer keeps.
      {"char 0 \"1\"\nchar 0 \"3\"\n", "char 0 \"2\"\n", "0", "1200000", {w2_warning + "owner code \"3\""}},
      {"char 0 \"3\"\nchar 0 \"1\"\n", "char 0 \"2\"\n", "189000", "1200000", {}},
      {"char 0 \"1\"\n", "char 0 \"3\"\n", "189000", "0", {pension_warning + "owner code \"3\""}},
      {"char 0 \"3\"\n", "", "0", "0",
       {w2_warning + "owner code \"3\"", pension_warning + "no owner line (line 0)"}},
  };
  ProgramDirectory dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.w2) + "/" + c.pension);
    std::string text = example;
    text.replace(text.find(w2_owner), w2_owner.size(), std::string("form 43 1\n") + c.w2);
    text.replace(text.find(pension_owner), pension_owner.size(), std::string("form 44 1\n") + c.pension);
    dir.write_file("CASE.txt", text);
    ToolRun made = run_r93(dir, dir.file("CASE.txt"), "CASE.R93");
    EXPECT_EQ(made.status, 0);
    ASSERT_TRUE(dir.exists("CASE.R93"));
    size_t lines = 0;
    for (char ch : made.err) lines += ch == '\n';
    EXPECT_EQ(lines, c.warnings.size()) << made.err;
    for (const std::string& warning : c.warnings) EXPECT_TRUE(has(made.err, "zi93-r93: " + warning)) << made.err;

    const std::string shown = imported_return(dir, "CASE.R93");
    EXPECT_TRUE(has(shown, std::string(" state_tax_withheld $ ") + c.withheld + "\n")) << shown;
    EXPECT_TRUE(has(shown, std::string(" pension_exclusion_spouse $ ") + c.exclusion + "\n")) << shown;
    // The city's tax follows the locality, whoever the owner.
    EXPECT_TRUE(has(shown, " nyc_tax_withheld $ 102000\n")) << shown;
    dir.remove("CASE.R93");
  }
}

}  // namespace
