// What a file carries besides its bytes, handed on to the file that replaces it.
#include "text/FileMetadata.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

// The attribute names of a file (by path, or by descriptor when Path is null); false when they
// cannot be listed for another reason than the file system keeping none.
bool ListAttributes(const char* Path, int Fd, std::set<std::string>& Names) {
  ssize_t Size = Path ? listxattr(Path, nullptr, 0) : flistxattr(Fd, nullptr, 0);
  if (Size < 0) return errno == ENOTSUP;
  std::vector<char> Buf(static_cast<size_t>(Size) + 1);
  Size = Path ? listxattr(Path, Buf.data(), Buf.size()) : flistxattr(Fd, Buf.data(), Buf.size());
  if (Size < 0) return false;  // grew meanwhile: rather write in place than lose one
  for (size_t At = 0; At < static_cast<size_t>(Size);) {
    std::string Name(Buf.data() + At);
    At += Name.size() + 1;
    if (!Name.empty()) Names.insert(std::move(Name));
  }
  return true;
}

bool CopyAttribute(int Fd, const std::string& From, const std::string& Name) {
  ssize_t Size = getxattr(From.c_str(), Name.c_str(), nullptr, 0);
  if (Size < 0) return false;
  std::vector<char> Value(static_cast<size_t>(Size) + 1);
  Size = getxattr(From.c_str(), Name.c_str(), Value.data(), Value.size());
  return Size >= 0 && fsetxattr(Fd, Name.c_str(), Value.data(), static_cast<size_t>(Size), 0) == 0;
}

}  // namespace

bool CarryMetadata(int Fd, const std::string& From, const struct stat& St) {
  if ((St.st_uid != geteuid() || St.st_gid != getegid()) && fchown(Fd, St.st_uid, St.st_gid) != 0) return false;
  // Permission bits only: a set-user-id bit must not pass to a file the saver wrote.
  if (fchmod(Fd, St.st_mode & 0777) != 0) return false;
  std::set<std::string> Old, New;
  if (!ListAttributes(From.c_str(), -1, Old) || !ListAttributes(nullptr, Fd, New)) return false;
  // A directory's default access list lands on every new file; the old file may have had none.
  for (const std::string& Name : New)
    if (!Old.count(Name) && fremovexattr(Fd, Name.c_str()) != 0) return false;
  for (const std::string& Name : Old)
    if (!CopyAttribute(Fd, From, Name)) return false;
  return true;
}

mode_t CurrentUmask() {
  if (FILE* Status = fopen("/proc/self/status", "re")) {
    char Line[256];
    unsigned Mask;
    while (fgets(Line, sizeof Line, Status)) {
      if (sscanf(Line, "Umask: %o", &Mask) == 1) {
        fclose(Status);
        return static_cast<mode_t>(Mask);
      }
    }
    fclose(Status);
  }
  // Older kernels: the mask can only be read by setting it, so it is set straight back.
  mode_t Mask = umask(022);
  umask(Mask);
  return Mask;
}
