#!/usr/bin/env bash
# The real executable where no audio output can be opened (an audio driver
# that does not exist): it shows its boxes, says on stderr in plain words
# what failed and how to choose another driver, exits with a failing status
# and writes no save file.
#   audio_failure.sh GAME_DIR
set -u
game="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cp "$game/kelvash" "$dir/"
ln -s "$game/DATA" "$dir/DATA"
printf 'leak:libfontconfig\nleak:libSDL2\nleak:libdbus\nleak:libX11\nleak:libpulse\nleak:libasound\nleak:libfreetype\n' > "$dir/lsan.supp"
export XDG_RUNTIME_DIR="$dir" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=no-such-driver KV_HEADLESS=1
export LSAN_OPTIONS="suppressions=$dir/lsan.supp"

fail() { echo "FAIL: $*"; cat "$dir/out.txt"; exit 1; }

timeout 60 "$dir/kelvash" > "$dir/out.txt" 2>&1
rc=$?
[ "$rc" -ne 0 ] || fail "exit status 0 although the game could not start"
[ "$rc" -ne 124 ] || fail "the game did not end"
grep -q "起動できません: ダイレクトオーディオの初期化に失敗しました" "$dir/out.txt" || fail "no start-up box"
grep -q "^kelvash: cannot start: the sound output could not be opened" "$dir/out.txt" || fail "no reason on stderr"
grep -q "SDL_AUDIODRIVER" "$dir/out.txt" || fail "no word of SDL_AUDIODRIVER"
[ ! -e "$dir/Sdata.dat" ] || fail "a save file was written"
echo "without an audio output the game refused to start with status $rc and said why"
