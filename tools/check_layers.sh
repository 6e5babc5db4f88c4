#!/usr/bin/env bash
# Fails when an include crosses the layers the wrong way: app -> content -> game ->
# packages/services -> engine, with the engine modules in their own order and each game subsystem
# limited to the subsystems below it. Also rejects backend headers outside the engine module that
# wraps them, another module's detail/ headers, and header or source files the build would not see.
# Usage: check_layers.sh [repository root]
set -u
root=${1:-$(git rev-parse --show-toplevel)}
cd "$root" || exit 2

# ---- which module may include which ---------------------------------------------------------
# One row per module (or a glob of modules): the module, then the modules it may include besides
# itself (shell globs).
# A game subsystem without a row may include any other one, as long as no cycle forms.
E_BASE='engine/math engine/core'
E_SCENE="$E_BASE engine/scene"
E_RENDER="$E_SCENE engine/render"
ENGINE='engine/*'
BELOW_GAME="$ENGINE packages/* services/*"
read -r -d '' TABLE <<EOF
engine/math
engine/stb
engine/core         engine/math
engine/scene        $E_BASE
engine/store        $E_BASE
engine/appservices  $E_BASE
engine/physics      $E_SCENE
engine/animation    $E_SCENE
engine/render       $E_SCENE
engine/ui           $E_RENDER
engine/audio        $E_RENDER
engine/platform     $E_RENDER
engine/runtime      $ENGINE
packages/waypoints  $E_SCENE engine/animation
packages/carmotor   $E_RENDER engine/physics
packages/vehicle    $E_RENDER engine/physics engine/audio engine/ui engine/platform
services/analytics  $E_BASE engine/store
services/*          $E_RENDER engine/ui engine/appservices
game/common         $BELOW_GAME
game/frontend       $BELOW_GAME game/common game/ads
game/camera         $BELOW_GAME game/common game/frontend
game/input          $BELOW_GAME game/common game/camera game/frontend
game/route          $BELOW_GAME game/common game/frontend
game/pooling        $BELOW_GAME game/common
game/ads            $BELOW_GAME game/common
game/terrain        $BELOW_GAME game/common
game/ambience       $BELOW_GAME game/common
game/trip           $BELOW_GAME game/common game/ads game/camera game/frontend game/input game/route
game/traffic        $BELOW_GAME game/common game/pooling game/trip
game/gps            $BELOW_GAME game/common game/trip
game/autopilot      $BELOW_GAME game/common game/trip game/gps game/input game/route game/traffic
game                $BELOW_GAME game/*
content             $BELOW_GAME game game/* content
app                 $BELOW_GAME game game/* content app
tests               $BELOW_GAME game game/* content app tests
bench               $BELOW_GAME game game/* content app bench tests
EOF

# ---- backends: the header patterns of each, and the one engine module that wraps it ----------
read -r -d '' BACKENDS <<'EOF'
engine/physics   ^(btBullet|Bullet|bullet/|LinearMath/)
engine/render    ^(GL/|GLES[0-9]*/|EGL/|KHR/|epoxy/)
engine/audio     ^(AL/|al\.h|alc\.h)
engine/platform  ^(SDL)
engine/store     ^(sqlite3)
EOF

