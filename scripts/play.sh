#!/usr/bin/env bash
# Installs what is needed, builds and starts the game: in a window when there is a display,
# otherwise headless: the autopilot drives one trip from the menu to the finish and exits 0.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target trayek
if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
  exec build/release/app/trayek "$@"
else
  echo "No display: the autopilot drives a trip headless, from the menu to the finish."
  exec build/release/app/trayek --headless --autopilot "$@"
fi
