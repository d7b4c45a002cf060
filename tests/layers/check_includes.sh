#!/usr/bin/env bash
# Who may include whom, checked over the source tree:
#   check_includes.sh SOURCE_DIR
# Prints each forbidden include as file:line: rule, and fails when there is
# one. The layers (ARCHITECTURE.md): main/ -> combat/, scenes/ -> core/ ->
# platform/; only platform/ sees system libraries; the test doubles
# (platform/doubles/) and the hooks they fill (platform/seam.h) stay out of
# the game; the pure data headers of core/data/ are all that tools/ shares
# with the game.
set -u
root="${1:?usage: check_includes.sh SOURCE_DIR}"
cd "$root" || exit 2

# The scene headers combat/ may include: scene changes go through the
# factory. A combat class that creates a scene class the game says it
# creates adds that header here.
combat_sees_scenes='scenes/factory\.h|scenes/stages/object\.h'
# The data headers shared with tools/: pure constexpr data.
pure_data='core/data/(inventory\.h|scramble\.h|sheets/[a-z0-9_]+\.h)'

# includes FOLDER...: every include line of the folders' sources, as
# path:line:text (nothing for a folder that does not exist yet).
includes() {
  for dir in "$@"; do
    [ -d "$dir" ] && grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include' "$dir"
  done
}
# forbid RULE: reports every line read from stdin under RULE.
forbid() {
  local rule="$1" line
  while IFS= read -r line; do
    echo "${line%%#*}${rule}: ${line#*#}"
  done
}

problems=$(

includes platform | grep -E '#[[:space:]]*include[[:space:]]*"(core|combat|scenes|main)/' |
  forbid "platform/ includes nothing of the game"
includes core | grep -E '"(combat|scenes|main)/' | forbid "core/ never includes game code"
includes combat scenes | grep -E '"main/' | forbid "game code never includes main/"
includes core combat scenes main | grep -E '<[^>]*[./][^>]*>' |
  forbid "only platform/ includes system-library headers (here: C++ standard headers only)"
includes combat | grep -E '"scenes/' | grep -vE "\"(${combat_sees_scenes})\"" |
  forbid "combat/ reaches scenes/ only through scenes/factory.h"
includes core/data/sheets core/data/inventory.h core/data/scramble.h 2>/dev/null |
  grep -E '#[[:space:]]*include[[:space:]]*"' | grep -vE "\"${pure_data}\"" |
  forbid "the shared data headers include only each other"
includes tools | grep -E '"(core|combat|scenes|main|platform)/' | grep -vE "\"${pure_data}\"" |
  forbid "tools/ shares only the pure data headers of core/data/"
includes core combat scenes main | grep -E '"platform/(doubles/|seam\.h|headless\.h)' |
  forbid "the test doubles and the platform's hooks stay out of the game"
)
[ -z "$problems" ] && exit 0
echo "$problems"
exit 1
