#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest: once in
# the ordinary build (build/) and once more with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/); checks the code's format, and runs
# clang-tidy over the ordinary build's compile database while the sanitizer
# build compiles (scripts/lint.sh). Exits non-zero on any failure, and prints
# the time each phase took at the end.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
jobs=$(nproc)
timing=$(mktemp -d)
status=0

# timed NAME COMMAND...: runs COMMAND, noting its wall time and the CPU time
# (user + system) of everything it ran.
timed() {
  local name=$1 start rc=0
  shift
  start=$(date +%s%N)
  (
    set +e
    "$@"
    rc=$?
    times >"$timing/$name.times" # the shell's own line, then its children's
    tail -n 1 "$timing/$name.times" >"$timing/$name.cpu"
    exit "$rc"
  ) || rc=$?
  echo $((($(date +%s%N) - start) / 1000000)) >"$timing/$name.wall"
  return "$rc"
}

seconds_of() { # "1m2.500s 0m0.250s" -> 62.75
  awk '{ s = 0; for (i = 1; i <= NF; i++) { split($i, p, /[ms]/); s += p[1] * 60 + p[2] } printf "%.1f", s }' "$1"
}

# The phases as they ran; an indented one ran inside the phase above it,
# beside the other indented ones. The estimate for 2 cores takes each
# top-level phase's CPU time spread over two cores, or its wall time where
# that is longer (the tests wait more than they compute).
summary() {
  local rc=$? name wall cpu est=0 total_cpu=0
  echo
  echo "== phase times ($jobs cores here) =="
  printf '%-28s %9s %9s\n' phase "wall s" "CPU s"
  for name in install configure build tests format sanitizer_and_tidy "  sanitizer_configure" \
    "  sanitizer_build" "  clang_tidy" sanitizer_tests; do
    local key=${name# }
    key=${key# }
    [ -f "$timing/$key.wall" ] || continue
    wall=$(awk '{ printf "%.1f", $1 / 1000 }' "$timing/$key.wall")
    cpu=$(seconds_of "$timing/$key.cpu")
    printf '%-28s %9s %9s\n' "$name" "$wall" "$cpu"
    if [ "$name" = "$key" ]; then
      total_cpu=$(awk -v a="$total_cpu" -v b="$cpu" 'BEGIN { print a + b }')
      est=$(awk -v e="$est" -v w="$wall" -v c="$cpu" 'BEGIN { print e + (w > c / 2 ? w : c / 2) }')
    fi
  done
  awk -v c="$total_cpu" -v e="$est" 'BEGIN {
    printf "CPU %.1f min; on 2 cores about %.1f min (the limit is 45)\n", c / 60, e / 60
    if (e > 45 * 60) print "test.sh: slower than 45 minutes on 2 cores: see the phases above"
  }'
  rm -rf "$timing"
  exit "$rc"
}
trap summary EXIT

timed install "$top/scripts/install-deps.sh"

export QT_QPA_PLATFORM=offscreen

echo "== ordinary build =="
timed configure "$top/scripts/build.sh" --configure-only "$top/build"
timed build cmake --build "$top/build" --parallel "$jobs"
timed tests bash -c "cd '$top/build' && ctest --output-on-failure --parallel $jobs" || status=1

echo "== format =="
timed format "$top/scripts/lint.sh" "$top/build" --format-only || status=1

echo "== AddressSanitizer + UBSan build, and clang-tidy beside it =="
# Debian's libmdb and Qt are not instrumented; only our code is checked.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
sanitizer_and_tidy() {
  local tidy_rc=0 build_rc=0
  timed clang_tidy "$top/scripts/lint.sh" "$top/build" --tidy-only >"$timing/clang_tidy.log" 2>&1 &
  local tidy=$!
  timed sanitizer_configure "$top/scripts/build.sh" --configure-only "$top/build-asan" \
    -DMARVELAN_SANITIZE=ON -DMARVELAN_BUILD_BENCH=OFF &&
    timed sanitizer_build cmake --build "$top/build-asan" --parallel "$jobs" || build_rc=$?
  wait "$tidy" || tidy_rc=$?
  cat "$timing/clang_tidy.log"
  [ "$build_rc" -eq 0 ] || return "$build_rc"
  [ "$tidy_rc" -eq 0 ] || return 3
}
tidy_failed=0
timed sanitizer_and_tidy sanitizer_and_tidy || { [ $? -eq 3 ] && tidy_failed=1 || exit 1; }
[ "$tidy_failed" -eq 0 ] || status=1
timed sanitizer_tests bash -c "cd '$top/build-asan' && ctest --output-on-failure --parallel $jobs" || status=1

exit "$status"
