#!/usr/bin/env bash
# encrypted_ace_reads_in_mdb_reader.sh MKDB FOLDER: our writer's encrypted
# ACE files (agile encryption) hold a table tel that npm mdb-reader, which
# decrypts such files on its own, reads back with the password (an ASCII
# one, one of Arabic letters, one of 255 characters), and refuses to read
# with a wrong one or none. Skips (77) where mdb-reader cannot be had.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mkdb=$1
folder=$2
"$here/install_mdb_reader.sh" "$folder" || exit $?

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/people.csv" <<'CSV'
Name,Work,Place,Email,Mobile
Omar,Clerk,Acme,o@acme.example,0501
زيد,سائق,شركة النقل,z@naql.example,0503
Hind,,Clinic,,0502
CSV
expected=$'Omar|Clerk|Acme|o@acme.example|0501\nزيد|سائق|شركة النقل|z@naql.example|0503\nHind|<null>|Clinic|<null>|0502'

long=$(printf 'p%.0s' $(seq 1 254))x
failed=0
for password in "password" "كلمة السر" "$long"; do
  file="$work/enc.accdb"
  "$mkdb" --ace --password "$password" "$work/people.csv" "$file"
  got=$(node "$folder/read_table.mjs" "$file" tel "$password")
  if [[ "$got" != "$expected" ]]; then
    echo "FAIL: with its password (${#password} characters) mdb-reader read:"; echo "$got"; failed=1
  fi
  for wrong in "wrong" ""; do
    if node "$folder/read_table.mjs" "$file" tel "$wrong" >/dev/null 2>&1; then
      echo "FAIL: mdb-reader read the file with the password \"$wrong\""; failed=1
    fi
  done
done
[[ $failed == 0 ]] && echo "mdb-reader read our encrypted ACE files with their passwords only"
exit $failed
