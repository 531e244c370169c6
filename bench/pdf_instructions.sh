#!/usr/bin/env bash
# Instructions (callgrind) of one whole `zi93-ret print` process on a
# one-copy resident return: printed to a file only, and printed to a file
# and drawn as a PDF, so that what the PDF itself costs stays visible.
# Release build in build-bench/ (or $ZI93_BENCH_BUILD).
set -euo pipefail
source "$(dirname "$0")/bench_build.sh"

source "$source_dir/tools/setup-packages.sh"
zi93_setup_packages bench

bench_build

(cd "$scratch" &&
  "$build_dir/zi93-ret" new "$program_dir" ONE.NY3 1 &&
  "$build_dir/zi93-ret" set "$program_dir" ONE.NY3 filing_status=1 nyc_resident=Y \
    taxpayer_last_name=SMITH taxpayer_first_name=JOHN income_line_1=30000 \
    state_tax_withheld=1600 nyc_tax_withheld=800) >/dev/null
print=("$build_dir/zi93-ret" print "$program_dir" "$scratch/ONE.NY3" --out "$scratch/ONE.PRN")

printed=$(whole "${print[@]}")
drawn=$(whole "${print[@]}" --pdf "$scratch/ONE.pdf")
pages=$(pdfinfo "$scratch/ONE.pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
echo "Instructions (callgrind), Release build, whole process, one resident return"
printf '%-40s %12s\n' "zi93-ret print --out" "$(millions "$printed")"
printf '%-40s %12s\n' "zi93-ret print --out --pdf (${pages:-?} pages)" "$(millions "$drawn")"
printf '%-40s %12s\n' "the PDF alone" "$(millions $((drawn - printed)))"
