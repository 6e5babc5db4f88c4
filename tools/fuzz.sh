#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs each for SECONDS (default 30),
# in parallel, one job per target. Each run starts from a scratch copy of the committed corpus
# (tests/fuzz/corpus/<target>), so new inputs stay out of the tree; crashes are written to
# build/fuzz/crashes/<target>/ and fail the script. Copy a crash into the corpus once it is fixed.
#   tools/fuzz.sh [SECONDS] [TARGET...]    targets: scene_file store_file console binding bindings_file
# FUZZ_FIRST_CORE=N pins the targets to cores N, N+1, ...; FUZZ_BUILD_JOBS caps the build.
# FUZZ_CONTENT_DIR names a content folder another build already wrote (the content does not depend
# on how the builder was compiled), so the sanitized content builder need not be built and run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
targets=("$@")
[[ ${#targets[@]} -gt 0 ]] || targets=(scene_file store_file console binding bindings_file)
build=build/fuzz
jobs=${FUZZ_BUILD_JOBS:-$(nproc)}

# Unity batches of 16 sources, as the ci and asan presets build: most of a source's compile is the
# headers it parses.
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DTRAYEK_FUZZ=ON -DTRAYEK_TESTS=OFF -DTRAYEK_BENCH=OFF ${FUZZ_CMAKE_ARGS:-} >/dev/null
content=${FUZZ_CONTENT_DIR:-}
content_target=()
[[ -n $content && -f $content/scenes/Play.json ]] || { content=$PWD/$build/content; content_target=(content_files); }
cmake --build "$build" -j "$jobs" --target "${content_target[@]}" "${targets[@]/#/fuzz_}"

export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy TRAYEK_CONTENT_DIR=$content
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The store syncs every write; a memory-backed folder keeps that from setting the pace. The
# targets' own temporary folders go inside the scratch folder, so that an input that crashes
# (and skips the clean-up) leaves nothing behind either.
base=${TMPDIR:-/tmp}
[[ -d /dev/shm && -w /dev/shm ]] && base=/dev/shm
scratch=$(mktemp -d "$base/trayek-fuzz-run-XXXXXX")
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/tmp"
export TMPDIR=$scratch/tmp
pids=()
core=${FUZZ_FIRST_CORE:-}
for t in "${targets[@]}"; do
  pin=()
  if [[ -n $core ]]; then
    pin=(taskset -c "$core")
    core=$((core + 1))
  fi
  mkdir -p "$scratch/$t" "$build/crashes/$t"
  cp tests/fuzz/corpus/"$t"/* "$scratch/$t/"
  dict=()
  [[ -f tests/fuzz/dict/$t.dict ]] && dict=(-dict="tests/fuzz/dict/$t.dict")
  "${pin[@]}" "$build/tests/fuzz/fuzz_$t" "$scratch/$t" "${dict[@]}" -max_total_time="$seconds" -timeout=30 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/crashes/$t/" \
    >"$build/fuzz-$t.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then result=ok; else result=FAILED; status=1; fi
  # libFuzzer's last status line (execs, cov, ft) and its final counters.
  last=$(grep -E '^#[0-9]+' "$build/fuzz-$t.log" | tail -1 || true)
  execs=$(grep -E '^stat::number_of_executed_units' "$build/fuzz-$t.log" | awk '{print $2}' || true)
  echo "fuzz $t: $result, ${execs:-?} executions; $last"
  [[ $result == ok ]] || tail -40 "$build/fuzz-$t.log"
done
exit $status
