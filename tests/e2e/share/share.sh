#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Mounts the test file system (1 ms per call) over a generated library in a private mount
# namespace and checks the catalogue through it against the library read directly.
#   bash share.sh CHECK_PROGRAM
set -eu
CHECK=$1
HERE=$(cd "$(dirname "$0")" && pwd)
skip() { echo "SKIPPED: $*"; exit 77; }
[ -c /dev/fuse ] || skip "no /dev/fuse on this machine"
/usr/bin/python3 -c 'import fusepy' 2>/dev/null || skip "python3-fusepy is not installed"
unshare -m --propagation private true 2>/dev/null || skip "no private mount namespace (unshare -m) for this user"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/bibliotheque" "$WORK/partage"
"$CHECK" --make-library "$WORK/bibliotheque"
unshare -m --propagation private bash -c '
  set -u
  /usr/bin/python3 "$1/slowfs.py" "$2/bibliotheque" "$2/partage" 1 "$2/calls" 2>"$2/slowfs.log" &
  fs=$!
  for i in $(seq 100); do mountpoint -q "$2/partage" && break; sleep 0.1; done
  if ! mountpoint -q "$2/partage"; then
    cat "$2/slowfs.log"
    echo "SKIPPED: the test file system could not be mounted here"
    exit 77
  fi
  "$3" "$2/bibliotheque" "$2/partage" "$2/calls"
  result=$?
  fusermount -u "$2/partage"
  wait $fs
  exit $result
' share "$HERE" "$WORK" "$CHECK"
