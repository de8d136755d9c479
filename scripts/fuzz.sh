#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs one of them.
# Usage: scripts/fuzz.sh [seconds] [extra libFuzzer flags...]
# Inputs that crash land in fuzz/found/ (commit them: the replay test keeps
# them fixed); new corpus entries go to build/fuzz/corpus, seeded from
# fuzz/corpus/. The seeds are the documents the writer writes (a test holds
# them to it); write them afresh with
#   LEVORA_WRITE_FUZZ_SEEDS=fuzz/corpus build/dev/bin/formba_return_tests \
#     --gtest_filter='*FuzzSeeds*'
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-600}
shift || true
command -v clang++ >/dev/null || { echo "clang++ is needed for fuzzing" >&2; exit 1; }
export TZ=UTC LC_ALL=C.UTF-8
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DLEVORA_FUZZ=ON >/dev/null
cmake --build build/fuzz -j "${JOBS:-4}" --target formba-xml-fuzz
mkdir -p build/fuzz/corpus fuzz/found
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
  build/fuzz/bin/formba-xml-fuzz build/fuzz/corpus fuzz/corpus \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -artifact_prefix=fuzz/found/ -dict=fuzz/formba.dict -print_final_stats=1 "$@"
