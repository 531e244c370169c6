#!/usr/bin/env bash
# Instruction counts under valgrind's callgrind, so that growth with the size
# of a return stays visible from one change to the next:
#   - recalculate_all and editor keystrokes, for returns of 1, 10, 50 and 100
#     copies (bench/instruction_counts.cpp builds them);
#   - one whole run of `zi93-ret show --recalc` on a one-copy resident
#     return, side by side with a peer command: ZI93_PEER (run through the
#     shell, for instance another solver on its own input file), or /bin/true
#     when none is given. Instructions and wall time per run, and the ratio.
# The build is a Release build in build-bench/ (or $ZI93_BENCH_BUILD).
set -euo pipefail
source "$(dirname "$0")/bench_build.sh"
runs=${ZI93_BENCH_RUNS:-200}

source "$source_dir/tools/setup-packages.sh"
zi93_setup_packages bench

bench_build

# Keys typed in the editor on the main form (see instruction_counts.cpp):
# letters into the first line, Enter to the next lines, F4 (recompute and
# redraw the page), PgDn (recompute and draw the next page).
key_kinds=("typing:ABCDEFGH" "Enter:||||||||" "F4:!!!!!!!!" "PgDn:>>>>>>>>")

echo "Instructions (callgrind), Release build"
printf '%-8s %14s' copies recalculate_all
for kind in "${key_kinds[@]}"; do printf ' %14s' "${kind%%:*} key"; done
echo
for copies in 1 10 50 100; do
  printf '%-8s %14s' "$copies" "$(millions "$(measured "$copies" recalc)")"
  base=$(measured "$copies" keys "")
  for kind in "${key_kinds[@]}"; do
    keys=${kind#*:}
    total=$(measured "$copies" keys "$keys")
    printf ' %14s' "$(millions $(( (total - base) / ${#keys} )))"
  done
  echo
done

# One resident return, as a preparer would fill it in.
(cd "$scratch" &&
  "$build_dir/zi93-ret" new "$program_dir" ONE.NY3 1 &&
  "$build_dir/zi93-ret" set "$program_dir" ONE.NY3 filing_status=1 nyc_resident=Y \
    income_line_1=30000 state_tax_withheld=1600 nyc_tax_withheld=800) >/dev/null
ours=("$build_dir/zi93-ret" show --recalc "$program_dir" "$scratch/ONE.NY3")
if [ -n "${ZI93_PEER:-}" ]; then
  peer=(sh -c "$ZI93_PEER")
  peer_name=$ZI93_PEER
else
  peer=(/bin/true)
  peer_name=/bin/true
fi

# Milliseconds per run over $runs runs: wall time, and the processor time
# (user and system) the runs took, which a busy machine disturbs less.
per_run_ms() {
  local start end cpu
  start=$(date +%s%N)
  cpu=$( (for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1 || true; done; times) | tail -1)
  end=$(date +%s%N)
  awk -v ns=$((end - start)) -v n="$runs" -v cpu="$cpu" 'BEGIN {
    split(cpu, t, " "); s = 0
    for (i = 1; i <= 2; i++) { split(t[i], p, "m"); sub("s", "", p[2]); s += p[1] * 60 + p[2] }
    printf "%.3f %.3f", ns / n / 1e6, s * 1000 / n }'
}

ours_ir=$(whole "${ours[@]}")
peer_ir=$(whole "${peer[@]}")
read -r ours_ms ours_cpu <<<"$(per_run_ms "${ours[@]}")"
read -r peer_ms peer_cpu <<<"$(per_run_ms "${peer[@]}")"
echo
echo "Whole process, one resident return ($runs runs timed)"
printf '%-36s %12s %10s %10s\n' command instructions "ms/run" "cpu ms/run"
printf '%-36s %12s %10s %10s\n' "zi93-ret show --recalc" "$(millions "$ours_ir")" "$ours_ms" "$ours_cpu"
printf '%-36s %12s %10s %10s\n' "$peer_name" "$(millions "$peer_ir")" "$peer_ms" "$peer_cpu"
awk -v a="$ours_ir" -v b="$peer_ir" -v c="$ours_ms" -v d="$peer_ms" -v e="$ours_cpu" -v f="$peer_cpu" \
  'BEGIN { printf "ratio zi93-ret / peer: %.2f in instructions, %.2f in time, %.2f in processor time\n", a / b, c / d, e / f }'
