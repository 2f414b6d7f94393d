// SmallDisk: a tiny file system for a test directory, so that writes into it fail for lack of
// space.
#pragma once

#include <sys/mount.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

// A small file system for the target's directory; unmounted again when the test ends.
class SmallDisk {
public:
  explicit SmallDisk(const std::string& Dir) : FDir(Dir) {
    std::filesystem::create_directory(Dir);
    FMounted = mount("tmpfs", Dir.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~SmallDisk() {
    if (FMounted) umount2(FDir.c_str(), MNT_DETACH);
  }
  // Where mounting is not allowed, a file-size limit makes writes fail the same way.
  void LimitChild() const {
    if (FMounted) return;
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit L = {64 * 1024, 64 * 1024};
    setrlimit(RLIMIT_FSIZE, &L);
  }

private:
  std::string FDir;
  bool FMounted;
};

