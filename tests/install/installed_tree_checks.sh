# Checks shared by the install test and the package test. Source it after
# setting $programs (the programs built, separated by blanks) and $scratch (a
# private scratch folder). Every check that fails calls `fault`; `finish`
# exits 1 when any did.

faults=0
fault() {
  echo "FAULT: $*" >&2
  faults=$((faults + 1))
}
finish() {
  if ((faults > 0)); then
    echo "$faults fault(s)" >&2
    exit 1
  fi
  echo "all checks passed"
}

app_id=org.marvelan.Directory
icon_sizes=(16 24 32 48 64 128 256)

# check_program_folder LINK FOLDER PROGRAM... : the programs are executables
# in FOLDER, and LINK is a relative symbolic link that resolves to
# FOLDER/marvelan (when marvelan is among the programs).
check_program_folder() {
  local link=$1 folder=$2
  shift 2
  local program
  for program in "$@"; do
    [[ -f $folder/$program && -x $folder/$program ]] || fault "$folder/$program: not an executable file"
    file -b "$folder/$program" | grep -q '^ELF' || fault "$folder/$program: not an ELF program"
  done
  if [[ " $* " == *" marvelan "* ]]; then
    if [[ ! -L $link ]]; then
      fault "$link: not a symbolic link"
    else
      local to
      to=$(readlink "$link")
      [[ $to != /* ]] || fault "$link -> $to: an absolute link breaks when the tree is moved"
      [[ $(realpath "$link") == $(realpath "$folder/marvelan") ]] \
        || fault "$link resolves to $(realpath "$link"), not $folder/marvelan"
    fi
  elif [[ -e $link || -L $link ]]; then
    fault "$link exists though marvelan was not built"
  fi
}

# check_desktop_files SHARE BIN : desktop entry, metainfo and icons under
# SHARE (…/share), validated with the freedesktop and AppStream tools; the
# entry's Exec names a program in BIN.
check_desktop_files() {
  local share=$1 bin=$2
  local desktop=$share/applications/$app_id.desktop
  local metainfo=$share/metainfo/$app_id.metainfo.xml
  if [[ ! -f $desktop ]]; then
    fault "$desktop: missing"
  else
    local report
    # It exits 0 on hints and warnings; those count as faults too.
    if ! report=$(desktop-file-validate "$desktop" 2>&1) || [[ -n $report ]]; then
      fault "desktop-file-validate: $report"
    fi
    local key
    for key in 'Name' 'Name\[ar\]' 'Comment' 'Keywords' 'Keywords\[ar\]'; do
      grep -q "^$key=." "$desktop" || fault "$desktop: no $key"
    done
    grep -qx 'Categories=Office;ContactManagement;' "$desktop" || fault "$desktop: Categories"
    grep -qx "Icon=$app_id" "$desktop" || fault "$desktop: Icon is not $app_id"
    # A file manager hands it the Access file opened; the launcher tells
    # the window manager which window is the one it started.
    grep -qx 'Exec=marvelan %f' "$desktop" || fault "$desktop: Exec does not take a file (%f)"
    grep -qx 'StartupNotify=true' "$desktop" || fault "$desktop: no StartupNotify=true"
    grep -qx 'MimeType=application/vnd.ms-access;application/x-msaccess;' "$desktop" \
      || fault "$desktop: MimeType is not the Access types"
    local exec
    exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
    if [[ " $programs " == *" marvelan "* ]]; then
      [[ -x $bin/$exec ]] || fault "$desktop: Exec=$exec is not in $bin"
    fi
  fi
  if [[ ! -f $metainfo ]]; then
    fault "$metainfo: missing"
  else
    local report
    report=$(appstreamcli validate --no-net --strict "$metainfo" 2>&1) \
      || fault "appstreamcli validate $metainfo: $report"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
      || fault "$metainfo: does not launch $app_id.desktop"
    grep -q '@[A-Z_]*@' "$metainfo" && fault "$metainfo: unreplaced @VARIABLE@"
    grep -q '<mediatype>application/vnd.ms-access</mediatype>' "$metainfo" \
      || fault "$metainfo: does not say it opens Access files"
  fi
  local size icon
  for size in "${icon_sizes[@]}"; do
    icon=$share/icons/hicolor/${size}x${size}/apps/$app_id.png
    file -b "$icon" 2>/dev/null | grep -q "^PNG image data, $size x $size," \
      || fault "$icon: not a $size x $size PNG ($(file -b "$icon" 2>&1))"
  done
  icon=$share/icons/hicolor/scalable/apps/$app_id.svg
  file -b "$icon" 2>/dev/null | grep -q 'SVG' || fault "$icon: not an SVG"
}

# check_opens_access_files SHARE BIN SAMPLE : in a private XDG world whose
# data folders are SHARE then the system's, the desktop database made from
# SHARE/applications gives the installed entry as the program for Access
# files, to xdg-mime and to GIO (which wants the entry's program on PATH),
# and the sample directory file is of that type.
check_opens_access_files() {
  local share=$1 bin=$2 sample=$3
  local world=$scratch/xdg
  mkdir -p "$world/config" "$world/data" "$world/cache"
  if ! update-desktop-database "$share/applications" 2>"$scratch/desktop-database.err"; then
    fault "update-desktop-database $share/applications: $(cat "$scratch/desktop-database.err")"
    return
  fi
  local -a private=(env HOME="$world" XDG_CONFIG_HOME="$world/config" XDG_DATA_HOME="$world/data"
    XDG_CACHE_HOME="$world/cache" XDG_DATA_DIRS="$share:/usr/share" PATH="$bin:$PATH")
  local type answer
  # GIO reads shared-mime-info's database, as desktops do; xdg-mime outside a
  # desktop asks File::MimeInfo when it is installed, else file(1), which
  # names the older alias: either is a type the entry takes.
  answer=$("${private[@]}" gio info -a standard::content-type "$sample" 2>&1)
  [[ $answer == *"standard::content-type: application/vnd.ms-access"* ]] \
    || fault "gio info $sample: $answer"
  answer=$("${private[@]}" xdg-mime query filetype "$sample" 2>&1)
  [[ $answer == application/vnd.ms-access || $answer == application/x-msaccess ]] \
    || fault "xdg-mime query filetype $sample: $answer"
  for type in application/vnd.ms-access application/x-msaccess; do
    answer=$("${private[@]}" xdg-mime query default "$type" 2>&1)
    [[ $answer == "$app_id.desktop" ]] || fault "xdg-mime query default $type: '$answer'"
    answer=$("${private[@]}" gio mime "$type" 2>&1)
    grep -q "^Default application for .*: $app_id.desktop\$" <<<"$answer" \
      || fault "gio mime $type: $answer"
  done
}

# check_reader_runs FOLDER REFERENCE_READER : the installed marvelan-reader
# reads FOLDER/dalvorin.mdb exactly as the reader of the build tree does, and
# reports a missing file as a failure.
check_reader_runs() {
  local folder=$1 reference=$2
  local out=$scratch/reader.out expected=$scratch/reader.expected
  # The reader forbids itself to write files (it is meant to write to the
  # window's pipe), hence the pipes through cat.
  if ! "$folder/marvelan-reader" "$folder/dalvorin.mdb" 2>"$scratch/reader.err" | cat >"$out"; then
    fault "installed marvelan-reader failed on $folder/dalvorin.mdb: $(head -c 2000 "$scratch/reader.err")"
    return
  fi
  "$reference" "$folder/dalvorin.mdb" 2>/dev/null | cat >"$expected" || fault "$reference failed"
  [[ -s $out ]] || fault "installed marvelan-reader wrote nothing"
  cmp -s "$out" "$expected" || fault "installed marvelan-reader's output differs from the build tree's"
  if "$folder/marvelan-reader" "$folder/no-such-file.mdb" 2>/dev/null | cat >/dev/null; then
    fault "installed marvelan-reader reported success on a missing file"
  fi
}

# check_program_opens LINK FOLDER NAME [ARGUMENT...] : started through LINK
# (with the ARGUMENTs) on the offscreen platform, in a home of $scratch's
# (its data folder $scratch/data, its config $scratch/config), marvelan
# opens FOLDER/NAME (seen with inotify) and keeps running.
check_program_opens() {
  local link=$1 folder=$2 name=$3
  shift 3
  local events=$scratch/inotify.events
  : >"$scratch/inotify.err"
  inotifywait -m -e open --format '%f' "$folder" >"$events" 2>"$scratch/inotify.err" &
  local watcher=$! i
  for ((i = 0; i < 50; ++i)); do  # it says so on stderr once it listens
    grep -q 'Watches established' "$scratch/inotify.err" && break
    sleep 0.1
  done
  env QT_QPA_PLATFORM=offscreen HOME="$scratch" XDG_RUNTIME_DIR="$scratch" \
    XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" \
    "$link" "$@" >"$scratch/program.out" 2>&1 &
  local program=$!
  local seen=0 rc
  for ((i = 0; i < 100; ++i)); do
    if grep -qxF "$name" "$events"; then
      seen=1
      break
    fi
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
  done
  sleep 0.5
  if ! kill -0 "$program" 2>/dev/null; then
    wait "$program" && rc=0 || rc=$?
    fault "installed marvelan ended by itself (exit status $rc): $(head -c 2000 "$scratch/program.out")"
  else
    kill "$program"
    wait "$program" 2>/dev/null || true
  fi
  kill "$watcher"
  wait "$watcher" 2>/dev/null || true
  ((seen)) || fault "marvelan started through $link $* did not open $folder/$name"
}

# check_program_reads_its_folder LINK FOLDER : started through LINK,
# marvelan opens FOLDER/dalvorin.mdb: the link is resolved to the program's
# own folder.
check_program_reads_its_folder() {
  check_program_opens "$1" "$2" dalvorin.mdb
}
