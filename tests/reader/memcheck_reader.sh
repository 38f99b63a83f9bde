#!/usr/bin/env bash
# memcheck_reader.sh READER SUPPRESSIONS REAL_FOLDER CORPUS_FOLDER...
# Runs marvelan-reader under Valgrind's memcheck over a sample of files:
# the first table of each Access-written file of REAL_FOLDER (skipped when
# the folder is absent) and the table tel of each file of the corpus
# folders. Fails when memcheck reports any error; prints its time.
# Two runs at a time; MEMCHECK_JOBS changes that.
set -euo pipefail
reader=$1 suppressions=$2 real=$3
shift 3
command -v valgrind >/dev/null || { echo "memcheck: valgrind is missing (apt-get install valgrind)" >&2; exit 2; }

list=$(mktemp)
trap 'rm -f "$list"' EXIT
if [ -d "$real" ]; then
  for file in "$real"/*.mdb "$real"/*.accdb; do
    table=$(mdb-tables -1 "$file" 2>/dev/null | head -n 1 || true)
    printf '%s\t%s\n' "$file" "${table:-tel}" >>"$list"
  done
else
  echo "memcheck: no $real on this machine: only the corpus is checked"
fi
for folder in "$@"; do
  for file in "$folder"/*; do printf '%s\t%s\n' "$file" tel >>"$list"; done
done

# One run: memcheck's report is all that reaches this script's output. The
# reader's own output goes to /dev/null, its report through a pipe: the
# reader may write no regular file.
check_one() {
  local file=$1 table=$2 report status=0
  report=$(timeout 120 valgrind --tool=memcheck --error-exitcode=99 --quiet \
    --suppressions="$suppressions" "$reader" "$file" "$table" 2>&1 >/dev/null) || status=$?
  if [ "$status" -eq 99 ] || [ "$status" -gt 1 ]; then
    printf 'memcheck: %s [%s] ended with status %s\n%s\n' "$file" "$table" "$status" "$report"
    return 1
  fi
}
export -f check_one
export reader suppressions

start=$(date +%s%N)
status=0
tr '\t' '\n' <"$list" | xargs -d '\n' -n 2 -P "${MEMCHECK_JOBS:-2}" bash -c 'check_one "$0" "$1"' || status=$?
runs=$(wc -l <"$list")
tenths=$((($(date +%s%N) - start) / 100000000))
echo "memcheck: $runs runs of the reader in $((tenths / 10)).$((tenths % 10)) s"
[ "$status" -eq 0 ] && echo "memcheck: no error"
exit "$status"
