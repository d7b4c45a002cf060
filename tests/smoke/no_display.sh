#!/usr/bin/env bash
# The real executable with no display at all (no DISPLAY, no WAYLAND_DISPLAY,
# no video driver chosen, not headless): it must not run where nobody sees
# it, but say so in plain words and exit with a failing status, saving
# nothing.
#   no_display.sh GAME_DIR
set -u
. "$(dirname "$0")/game_dir.sh" "$1"
trap 'rm -rf "$dir"' EXIT
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER KV_HEADLESS
export SDL_AUDIODRIVER=dummy

fail() { echo "FAIL: $*"; cat "$dir/out.txt"; exit 1; }

timeout 60 "$dir/kelvash" > "$dir/out.txt" 2>&1
rc=$?
[ "$rc" -ne 124 ] || fail "the game ran on without a display"
[ "$rc" -eq 1 ] || fail "exit status $rc, not 1"
grep -q "^kelvash: cannot start: .*no display" "$dir/out.txt" || fail "no plain reason on stderr"
[ ! -e "$dir/Sdata.dat" ] || fail "a save file was written"
echo "without a display the game refused to start with status 1 and said why"
