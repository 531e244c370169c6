// zi93-ret show --json and new --json, run as built on a fresh copy of the
// program directory: the round trip of a return with statements, copies of
// copies and overrides, the same figures as `set` gives, and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/commands.h"
#include "support/scenario.h"

namespace {

using RetResult = ToolRun;

// The verb may carry options of its own, as in "show --json --recalc"; they travel in the same
// string, ahead of the file name. What comes after the file, such as the form number, the
// assignments of set or --json and its path, goes in rest.
RetResult run_ret(const ProgramDirectory& dir, const std::string& verb, const std::string& file,
                  const std::vector<std::string>& rest = {}) {
  return run_ret_tool(dir, verb, file, rest);
}

// Makes a return from JSON text by way of a real file, as a user would. It hands back the run's
// result unchecked, because the refusal cases need a failing run as much as the others need a good
// one.
RetResult new_from_json(const ProgramDirectory& dir, const std::string& file, const std::string& json) {
  // The name in.json is used again by the next call, which overwrites the text. JSON that has to
  // outlive a call needs another name, as out.json has in the round trip.
  dir.write_file("in.json", json);
  return run_ret(dir, "new", file, {"--json", dir.file("in.json")});
}

// An empty piece is found in any text, so has(text, "") is true and proves nothing. The loop over
// the refusals therefore handles its empty message before it gets here.
bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// A resident return with two statements of several rows (one on the main
// form, one on a supporting copy), two copies of a city form, a copy of a
// copy (form 4 on a line of form 5) and an overridden computed line.
const char* const kFullReturn = R"({
  "description": "Statements and copies",
  "form": 1,
  "copies": [
    {"form": 1, "number": 1, "lines": [
      {"name": "filing_status", "value": "2"},
      {"name": "taxpayer_first_name", "value": "ANN"},
      {"name": "taxpayer_birth_date", "value": "041550"},
      {"name": "income_line_2", "value": 1200.50},
      {"name": "deduction", "value": 9000, "override": true}]},
    {"form": 17, "number": 1, "parent": {"form": 1, "number": 1, "line": "income_line_1"}, "lines": [
      {"name": "statement_description", "value": "Wages"},
      {"name": "item_1_description", "value": "ACME CORP"}, {"name": "item_1_amount", "value": 30000.25},
      {"name": "item_2_description", "value": "SMITH & SON \"JR\""}, {"name": "item_2_amount", "value": 12000},
      {"name": "item_16_description", "value": "LATE ROW"}, {"name": "item_16_amount", "value": -5.1}]},
    {"form": 12, "number": 1, "parent": {"form": 1, "number": 1, "line": "nyc_earnings_tax"},
     "lines": [{"name": "nyc_e_code", "value": "1"}, {"name": "nyc_e_wages", "value": 10}]},
    {"form": 12, "number": 2, "parent": {"form": 1, "number": 1, "line": "nyc_earnings_tax"},
     "lines": [{"name": "nyc_e_code", "value": "2"}, {"name": "nyc_e_wages", "value": 5}]},
    {"form": 5, "number": 1, "parent": {"form": 1, "number": 1, "line": "other_credits"},
     "lines": [{"name": "f5_credit_2", "value": 7.25}]},
    {"form": 4, "number": 1, "parent": {"form": 5, "number": 1, "line": "f5_investment_credit"}, "lines": []},
    {"form": 17, "number": 2, "parent": {"form": 5, "number": 1, "line": "f5_credit_6"}, "lines": [
      {"name": "item_1_description", "value": "CREDIT"}, {"name": "item_1_amount", "value": 3.5},
      {"name": "item_2_description", "value": "MORE"}, {"name": "item_2_amount", "value": 1}]}
  ]
})";

