// The mapping-table sources: rows resolved against the forms' line names,
// the items pattern, and the rows the compiler refuses.
#include <gtest/gtest.h>

#include <string>

#include "datac/datac.h"
#include "datac_fixture.h"

namespace {

// Three main forms and form 9 with a few named lines of each kind.
CompiledSet forms_for_prime() {
  // The field order below fixes the indexes the tests expect in ny_line: name 0, status 1,
  // exemptions 2, wages 3, credit 4, and in form 9 pref_a 0 and pref_b 1. The three main forms are
  // alike, so one row can resolve in all of them.
  CompiledSet set;
  const char* main_form =
      "page 1\n03|_ _ __ ___ ____\n"
      "field A - - name\nfield B - - status\nfield I - - exemptions\nfield $ - - wages\n"
      "field $ - - credit\n";
  for (int form = 1; form <= 3; ++form) {
    DefinitionResult r = compile_text("form " + std::to_string(form) + "\n" + main_form);
    EXPECT_EQ(r.ok, 1) << r.diag.text;
    set.forms[form] = r.compiled;
    set.have_form[form] = 1;
  }
  DefinitionResult nine = compile_text("form 9\npage 1\n03|__ __\nfield $ - - pref_a\nfield $ - - pref_b\n");
  EXPECT_EQ(nine.ok, 1) << nine.diag.text;
  set.forms[9] = nine.compiled;
  set.have_form[9] = 1;
  return set;
}

// Parses one source, stores it in the set as the main or the common one, then compiles the tables.
// A source that does not parse returns 0 and leaves the set as it was. The set keeps what earlier
// calls stored, so a test can add the common source to a set that already holds the main one.
int compile_prime(CompiledSet* set, const std::string& source, Diagnostics* diag) {
  PrimeSource prime;
  if (!parse_prime_source("p.src", split_source_lines(source), &prime, diag)) return 0;
  (prime.main ? set->prime_main : set->prime_common) = prime;
  (prime.main ? set->have_prime_main : set->have_prime_common) = 1;
  return compile_prime_tables(set, diag);
}

TEST(PrimeSource, ResolvesRowsPerTableAndExpandsItems) {
  CompiledSet set = forms_for_prime();
  Diagnostics diag;
  ASSERT_EQ(compile_prime(&set,
                          "prime main\n"
                          "1 0 A name\n"
                          "1 180 $ credit -> tot_amount_b\n"
                          "76 20 0x80 exemptions\n"
                          "30 15 $ f9.pref_b forms 1\n"
                          "30 15 $ f9.pref_a forms 3\n"
                          "2 7 B status forms 2\n",
                          &diag),
            1)
      << diag.text;
  ASSERT_EQ(compile_prime(&set, "prime common\n43 0 ? imp_owner\nitems 70 from 1 to 9 step 4 marks +1 0x84 +2 0x85\n",
                          &diag),
            1)
      << diag.text;
  // Three rows carry no forms list and go into each main table; each table then gets one more row
  // of its own, making 4.
  ASSERT_EQ(set.prime_tables[1].size(), 4u);
  ASSERT_EQ(set.prime_tables[2].size(), 4u);
  ASSERT_EQ(set.prime_tables[3].size(), 4u);
  // Rows keep the order of the source, so credit is entry 1. Its name has no form prefix, so
  // ny_form is the table's own form.
  const PrimeMapRow& credit = set.prime_tables[2][1];
  EXPECT_EQ(credit.ny_form, 2);
  EXPECT_EQ(credit.ny_line, 4);
  EXPECT_EQ(credit.target, kTarget_tot_amount_b);
  EXPECT_EQ(set.prime_tables[1][3].ny_form, 9);
  EXPECT_EQ(set.prime_tables[1][3].ny_line, 1);
  EXPECT_EQ(set.prime_tables[3][3].ny_line, 0);
  EXPECT_EQ(set.prime_tables[2][3].action, 'B');
  // Three items of three rows each, after the owner row.
  ASSERT_EQ(set.prime_tables[0].size(), 10u);
  EXPECT_EQ(set.prime_tables[0][7].federal_line, 9);
  EXPECT_EQ(set.prime_tables[0][7].action, kActItem);
  EXPECT_EQ(set.prime_tables[0][9].federal_line, 11);
  EXPECT_EQ(set.prime_tables[0][9].target, kTarget_imp_mark_2);
  std::string header = build_prime_header(set);
  EXPECT_NE(header.find("kPrimeMainTable2[] = {\n    {1, 0, 65, 2, 0, 0},"), std::string::npos) << header;
  EXPECT_NE(header.find("    {99, 0, 0, 0, 0, 0}};"), std::string::npos);
}

TEST(PrimeSource, RefusesUnknownNamesAndActionsThatDoNotFit) {
  // The number 99 is refused in a row because the header uses it for the closing row of a table. A
  // name that does not exist is a target error, while an existing one that the action does not
  // fit, such as imp_locality_1 for an amount, is an action error.
  struct Case {
    const char* source;
    DatacError error;
  } cases[] = {
      {"prime main\n1 0 A nobody\n", kErrPrimeTarget},
      {"prime main\n1 0 A f9.nobody\n", kErrPrimeTarget},
      {"prime main\n1 0 A f2.name\n", kErrPrimeTarget},       // a main form is no supporting form
      {"prime main\n1 0 $ name\n", kErrPrimeAction},          // an amount into a text
      {"prime main\n1 0 A wages\n", kErrPrimeAction},         // a text into an amount
      {"prime main\n1 0 I wages\n", kErrPrimeAction},         // a count into an amount
      {"prime main\n1 0 B exemptions\n", kErrPrimeAction},    // a character into a count
      {"prime main\n1 0 0x83 wages\n", kErrPrimeAction},      // a common code in a main table
      {"prime main\n1 0 $ credit -> imp_nothing\n", kErrPrimeTarget},
      {"prime main\n1 0 $ credit -> imp_locality_1\n", kErrPrimeAction},
      {"prime main\n99 0 $ credit\n", kErrNumber},
      {"prime common\n43 38 13 imp_state_code\n", kErrPrimeAction},  // 13 feeds the wages
      {"prime common\n43 38 A imp_gross\n", kErrPrimeAction},
      {"prime common\n43 38 $ imp_ghost\n", kErrPrimeTarget},
      {"prime common\n43 38 0x99 imp_gross\n", kErrPrimeAction},
      {"prime common\n43 38 11 imp_gross\n", kErrPrimeAction},     // feeds nothing: target "-"
      {"prime common\n43 38 I imp_gross\n", kErrPrimeAction},
      {"prime common\nitems 4 from 5 to 1 step 4 marks +1 0x84 +2 0x85\n", kErrNumber},
      {"prime common\n43 38\n", kErrSyntax},
      {"prime both\n", kErrDirective},
  };
  for (const Case& c : cases) {
    // Set and diagnostics start fresh for each case; text left by an earlier one could satisfy the
    // search for the error number.
    CompiledSet set = forms_for_prime();
    Diagnostics diag;
    EXPECT_EQ(compile_prime(&set, c.source, &diag), 0) << c.source;
    EXPECT_NE(diag.text.find("error " + std::to_string(c.error) + ":"), std::string::npos)
        << c.source << diag.text;
  }
}

}  // namespace
