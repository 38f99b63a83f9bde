#!/usr/bin/env bash
# The committed pictures are what assets/draw_assets.py draws now: a changed
# drawing that was not redrawn (or a picture edited by hand) fails here.
#
# usage: check_pictures_redrawn.sh ASSETS_DIR
set -uo pipefail
assets=$1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/marvelan-redraw-test.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

/usr/bin/python3 "$assets/draw_assets.py" "$scratch" || {
  echo "draw_assets.py failed (it needs Debian's python3-pil)" >&2
  exit 1
}
stale=0
while read -r drawn; do
  name=${drawn#"$scratch"/}
  if ! cmp -s "$drawn" "$assets/$name"; then
    echo "assets/$name differs from what draw_assets.py draws: run assets/draw_assets.py" >&2
    stale=1
  fi
done < <(find "$scratch" -type f | sort)
exit $stale
