#!/usr/bin/env bash
# Installs what is needed, builds the program and starts it with the sample stories.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec build/bin/korinda
