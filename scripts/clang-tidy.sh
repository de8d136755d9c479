#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over every project source
# file of a configured build (its compile_commands.json), in parallel; fails
# on any warning. Usage: clang-tidy.sh [build-dir] (default build/dev).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
build=${1:-build/dev}
[[ -f $build/compile_commands.json ]] || { echo "No $build/compile_commands.json: configure $build first"; exit 1; }
# Project files only: generated sources live in the build folder.
folders='apps|assets|bench|data|dbupdate|formba|fuzz|legacy|output|platform|shell|testing|tests'
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
run-clang-tidy -j "${JOBS:-$(nproc)}" -quiet -p "$build" "^$root/($folders)/" >"$log" 2>&1 || status=$?
files=$(grep -c "^clang-tidy" "$log" || true)
if ((status != 0)) || grep -q "warning:\|error:" "$log"; then
  grep -v "^clang-tidy\|warnings generated\|^Suppressed\|^Use -header-filter\|NOLINT" "$log" || true
  echo "clang-tidy: warnings in the files above ($files files checked)"
  exit 1
fi
echo "clang-tidy: $files files, no warnings"
