#!/usr/bin/env bash
# Installs what building, running and testing the game needs on Debian 12.
# Runs apt-get as root, or through sudo for another user.
set -euo pipefail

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
# build needs is named here. libclang-rt-14-dev holds clang's sanitizer and
# libFuzzer runtimes (only recommended by clang): the fuzz targets link
# against it.
packages=(
  build-essential cmake pkg-config clang libclang-rt-14-dev
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libpng-dev libjpeg-dev
  libvorbis-dev libogg-dev libcairo2-dev
  fonts-ipafont-gothic fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
)

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
