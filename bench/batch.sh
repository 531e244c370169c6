#!/usr/bin/env bash
# The batch, measured: instructions (callgrind) of `zi93-ret batch` on
# ZI93_BATCH (default 2000) random resident households, amortised per row
# as the difference from a run of a tenth as many rows, so that start-up is
# left out; for every line of the main form and for seven chosen lines.
# Release build in build-bench/ (or $ZI93_BENCH_BUILD).
set -euo pipefail
source "$(dirname "$0")/bench_build.sh"
count=${ZI93_BATCH:-2000}
small=$((count / 10))

bench_build

# Households drawn with a fixed seed: a filing status, dependents, wages,
# interest and dividends, New York City residence, and the withholding.
households() {
  awk -v n="$1" 'BEGIN {
    srand(1993)
    print "id,filing_status,dependents,income_line_1,income_line_2,income_line_3,nyc_resident," \
          "state_tax_withheld,nyc_tax_withheld"
    for (i = 1; i <= n; i++) {
      wages = int(rand() * 12000000) / 100
      printf "%d,%d,%d,%.2f,%.2f,%.2f,%s,%.2f,%.2f\n", i, 1 + int(rand() * 4), int(rand() * 4), wages,
             int(rand() * 300000) / 100, int(rand() * 200000) / 100, rand() < 0.4 ? "Y" : "N",
             wages * 0.05, rand() < 0.4 ? wages * 0.03 : 0
    }
  }'
}
households "$count" >"$scratch/large.csv"
households "$small" >"$scratch/small.csv"

instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$build_dir/zi93-ret" batch "$program_dir" "$@" \
    2>&1 >/dev/null | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

echo "Instructions (callgrind) of zi93-ret batch, Release build, $count resident rows"
printf '%-28s %14s %14s\n' output "whole run" "per row"
for output in "every line" "seven lines"; do
  options=()
  [ "$output" = "seven lines" ] &&
    options=(--lines federal_agi,taxable_income,state_tax,nyc_tax,total_tax,refund,balance_due)
  large=$(instructions "$scratch/large.csv" "${options[@]}")
  few=$(instructions "$scratch/small.csv" "${options[@]}")
  printf '%-28s %14s %14s\n' "$output" "$large" $(( (large - few) / (count - small) ))
done
