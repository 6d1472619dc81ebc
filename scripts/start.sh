#!/usr/bin/env bash
# Builds Picaro and starts the window (extra arguments go to the program).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset ventana >/dev/null
cmake --build --preset ventana
if [ -x build-ventana/ui/picaro ]; then
  exec build-ventana/ui/picaro "$@"
else
  exec build-ventana/cli/picaro-cli --help
fi
