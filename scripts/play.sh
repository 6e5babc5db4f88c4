#!/usr/bin/env bash
# Installs what is needed, builds and starts the game: in a window when there is a display,
# otherwise headless with a scripted drive.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target trayek
if [[ -n ${DISPLAY:-} || -n ${WAYLAND_DISPLAY:-} ]]; then
  exec build/release/app/trayek "$@"
else
  echo "No display: running headless with the scripted drive."
  exec build/release/app/trayek --headless --scene Play --script scripts/demo_drive.txt "$@"
fi
