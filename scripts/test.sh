#!/usr/bin/env bash
# Installs what is needed, builds with warnings as errors and runs every test (window tests under
# Xvfb with Mesa's software renderer).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset ci
