# Shared helpers of the end-to-end tests: scratch directory, editor in the background, bounded waits, clean-up.
# Sourced by each test with the directory holding the quillpad binary as $1.
set -euo pipefail

QUILLPAD="$(cd "$1" && pwd)/quillpad"
WORK=$(mktemp -d)
EDITOR_PID=
# The editor keeps its recent files in $HOME.
export HOME="$WORK/home"
mkdir "$HOME"

cleanup() {
  if [ -n "$EDITOR_PID" ] && kill -0 "$EDITOR_PID" 2>/dev/null; then
    kill "$EDITOR_PID" 2>/dev/null || true
    wait "$EDITOR_PID" 2>/dev/null || true
  fi
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Pipes in a directory of this test only, open to other users as /tmp is; QPREMOTE is the client
# beside the editor and PIPE_BASE the name of this user's editor pipes without their number.
use_private_pipes() {
  QPREMOTE="$(dirname "$QUILLPAD")/qpremote"
  chmod 711 "$WORK"
  export TMPDIR="$WORK/pipes"
  unset TEMP TMP
  mkdir -m 1777 "$TMPDIR"
  PIPE_BASE="$TMPDIR/mrmrcijf-35Y2E5C4-93TM-1911-V76M-119XH9XOPIV2_$(id -un)"
}

start_editor() {
  "$QUILLPAD" "$@" &
  EDITOR_PID=$!
}

# Prints the id of the first window whose name matches the pattern, waiting up to 20 s.
wait_for_window() {
  local id
  id=$(timeout 20 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n 1) || true
  [ -n "$id" ] || fail "no window named '$1'"
  echo "$id"
}

# Runs the command until it succeeds, for up to 20 s.
wait_until() {
  local i
  for i in $(seq 1 100); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    sleep 0.2
  done
  fail "timed out waiting for: $*"
}

editor_gone() { ! kill -0 "$EDITOR_PID" 2>/dev/null; }

# Gives the window the keyboard (there is no window manager to do it) and types keys into it.
keys_to() {
  local win=$1
  shift
  xdotool windowfocus --sync "$win"
  xdotool key --delay 50 "$@"
}

# Double-clicks the status bar of the main window on its "Modified" panel, which lies to the
# right of the line and column panels (about 130 pixels at the default font).
double_click_modified_panel() {
  local win=$1 height
  height=$(xdotool getwindowgeometry --shell "$win" | sed -n 's/^HEIGHT=//p')
  xdotool mousemove --window "$win" 150 $((height - 6)) click --repeat 2 --delay 60 1
}

# Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW), through
# Xlib from Python: this xdotool has no command for it.
close_window() {
  python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = x.XCloseDisplay.argtypes = [ctypes.c_void_p]

class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]

class Event(ctypes.Union):
    _fields_ = [("xclient", ClientMessage), ("pad", ctypes.c_long * 24)]

d = x.XOpenDisplay(None)
e = Event()
e.xclient.type = 33  # ClientMessage
e.xclient.window = int(sys.argv[1])
e.xclient.message_type = x.XInternAtom(d, b"WM_PROTOCOLS", 0)
e.xclient.format = 32
e.xclient.data[0] = x.XInternAtom(d, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(d, e.xclient.window, 0, 0, ctypes.byref(e))
x.XFlush(d)
x.XCloseDisplay(d)
PY
}

# File > Save As in the main window, then the chooser saves under the absolute path typed into it;
# waits until the file has content.
save_as() {
  local win=$1 path=$2 dialog
  keys_to "$win" alt+f a
  dialog=$(wait_for_window '^Save As$')
  xdotool windowfocus --sync "$dialog"
  xdotool type --delay 20 "$path"
  # The chooser's completion of the typed name would take an Enter that comes at once.
  sleep 0.5
  xdotool key Return
  wait_until test -s "$path"
}

# In GTK's print dialog: its only printer when none is installed, Print to File, whose file is
# ~/output.pdf.
choose_print_to_file() {
  xdotool mousemove --window "$1" 180 85 click 1
  sleep 0.5
}

# In GTK's print dialog: the pages typed, as "2-3".
choose_pages() {
  xdotool mousemove --window "$1" 40 410 click 1
  xdotool mousemove --window "$1" 280 410 click 1
  xdotool type "$2"
}
