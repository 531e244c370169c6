#!/usr/bin/env bash
# Printing, measured: the instructions of printing one whole return to a
# file (1 and 10 copies, callgrind, inside the print job only), and a batch
# of returns printed to files, as a preparer's script would print a
# directory of returns: each by `zi93-ret print` in its own process, then
# all by one `zi93-ret print` with --out-dir. The wall time of
# ZI93_BATCH (default 500) returns each way, and the instructions of a
# return each way (callgrind, whole processes, over ZI93_COUNTED (default
# 20) returns, valgrind being slow). Release build in build-bench/.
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
mkdir "$scratch/one-by-one" "$scratch/one-run"
returns=()
for ((i = 1; i <= count; i++)); do returns+=("$scratch/R$i.NY3"); done

start=$(date +%s%N)
for ((i = 1; i <= count; i++)); do
  "$build_dir/zi93-ret" print "$program_dir" "$scratch/R$i.NY3" --out "$scratch/one-by-one/R$i.prn"
done
middle=$(date +%s%N)
"$build_dir/zi93-ret" print "$program_dir" "${returns[@]}" --out-dir "$scratch/one-run"
end=$(date +%s%N)
# The same bytes either way, or the figures compare nothing.
diff -r "$scratch/one-by-one" "$scratch/one-run"
wall() {
  awk -v ns="$1" -v n="$count" -v how="$2" \
    'BEGIN { printf "%d returns printed %-26s %6.2f s (%6.2f ms a return)\n", n, how, ns / 1e9, ns / n / 1e6 }'
}
wall $((middle - start)) "one process per return:"
wall $((end - middle)) "in one process:"

if command -v valgrind >/dev/null 2>&1; then
  counted=${ZI93_COUNTED:-20}
  ((counted <= count)) || counted=$count
  alone=$(whole "$build_dir/zi93-ret" print "$program_dir" "$scratch/R1.NY3" --out "$scratch/alone.prn")
  together=$(whole "$build_dir/zi93-ret" print "$program_dir" "${returns[@]:0:counted}" --out-dir "$scratch/one-run")
  echo "Instructions (callgrind) of a return, whole processes, $counted returns"
  printf '%-32s %12s\n' "one process per return" "$(millions "$alone")"
  printf '%-32s %12s\n' "in one process, amortised" "$(millions $((together / counted)))"
fi
