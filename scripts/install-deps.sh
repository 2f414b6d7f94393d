#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need.
# Idempotent: packages already present are not fetched again.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgtk-3-dev libx11-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  zip unzip
  xvfb xauth xdotool xclip xsel x11-utils imagemagick fonts-dejavu-core adwaita-icon-theme bc
  desktop-file-utils librsvg2-bin groff-base
  poppler-utils
)
# With "fuzz": also what `make fuzz` needs, clang and its libFuzzer and sanitizer runtimes (clang
# only recommends the runtimes, and recommendations are not installed here).
[ "${1:-}" = fuzz ] && packages+=(clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=
[ "$(id -u)" -ne 0 ] && SUDO=sudo
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
