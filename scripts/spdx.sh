#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence's SPDX line at the top of every source file that lacks it: C++ sources and
# headers, shell and Python scripts, CMake files (after a "#!" line when there is one). Files
# that have it are left alone, so the script can run again at any time.
#
#   bash scripts/spdx.sh           adds the missing lines
#   bash scripts/spdx.sh --check   lists the files without it; exit 1 when there are any
set -euo pipefail
cd "$(dirname "$0")/.."
LICENCE=GPL-3.0-or-later

# Every source file of the tree, build folders and test data left out.
sources() {
  local files
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    files=$(git ls-files --cached --others --exclude-standard)
  else
    files=$(find . -path './build*' -prune -o -type f -print | sed 's|^\./||')
  fi
  grep -E '(\.(cpp|h|inc|sh|py|cmake)|CMakeLists\.txt|\.cmake\.in|^packaging/korinda\.in)$' \
    <<<"$files" | while read -r f; do [ -f "$f" ] && echo "$f"; done
}

comment_for() {  # file
  case $1 in
    *.cpp | *.h | *.inc) echo "// SPDX-License-Identifier: $LICENCE" ;;
    *) echo "# SPDX-License-Identifier: $LICENCE" ;;
  esac
}

has_line() {  # file
  head -n 3 "$1" | grep -q 'SPDX-License-Identifier:'
}

add_line() {  # file
  local line tmp
  line=$(comment_for "$1")
  tmp=$(mktemp)
  if head -n 1 "$1" | grep -q '^#!'; then
    { head -n 1 "$1"; echo "$line"; tail -n +2 "$1"; } >"$tmp"
  else
    { echo "$line"; cat "$1"; } >"$tmp"
  fi
  # cat into the file keeps its mode (scripts stay executable).
  cat "$tmp" >"$1"
  rm -f "$tmp"
}

# The whole run is one function, and the line that calls it also ends the script: the script
# may add the line to itself, which moves what follows in the file while bash reads it.
main() {
  missing=()
  while read -r f; do
    has_line "$f" || missing+=("$f")
  done < <(sources)

  if [ "${1:-}" = --check ]; then
    [ ${#missing[@]} -eq 0 ] && exit 0
    echo "source files without the line \"SPDX-License-Identifier: $LICENCE\" (run scripts/spdx.sh):"
    printf '  %s\n' "${missing[@]}"
    exit 1
  fi
  for f in "${missing[@]}"; do add_line "$f"; done
  echo "SPDX line added to ${#missing[@]} files"
}

main "$@"; exit $?
