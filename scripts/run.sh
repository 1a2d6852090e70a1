#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what building and running need, builds the program and starts it with the sample
# stories. The tests and their tools are left to test.sh: a build folder configured here leaves
# the tests out, and test.sh adds them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
if [ -f build/build.ninja ]; then
  bash scripts/build.sh
else
  bash scripts/build.sh -DKORINDA_TESTS=OFF
fi
exec build/bin/korinda
