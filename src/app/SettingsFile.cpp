// The settings file: INI text held in memory (TMemIniFile) and written back safely (TMyMemIniFile).
#include "app/SettingsFile.h"

#include "base/Exceptions.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

namespace {

// Settings files are small; anything larger is not one and is left alone.
constexpr off_t MaxSettingsSize = 1 << 20;

// Section and key names match in any letter case. The casts matter because tolower is undefined
// for negative char values.
bool SameName(const std::string& A, const std::string& B) {
  if (A.size() != B.size()) return false;
  for (size_t I = 0; I < A.size(); ++I)
    if (std::tolower(static_cast<unsigned char>(A[I])) != std::tolower(static_cast<unsigned char>(B[I]))) return false;
  return true;
}

std::string Trim(const std::string& S) {
  size_t First = S.find_first_not_of(" \t");
  if (First == std::string::npos) return {};
  return S.substr(First, S.find_last_not_of(" \t") - First + 1);
}

// The section name of a header line; none for any other line.
std::optional<std::string> HeaderName(const std::string& Line) {
  std::string T = Trim(Line);
  // The length is tested first, as front and back need a character. "[]" passes and is a header
  // with an empty name.
  if (T.size() < 2 || T.front() != '[' || T.back() != ']') return std::nullopt;
  return Trim(T.substr(1, T.size() - 2));
}

std::string KeyOf(const std::string& Line) {
  size_t Eq = Line.find('=');
  return Eq == std::string::npos ? std::string() : Trim(Line.substr(0, Eq));
}

std::string ErrorText(int Error) { return std::strerror(Error); }

// The file's text; none when it is missing; Readable false when it exists but is no readable
// regular file of sane size.
std::optional<std::string> ReadSettings(const std::string& FileName, bool& Readable) {
  Readable = true;
  // Non-blocking, so that a pipe put in its place cannot hang the editor.
  int Fd = open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (Fd < 0) {
    // A missing file counts as readable: there is nothing to lose, and UpdateFile may create it.
    // Any other failure, such as denied permission, bars writing.
    Readable = errno == ENOENT;
    return std::nullopt;
  }
  std::string Text;
  struct stat St {};
  if (fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode) || St.st_size > MaxSettingsSize) {
    Readable = false;
  } else {
    char Buf[65536];
    for (;;) {
      ssize_t N = read(Fd, Buf, sizeof Buf);
      if (N < 0 && errno == EINTR) continue;
      // Checked again while reading, since a file can grow after fstat or report a smaller size
      // than it yields.
      if (N < 0 || Text.size() > static_cast<size_t>(MaxSettingsSize)) {
        Readable = false;
        break;
      }
      if (N == 0) break;
      Text.append(Buf, static_cast<size_t>(N));
    }
  }
  close(Fd);
  // Can be partial when Readable is false, so callers test the flag before using the text.
  return Text;
}

// write may accept only part of the text, so the loop goes on from Done until all is out.
void WriteAll(int Fd, const std::string& Text, const std::string& FileName) {
  for (size_t Done = 0; Done < Text.size();) {
    ssize_t N = write(Fd, Text.data() + Done, Text.size() - Done);
    if (N < 0 && errno == EINTR) continue;
    if (N < 0) throw EWriteError("Cannot write " + FileName + ": " + ErrorText(errno));
    Done += static_cast<size_t>(N);
  }
}

}  // namespace

// ---- TMemIniFile --------------------------------------------------------------------------------

void TMemIniFile::SetText(const std::string& Text) {
  // The first section has no header and takes the lines before the first one. It also ensures that
  // back() below has a section to return.
  FSections.assign(1, TSection{});
  size_t Start = 0;
  while (Start < Text.size()) {
    size_t End = Text.find('\n', Start);
    if (End == std::string::npos) End = Text.size();
    std::string Line = Text.substr(Start, End - Start);
    while (!Line.empty() && Line.back() == '\r') Line.pop_back();
    // The header is stored as written, and lines that are no entries are kept too, so Text gives
    // back comments and blank lines unchanged. Line ends become "\n".
    if (HeaderName(Line))
      FSections.push_back(TSection{Line, {}});
    else
      FSections.back().Lines.push_back(Line);
    Start = End + 1;
  }
}

