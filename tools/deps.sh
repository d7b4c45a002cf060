#!/usr/bin/env bash
# Installs what building, running and testing the game needs on Debian 12.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  build-essential cmake pkg-config clang \
  libsdl2-dev libsdl2-ttf-dev libfontconfig-dev libpng-dev libjpeg-dev \
  libvorbis-dev libogg-dev libcairo2-dev \
  fonts-ipafont-gothic fonts-dejavu-core \
  libgtest-dev libgmock-dev libbenchmark-dev >/dev/null
