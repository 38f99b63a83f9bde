#!/usr/bin/env bash
# Builds the fuzz harnesses with clang, libFuzzer, AddressSanitizer and UBSan
# into build-fuzz/ and runs each one for a while:
#   ./scripts/fuzz.sh [SECONDS [HARNESS...]]
# (default 60 s each, all harnesses: frames like_pattern read_path). The
# harnesses run one after another; FUZZ_JOBS=N runs N fuzzing processes per
# harness.
#
# Work and findings land in build-fuzz/findings/<harness>/: corpus/ (what the
# fuzzer grew), crash-*/timeout-*/oom-* (faults of ours), fuzz.log, and for
# read_path kept/ (files that crashed the reader or made it time out, which
# the window survived). Copy the ones worth keeping into
# tests/fuzz/corpus/<harness>/ so that ctest replays them.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
harnesses=("$@")
[ ${#harnesses[@]} -gt 0 ] || harnesses=(frames like_pattern read_path)
jobs=${FUZZ_JOBS:-1}
build="$top/build-fuzz"

"$top/scripts/install-deps.sh"
export CC=clang CXX=clang++
# -fsanitize=fuzzer-no-link gives the fuzzer coverage of the code under test
# too, not only of the harnesses. Built without precompiled headers: a tree
# that shows a source missing an include of its own.
cmake -S "$top" -B "$build" -G Ninja -DMARVELAN_FUZZ=ON -DMARVELAN_SANITIZE=ON \
  -DMARVELAN_BUILD_BENCH=OFF -DMARVELAN_PRECOMPILED_HEADERS=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
targets=(marvelan-reader)
for name in "${harnesses[@]}"; do targets+=("fuzz_$name"); done
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Per harness: a bound on the time of one input (a blow-up of the matcher
# shows as a timeout), on memory (the decoder must not allocate without
# bound), and on the size of an input.
options_for() {
  case $1 in
    frames) echo "-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 -max_len=65536" ;;
    like_pattern) echo "-timeout=5 -rss_limit_mb=2048 -max_len=65536" ;;
    # The reader is stopped after 2 s (read_path.cpp); 20 s for one input
    # means the window's side hangs.
    read_path) echo "-timeout=20 -rss_limit_mb=2048 -max_len=65536" ;;
  esac
}

status=0
for name in "${harnesses[@]}"; do
  work="$build/findings/$name"
  mkdir -p "$work/corpus"
  echo "== $name: $seconds s, $jobs process(es) =="
  # shellcheck disable=SC2046
  (cd "$work" && MARVELAN_FUZZ_KEEP="$work/kept" "$build/tests/fuzz_$name" \
      $(options_for "$name") -max_total_time="$seconds" -print_final_stats=1 \
      $([ "$jobs" -gt 1 ] && echo "-fork=$jobs") \
      corpus "$top/tests/fuzz/corpus/$name" 2>&1 | tee "$work/fuzz.log" | tail -n 25) ||
    { echo "$name: the fuzzer stopped with a finding (see $work)"; status=1; }
done
exit "$status"
