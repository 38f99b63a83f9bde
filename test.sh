#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest: once in
# the ordinary build (build/) and once more with AddressSanitizer and
# UndefinedBehaviorSanitizer (build-asan/); then checks the code's format and
# clang-tidy (scripts/lint.sh, in build-lint/). Exits non-zero on any failure.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/install-deps.sh"

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)
status=0

echo "== ordinary build =="
"$top/scripts/build.sh" "$top/build"
(cd "$top/build" && ctest --output-on-failure --parallel "$jobs") || status=1

echo "== AddressSanitizer + UBSan build =="
# Debian's libmdb and Qt are not instrumented; only our code is checked.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$top/scripts/build.sh" "$top/build-asan" -DMARVELAN_SANITIZE=ON -DMARVELAN_BUILD_BENCH=OFF
(cd "$top/build-asan" && ctest --output-on-failure --parallel "$jobs") || status=1

echo "== format and clang-tidy =="
"$top/scripts/lint.sh" "$top/build-lint" || status=1

exit "$status"
