#!/usr/bin/env bash
# The include checker itself: a clean tree passes, and each kind of
# forbidden include in a small tree of its own is reported with its rule.
#   check_includes_test.sh CHECKER
set -u
checker="${1:?usage: check_includes_test.sh CHECKER}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# tree NAME FILE TEXT...: a tree with a clean base and one more file.
tree() {
  local dir="$work/$1"
  mkdir -p "$dir"/{platform,core/data/sheets,combat/enemies,scenes/front,main,tools/kgen}
  printf '#include <SDL2/SDL.h>\n' > "$dir/platform/video.cpp"
  printf '#include "platform/video.h"\n#include <cstdint>\n' > "$dir/core/device.cpp"
  printf '#include "core/data/sheets/sheet.h"\n#include <span>\n' > "$dir/core/data/sheets/ui.h"
  printf '#include "core/device.h"\n#include "scenes/factory.h"\n' > "$dir/combat/enemies/enemy.cpp"
  printf '#include "combat/enemies/enemy.h"\n' > "$dir/scenes/front/title.cpp"
  printf '#include "scenes/front/title.h"\n' > "$dir/main/game.cpp"
  printf '#include "core/data/sheets/ui.h"\n#include <cairo.h>\n' > "$dir/tools/kgen/img.cpp"
  if [ $# -ge 3 ]; then mkdir -p "$(dirname "$dir/$2")"; printf '%s\n' "$3" >> "$dir/$2"; fi
  echo "$dir"
}

# expect NAME FILE TEXT RULE: the checker fails on the tree and names RULE.
expect() {
  local dir out
  dir=$(tree "$1" "$2" "$3")
  out=$(bash "$checker" "$dir")
  if [ $? -eq 0 ] || ! grep -qF "$4" <<<"$out"; then
    echo "FAIL $1: expected '$4', got: $out"
    failed=1
  fi
}

clean=$(tree clean)
if ! out=$(bash "$checker" "$clean"); then echo "FAIL clean tree: $out"; failed=1; fi

expect platform-core platform/input.cpp '#include "core/state/globals.h"' "platform/ includes nothing of the game"
expect core-combat core/data/read.cpp '#include "combat/enemies/explosion.h"' "core/ never includes game code"
expect core-scenes core/text/message.cpp '#include "scenes/factory.h"' "core/ never includes game code"
expect scenes-main scenes/front/title.cpp '#include "main/game.h"' "game code never includes main/"
expect sdl-in-core core/input/input.cpp '#include <SDL2/SDL.h>' "only platform/ includes system-library headers"
expect c-header-in-combat combat/enemies/enemy.cpp '#include <unistd.h>' "only platform/ includes system-library headers"
expect sdl-in-main main/entry.cpp '#include <SDL.h>' "only platform/ includes system-library headers"
expect combat-scene-class combat/enemies/enemy.cpp '#include "scenes/front/title.h"' "combat/ reaches scenes/ only through"
expect impure-sheet core/data/sheets/ui.h '#include "core/graphics/texture.h"' "the shared data headers include only each other"
expect tools-game tools/kgen/img.cpp '#include "core/graphics/draw.h"' "tools/ shares only the pure data headers"
expect doubles-in-main main/game.cpp '#include "platform/doubles/doubles.h"' "the test doubles and the platform's hooks stay out"
expect seam-in-core core/audio/music.cpp '#include "platform/seam.h"' "the test doubles and the platform's hooks stay out"
exit $failed
