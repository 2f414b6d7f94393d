#!/usr/bin/env bash
# `make install`: copies a finished build under PREFIX. The build stays the user's; only this
# copying goes through sudo, and only when PREFIX is not writable.
set -euo pipefail
BUILD=${1:?usage: install.sh BUILD_DIR PREFIX}
PREFIX=${2:?usage: install.sh BUILD_DIR PREFIX}
existing=$PREFIX
while [ ! -e "$existing" ]; do existing=$(dirname "$existing"); done
SUDO=
[ -w "$existing" ] || SUDO=sudo
$SUDO cmake --install "$BUILD" --prefix "$PREFIX"
