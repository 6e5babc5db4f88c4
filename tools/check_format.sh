#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what the repository's .clang-format makes of it.
# Lines longer than the column limit are left only where clang-format cannot break them (long
# string literals such as the JSON in scene-file tests and the shader sources).
set -u
root=${1:-$(git rev-parse --show-toplevel)}
cd "$root" || exit 2
command -v clang-format >/dev/null || { echo "clang-format is not installed"; exit 2; }
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.cc' | grep -v '^engine/stb/')
((${#files[@]})) || { echo "no C++ files found under $root"; exit 2; }
if ! out=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
  echo "$out" | grep -E '^[^ ]+:[0-9]+:[0-9]+: (error|warning)' | cut -d: -f1 | sort -u |
    sed 's/^/not formatted: /'
  echo "run: clang-format -i \$(git ls-files '*.cpp' '*.h')"
  exit 1
fi
echo "format ok (${#files[@]} files)"
