#!/usr/bin/env bash
# Installs what is missing, builds, and opens the window on the bundled
# sample directory (build/dalvorin.mdb, beside build/marvelan).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh" "$top/build"
exec "$top/build/marvelan" "$@"
