#!/usr/bin/env bash
# Checks the project's own sources: their formatting against .clang-format
# (clang-format --dry-run --Werror) and clang-tidy with the checks in
# .clang-tidy. Builds into build-lint/ (or the folder given as $1) first, so
# that compile_commands.json and the files Qt's moc generates are there.
# Exits non-zero when a file is not formatted or clang-tidy reports anything.
# Needs the Debian packages clang-format and clang-tidy.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$top/build-lint"}

for tool in clang-format clang-tidy run-clang-tidy; do
  command -v "$tool" >/dev/null || {
    echo "lint: $tool is missing (apt-get install clang-format clang-tidy)" >&2
    exit 2
  }
done

cd "$top"
mapfile -t sources < <(git ls-files -- 'store/*' 'text/*' 'background/*' 'parallel/*' 'memory/*' 'window/*' 'tools/*' 'tests/*' 'bench/*' |
  grep -E '\.(cpp|h)$')

status=0
echo "lint: clang-format over ${#sources[@]} files"
clang-format --dry-run --Werror "${sources[@]}" || status=1

"$top/scripts/build.sh" "$dir"
echo "lint: clang-tidy over the sources in $dir/compile_commands.json"
report=$(mktemp)
trap 'rm -f "$report"' EXIT
run-clang-tidy -p "$dir" -j "$(nproc)" -quiet "^$top/(store|text|background|parallel|memory|window|tools|tests|bench)/" \
  >"$report" 2>/dev/null || status=1
# clang-tidy exits 0 on warnings (WarningsAsErrors is empty): look for them.
if sed -E 's/\x1b\[[0-9;]*m//g' "$report" | grep -E "^$top/.*: (warning|error): " | sort -u | grep .; then
  status=1
fi
[ "$status" -eq 0 ] && echo "lint: clean"
exit "$status"
