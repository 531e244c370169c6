// The four mapping tables and their shared search position.
#include "federal/prime_map.h"

#include "prime_tables.h"

namespace {

struct PrimeSearch {
  int position;  // row where the next search starts
};
PrimeSearch g_prime_search;

}  // namespace

const PrimeMapRow* prime_table(int table) {
  switch (table) {
    case kPrimeCommon: return kPrimeCommonTable;
    case kPrimeMain1: return kPrimeMainTable1;
    case kPrimeMain2: return kPrimeMainTable2;
    case kPrimeMain3: return kPrimeMainTable3;
    default: return nullptr;
  }
}

int prime_table_rows(int table) {
  const PrimeMapRow* rows = prime_table(table);
  int n = 0;
  while (rows && rows[n].federal_form < kPrimeEndForm) ++n;
  return n;
}

int next_prime_row(int table, int federal_form, int federal_line) {
  const PrimeMapRow* rows = prime_table(table);
  if (!rows) return -1;
  // A position past this table's end (left by a longer table) starts over.
  int end = prime_table_rows(table);
  if (g_prime_search.position > end) g_prime_search.position = 0;
  for (int i = g_prime_search.position; i < end; ++i) {
    if (rows[i].federal_form == federal_form && rows[i].federal_line == federal_line) {
      g_prime_search.position = i + 1;
      return i;
    }
  }
  g_prime_search.position = 0;
  return -1;
}

void reset_prime_search() { g_prime_search.position = 0; }
