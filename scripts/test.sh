#!/usr/bin/env bash
# Installs what is needed, builds with warnings as errors and runs every test (window tests under
# Xvfb with Mesa's software renderer); then the same suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer (any undefined behaviour fails its test), and a short run of each
# libFuzzer target from its committed corpus. TRAYEK_QUICK=1 stops after the first suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset ci
[[ ${TRAYEK_QUICK:-0} == 1 ]] && exit 0

# The benchmarks are left out of the sanitizer build: they time things and test nothing.
cmake --preset asan -DTRAYEK_BENCH=OFF >/dev/null
cmake --build --preset asan -j "$(nproc)"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset asan

bash tools/fuzz.sh "${TRAYEK_FUZZ_SECONDS:-20}"
