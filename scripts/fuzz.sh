#!/usr/bin/env bash
# Builds the fuzz harnesses with clang and libFuzzer into build-fuzz/ and runs
# each one for a while (default 60 s; ./scripts/fuzz.sh 300 for five minutes).
# New findings land in build-fuzz/findings/<harness>/; copy the ones worth
# keeping into tests/fuzz/corpus/<harness>/ so that ctest replays them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
"$top/scripts/install-deps.sh"
export CC=clang CXX=clang++
"$top/scripts/build.sh" "$top/build-fuzz" -DMARVELAN_FUZZ=ON -DMARVELAN_SANITIZE=ON \
  -DMARVELAN_BUILD_BENCH=OFF
export ASAN_OPTIONS=detect_leaks=0
for harness in "$top"/build-fuzz/tests/fuzz_*; do
  name=$(basename "$harness"); name=${name#fuzz_}
  work="$top/build-fuzz/findings/$name"
  mkdir -p "$work/corpus"
  echo "== $name: $seconds s =="
  (cd "$work" && "$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 corpus "$top/tests/fuzz/corpus/$name") || echo "$name: fuzzer stopped with a finding"
done
