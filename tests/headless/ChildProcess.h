// RunInChild: runs a piece of a test in a child process, optionally as an unprivileged user, and
// brings back the message of the exception it raised.
#pragma once

#include "base/Exceptions.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

struct ChildResult {
  bool Skipped = false;  // root could not drop its privileges
  std::string Message;   // of the exception Body raised; "" when it returned
};

// The user a child runs as when it must not be root (root may write anywhere, so permission
// bits would stop nothing): nobody, in its own group and in Groups.
constexpr uid_t NobodyId = 65534;

inline ChildResult RunInChild(bool Unprivileged, const std::function<void()>& Prepare,
                              const std::function<void()>& Body, const std::vector<gid_t>& Groups = {}) {
  int Pipe[2];
  if (pipe(Pipe) != 0) return {true, "pipe failed"};
  pid_t Pid = fork();
  if (Pid == 0) {
    close(Pipe[0]);
    if (Unprivileged && geteuid() == 0 &&
        (setgroups(Groups.size(), Groups.data()) != 0 || setgid(NobodyId) != 0 || setuid(NobodyId) != 0))
      _exit(77);
    Prepare();
    std::string Msg;
    try {
      Body();
    } catch (const Exception& E) {
      Msg = E.Message();
    }
    if (write(Pipe[1], Msg.data(), Msg.size()) < 0) _exit(2);
    _exit(0);
  }
  close(Pipe[1]);
  ChildResult R;
  char Buf[512];
  for (ssize_t N; (N = read(Pipe[0], Buf, sizeof Buf)) > 0;) R.Message.append(Buf, static_cast<size_t>(N));
  close(Pipe[0]);
  int Status = 0;
  waitpid(Pid, &Status, 0);
  if (WIFEXITED(Status) && WEXITSTATUS(Status) == 77) R.Skipped = true;
  EXPECT_TRUE(WIFEXITED(Status) && (WEXITSTATUS(Status) == 0 || R.Skipped)) << "child status " << Status;
  return R;
}
