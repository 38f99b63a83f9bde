#!/usr/bin/env bash
# Configures and builds the project into build/ (or the folder given as $1,
# with any further arguments passed to cmake's configure step);
#   scripts/build.sh --configure-only [FOLDER [CMAKE ARGUMENTS...]]
# only configures.
#
# With Debian's ccache installed, a developer's repeated builds go through it
# (MARVELAN_CCACHE=0 to build without); under CI, and wherever it is missing,
# they do not: a fresh clone builds the same without it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
configure_only=0
if [ "${1:-}" = --configure-only ]; then
  configure_only=1
  shift
fi
dir=${1:-"$top/build"}
shift || true
launcher=()
if [ -z "${CI:-}" ] && [ "${MARVELAN_CCACHE:-1}" != 0 ] && command -v ccache >/dev/null &&
  [ ! -f "$dir/CMakeCache.txt" ]; then
  # ccache hashes a source that includes a precompiled header only with
  # these sloppinesses (and -fpch-preprocess, cmake/precompiled_headers.cmake).
  launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;ccache")
fi
cmake -S "$top" -B "$dir" -G Ninja ${launcher[@]+"${launcher[@]}"} "$@" >/dev/null
[ "$configure_only" -eq 1 ] || cmake --build "$dir" --parallel "$(nproc)"
