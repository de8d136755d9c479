#!/usr/bin/env bash
# Writes a PNG of every window of the programs, in every state the layout
# test puts it in (both editions), into a folder, on the offscreen screen:
#
#   bash scripts/screenshots.sh [folder]      (default: build/screenshots)
#
# The windows and states are the rows of tests/windows/WindowStates.cpp.
# With --journey it writes instead the X screen at each step of the filer's
# journey (tests/windows/JourneyTest.cpp), both editions, at 1366x768 and
# 1024x768, in a virtual X server with a window manager:
#
#   bash scripts/screenshots.sh --journey [folder]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
journey=false
if [[ ${1:-} == --journey ]]; then
  journey=true
  shift
fi
out=$(realpath -m "${1:-build/screenshots}")
build=${LEVORA_SCREENSHOT_BUILD:-$root/build/screenshots-build}
bash scripts/install-deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
mkdir -p "$out"
if $journey; then
  cmake --build "$build" -j "$(nproc)" --target journey_tests
  # The pictures are wanted even where a check fails; the test says which.
  for screen in 1366x768 1024x768; do
    TZ=UTC LC_ALL=C.UTF-8 LEVORA_SCREENSHOT_DIR=$out \
      bash scripts/in-x-server.sh "$screen" "$build/bin/journey_tests" --gtest_brief=1 || true
  done
  echo "$(find "$out" -name 'journey-*.png' | wc -l) pictures in $out"
  exit 0
fi
cmake --build "$build" -j "$(nproc)" --target windows_tests
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
# The pictures are wanted even where a check fails; the test says which.
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$runtime TZ=UTC LC_ALL=C.UTF-8 \
  LEVORA_SCREENSHOT_DIR=$out "$build/bin/windows_tests" \
  --gtest_filter='EveryWindow/LayoutTest.*' --gtest_brief=1 || true
echo "$(find "$out" -name '*.png' | wc -l) pictures in $out"
