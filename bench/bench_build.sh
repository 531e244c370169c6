# What the benchmark scripts beside this file share, sourced by them: the
# Release build in build-bench/ (or $ZI93_BENCH_BUILD), a scratch folder that
# goes when the script ends, and instruction counts: of one zi93-counts run,
# and of a whole process.
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${ZI93_BENCH_BUILD:-$source_dir/build-bench}

# Configures the build, with any further cmake options given, and builds
# zi93-counts and zi93-ret; sets program_dir and scratch.
bench_build() {
  local generator=()
  command -v ninja >/dev/null 2>&1 && [ ! -f "$build_dir/Makefile" ] && generator=(-G Ninja)
  cmake -S "$source_dir" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DZI93_BENCH=ON -DZI93_TESTS=OFF "$@" >/dev/null
  cmake --build "$build_dir" -j 8 --target zi93-counts zi93-ret >/dev/null
  program_dir=$build_dir/program
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
}

# Instructions executed inside the measured_* function of one zi93-counts run.
measured() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null --collect-atstart=no \
    --toggle-collect='*measured_*' "$build_dir/zi93-counts" "$program_dir" "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

# Instructions of the whole process of a command.
whole() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

millions() { awk -v n="$1" 'BEGIN { printf "%8.3f M", n / 1e6 }'; }
