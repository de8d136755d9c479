#!/usr/bin/env bash
# Installs what is missing, checks the formatting and that every include and
# link follows the layer table of docs/architecture.md; then builds and runs
# every test twice: GCC with warnings as errors, and clang with warnings as
# errors, AddressSanitizer and UndefinedBehaviorSanitizer. clang-tidy runs over
# every source file beside the builds, from the clang build's compile commands.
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
tidy=""
cleanup() {
  [[ -n $tidy ]] && kill "$tidy" 2>/dev/null
  rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT

configure() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEVORA_WERROR=ON "$@"
}
build_and_test() {
  local dir=$1
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --no-tests=error --output-on-failure -j "$jobs")
}

configure build/ci -DCMAKE_CXX_COMPILER=g++
configure build/ci-clang -DCMAKE_CXX_COMPILER=clang++ -DLEVORA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
# The sources generate no headers, so clang-tidy needs only the configured build.
bash scripts/clang-tidy.sh build/ci-clang >build/ci-clang/clang-tidy.log 2>&1 &
tidy=$!

build_and_test build/ci
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build_and_test build/ci-clang

tidyStatus=0
wait "$tidy" || tidyStatus=$?
tidy=""
cat build/ci-clang/clang-tidy.log
exit "$tidyStatus"