std::string TMemIniFile::Text() const {
  std::string Result;
  for (const TSection& S : FSections) {
    if (!S.Header.empty()) Result += S.Header + "\n";
    for (const std::string& L : S.Lines) Result += L + "\n";
  }
  return Result;
}

// Sections that share a name are read as one, in file order. HeaderName can be dereferenced
// because a stored header is either a line it accepted or one WriteString built in brackets.
std::vector<std::string> TMemIniFile::ReadSectionValues(const std::string& Section) const {
  std::vector<std::string> Values;
  for (const TSection& S : FSections)
    if (!S.Header.empty() && SameName(*HeaderName(S.Header), Section))
      for (const std::string& L : S.Lines)
        if (L.find('=') != std::string::npos) Values.push_back(L);
  return Values;
}

std::string TMemIniFile::ReadString(const std::string& Section, const std::string& Key,
                                    const std::string& Default) const {
  for (const std::string& L : ReadSectionValues(Section))
    if (SameName(KeyOf(L), Key)) return Trim(L.substr(L.find('=') + 1));
  return Default;
}

void TMemIniFile::WriteString(const std::string& Section, const std::string& Key, const std::string& Value) {
  // A line break would end the entry early and make the rest a line of its own choosing.
  if ((Section + Key + Value).find_first_of("\r\n") != std::string::npos)
    throw EConvertError("A settings entry cannot hold a line break");
  TSection* Target = nullptr;
  for (TSection& S : FSections) {
    if (S.Header.empty() || !SameName(*HeaderName(S.Header), Section)) continue;
    // A new key goes into the first section of that name, but the later ones are still searched,
    // as the key may already stand there.
    if (!Target) Target = &S;
    for (std::string& L : S.Lines)
      if (SameName(KeyOf(L), Key)) {
        L = Key + "=" + Value;
        return;
      }
  }
  if (!Target) {
    // Keeps the headerless section in front, as SetText does.
    if (FSections.empty()) FSections.emplace_back();
    Target = &FSections.emplace_back(TSection{"[" + Section + "]", {}});
  }
  // Before the blank lines that part it from the next section.
  auto At = Target->Lines.end();
  while (At != Target->Lines.begin() && Trim(*(At - 1)).empty()) --At;
  // With the lines "a=1" and "", adding b=2 gives "a=1", "b=2", "".
  Target->Lines.insert(At, Key + "=" + Value);
}

void TMemIniFile::EraseSection(const std::string& Section) {
  std::erase_if(FSections,
                [&](const TSection& S) { return !S.Header.empty() && SameName(*HeaderName(S.Header), Section); });
}

// ---- TMyMemIniFile ------------------------------------------------------------------------------

TMyMemIniFile::TMyMemIniFile(std::string FileName) : FFileName(std::move(FileName)) {
  // Without a name the object works in memory only, and UpdateFile does nothing.
  if (FFileName.empty()) return;
  // ReadSettings sets FWritable: a file that exists but could not be read stays false, so
  // UpdateFile will not replace it with a nearly empty one.
  if (std::optional<std::string> Text = ReadSettings(FFileName, FWritable); Text && FWritable) SetText(*Text);
}

// The edit takes effect at once for readers and is kept for replay on the file's text in
// UpdateFile. It must therefore give a proper result on either text, and what it captures must
// live until then. An edit that throws is not kept.
void TMyMemIniFile::Change(std::function<void(TMemIniFile&)> Edit) {
  Edit(*this);
  FChanges.push_back(std::move(Edit));
}

