#!/usr/bin/env bash
# Builds ZI93, and the command-line tools (zi93-ret, zi93-script, zi93-r93,
# zi93-data) in the build folder, and starts it in this terminal from the
# user's program directory (ZI93_HOME, default ~/zi93). Only the program's
# own files are refreshed there: saved returns, backups and ZI93.OPT are
# never touched, so rebuilding or deleting the build tree loses nothing.
# Installs the packages the build needs first.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
source "$source_dir/tools/setup-packages.sh"
zi93_setup_packages build
build_dir=${ZI93_BUILD:-$source_dir/build}
home_dir=${ZI93_HOME:-$HOME/zi93}

# Ninja when it is there; otherwise CMake's default generator.
generator=()
command -v ninja >/dev/null 2>&1 && [ ! -f "$build_dir/Makefile" ] && generator=(-G Ninja)
cmake -S "$source_dir" -B "$build_dir" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZI93_TESTS=OFF >/dev/null
cmake --build "$build_dir" -j "$(nproc 2>/dev/null || echo 2)" \
  --target zi93 zi93_data_files zi93-ret zi93-script zi93-r93 zi93-data >/dev/null

mkdir -p "$home_dir"
shopt -s nullglob nocaseglob
for file in "$build_dir"/program/zi93 "$build_dir"/program/*.{S93,H93,MSG,P93,DRV,HP}; do
  install -m "$( [ -x "$file" ] && echo 755 || echo 644 )" "$file" "$home_dir/.$(basename "$file").new"
  mv -f "$home_dir/.$(basename "$file").new" "$home_dir/$(basename "$file")"
done
cd "$home_dir"
exec ./zi93 "$@"
