#!/usr/bin/env bash
# Runs a command on a private Xvfb display of its own, so tests can run side by side.
set -euo pipefail
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$@"
