#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need. Safe to run again.
set -euo pipefail
pkgs=(build-essential cmake ninja-build pkg-config git
      googletest libgtest-dev libgmock-dev libbenchmark-dev
      libsdl2-dev libbullet-dev libopenal-dev libsqlite3-dev nlohmann-json3-dev libglm-dev
      libstb-dev libepoxy-dev libcli11-dev libfmt-dev libboost-graph-dev
      xvfb xauth mesa-utils libgl1-mesa-dri libegl-dev fonts-dejavu-core xdotool imagemagick sqlite3 clang-format
      clang libclang-rt-14-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=""
  [[ $(id -u) -ne 0 ]] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
