# Sourced by the smoke scripts: a folder of the run's own ($dir) holding a
# copy of the executable and a link to the game's data, with the leak
# suppressions for the system libraries and the folder as the runtime
# folder (the single-instance lock lives there).
#   . game_dir.sh GAME_DIR
game="$1"
dir=$(mktemp -d)
cp "$game/kelvash" "$dir/"
ln -s "$game/DATA" "$dir/DATA"
printf 'leak:libfontconfig\nleak:libSDL2\nleak:libdbus\nleak:libX11\nleak:libpulse\nleak:libasound\nleak:libfreetype\n' > "$dir/lsan.supp"
export XDG_RUNTIME_DIR="$dir" LSAN_OPTIONS="suppressions=$dir/lsan.supp"