void TMyMemIniFile::UpdateFile() {
  if (FFileName.empty() || !FWritable || FChanges.empty()) return;
  // A link to the settings file (as dotfile managers make) stays a link; the file it names,
  // existing or not, is written.
  std::filesystem::path Target = FFileName;
  std::error_code Ignored;
  // The limit ends a circle of links.
  for (int Hops = 0; Hops < 40 && std::filesystem::is_symlink(Target, Ignored); ++Hops) {
    std::filesystem::path Link = std::filesystem::read_symlink(Target, Ignored);
    // A relative link counts from the directory that holds it: /home/u/.x pointing to dots/x gives
    // /home/u/dots/x.
    Target = Link.is_absolute() ? Link : Target.parent_path() / Link;
  }
  std::string Dir = Target.parent_path().string();
  int DirFd = open(Dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (DirFd < 0) throw EFCreateError("Cannot write " + FFileName + ": " + ErrorText(errno));
  // Closing the descriptor releases the lock, on every way out and only after the new file is in
  // place.
  struct TCloser {
    int Fd;
    ~TCloser() { close(Fd); }
  } DirCloser{DirFd};
  // Every writer of the file takes the directory's lock, so two editors ending at once each
  // see what the other wrote.
  while (flock(DirFd, LOCK_EX) != 0 && errno == EINTR) {
  }
  bool Readable = true;
  // Read anew under the lock, since the text from construction may be out of date; replaying the
  // edits on it keeps what others wrote meanwhile.
  std::optional<std::string> OnDisk = ReadSettings(Target.string(), Readable);
  if (!Readable) return;
  TMemIniFile Merged(OnDisk.value_or(""));
  for (const auto& Edit : FChanges) Edit(Merged);
  // In the target's own directory, because rename replaces a file in one step only within a file
  // system. mkstemp writes the final name into Temp.
  std::string Temp = Dir + "/." + Target.filename().string() + ".XXXXXX";
  int Fd = mkstemp(Temp.data());
  if (Fd < 0) throw EFCreateError("Cannot write " + FFileName + ": " + ErrorText(errno));
  try {
    struct stat St {};
    // The new file takes the old one's place, so it must take over its mode as well; a first
    // settings file is for its owner only.
    fchmod(Fd, stat(Target.c_str(), &St) == 0 ? St.st_mode & 07777 : 0600);
    WriteAll(Fd, Merged.Text(), FFileName);
    // The data must reach the disk before the rename, or a crash could leave the name on an
    // incomplete file.
    if (fsync(Fd) != 0) throw EWriteError("Cannot write " + FFileName + ": " + ErrorText(errno));
    if (close(Fd) != 0) {
      // A failed close still gives up the descriptor on Linux, so the handler below must not close
      // it again.
      Fd = -1;
      throw EWriteError("Cannot write " + FFileName + ": " + ErrorText(errno));
    }
    Fd = -1;
    if (rename(Temp.c_str(), Target.c_str()) != 0)
      throw EWriteError("Cannot write " + FFileName + ": " + ErrorText(errno));
  } catch (...) {
    if (Fd >= 0) close(Fd);
    unlink(Temp.c_str());
    throw;
  }
  // Makes the rename itself last through a crash. The result is not checked, as the new file is
  // already in place.
  fsync(DirFd);
  // Reached only on success; after a failure the edits stay for another try. Memory then takes the
  // merged text, including other writers' entries.
  FChanges.clear();
  SetText(Merged.Text());
}

std::string ApplicationSettingsDir() {
  const char* Home = std::getenv("HOME");
  // A relative HOME would depend on the current directory, so it counts as unset; GetIniFile then
  // returns a nameless, memory-only object.
  return Home && Home[0] == '/' ? std::string(Home) : std::string();
}

std::unique_ptr<TMyMemIniFile> GetIniFile(const std::string& Name) {
  std::string Dir = ApplicationSettingsDir();
  return std::make_unique<TMyMemIniFile>(Dir.empty() ? std::string() : Dir + "/." + Name);
}