// The JSON goes in through new, comes out through show, goes in again as a second return and comes
// out again. The two listings are compared as whole text, so a value, copy, parent or override
// lost on the second way in shows as a difference.
TEST(RetJson, RoundTripKeepsTheJsonAndTheFigures) {
  ProgramDirectory dir;
  // The checks on status are ASSERTs, since the later steps read what this return holds and would
  // only repeat its failure.
  RetResult made = new_from_json(dir, "FULL.NY3", kFullReturn);
  ASSERT_EQ(made.status, 0) << made.err;
  RetResult first = run_ret(dir, "show --json", "FULL.NY3");
  ASSERT_EQ(first.status, 0) << first.out;
  // What the JSON asked for is there, in the shapes the schema gives.
  for (const char* piece : {
           "\"name\": \"FULL\"", "\"description\": \"Statements and copies\"",
           "{\"name\": \"income_line_1\", \"kind\": \"$\", \"value\": 41995.15, \"detail\": 1}",
           "{\"name\": \"deduction\", \"kind\": \"$\", \"value\": 9000.00, \"override\": true}",
           "{\"name\": \"taxpayer_birth_date\", \"kind\": \"A\", \"value\": \"04/15/50\"}",
           "{\"name\": \"item_2_description\", \"kind\": \"A\", \"value\": \"SMITH & SON \\\"JR\\\"\"}",
           "{\"name\": \"item_16_amount\", \"kind\": \"$\", \"value\": -5.10}",
           "\"statement_heading\", \"kind\": \"A\", \"value\": \"IT-201-ATT Other Credits Line 6\"",
           "\"index\": 5, \"form\": 4, \"number\": 1,\n      \"parent\": {\"form\": 5, \"number\": 1, \"line\": "
           "\"f5_investment_credit\"}",
           "\"index\": 3, \"form\": 12, \"number\": 2,", "\"description\": \"Spouse's NYC-203\"",
       })
    EXPECT_TRUE(has(first.out, piece)) << piece << "\n" << first.out;

  // Built again from its own JSON, under the same name elsewhere.
  std::filesystem::create_directory(dir.file("AGAIN"));
  // This text has members the first JSON did not, such as name, index, kind and detail, and values
  // in their printed shape, such as the date with slashes. The new below has to accept them all
  // for show's output to serve as its input.
  dir.write_file("out.json", first.out);
  // The listing's name is that of the file without folder and extension. A subdirectory lets the
  // second return be FULL as well, so the texts can be compared without cutting the name out.
  RetResult again = run_ret(dir, "new", "AGAIN/FULL.NY3", {"--json", dir.file("out.json")});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(run_ret(dir, "show --json", "AGAIN/FULL.NY3").out, first.out);
  // The comparison above is of the values as saved. This one has the lines computed afresh from
  // each return, so it also catches a difference that shows only when the figures are worked out
  // again.
  RetResult figures = run_ret(dir, "show --recalc", "FULL.NY3");
  ASSERT_EQ(figures.status, 0) << figures.out;
  EXPECT_EQ(run_ret(dir, "show --recalc", "AGAIN/FULL.NY3").out, figures.out);
  // The options of show go in either order.
  EXPECT_EQ(run_ret(dir, "show --json --recalc", "FULL.NY3").out, run_ret(dir, "show --recalc --json", "FULL.NY3").out);
}

