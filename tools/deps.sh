#!/usr/bin/env bash
# Installs what building and playing the game needs on Debian 12; with
# --test, also what the tests, the benchmarks and the fuzzing runs need.
# Runs apt-get as root, or through sudo for another user.
set -euo pipefail

with_tests=0
case "${1:-}" in
  "") ;;
  --test) with_tests=1 ;;
  *)
    echo "usage: bash tools/deps.sh [--test]" >&2
    exit 2
    ;;
esac

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
  else
    cat >&2 <<'EOF'
tools/deps.sh: installing the Debian packages needs root, and sudo is not installed.
Run it as root instead (for instance: su -c 'bash tools/deps.sh'), or install sudo
and give this user the right to use it, then run tools/deps.sh again.
EOF
    exit 1
  fi
fi

# Installed without the packages they only recommend, so every package the
# build needs is named here. The game's data is drawn at build time with
# cairo and the two font families.
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libpng-dev libjpeg-dev
  libvorbis-dev libogg-dev libcairo2-dev
  fonts-ipafont-gothic fonts-dejavu-core
)
# libclang-rt-14-dev holds clang's sanitizer and libFuzzer runtimes (only
# recommended by clang): the fuzz targets link against it.
if [ "$with_tests" -eq 1 ]; then
  packages+=(clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev)
fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
