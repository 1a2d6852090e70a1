#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The catalogue over a class's shared folder: 300 stories, one folder each, read on the local
# disk and through the test file system with 1 ms per call (tests/e2e/share/slowfs.py), mounted
# in a private mount namespace. BUILD is the benchmarks' build folder.
#
#   bash bench/share/ShareBench.sh BUILD [DELAY_MS]
set -eu
BUILD=$1
DELAY=${2:-1}
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
BENCH=$BUILD/bench/share/korinda_bench_share
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/bibliotheque" "$WORK/partage"
"$BENCH" --make-library "$WORK/bibliotheque" 300
"$BENCH" "$WORK/bibliotheque" "local, CPU" --runs 21 --cpu

if ! [ -c /dev/fuse ] || ! command -v unshare >/dev/null || ! /usr/bin/python3 -c 'import fusepy' 2>/dev/null; then
  echo "share: no /dev/fuse, unshare or python3-fusepy here; the share rows are left out" >&2
  exit 0
fi
unshare -m --propagation private bash -c '
  set -eu
  /usr/bin/python3 "$1/tests/e2e/share/slowfs.py" "$2/bibliotheque" "$2/partage" "$3" "$2/calls" &
  fs=$!
  for i in $(seq 100); do mountpoint -q "$2/partage" && break; sleep 0.1; done
  mountpoint -q "$2/partage" || { echo "share: the test file system did not mount" >&2; exit 0; }
  KORINDA_BENCH_CALLS="$2/calls" "$4" "$2/partage" "share $3 ms" --runs 3 || true
  fusermount -u "$2/partage"
  wait $fs || true
' share "$SOURCE" "$WORK" "$DELAY" "$BENCH"
