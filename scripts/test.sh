#!/usr/bin/env bash
# Installs what is missing, checks the formatting, then builds and runs every
# test twice: a plain build with warnings as errors, and an AddressSanitizer +
# UndefinedBehaviorSanitizer build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/install-deps.sh
bash scripts/check-format.sh

jobs=$(nproc)
export TZ=UTC LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

run() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLEVORA_WERROR=ON "$@"
  cmake --build "$dir" -j "$jobs"
  (cd "$dir" && ctest --no-tests=error --output-on-failure -j "$jobs")
}

run build/ci
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run build/ci-sanitize -DLEVORA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
