#!/usr/bin/env bash
# Builds ZI93 with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test: unit tests, scenario tests through zi93-script, the replayed
# fuzz corpus and the real terminal program under tmux. Installs the packages
# it needs first. CXX=clang++ builds with clang, in a build tree of its own.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
source "$source_dir/tools/setup-packages.sh"
zi93_setup_packages test

default_build=$source_dir/build-test
[[ "$(basename "${CXX:-}")" == *clang* ]] && default_build=$source_dir/build-test-clang
build_dir=${ZI93_TEST_BUILD:-$default_build}
jobs=$(nproc 2>/dev/null || echo 2)

# The layers below the screens include nothing of them.
bash "$source_dir/tools/check_layers.sh"

# Ninja when it is there; otherwise CMake's default generator.
generator=()
command -v ninja >/dev/null 2>&1 && [ ! -f "$build_dir/Makefile" ] && generator=(-G Ninja)
cmake -S "$source_dir" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug -DZI93_SANITIZE=ON -DZI93_TESTS=ON -DZI93_WERROR=ON >/dev/null
cmake --build "$build_dir" -j "$jobs"
cd "$build_dir"
ctest --output-on-failure -j "$jobs"
