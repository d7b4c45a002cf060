#!/usr/bin/env bash
# The real executable, started headless from a folder of its own: it runs,
# refuses a second copy, and on a termination signal closes its window and
# shuts down normally, writing the save file.
#   run_game.sh GAME_DIR
set -u
. "$(dirname "$0")/game_dir.sh" "$1"
first=""
cleanup() {
  if [ -n "$first" ]; then kill "$first" 2>/dev/null; fi
  rm -rf "$dir"
}
trap cleanup EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy KV_HEADLESS=1

fail() { echo "FAIL: $*"; cat "$dir"/*.txt 2>/dev/null; exit 1; }

"$dir/kelvash" > "$dir/first.txt" 2>&1 &
first=$!
sleep 3
kill -0 "$first" 2>/dev/null || fail "the game did not keep running"

# A second copy refuses to start and leaves at once.
timeout 20 "$dir/kelvash" > "$dir/second.txt" 2>&1
second=$?
[ "$second" -ne 0 ] && [ "$second" -ne 124 ] || fail "the second copy ended with status $second"
grep -q "多重起動不可: 既に起動していますよ" "$dir/second.txt" || fail "the second copy was not refused"

kill -TERM "$first"
wait "$first"
rc=$?
first=""
[ "$rc" -eq 0 ] || fail "exit code $rc"
[ -f "$dir/Sdata.dat" ] || fail "no save file"
[ "$(stat -c %s "$dir/Sdata.dat")" -eq 24 ] || fail "the save file is not 24 bytes"
# The first copy showed no message box.
if grep -q ": " "$dir/first.txt"; then fail "boxes or errors while running"; fi
echo "the game ran, refused a second copy and saved on a termination signal"
