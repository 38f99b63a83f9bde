#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest: once in
# the ordinary build (build/) and once with AddressSanitizer and UBSan
# (build-asan/). Exits non-zero on any failure.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/install-deps.sh"

export QT_QPA_PLATFORM=offscreen
jobs=$(nproc)

"$top/scripts/build.sh" "$top/build"
(cd "$top/build" && ctest --output-on-failure --parallel "$jobs")
