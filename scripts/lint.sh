#!/usr/bin/env bash
# Checks the project's own sources: their formatting against .clang-format
# (clang-format --dry-run --Werror) and clang-tidy with the checks in
# .clang-tidy, over the compile database of a build tree (build/, or the
# folder given as $1; built first when it has not been, so that the files
# Qt's moc generates are there).
#   scripts/lint.sh [BUILD] [--format-only | --tidy-only]
# Exits non-zero when a file is not formatted or clang-tidy reports anything.
# Needs the Debian packages clang-format and clang-tidy.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir="$top/build"
format=1 tidy=1
for arg in "$@"; do
  case $arg in
    --format-only) tidy=0 ;;
    --tidy-only) format=0 ;;
    *) dir=$arg ;;
  esac
done
dir=$(cd "$top" && mkdir -p "$dir" && cd "$dir" && pwd)
folders='store|text|background|parallel|memory|window|tools|tests|bench'

for tool in clang-format clang-tidy run-clang-tidy; do
  command -v "$tool" >/dev/null || {
    echo "lint: $tool is missing (apt-get install clang-format clang-tidy)" >&2
    exit 2
  }
done

cd "$top"
status=0
if [ "$format" -eq 1 ]; then
  mapfile -t sources < <(git ls-files -- 'store/*' 'text/*' 'background/*' 'parallel/*' 'memory/*' 'window/*' 'tools/*' 'tests/*' 'bench/*' |
    grep -E '\.(cpp|h)$')
  echo "lint: clang-format over ${#sources[@]} files"
  clang-format --dry-run --Werror "${sources[@]}" || status=1
fi
[ "$tidy" -eq 1 ] || exit "$status"

if [ -f "$dir/CMakeCache.txt" ]; then
  cmake --build "$dir" --parallel "$(nproc)" >/dev/null
else
  "$top/scripts/build.sh" "$dir"
fi

# The tree's compile database, cut to our own sources, each once (a source
# two programs compile is checked once; its headers are checked in every
# source that includes them, and their findings reported once below), with
# the precompiled headers made again for clang.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$top/scripts/lint_compile_database.py" "$dir/compile_commands.json" "$work" "^$top/($folders)/"
echo "lint: clang-tidy over the $(grep -c '"file"' "$work/compile_commands.json") sources of $dir"
run-clang-tidy -p "$work" -j "$(nproc)" -quiet "^$top/($folders)/" >"$work/report" 2>/dev/null || status=1
# clang-tidy exits 0 on warnings (WarningsAsErrors is empty): look for them.
if sed -E 's/\x1b\[[0-9;]*m//g' "$work/report" | grep -E "^$top/.*: (warning|error): " | sort -u | grep .; then
  status=1
fi
[ "$status" -eq 0 ] && echo "lint: clean"
exit "$status"
