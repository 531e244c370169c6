# The Debian packages that building and testing ZI93 need, and the one step
# that installs the missing ones. Sourced by tools/run.sh, tools/test.sh and
# .ci/run, so this is the only list: a new package is one more line below.

# What building the program needs (tools/run.sh).
ZI93_BUILD_PACKAGES=(
  cmake
  ninja-build
  g++
  libncurses-dev
  libcairo2-dev
  libfreetype-dev
  fonts-dejavu-core
)

# What the tests need as well (tools/test.sh, CI).
ZI93_TEST_PACKAGES=(
  libgtest-dev
  tmux
  poppler-utils
  qpdf
)

# What the benchmarks need as well (bench/instructions.sh).
ZI93_BENCH_PACKAGES=(
  valgrind
  libbenchmark-dev
)

# What a build with clang needs as well (CXX=clang++, the fuzz targets, CI).
ZI93_CLANG_PACKAGES=(
  clang
  libclang-rt-dev
)

# zi93_setup_packages build|test|bench|ci
# Installs whatever of the chosen set is missing: through apt-get when run as
# root, through sudo when there is one, otherwise it names the packages and
# fails. The clang packages come with "ci", or when CXX names clang.
zi93_setup_packages() {
  local wanted=("${ZI93_BUILD_PACKAGES[@]}")
  case "$1" in
    build) ;;
    test) wanted+=("${ZI93_TEST_PACKAGES[@]}") ;;
    bench) wanted+=("${ZI93_BENCH_PACKAGES[@]}") ;;
    ci) wanted+=("${ZI93_TEST_PACKAGES[@]}" "${ZI93_CLANG_PACKAGES[@]}") ;;
    *) echo "zi93_setup_packages: unknown set '$1'" >&2; return 1 ;;
  esac
  if [ "$1" != ci ] && [[ "$(basename "${CXX:-}")" == *clang* ]]; then
    wanted+=("${ZI93_CLANG_PACKAGES[@]}")
  fi

  # Without dpkg this is not a Debian system: the build itself then says
  # what it cannot find.
  command -v dpkg-query >/dev/null 2>&1 || return 0

  local missing=() p
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0

  local run_as=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      run_as=(sudo)
    else
      echo "ZI93 needs these packages; install them as root: apt-get install ${missing[*]}" >&2
      return 1
    fi
  fi
  echo "Installing ${missing[*]}" >&2
  "${run_as[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q >&2 &&
    "${run_as[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >&2 ||
    { echo "ZI93 could not install: ${missing[*]}" >&2; return 1; }
}
