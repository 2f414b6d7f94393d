// A clipboard owner that never answers, in a process of its own, for tests of the widget set's reads.
#include "gtk/support/GtkSilentOwner.h"

#include "base/Exceptions.h"

#include <X11/Xlib.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr const char* ChildVariable = "QP_SILENT_CLIPBOARD_OWNER";

// The child is this same program started again with ChildVariable set: a forked copy of a
// program that runs GTK's threads could not safely open a display of its own.
[[noreturn]] void RunSilentOwner() {
  Display* D = XOpenDisplay(nullptr);
  if (!D) _exit(1);
  Window W = XCreateSimpleWindow(D, DefaultRootWindow(D), 0, 0, 1, 1, 0, 0, 0);
  Atom Clipboard = XInternAtom(D, "CLIPBOARD", False);
  XSetSelectionOwner(D, Clipboard, W, CurrentTime);
  XSync(D, False);
  if (XGetSelectionOwner(D, Clipboard) != W) _exit(2);
  if (write(STDOUT_FILENO, "r", 1) != 1) _exit(3);
  for (;;) pause();
}

[[maybe_unused]] const bool IsSilentOwner = [] {
  if (std::getenv(ChildVariable)) RunSilentOwner();
  return false;
}();

}  // namespace

TSilentClipboardOwner::TSilentClipboardOwner() {
  int Ready[2];
  if (pipe(Ready) != 0) RaiseLastOSError();
  std::string Setting = std::string(ChildVariable) + "=1";
  char* const Argv[] = {const_cast<char*>("silent-owner"), nullptr};
  // The environment is made before the fork: between fork and exec only plain system calls.
  std::string Display = std::string("DISPLAY=") + (std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
  std::string Authority = std::string("XAUTHORITY=") + (std::getenv("XAUTHORITY") ? std::getenv("XAUTHORITY") : "");
  char* const Envp[] = {Setting.data(), Display.data(), Authority.data(), nullptr};
  FChild = fork();
  if (FChild == 0) {
    dup2(Ready[1], STDOUT_FILENO);
    execve("/proc/self/exe", Argv, Envp);
    _exit(127);
  }
  close(Ready[1]);
  char Byte = 0;
  ssize_t N = FChild > 0 ? read(Ready[0], &Byte, 1) : -1;
  close(Ready[0]);
  if (N != 1) {
    Stop();
    throw Exception("The silent clipboard owner did not start");
  }
}

TSilentClipboardOwner::~TSilentClipboardOwner() { Stop(); }

void TSilentClipboardOwner::Stop() {
  if (FChild <= 0) return;
  kill(FChild, SIGKILL);
  waitpid(FChild, nullptr, 0);
  FChild = -1;
}
