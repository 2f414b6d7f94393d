// Small system helpers: formatting, number conversion, file names and file status.
#include "base/SysUtils.h"

#include "base/Exceptions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <vector>

// Turns values into text and back, and resolves paths and queries the file system through POSIX
// calls. Format supplies the messages that StrToInt and RaiseOSError throw, while the path and
// file helpers report failure without throwing an error of their own: the existence tests return
// false and ExpandFileName hands back its input. Nothing is cached, so results follow the current
// directory, environment and errno at the time of the call.
std::string Format(const char* Fmt, ...) {
  va_list Args;
  va_start(Args, Fmt);
  va_list Copy;
  // The measuring pass consumes its argument list, so it works on a copy and leaves Args for the
  // writing pass.
  va_copy(Copy, Args);
  int N = vsnprintf(nullptr, 0, Fmt, Copy);
  va_end(Copy);
  std::string Result(N > 0 ? static_cast<size_t>(N) : 0, '\0');
  // The extra byte is the string's own terminator, which vsnprintf overwrites with NUL.
  if (N > 0) vsnprintf(Result.data(), Result.size() + 1, Fmt, Args);
  va_end(Args);
  return Result;
}

std::string IntToStr(int64_t Value) { return std::to_string(Value); }

int32_t StrToInt(const std::string& S) {
  size_t I = 0, N = S.size();
  while (I < N && S[I] == ' ') ++I;
  while (N > I && S[N - 1] == ' ') --N;
  bool Negative = false;
  if (I < N && (S[I] == '+' || S[I] == '-')) Negative = S[I++] == '-';
  if (I == N) throw EConvertError(Format("\"%s\" is an invalid integer", S.c_str()));
  int64_t Value = 0;
  for (; I < N; ++I) {
    // Checking the size before multiplying keeps Value far inside 64 bits however many digits
    // follow.
    if (S[I] < '0' || S[I] > '9' || Value > INT64_C(0x80000000))
      throw EConvertError(Format("\"%s\" is an invalid integer", S.c_str()));
    Value = Value * 10 + (S[I] - '0');
  }
  // The sign is applied before the range test, so "-2147483648" passes while "2147483648" raises.
  if (Negative) Value = -Value;
  if (Value < INT32_MIN || Value > INT32_MAX)
    throw EConvertError(Format("\"%s\" is an invalid integer", S.c_str()));
  return static_cast<int32_t>(Value);
}

int32_t MulDiv(int32_t A, int32_t B, int32_t C) {
  if (C == 0) return -1;
  return static_cast<int32_t>(static_cast<int64_t>(A) * B / C);
}

std::string ExpandFileName(const std::string& FileName) {
  std::string Path = FileName;
  if (Path.empty() || Path[0] != '/') {
    std::vector<char> Buf(4096);
    // ERANGE means the buffer is too small, so it doubles until the directory fits.
    while (!getcwd(Buf.data(), Buf.size())) {
      if (errno != ERANGE) return FileName;
      Buf.resize(Buf.size() * 2);
    }
    Path = std::string(Buf.data()) + "/" + Path;
  }
  std::vector<std::string> Parts;
  size_t Start = 1;
  while (Start <= Path.size()) {
    size_t End = Path.find('/', Start);
    if (End == std::string::npos) End = Path.size();
    std::string Part = Path.substr(Start, End - Start);
    // With current directory /home/u, "../a/./b/" drops u and gives "/home/a/b/"; a ".." at the
    // root is ignored.
    if (Part == "..") {
      if (!Parts.empty()) Parts.pop_back();
    } else if (!Part.empty() && Part != ".") {
      Parts.push_back(Part);
    }
    Start = End + 1;
  }
  std::string Result;
  for (const auto& Part : Parts) Result += "/" + Part;
  if (Result.empty() || (FileName.size() > 1 && FileName.back() == '/')) Result += "/";
  return Result;
}

std::string ExtractFileName(const std::string& FileName) {
  size_t P = FileName.rfind('/');
  return P == std::string::npos ? FileName : FileName.substr(P + 1);
}

std::string ExtractFilePath(const std::string& FileName) {
  size_t P = FileName.rfind('/');
  return P == std::string::npos ? std::string() : FileName.substr(0, P + 1);
}

bool FileExists(const std::string& FileName) {
  struct stat St;
  return stat(FileName.c_str(), &St) == 0 && !S_ISDIR(St.st_mode);
}

bool DirectoryExists(const std::string& FileName) {
  struct stat St;
  return stat(FileName.c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

std::string SysErrorMessage(int Code) { return strerror(Code); }

void SyncDirectoryOf(const std::string& FileName) {
  int Fd = open(ExtractFilePath(FileName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (Fd < 0) return;
  fsync(Fd);
  close(Fd);
}

std::string GetTempDir() {
  std::string Dir = "/tmp/";
  for (const char* Name : {"TEMP", "TMP", "TMPDIR"}) {
    const char* Value = std::getenv(Name);
    // A variable set to an empty string counts as unset, so Dir is never empty when back() reads
    // it.
    if (Value && *Value) {
      Dir = Value;
      break;
    }
  }
  if (Dir.back() != '/') Dir += '/';
  return Dir;
}

void RaiseOSError(int Code) {
  throw EOSError(Code, Format("System error, (OS Code %d):\n%s", Code, SysErrorMessage(Code).c_str()));
}

// Call it directly after the failing call, since any later library call may change errno.
void RaiseLastOSError() { RaiseOSError(errno); }
