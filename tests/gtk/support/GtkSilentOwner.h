// A clipboard owner that never answers, in a process of its own, for tests of the widget set's reads.
#pragma once

#include <sys/types.h>

// Takes the CLIPBOARD selection with plain Xlib in a child process and ignores every request.
// The child goes when this object does.
class TSilentClipboardOwner {
public:
  // Returns once the child owns the selection; raises when it could not take it.
  TSilentClipboardOwner();
  ~TSilentClipboardOwner();
  TSilentClipboardOwner(const TSilentClipboardOwner&) = delete;
  TSilentClipboardOwner& operator=(const TSilentClipboardOwner&) = delete;

private:
  void Stop();
  pid_t FChild = -1;
};
