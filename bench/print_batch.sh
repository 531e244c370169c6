#!/usr/bin/env bash
# Printing, measured: the instructions of printing one whole return to a
# file (1 and 10 copies, callgrind, inside the print job only), and the wall
# time of a batch of returns each computed and printed by `zi93-ret print`
# in its own process, as a preparer's script would print a directory of
# returns. ZI93_BATCH (default 500) returns, Release build in build-bench/.
set -euo pipefail
source "$(dirname "$0")/bench_build.sh"
count=${ZI93_BATCH:-500}

# The tools link the PDF drawing library, which exists only as a shared one.
bench_build -DZI93_STATIC_RUNTIME=OFF

if command -v valgrind >/dev/null 2>&1; then
  echo "Instructions (callgrind) of printing a whole return in Draft to a file"
  for copies in 1 10; do
    printf 'copies %-4s %12s\n' "$copies" "$(measured "$copies" print)"
  done
fi

# One resident return, copied to every name of the batch.
"$build_dir/zi93-ret" new "$program_dir" "$scratch/R0.NY3" 1 >/dev/null
"$build_dir/zi93-ret" set "$program_dir" "$scratch/R0.NY3" filing_status=2 taxpayer_last_name=SMITH \
  taxpayer_first_name=JOHN spouse_first_name=MARY nyc_resident=Y income_line_1=1250000 \
  state_tax_withheld=60000 >/dev/null
for ((i = 1; i <= count; i++)); do cp "$scratch/R0.NY3" "$scratch/R$i.NY3"; done
start=$(date +%s%N)
for ((i = 1; i <= count; i++)); do
  "$build_dir/zi93-ret" print "$program_dir" "$scratch/R$i.NY3" --out "$scratch/R$i.prn"
done
end=$(date +%s%N)
awk -v ns=$((end - start)) -v n="$count" \
  'BEGIN { printf "%d returns printed by zi93-ret print: %.2f s (%.2f ms a return)\n", n, ns / 1e9, ns / n / 1e6 }'