folders=()
for d in engine packages services game content app tests bench; do [[ -d $d ]] && folders+=("$d"); done
[[ ${#folders[@]} -gt 0 ]] || { echo "check_layers: no source folders under $root"; exit 2; }

fail=0
# Sources the build and this check would not see: headers are .h, sources .cpp (and C in stb).
odd=$(find "${folders[@]}" -type f \( -name '*.hpp' -o -name '*.hh' -o -name '*.hxx' -o \
      -name '*.cc' -o -name '*.cxx' -o -name '*.ipp' \) | sort)
if [[ -n $odd ]]; then
    while read -r f; do echo "$f: layer violation: C++ files are .h and .cpp here"; done <<<"$odd"
    fail=1
fi

includes=$(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' -o \
           -name '*.hpp' -o -name '*.hh' -o -name '*.hxx' -o -name '*.cc' -o -name '*.cxx' -o \
           -name '*.ipp' \) -print0 | sort -z |
           xargs -0 -r grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]')

report=$(awk -v table="$TABLE" -v backends="$BACKENDS" '
function module_of(path,    p, n) {
    n = split(path, p, "/")
    if (p[1] == "engine" || p[1] == "packages" || p[1] == "services") return (n > 2) ? p[1] "/" p[2] : p[1]
    if (p[1] == "game") return (n > 2) ? "game/" p[2] : "game"
    return p[1]
}
# Folds "a/b/../c" and "./" into a plain path; "" when it climbs above the root.
function normalise(path,    p, n, i, out, k) {
    n = split(path, p, "/"); k = 0
    for (i = 1; i <= n; i++) {
        if (p[i] == "" || p[i] == ".") continue
        if (p[i] == "..") { if (k == 0) return ""; k--; continue }
        out[++k] = p[i]
    }
    path = ""
    for (i = 1; i <= k; i++) path = path (i > 1 ? "/" : "") out[i]
    return path
}
function dirname(path) { sub(/\/[^\/]*$/, "", path); return path }
function glob_match(name, pat) {
    gsub(/\./, "\\.", pat); gsub(/\*/, ".*", pat)
    return name ~ ("^" pat "$")
}
function row_of(module,    key) {
    if (module in rows) return module
    for (key in rows) if (index(key, "*") && glob_match(module, key)) return key
    return ""
}
function allowed(from, to,    list, n, i, row) {
    if (from == to) return 1
    row = row_of(from)
    if (row == "") {
        # A game subsystem of its own: anything below the game and any other subsystem.
        if (from ~ /^game\// && (to ~ /^(engine|packages|services)(\/|$)/ || to ~ /^game\//)) return 1
        return 0
    }
    n = split(rows[row], list, " ")
    for (i = 1; i <= n; i++) if (glob_match(to, list[i])) return 1
    return 0
}
function bad(file, line, why) { printf "%s:%s: layer violation: %s\n", file, line, why; failed = 1 }
BEGIN {
    n = split(table, lines, "\n")
    for (i = 1; i <= n; i++) {
        m = split(lines[i], w, /[ \t]+/)
        if (m == 0 || w[1] == "") continue
        rows[w[1]] = ""
        for (j = 2; j <= m; j++) rows[w[1]] = rows[w[1]] " " w[j]
    }
    n = split(backends, lines, "\n")
    for (i = 1; i <= n; i++) {
        if (split(lines[i], w, /[ \t]+/) < 2) continue
        owner[++nb] = w[1]; pattern[nb] = w[2]
    }
}
{
    # file:line:#include ...
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    line = rest; sub(/:.*/, "", line)
    text = substr(rest, length(line) + 2)
    from = module_of(file)
    if (match(text, /<[^>]*>/)) {
        target = substr(text, RSTART + 1, RLENGTH - 2)
        for (b = 1; b <= nb; b++) {
            if (target !~ pattern[b]) continue
            own = owner[b]
            if (from == own) {
                if (file ~ /\.h$/ && file !~ /\/detail\//)
                    bad(file, line, "<" target "> in a public header of " own " (keep it in .cpp or detail/)")
            } else if (!(from == "tests" && index(file, "tests/" own "/") == 1)) {
                bad(file, line, "<" target "> belongs to " own " alone; " from " may not include it")
            }
        }
        next
    }
    if (!match(text, /"[^"]*"/)) next
    target = substr(text, RSTART + 1, RLENGTH - 2)
    # Relative includes are resolved against the including file; anything else is rooted.
    if (target ~ /^\.\.?\//) resolved = normalise(dirname(file) "/" target)
    else {
        resolved = normalise(target)
        local = normalise(dirname(file) "/" target)
        if (resolved !~ /^(engine|packages|services|game|content|app|tests|bench)\// &&
            (system("test -f \"" local "\"") == 0)) resolved = local
    }
    if (resolved == "") { bad(file, line, "\"" target "\" climbs out of the repository"); next }
    if (resolved !~ /^(engine|packages|services|game|content|app|tests|bench)\//) next
    to = module_of(resolved)
    if (target ~ /^\.\.?\// && to != from)
        bad(file, line, "\"" target "\" reaches " to " by a relative path; include it as \"" resolved "\"")
    if (!allowed(from, to)) {
        bad(file, line, from " may not include " to " (\"" resolved "\"); the allowed modules are in tools/check_layers.sh")
        next
    }
    if (resolved ~ /\/detail\// && to != from && !(from == "tests" && index(file, "tests/" to "/") == 1))
        bad(file, line, "\"" resolved "\" is private to " to)
    if (from ~ /^game\// && to ~ /^game\// && to != from) edge[from " " to] = file ":" line
}
END {
    # Game subsystems must not include each other in a circle, rows or no rows.
    for (e in edge) { split(e, ft, " "); adj[ft[1]] = adj[ft[1]] " " ft[2] }
    for (start in adj) {
        # Depth-first from each subsystem; a path back to it is a cycle.
        delete seen; top = 0; stack[++top] = start; via[start] = start
        while (top > 0) {
            node = stack[top--]
            m = split(adj[node], next_, " ")
            for (k = 1; k <= m; k++) {
                nx = next_[k]
                if (nx == start) {
                    if (!(start in reported)) {
                        split(edge[node " " start], where, ":")
                        bad(where[1], where[2], "cycle between game subsystems: " via[node] " -> " start)
                        np = split(via[node], parts, " -> ")
                        for (q = 1; q <= np; q++) reported[parts[q]] = 1
                    }
                    continue
                }
                if (nx in seen) continue
                seen[nx] = 1; via[nx] = via[node] " -> " nx; stack[++top] = nx
            }
        }
    }
    exit failed
}' <<<"$includes")
status=$?
[[ -n $report ]] && echo "$report"
[[ $status == 0 ]] || fail=1
[[ $fail == 0 ]] && echo "layers ok"
exit $fail
