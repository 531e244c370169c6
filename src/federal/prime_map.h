// The federal mapping tables built into the program (compiled from the
// prime sources in data/) and the search that the transfer runs on them.
#pragma once
#include "federal/prime_row.h"

enum PrimeTableId : int {
  kPrimeCommon = 0,  // always applied; its targets are import variables
  kPrimeMain1 = 1,   // the main table of each main form
  kPrimeMain2 = 2,
  kPrimeMain3 = 3,
};

// The rows of a table, ended by its end row; null for an id outside 0..3.
const PrimeMapRow* prime_table(int table);
// The rows before the end row.
int prime_table_rows(int table);

// The index of the next row of the table, from the search position on,
// whose federal form and line are the ones given; -1 when the end row is
// reached, which puts the search position back to 0. One search position
// serves every table, so a caller runs each search until it gives -1.
int next_prime_row(int table, int federal_form, int federal_line);

// Puts the search position back to the first row.
void reset_prime_search();
