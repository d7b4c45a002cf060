#!/usr/bin/env bash
# The real executable with no display at all (no DISPLAY, no WAYLAND_DISPLAY,
# no video driver chosen, not headless): it must not run where nobody sees
# it, but say so in plain words and exit with a failing status, saving
# nothing.
#   no_display.sh GAME_DIR
set -u
game="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$game/kelvash" "$dir/"
ln -s "$game/DATA" "$dir/DATA"
printf 'leak:libfontconfig\nleak:libSDL2\nleak:libdbus\nleak:libX11\nleak:libpulse\nleak:libasound\nleak:libfreetype\n' > "$dir/lsan.supp"
unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER KV_HEADLESS
export XDG_RUNTIME_DIR="$dir" SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="suppressions=$dir/lsan.supp"

fail() { echo "FAIL: $*"; cat "$dir/out.txt"; exit 1; }

timeout 60 "$dir/kelvash" > "$dir/out.txt" 2>&1
rc=$?
[ "$rc" -ne 124 ] || fail "the game ran on without a display"
[ "$rc" -eq 1 ] || fail "exit status $rc, not 1"
grep -q "^kelvash: cannot start: .*no display" "$dir/out.txt" || fail "no plain reason on stderr"
[ ! -e "$dir/Sdata.dat" ] || fail "a save file was written"
echo "without a display the game refused to start with status 1 and said why"
