#!/usr/bin/env bash
# The layer check on a tiny tree of its own: the clean tree passes, and each planted violation
# fails the check with a line naming the planted file and the rule it breaks.
# Usage: check_layers_test.sh <repository root>
set -u
check="$(cd "${1:-.}" && pwd)/tools/check_layers.sh"
[[ -f $check ]] || { echo "no layer check at $check"; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/trayek-layers.XXXXXX") || exit 2
trap 'rm -rf "$work"' EXIT

put() { # <path> <text>
    mkdir -p "$(dirname "$1")"
    printf '%s\n' "$2" >"$1"
}

clean="$work/clean"
mkdir -p "$clean" && cd "$clean" || exit 2
put engine/math/Math.h '#pragma once
#include <glm/glm.hpp>'
put engine/core/Engine.h '#include "engine/math/Math.h"'
put engine/scene/SceneManager.h '#include "engine/core/Engine.h"'
put engine/render/Camera.h '#include "engine/scene/SceneManager.h"'
put engine/render/gl/GlBackend.cpp '#include <epoxy/gl.h>
#include "engine/render/Camera.h"'
put engine/physics/detail/BulletWorld.h '#include <btBulletDynamicsCommon.h>'
put engine/physics/Physics.cpp '#include "detail/BulletWorld.h"
#include "engine/physics/detail/BulletWorld.h"'
put engine/store/Store.cpp '#include <sqlite3.h>'
put packages/vehicle/VehiclePhysics.h '#include "engine/render/Camera.h"'
put game/common/Tags.h '#pragma once'
put game/camera/CameraController.h '#include "game/common/Tags.h"'
put game/trip/GameManager.h '#include "game/camera/CameraController.h"
#include "packages/vehicle/VehiclePhysics.h"'
put game/traffic/MovePath.h '#include "game/trip/GameManager.h"'
put game/alpha/Alpha.h '#include "game/trip/GameManager.h"'
put content/Builder.cpp '#include "game/trip/GameManager.h"'
put app/App.h '#include "content/Builder.h"'
put tests/engine/store/StoreTest.cpp '#include <sqlite3.h>
#include <gtest/gtest.h>'
put tests/game/TripTest.cpp '#include "app/App.h"'
put bench/bench_trip.cpp '#include "tests/game/TripTest.h"'

failures=0
out=$(bash "$check" "$clean" 2>&1)
if [[ $? != 0 ]]; then
    echo "FAIL: the clean tree is rejected:"; echo "$out"; failures=1
fi

# label | file planted | its text | what the failure must say
cases=(
  "core includes render|engine/core/Bad.cpp|#include \"engine/render/Camera.h\"|engine/core may not include engine/render"
  "core reaches render relatively|engine/core/Rel.cpp|#include \"../render/Camera.h\"|engine/core may not include engine/render"
  "content includes app|content/Bad.cpp|#include \"app/App.h\"|content may not include app"
  "GLES outside the render backend|game/trip/Gles.cpp|#include <GLES3/gl3.h>|<GLES3/gl3.h> belongs to engine/render alone"
  "EGL outside the render backend|engine/ui/Egl.cpp|#include <EGL/egl.h>|<EGL/egl.h> belongs to engine/render alone"
  "relative include of app|game/trip/Rel.cpp|#include \"../../app/App.h\"|game/trip may not include app"
  "relative include climbing out|game/trip/Out.cpp|#include \"../../../x.h\"|climbs out of the repository"
  "game includes a detail header|game/trip/Detail.cpp|#include \"engine/physics/detail/BulletWorld.h\"|is private to engine/physics"
  "a .hpp file|game/trip/Helper.hpp|#pragma once|C++ files are .h and .cpp"
  "a test includes Bullet|tests/game/BulletTest.cpp|#include <btBulletDynamicsCommon.h>|belongs to engine/physics alone; tests may not"
  "a benchmark includes GL|bench/bench_gl.cpp|#include <GL/gl.h>|belongs to engine/render alone; bench may not"
  "a backend in a public header|engine/render/Texture.h|#include <epoxy/gl.h>|in a public header of engine/render"
  "pooling includes traffic|game/pooling/RecycleBin.cpp|#include \"game/traffic/MovePath.h\"|game/pooling may not include game/traffic"
  "camera includes trip|game/camera/CameraCinematic.cpp|#include \"game/trip/GameManager.h\"|game/camera may not include game/trip"
  "a package includes game|packages/vehicle/Bad.cpp|#include \"game/common/Tags.h\"|packages/vehicle may not include game/common"
  "subsystems without rows in a circle|game/beta/Beta.h|#include \"game/alpha/Alpha.h\"|cycle between game subsystems"
)
for c in "${cases[@]}"; do
    IFS='|' read -r label file text expect <<<"$c"
    tree="$work/case"
    rm -rf "$tree" && cp -r "$clean" "$tree"
    put "$tree/$file" "$text"
    [[ $label == "subsystems without rows in a circle" ]] &&
        put "$tree/game/alpha/Alpha.h" '#include "game/beta/Beta.h"'
    out=$(bash "$check" "$tree" 2>&1)
    status=$?
    # The line must name the planted file (a cycle is reported at one of its two includes).
    named=$file
    [[ $expect == cycle* ]] && named=game/
    if [[ $status == 0 ]]; then
        echo "FAIL: $label: the check passed"; failures=1
    elif ! grep -F -- "$named" <<<"$out" | grep -qF -- "$expect"; then
        echo "FAIL: $label: no line names $named with \"$expect\":"; echo "$out"; failures=1
    fi
done
[[ $failures == 0 ]] && echo "the layer check rejects all ${#cases[@]} planted violations"
exit $failures
