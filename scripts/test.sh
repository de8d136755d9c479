#!/usr/bin/env bash
# Installs what is missing, checks the formatting and that every include and
# link follows the layer table of docs/architecture.md; then builds and runs
# every test twice: GCC with warnings as errors, and clang with warnings as
# errors, AddressSanitizer and UndefinedBehaviorSanitizer. clang-tidy runs over
# every source file beside the builds.
#
# It has to fit a 2-core machine, so nothing is done twice: debug information
# is line tables only (enough for the sanitizers' and a crash's backtraces),
# the sanitizer build leaves out the benchmarks, which the GCC build already
# compiles and no test runs, lld links, and each test program's sources are
# compiled in batches (clang-tidy still checks each source by itself). ccache
# and the clang-tidy result cache let a run on the same machine skip what is
# unchanged.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
bash scripts/check-format.sh
python3 scripts/check-layers.py

jobs=$(nproc)
export TZ=UTC LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
# The tests' installations and files live in memory where the machine offers
# it: a test needs no file to outlast the machine, and each SQLite commit's
# wait for the disk made most of a test's time.
scratch=""
if [[ -d /dev/shm && -w /dev/shm ]]; then
  scratch=$(mktemp -d -p /dev/shm levora-tests-XXXXXX)
  export TMPDIR=$scratch
fi
tidy=""
cleanup() {
  [[ -n $tidy ]] && kill "$tidy" 2>/dev/null
  rm -rf "$XDG_RUNTIME_DIR" ${scratch:+"$scratch"}
}
trap cleanup EXIT

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  # Clones in other folders share the cache: paths are taken relative to the
  # clone, and the working folder, which only debug information names, is
  # left out of the hash.
  export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=true
fi
# lld links the large sanitizer test programs several times faster than ld.
linker=()
command -v ld.lld >/dev/null && linker=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld)
configure() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DLEVORA_WERROR=ON -DLEVORA_UNITY_TESTS=ON "${launcher[@]}" \
    "${linker[@]}" "$@"
}
build_and_test() {
  local dir=$1
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --no-tests=error --output-on-failure -j "$jobs")
}

configure build/ci -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
configure build/ci-clang -DCMAKE_CXX_COMPILER=clang++ -DLEVORA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DLEVORA_BUILD_BENCH=OFF
# The sources generate no headers, so clang-tidy needs only the configured build.
python3 scripts/clang-tidy.py build/ci-clang >build/ci-clang/clang-tidy.log 2>&1 &
tidy=$!

build_and_test build/ci
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build_and_test build/ci-clang

tidyStatus=0
wait "$tidy" || tidyStatus=$?
tidy=""
cat build/ci-clang/clang-tidy.log
exit "$tidyStatus"
