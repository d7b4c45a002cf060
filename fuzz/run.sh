#!/bin/sh
# Builds the fuzz targets with clang in BUILD_DIR and runs each one for
# SECONDS (default 30) from the seed corpora. Exits non-zero on any crash,
# hang, leak or sanitiser report.
#   fuzz/run.sh BUILD_DIR [SECONDS]
set -eu

if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [SECONDS]" >&2
  exit 2
fi
build=$1
seconds=${2:-30}
src=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 4)

cmake -S "$src" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKV_FUZZ=ON -DKV_TESTS=OFF -DKV_BENCH=OFF -DKV_SANITIZE=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$jobs" --target fuzz_map fuzz_image fuzz_save fuzz_script fuzz_message fuzz_wav fuzz_ogg

status=0

# run_target TARGET [ARG...]: the new inputs go into a corpus folder in
# BUILD_DIR, the first folder named; the seeds in fuzz/seeds/ (under the
# target's name without the prefix) and any further folders among the ARGs
# are only read. ARGs starting with '-' are libFuzzer options.
run_target() {
  target=$1
  shift
  seeds="$src/fuzz/seeds/${target#fuzz_}"
  corpus="$build/fuzz-corpus/$target"
  artifacts="$build/fuzz-artifacts/$target/"
  log="$build/$target.log"
  mkdir -p "$corpus" "$artifacts"
  echo "== $target: $seconds s"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$artifacts" "$corpus" "$seeds" "$@" >"$log" 2>&1; then
    echo "!! $target failed; see $log and $artifacts" >&2
    tail -n 40 "$log" >&2
    status=1
  else
    grep -E '^stat::number_of_executed_units|^Done' "$log" || true
  fi
}

run_target fuzz_map -dict="$src/fuzz/map.dict"
run_target fuzz_save
run_target fuzz_message
run_target fuzz_image "$src/tests/fixtures"
run_target fuzz_script
# A single allocation past 128 MiB is a fault: the claims of a sound file
# must not size its buffers.
run_target fuzz_wav -malloc_limit_mb=128
run_target fuzz_ogg
exit $status
