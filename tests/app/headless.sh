#!/usr/bin/env bash
# The executable runs a scene headless and exits 0; a broken scene exits non-zero naming file and field.
set -u
bin="$1"
content="$2"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

"$bin" --headless --scene Boot --frames 600 --data-dir "$data" || { echo "Boot scene run failed"; exit 1; }

out="$("$bin" --headless --content-dir "$content/tests/project" --scene Broken --frames 10 --data-dir "$data" 2>&1)"
status=$?
[ $status -ne 0 ] || { echo "a broken scene must exit non-zero"; exit 1; }
echo "$out" | grep -q "scenes/Broken.json: object 'Player' > RefHolder" || echo "$out" | grep -q "scenes/Broken.json: object 'Player' > unknown component type" || {
  echo "missing error line naming the file and field:"; echo "$out"; exit 1; }
exit 0
