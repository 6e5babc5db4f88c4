#!/usr/bin/env bash
# Fails when an include crosses the layers the wrong way, or a backend header leaks out of its
# engine module. Layers: app -> game -> packages/services -> engine; content may use game.
set -u
root=${1:-$(git rev-parse --show-toplevel)}
cd "$root" || exit 2
fail=0
check() { # <folder> <regex of forbidden includes> <why>
  local hits
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "#include[[:space:]]*[<\"]($2)" "$1" 2>/dev/null)
  if [[ -n $hits ]]; then echo "layer violation ($3):"; echo "$hits"; fail=1; fi
}
check engine   'game/|packages/|services/|app/|content/' "engine includes a higher layer"
check packages 'game/|services/|app/|content/' "a package includes a higher layer"
check services 'game/|packages/|app/|content/' "a service includes a higher layer"
check game     'app/|content/' "game includes app or content"
backends='SDL|GL/|epoxy/|AL/|btBullet|Bullet|bullet/|LinearMath/|sqlite3'
for dir in game packages services app content; do check "$dir" "$backends" "backend header outside its engine module"; done
for mod in engine/*/; do
  case "$mod" in
    engine/physics/) allowed='btBullet|Bullet|bullet/|LinearMath/' ;;
    engine/render/)  allowed='GL/|epoxy/' ;;
    engine/audio/)   allowed='AL/' ;;
    engine/platform/) allowed='SDL' ;;
    engine/store/)   allowed='sqlite3' ;;
    *) allowed='^$' ;;
  esac
  for b in 'SDL' 'GL/|epoxy/' 'AL/' 'btBullet|Bullet|bullet/|LinearMath/' 'sqlite3'; do
    [[ $b == "$allowed" ]] && continue
    check "$mod" "$b" "backend header outside its engine module"
  done
done
# Backend headers must not appear in any public header of their module either.
for pair in 'engine/physics:btBullet|Bullet|bullet/|LinearMath/' 'engine/render:GL/|epoxy/' \
            'engine/audio:AL/' 'engine/platform:SDL' 'engine/store:sqlite3'; do
  dir=${pair%%:*}; re=${pair#*:}
  hits=$(grep -rnE --include='*.h' "#include[[:space:]]*[<\"]($re)" "$dir" 2>/dev/null | grep -v '/detail/')
  if [[ -n $hits ]]; then echo "backend header in a public header:"; echo "$hits"; fail=1; fi
done
[[ $fail == 0 ]] && echo "layers ok"
exit $fail
