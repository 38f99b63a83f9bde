#!/usr/bin/env bash
# install_mdb_reader.sh FOLDER: installs npm mdb-reader (the version
# package.json pins) and read_table.mjs into FOLDER, for the tests only;
# nothing is installed globally. Does nothing when it is there already.
# Exits 77 (a skip to ctest), saying why, where node or npm is missing or
# the npm registry cannot be reached.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
folder=$1

for tool in node npm; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/packages.txt lists nodejs and npm)"; exit 77; }
done
mkdir -p "$folder"
cp "$here/package.json" "$here/read_table.mjs" "$folder/"
if [[ -f "$folder/node_modules/mdb-reader/package.json" ]]; then exit 0; fi
if ! npm install --prefix "$folder" --no-audit --no-fund --loglevel=error >"$folder/npm-install.log" 2>&1; then
  echo "SKIP: npm could not install mdb-reader (is the registry reachable?):"
  tail -5 "$folder/npm-install.log"
  exit 77
fi
