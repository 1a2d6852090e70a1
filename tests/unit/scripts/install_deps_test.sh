#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What `scripts/run.sh` and `scripts/test.sh` each ask apt-get for on a machine that has none
# of the packages: the install command is taken from each script as it stands and run with
# stand-in dpkg-query, apt-get and sudo that record the request instead of installing.
#
# | check                                                                                  |
# |----------------------------------------------------------------------------------------|
# | run.sh asks for the compiler, CMake, Ninja, Qt, SDL2_mixer and the fonts               |
# | run.sh asks for no test tool (X server, compositor, sanitizer runtime, GoogleTest...)  |
# | test.sh asks for every package run.sh asks for, and the test tools besides             |
# | with every package installed, neither asks apt-get for anything                        |
#
# Arguments: the source folder.
set -u
SOURCE=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Stand-ins: dpkg-query knows the packages listed in $WORK/installed; apt-get writes what it is
# asked to install to $WORK/asked.
mkdir "$WORK/bin"
cat >"$WORK/bin/dpkg-query" <<'STUB'
#!/bin/bash
package=${!#}
grep -qx -- "$package" "$INSTALLED" && printf 'install ok installed'
exit 0
STUB
cat >"$WORK/bin/apt-get" <<'STUB'
#!/bin/bash
[ "$1" = update ] && exit 0
for word in "$@"; do
  case $word in -*|install) ;; *) echo "$word" ;; esac
done >>"$ASKED"
STUB
printf '#!/bin/bash\nexec "$@"\n' >"$WORK/bin/sudo"
chmod +x "$WORK/bin/"*
export INSTALLED=$WORK/installed ASKED=$WORK/asked PATH="$WORK/bin:$PATH"

# The install command a script runs ("bash scripts/install-deps.sh [arguments]"), run from
# the source folder; what apt-get was asked for is printed, one package a line, sorted.
asked_by() {  # script
  local command
  command=$(grep -oE 'bash scripts/install-deps\.sh[^|&;)]*' "$SOURCE/scripts/$1" | head -n1)
  [ -n "$command" ] || fail "scripts/$1 does not run scripts/install-deps.sh"
  : >"$ASKED"
  (cd "$SOURCE" && eval "$command") >/dev/null || fail "$1's \"$command\" failed"
  sort -u "$ASKED"
}

: >"$INSTALLED"
run_list=$(asked_by run.sh)
test_list=$(asked_by test.sh)

for needed in build-essential cmake ninja-build qt6-base-dev libsdl2-mixer-dev fonts-dejavu-core; do
  grep -qx "$needed" <<<"$run_list" || fail "run.sh does not install $needed"
done
# Tools that only the tests use: none of them is needed to build or start the program.
for tool in xvfb xdotool sway wtype grim openbox tint2 clang-14 libclang-rt-14-dev \
  googletest libgtest-dev lintian strace at-spi2-core python3-pyatspi imagemagick; do
  grep -qx "$tool" <<<"$run_list" && fail "run.sh installs the test tool $tool"
  grep -qx "$tool" <<<"$test_list" || fail "test.sh does not install $tool"
done
missing=$(comm -23 <(echo "$run_list") <(echo "$test_list"))
[ -z "$missing" ] || fail "test.sh alone would not install: $missing"

# Everything already there: nothing to ask for, and no apt-get update either.
echo "$test_list" >"$INSTALLED"
[ -z "$(asked_by test.sh)" ] || fail "test.sh asks again for installed packages"
[ -z "$(asked_by run.sh)" ] || fail "run.sh asks again for installed packages"
echo PASS