// What `set` can make, made from JSON, is the same return: the same
// values, copies, labels and figures.
TEST(RetJson, BuildsWhatSetBuilds) {
  ProgramDirectory dir;
  ASSERT_EQ(run_ret(dir, "new", "BYSET.NY3", {"1"}).status, 0);
  // The assignment "deduction!=9000" is not a comparison: the "!" belongs to the line's name and
  // marks an override, as "override": true does in the JSON below. The prefixes 12., 12#2. and 5.
  // make the supporting copies as they are first used, while the JSON has to list each copy with
  // its parent line.
  RetResult set = run_ret(dir, "set", "BYSET.NY3",
                          {"filing_status=2", "taxpayer_first_name=JOHN Q", "spouse_ssn=123456789",
                           "income_line_1=41995.15", "deduction!=9000", "nyc_resident=y", "12.nyc_e_code=1",
                           "12.nyc_e_wages=10.00", "12#2.nyc_e_code=2", "12#2.nyc_e_wages=5", "5.f5_credit_2=7.25"});
  ASSERT_EQ(set.status, 0) << set.err;
  // The entries are those given to set, in JSON's shapes: amounts are numbers, texts are strings,
  // and 10.00 and 5 are both good amounts. One line gives its kind and the others leave it out, so
  // both ways are tried.
  RetResult made = new_from_json(dir, "BYJSON.NY3", R"({"form": 1, "copies": [
    {"form": 1, "number": 1, "lines": [
      {"name": "filing_status", "value": "2"}, {"name": "taxpayer_first_name", "value": "JOHN Q"},
      {"name": "spouse_ssn", "value": "123456789"}, {"name": "income_line_1", "kind": "$", "value": 41995.15},
      {"name": "deduction", "value": 9000.00, "override": true}, {"name": "nyc_resident", "value": "y"}]},
    {"form": 12, "number": 1, "parent": {"form": 1, "number": 1, "line": "nyc_earnings_tax"},
     "lines": [{"name": "nyc_e_code", "value": "1"}, {"name": "nyc_e_wages", "value": 10.00}]},
    {"form": 12, "number": 2, "parent": {"form": 1, "number": 1, "line": "nyc_earnings_tax"},
     "lines": [{"name": "nyc_e_code", "value": "2"}, {"name": "nyc_e_wages", "value": 5}]},
    {"form": 5, "number": 1, "parent": {"form": 1, "number": 1, "line": "other_credits"},
     "lines": [{"name": "f5_credit_2", "value": 7.25}]}]})");
  ASSERT_EQ(made.status, 0) << made.err;
  // The exit codes are not looked at here. The ASSERT below shows that this text is a real
  // listing, and the comparison after it then holds the other text to the same content.
  std::string by_set = run_ret(dir, "show --recalc", "BYSET.NY3").out;
  std::string by_json = run_ret(dir, "show --recalc", "BYJSON.NY3").out;
  // Only the return's name differs.
  ASSERT_TRUE(has(by_set, "return BYSET \"\"\n")) << by_set;
  // Cuts the 12 characters of "return BYSET" off the front and puts the other name there; the rest
  // must match to the last byte. The ASSERT before it also makes sure the text is long enough for
  // substr, which throws when the start lies past the end.
  EXPECT_EQ(by_json, "return BYJSON" + by_set.substr(std::string("return BYSET").size()));
}

