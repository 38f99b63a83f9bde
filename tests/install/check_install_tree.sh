#!/usr/bin/env bash
# cmake --install into a scratch prefix, then checks what landed there: the
# program folder lib/marvelan with its relative bin/marvelan link, the desktop
# entry, the metainfo and the icons, and that the installed programs find
# the directory file where the README puts it (<prefix>/lib/marvelan/).
#
# usage: check_install_tree.sh BUILD_DIR SAMPLE_MDB [PROGRAM...]
set -uo pipefail
build=$1 sample=$2
shift 2
programs="$*"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/installed_tree_checks.sh"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/marvelan-install-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

if ! env -u DESTDIR cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log" >&2
  exit 1
fi

folder=$prefix/lib/marvelan
check_program_folder "$prefix/bin/marvelan" "$folder" "$@"
check_desktop_files "$prefix/share" "$prefix/bin"
[[ " $programs " == *" marvelan "* ]] && check_opens_access_files "$prefix/share" "$prefix/bin" "$sample"
[[ ! -e $prefix/opt ]] || fault "the package's /opt layout leaked into cmake --install"

if [[ " $programs " == *" marvelan "* ]]; then
  # Nothing beside the program yet: the user's own copy, or a file named.
  user_folder=$scratch/data/marvelan
  mkdir -p "$user_folder"
  cp "$sample" "$user_folder/dalvorin.mdb"
  check_program_opens "$prefix/bin/marvelan" "$user_folder" dalvorin.mdb
  named_folder="$scratch/a folder"
  named=$(printf 'دليل قديم\n2.mdb')
  mkdir -p "$named_folder"
  cp "$sample" "$named_folder/$named"
  check_program_opens "$prefix/bin/marvelan" "$named_folder" "$named" "$named_folder/$named"
fi
cp "$sample" "$folder/dalvorin.mdb"
# The administrator's copy comes before the user's.
[[ " $programs " == *" marvelan "* ]] && check_program_reads_its_folder "$prefix/bin/marvelan" "$folder"
[[ " $programs " == *" marvelan-reader "* ]] && check_reader_runs "$folder" "$build/marvelan-reader"
finish
