#!/usr/bin/env bash
# The real executable where no audio output can be opened (an audio driver
# that does not exist): it shows its boxes, says on stderr in plain words
# what failed and how to choose another driver, exits with a failing status
# and writes no save file.
#   audio_failure.sh GAME_DIR
set -u
. "$(dirname "$0")/game_dir.sh" "$1"
trap 'rm -rf "$dir"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=no-such-driver KV_HEADLESS=1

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
