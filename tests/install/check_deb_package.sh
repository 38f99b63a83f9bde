#!/usr/bin/env bash
# Builds the .deb with cpack into a scratch folder, checks its control fields
# (Depends worked out by dpkg-shlibdeps, Recommends an Arabic font and Qt's
# Arabic translation) and its file list, unpacks it with dpkg -x into a
# scratch root (nothing is installed into the system) and checks the
# unpacked tree like an installed one, with the sample directory placed at
# /opt/marvelan/dalvorin.mdb.
#
# usage: check_deb_package.sh BUILD_DIR SAMPLE_MDB [PROGRAM...]
set -uo pipefail
build=$1 sample=$2
shift 2
programs="$*"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/installed_tree_checks.sh"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/marvelan-deb-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

if ! env -u DESTDIR cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/package" \
  >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  exit 1
fi
debs=("$scratch"/package/*.deb)
if [[ ${#debs[@]} -ne 1 || ! -f ${debs[0]} ]]; then
  echo "cpack made ${#debs[@]} packages: ${debs[*]}" >&2
  exit 1
fi
deb=${debs[0]}
echo "package: $(basename "$deb") ($(stat -c %s "$deb") bytes)"

field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == marvelan ]] || fault "Package: $(field Package)"
[[ $(field Recommends) == 'fonts-noto-core | fonts-dejavu-core, qt6-translations-l10n' ]] \
  || fault "Recommends: '$(field Recommends)', want an Arabic font and Qt's Arabic translation"

# Depends must name, with a version, the package of every shared library the
# programs load: what dpkg-shlibdeps writes, found here the other way round
# (NEEDED entries -> library file -> owning package).
unpacked=$scratch/root
dpkg -x "$deb" "$unpacked" || fault "dpkg -x failed"
depends=$(field Depends)
echo "Depends: $depends"
if [[ -n $programs ]]; then
  [[ $depends == *'libc6 (>= '* ]] || fault "Depends does not come from dpkg-shlibdeps: '$depends'"
  # The package names alone: "a (>= 1), b | c" -> "a b c".
  depended_on=$(sed -e 's/([^)]*)//g' -e 's/[,|]/ /g' <<<"$depends" | xargs)
  for program in "$@"; do
    for library in $(objdump -p "$unpacked/opt/marvelan/$program" | awk '$1 == "NEEDED" { print $2 }'); do
      path=$(ldconfig -p | awk -v lib="$library" '$1 == lib && /x86-64|x32|64/ { print $NF; exit }')
      [[ -n $path ]] || { fault "$program needs $library, which ldconfig does not know"; continue; }
      owner=$(dpkg -S "$(realpath "$path")" 2>/dev/null | head -1 | cut -d: -f1)
      [[ -n $owner ]] || owner=$(dpkg -S "$path" 2>/dev/null | head -1 | cut -d: -f1)
      [[ -n $owner ]] || { fault "no package owns $path ($library)"; continue; }
      # The owner itself, or a name it provides (libphonenumber8's shlibs
      # name libphonenumber8-protobuf32, which it provides).
      provided=$(dpkg-query -W -f='${Provides}' "$owner" 2>/dev/null | sed -e 's/([^)]*)//g' -e 's/,/ /g')
      named=
      for name in $owner $provided; do
        [[ " $depended_on " == *" $name "* ]] && named=yes
      done
      [[ -n $named ]] || fault "$program needs $library from $owner, which Depends does not name"
    done
  done
fi

# Only the program folder, the link and the desktop files; nothing of the
# build tree or of cmake --install's layout.
while read -r path; do
  case $path in
    ./ | ./opt/ | ./opt/marvelan/ | ./opt/marvelan/marvelan | ./opt/marvelan/marvelan-reader) ;;
    ./usr/ | ./usr/bin/ | ./usr/bin/marvelan) ;;
    ./usr/share/ | ./usr/share/applications/* | ./usr/share/metainfo/* | ./usr/share/icons/*) ;;
    ./usr/share/doc/* ) ;;
    *) fault "unexpected file in the package: $path" ;;
  esac
done < <(dpkg-deb -c "$deb" | awk '{ print $6 }')

folder=$unpacked/opt/marvelan
check_program_folder "$unpacked/usr/bin/marvelan" "$folder" "$@"
check_desktop_files "$unpacked/usr/share" "$unpacked/usr/bin"

if [[ -n $programs ]]; then
  cp "$sample" "$folder/dalvorin.mdb"
  [[ " $programs " == *" marvelan "* ]] && check_program_reads_its_folder "$unpacked/usr/bin/marvelan" "$folder"
  [[ " $programs " == *" marvelan-reader "* ]] && check_reader_runs "$folder" "$build/marvelan-reader"
fi
finish
