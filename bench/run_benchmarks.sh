#!/usr/bin/env bash
# Builds the benchmarks (Release, into build-bench/), makes the generated
# directories, runs every benchmark at each size, times the start-up of the
# real marvelan process on a private X server, and prints the table of
# figures against their targets (also written to build-bench/bench-results/).
#
#   bench/run_benchmarks.sh                  # 1,000, 100,000 and 1,000,000 rows
#   bench/run_benchmarks.sh 1000 100000      # only these sizes
#
# Needs the packages of scripts/packages.txt (Xvfb for the process start-up;
# without it that row of the table stays empty). Takes about a quarter of an
# hour for the three sizes, most of it at 1,000,000 rows (the window is
# started again for each box's spelling-search key right after start-up).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${MARVELAN_BENCH_BUILD:-$top/build-bench}
results=$build/bench-results
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1000 100000 1000000)
process_runs=7

echo "== building (Release) into $build =="
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMARVELAN_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target marvelan marvelan-reader \
  marvelan-bench-data marvelan-bench-store marvelan-bench-window marvelan-bench-memory \
  marvelan-bench-report marvelan-bench-launch

echo "== generating the directories (cached in $build/bench-data) =="
"$build/marvelan-bench-data" --cached 0 "${sizes[@]}"
"$build/marvelan-bench-data" --short --cached "${sizes[@]}"
"$build/marvelan-bench-data" --distinct --cached "${sizes[@]}"

rm -rf "$results"
mkdir -p "$results"
export QT_QPA_PLATFORM=offscreen

for rows in "${sizes[@]}"; do
  for program in store window; do
    echo "== $program benchmarks, $rows rows =="
    "$build/marvelan-bench-$program" --benchmark_filter="/$rows(/|\$)" \
      --benchmark_out="$results/$program-$rows.json" --benchmark_out_format=json \
      2> >(grep -v -e 'This plugin does not support' -e XDG_RUNTIME_DIR >&2)
  done
done

# --- Start-up of the real program: process start to its window drawn -----
# The program reads dalvorin.mdb beside its executable, so each size gets a
# folder with hard links to the programs and the file. marvelan-bench-launch
# prints the time to the window mapped and to its first pixels drawn (the
# lists are sorted in the event loop right after the map, before the first
# paint); the figure is the second. Each size is timed on the benchmark's
# rows and on short rows (bench/directory_generator.h).

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# $1 rows, $2 the shape's option of marvelan-bench-data ("" or --short).
cached_file() {
  "$build/marvelan-bench-data" ${2:+"$2"} --cached "$1" 2>/dev/null
}

process_folder() {
  local rows=$1 folder=$build/bench-data/process${2}-$1
  mkdir -p "$folder"
  ln -f "$build/marvelan" "$build/marvelan-reader" "$folder/"
  ln -f "$(cached_file "$rows" "${2:-}")" "$folder/dalvorin.mdb"
  echo "$folder"
}

launch_times() {  # "mapped drawn" for each of $process_runs runs
  local folder
  folder=$(process_folder "$1" "${2:-}")
  for _ in $(seq "$process_runs"); do
    "$build/marvelan-bench-launch" "$folder/marvelan" 2>/dev/null
  done
}

export_seconds() {  # median of `mdb-export FILE tel > /dev/null`
  local file
  file=$(cached_file "$1" "${2:-}")
  for _ in $(seq "$process_runs"); do
    local start end
    start=$(date +%s.%N)
    mdb-export "$file" tel >/dev/null
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f\n", b - a }'
  done | median
}

if command -v Xvfb >/dev/null; then
  echo "== start-up of the marvelan process (Xvfb) =="
  unset QT_QPA_PLATFORM
  # Xvfb picks a free display number and writes it to the file on fd 3.
  Xvfb -displayfd 3 -br -nolisten tcp -noreset -screen 0 1280x1024x24 \
    3>"$results/display" 2>/dev/null &
  xvfb_pid=$!
  trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 100); do [ -s "$results/display" ] && break; sleep 0.1; done
  export DISPLAY=:$(head -n 1 "$results/display")
  empty=$(launch_times 0 | awk '{ print $2 }' | median)
  entries=()
  for rows in "${sizes[@]}"; do
    for shape in "" --short; do
      name=ProcessStartUp${shape:+Short}/$rows
      times=$(launch_times "$rows" "$shape")
      mapped=$(awk '{ print $1 }' <<<"$times" | median)
      startup=$(awk '{ print $2 }' <<<"$times" | median)
      reference=$(export_seconds "$rows" "$shape")
      # Against mdb-export alone (the target), and against it plus the empty
      # window's start-up, as before.
      alone=$(awk -v s="$startup" -v r="$reference" 'BEGIN { printf "%.4f", s / r }')
      ratio=$(awk -v s="$startup" -v r="$reference" -v e="$empty" 'BEGIN { printf "%.4f", s / (r + e) }')
      echo "$name: drawn ${startup} s (mapped ${mapped} s); mdb-export ${reference} s (ratio ${alone}) + empty window ${empty} s (ratio ${ratio})"
      entries+=("{\"name\": \"$name\", \"startup_s\": $startup, \"mapped_s\": $mapped, \"mdb_export_s\": $reference, \"empty_window_s\": $empty, \"ratio\": $ratio, \"export_ratio\": $alone}")
    done
  done
  (IFS=,; echo "{\"benchmarks\": [${entries[*]}]}") >"$results/process.json"
  kill "$xvfb_pid" 2>/dev/null || true
  export QT_QPA_PLATFORM=offscreen
fi

# --- The table ---------------------------------------------------------------
model=$(lscpu | sed -n 's/^Model name: *//p' | head -n 1)
cores=$(nproc)
{
  echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $model, $cores cores, $(free -g | awk '/^Mem:/ { print $2 }') GB,"
  echo "$(. /etc/os-release && echo "$PRETTY_NAME"), Qt $(pkg-config --modversion Qt6Core), offscreen platform;"
  echo "load average at the end $(cut -d ' ' -f 1-3 /proc/loadavg) (other work on the machine shows in the worst cases)."
  echo
  "$build/marvelan-bench-report" "$results"/*.json
} | tee "$results/results.md"
