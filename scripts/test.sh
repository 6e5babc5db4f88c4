#!/usr/bin/env bash
# Installs what is needed, builds with warnings as errors and runs every test (window tests under
# Xvfb with Mesa's software renderer); then the same suite built with AddressSanitizer and
# UndefinedBehaviorSanitizer (any undefined behaviour fails its test), and a short run of each
# libFuzzer target from its committed corpus. TRAYEK_QUICK=1 stops after the first suite.
#
# The whole run has to fit a 2-core machine in well under 90 minutes, so each phase prints its
# wall and CPU time. Both builds (and the fuzz build) compile their sources in unity batches of 16
# (the ci and asan presets: each batch parses the engine's and the libraries' headers once; it
# halved the warnings build's CPU time), so a file-local helper must have a name of its own within
# its library. Both keep line tables only (-g1: reports and backtraces still name function, file
# and line); the sanitizer build leaves out the benchmarks (they time things and test nothing) and
# reuses one precompiled header of the heavy library headers.
#
# The sanitizer suite runs every test that reaches code the first suite reaches, and leaves to
# the first suite only the cases that repeat that code at length (the asan test preset's filter):
# of the end-to-end trips it runs the named ones, the record and replay, and the whole road both
# ways (city 1 to 8 and 8 to 1), not all 56 city pairs; the five-minute traffic soak stays out
# (the minute of right-hand traffic drives the same spawning, lanes, lights and pools), as do the
# railway crossing's full shuttle cycle (the bus waiting at the closed barrier sees the train close
# the crossing, pass and open it) and the ferry's westward crossing (the eastward one runs the same
# boarding, voyage and doors). Under the sanitizers those three took 385, 307 and 100 s of the
# suite's 3,790 test-seconds (docs/ARCHITECTURE.md, "Continuous integration").
set -euo pipefail
cd "$(dirname "$0")/.."
# One compile job more than cores keeps them busy while another job links or writes.
jobs=$(($(nproc) + 1))
phase_start=$SECONDS
ticks=$(getconf CLK_TCK)
phase() {
  # The shell's own record of its finished children (fields 16 and 17: their user and system time).
  local cpu
  cpu=$(awk -v hz="$ticks" '{printf "%.0f", ($16 + $17) / hz}' /proc/$$/stat)
  echo "ci phase: $1 took $((SECONDS - phase_start)) s (CPU of all phases so far ${cpu} s)"
  phase_start=$SECONDS
}
bash scripts/setup.sh
phase setup
# Line tables are all a test failure here needs; GCC makes the same code and warnings at any debug
# level, and full debug information made the objects three times larger and the compiles slower.
cmake --preset ci -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" >/dev/null
cmake --build --preset ci -j "$jobs"
phase "ci build"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset ci
phase "ci suite"
[[ ${TRAYEK_QUICK:-0} == 1 ]] && exit 0

cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
phase "asan build"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
xvfb-run -a -s "-screen 0 1280x720x24" ctest --preset asan
phase "asan suite"

FUZZ_BUILD_JOBS=$jobs FUZZ_CONTENT_DIR=$PWD/build/ci/content bash tools/fuzz.sh "${TRAYEK_FUZZ_SECONDS:-20}"
phase fuzz
# On two cores (taskset -c 0,1 on a fresh machine) the phases up to here took 60, 492, 207, 543,
# 997 and 317 s: 44 minutes of CI's 90. The browser stage has what is left of a 75-minute aim,
# less what the city-pair trips on the whole road add to both suites.

# The browser build: the same sources with Debian's emscripten, its suite under node and the page
# in headless Chromium. The libraries and the compiler cache stay in ~/.cache/trayek-web between
# runs on one machine, so only the first run builds SDL2, Bullet and SQLite.
# The stage starts only while the run so far leaves it room: on a machine that took more than
# 35 minutes to get here (two cores take about 44) a cold browser build and its node suite would
# push CI past its 90 minutes. TRAYEK_WEB=1 runs it regardless, TRAYEK_WEB=0 leaves it out.
web_limit=${TRAYEK_WEB_START_LIMIT:-2100}
if [[ ${TRAYEK_WEB:-} == 1 ]] || { [[ ${TRAYEK_WEB:-} != 0 ]] && ((SECONDS <= web_limit)); }; then
  TRAYEK_WEB_JOBS=$jobs bash scripts/web.sh ci
  phase web
else
  echo "ci phase: web skipped: the run reached it after $((SECONDS / 60)) min (limit $((web_limit / 60)) min); run it with: bash scripts/web.sh test"
fi