TEST(RetJson, RefusesABadFileAtItsPlaceAndWritesNothing) {
  ProgramDirectory dir;
  // A main copy with nothing wrong in it. A case that adds a bad copy after it can fail only
  // through that addition, which is then copy 1, as copies are counted from 0.
  const std::string main_copy = R"({"form": 1, "number": 1, "lines": [{"name": "filing_status", "value": "2"}]})";
  // The addition brings its own leading comma, so that with("") is still sound JSON: the main copy
  // alone, which is the case that must succeed.
  auto with = [&](const std::string& copies) { return "{\"form\": 1, \"copies\": [" + main_copy + copies + "]}"; };
  // Three cases share "value out of range" for different reasons: 21474836.48 is too large, 1.005
  // has a third decimal, and 1e3 is written with an exponent although it is a whole amount.
  struct Case {
    std::string json;
    const char* message;
  } cases[] = {
      {"{\"form\": 1,\n  \"copies\": [}", "unexpected character at byte 25 (line 2, column 14)"},
      {"{\"form\": 1, \"copies\": []", "\",\" or \"}\" is missing at byte 24 (line 1, column 25)"},
      {"{\"form\": 1, \"form\": 2}", "member named twice at byte 12"},
      {"[1, 2]", "the JSON is an object"},
      {"{\"form\": 4, \"copies\": []}", "\"form\" is a whole number from 1 to 3"},
      {with(""), ""},  // the good one, which must work
      {R"({"form": 1, "copies": [{"form": 1, "number": 1, "lines": [{"name": "no_such_line", "value": 1}]}]})",
       "copy 0 (form 1 #1), line no_such_line: form 1 has no such line (at byte 67 (line 1, column 68))"},
      {with(R"(, {"form": 19, "number": 1})"), "copy 1: \"form\" is a whole number from 1 to 18"},
      {with(R"(, {"form": 2, "number": 1})"), "copy 1 (form 2 #1): there is no supporting form 2"},
      {R"({"form": 1, "copies": [{"form": 1, "number": 1, "lines": [{"name": "income_line_1", "value": 21474836.48}]}]})",
       "line income_line_1: value out of range"},
      {R"({"form": 1, "copies": [{"form": 1, "number": 1, "lines": [{"name": "income_line_1", "value": 1.005}]}]})",
       "line income_line_1: value out of range"},
      {R"({"form": 1, "copies": [{"form": 1, "number": 1, "lines": [{"name": "income_line_1", "value": 1e3}]}]})",
       "line income_line_1: value out of range"},
      {R"({"form": 1, "copies": [{"form": 1, "number": 1, "lines": [{"name": "income_line_1", "value": "12"}]}]})",
       "line income_line_1: the line holds an amount: give a number of dollars"},
      {R"({"form": 1, "copies": [{"form": 1, "number": 1, "lines": [{"name": "taxpayer_first_name", "value": 5}]}]})",
       "line taxpayer_first_name: the line holds text: give a string"},
      {R"({"form": 1, "copies": [{"form": 1, "number": 1, "lines": [{"name": "income_line_1", "kind": "A", "value": 1}]}]})",
       "the line's kind is \"$\""},
      {R"({"form": 1, "copies": [{"form": 1, "number": 1, "lines": [{"name": "filing_status", "value": "7"}]}]})",
       "copy 0 (form 1 #1), line filing_status: Invalid value"},
      {R"({"form": 1, "copies": [{"form": 1, "number": 1, "lines": [{"name": "filing_status", "value": "2", "override": true}]}]})",
       "takes no override"},
      {with(R"(, {"form": 17, "number": 1, "parent": {"form": 1, "number": 1, "line": "filing_status"},
              "lines": [{"name": "item_1_amount", "value": 1}]})"),
       "copy 1 (form 17 #1): line filing_status takes no form 17"},
      {with(R"(, {"form": 17, "number": 1, "parent": {"form": 1, "number": 1, "line": "income_line_1"},
              "lines": [{"name": "item_1_description", "value": ""}]})"),
       "copy 1 (form 17 #1): a statement needs a row"},
      {with(R"(, {"form": 17, "number": 2, "parent": {"form": 1, "number": 1, "line": "income_line_1"}})"),
       "form 17's next copy is number 1"},
      {with(R"(, {"form": 4, "number": 1, "parent": {"form": 5, "number": 1, "line": "f5_investment_credit"}})"),
       "copy 1 (form 4 #1): its parent is not a copy listed before it"},
      {with(R"(, {"form": 12, "number": 1, "parent": {"form": 1, "number": 1, "line": "income_line_1"}})"),
       "form 12 hangs on line nyc_earnings_tax of form 1"},
      {with(R"(, {"form": 12, "number": 1, "parent": {"form": 1, "number": 1, "line": "nyc_earnings_tax"},
              "lines": [{"name": "nyc_e_code", "value": "1"}, {"name": "nyc_e_wages", "value": 5, "detail": 3}]})"),
       "copy 1 (form 12 #1), line nyc_e_wages: \"detail\" is 3 but copy 0 hangs on the line"},
      {R"({"form": 1, "copies": [{"form": 1, "number": 1, "colour": "red"}]})", "copy 0: unknown member \"colour\""},
  };
  // The cases share one directory and one file name, so a file left by one would spoil the check
  // for the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    RetResult made = new_from_json(dir, "BAD.NY3", c.json);
    if (c.message[0] == 0) {
      EXPECT_EQ(made.status, 0) << made.err;
      // The good case did write its return. It has to go, or the cases after it would find BAD.NY3
      // and seem to have written it.
      dir.remove("BAD.NY3");
      dir.remove("BAD.BNY");
      continue;
    }
    EXPECT_EQ(made.status, 1);
    // These are EXPECTs, so one wrong message does not keep the remaining cases from running.
    EXPECT_TRUE(has(made.err, c.message)) << made.err;
    // Even a fault in a later copy, found after the main copy was read without complaint, must
    // leave no return behind.
    EXPECT_FALSE(dir.exists("BAD.NY3"));
    EXPECT_FALSE(dir.exists("BAD.$$$"));
  }
  // A file that is not there is named.
  RetResult missing = run_ret(dir, "new", "BAD.NY3", {"--json", dir.file("none.json")});
  EXPECT_EQ(missing.status, 1);
  // Only the end of the path is compared, as the directory in front of it depends on where the
  // test runs.
  EXPECT_TRUE(has(missing.err, "none.json: cannot be read")) << missing.err;
}

}  // namespace
