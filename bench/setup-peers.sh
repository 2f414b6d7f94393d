#!/usr/bin/env bash
# Installs the editors the peers benchmark measures Quillpad against, gvim and Geany, with what
# the shared timing script needs. Only `make bench-peers` runs this: they are yardsticks, not
# dependencies of the build or the tests.
set -euo pipefail

exec bash "$(dirname "$0")/../scripts/apt-install.sh" vim-gtk3 geany python3 xdotool xvfb x11-utils dbus
