// Streams: the abstract stream and its file-descriptor, file, memory and string forms.
#include "base/Streams.h"

#include "base/Exceptions.h"
#include "base/SysUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

// Turns calls on abstract streams into system calls or memory copies. The base class builds exact
// transfers, copying and size measurement on the virtual Read, Write and Seek, so a subclass
// supplies those and inherits the loops and the exceptions. Descriptor streams report a failure as
// -1 with errno set, which WriteBuffer turns into the message. The memory and string streams share
// one set of block helpers working on a container and a position.
static_assert(sizeof(off_t) == 8, "files beyond 4 GiB need 64-bit offsets");

// ---- TStream -----------------------------------------------------------------------------------

int64_t TStream::GetSize() {
  // Measures by moving: the position goes to the end and is then put back, so nothing else may use
  // the stream's position meanwhile.
  int64_t Pos = Seek(0, soCurrent);
  int64_t Size = Seek(0, soEnd);
  Seek(Pos, soBeginning);
  return Size;
}

// A stream that does not override this ignores a resize without an error.
void TStream::SetSize(int64_t) {}

// Fails the way pread does on a pipe, so callers see one convention: -1 with errno set.
int64_t TStream::ReadAt(void*, int64_t, int64_t) {
  errno = ESPIPE;
  return -1;
}

void TStream::ReadBuffer(void* Buffer, int64_t Count) {
  auto* P = static_cast<char*>(Buffer);
  // Read may deliver less than asked, so the loop goes on until Count is met. Bytes read before a
  // failure stay consumed. A Count of zero or less does nothing.
  while (Count > 0) {
    int64_t N = Read(P, Count);
    if (N <= 0) throw EReadError("Stream read error");
    P += N;
    Count -= N;
  }
}

void TStream::WriteBuffer(const void* Buffer, int64_t Count) {
  const auto* P = static_cast<const char*>(Buffer);
  while (Count > 0) {
    int64_t N = Write(P, Count);
    if (N < 0) throw EWriteError("Stream write error: " + SysErrorMessage(errno));
    // A write that takes nothing sets no errno, so the message gives no system text; going on
    // would loop forever.
    if (N == 0) throw EWriteError("Stream write error");
    P += N;
    Count -= N;
  }
}

int64_t TStream::CopyFrom(TStream& Source, int64_t Count) {
  // Zero means the whole source from its start; any other Count is taken from the source's current
  // position.
  if (Count == 0) {
    Source.SetPosition(0);
    Count = Source.GetSize();
  }
  constexpr int64_t ChunkSize = 1 << 20;
  std::vector<char> Chunk(static_cast<size_t>(std::clamp<int64_t>(Count, 0, ChunkSize)));
  int64_t Done = 0;
  // With 2,500,000 bytes the chunks are 1,048,576 twice, then 402,848. If the source ends early,
  // ReadBuffer raises after the earlier chunks have already been written.
  while (Done < Count) {
    int64_t N = std::min(ChunkSize, Count - Done);
    Source.ReadBuffer(Chunk.data(), N);
    WriteBuffer(Chunk.data(), N);
    Done += N;
  }
  return Done;
}

// ---- THandleStream -----------------------------------------------------------------------------

// The loops go on after a signal interrupts the call and after a partial transfer, so a short
// result always means end of file or a real error.
int64_t THandleStream::Read(void* Buffer, int64_t Count) {
  auto* P = static_cast<char*>(Buffer);
  int64_t Done = 0;
  while (Done < Count) {
    ssize_t N = ::read(FHandle, P + Done, static_cast<size_t>(Count - Done));
    if (N < 0 && errno == EINTR) continue;
    if (N < 0 && Done == 0) return -1;  // an error must not pass for the end of the file
    // An error after some bytes returns those bytes, so that they are not lost.
    if (N <= 0) break;
    Done += N;
  }
  return Done;
}

bool THandleStream::CanReadAt() {
  // Pipes, terminals and devices are refused, as is a descriptor fstat cannot examine.
  struct stat St;
  return fstat(FHandle, &St) == 0 && S_ISREG(St.st_mode);
}

int64_t THandleStream::ReadAt(void* Buffer, int64_t Count, int64_t Offset) {
  auto* P = static_cast<char*>(Buffer);
  int64_t Done = 0;
  while (Done < Count) {
    // pread leaves the descriptor's own offset alone, so this can be mixed with Read and Seek
    // without moving them.
    ssize_t N = ::pread(FHandle, P + Done, static_cast<size_t>(Count - Done), Offset + Done);
    if (N < 0 && errno == EINTR) continue;
    if (N < 0 && Done == 0) return -1;
    if (N <= 0) break;
    Done += N;
  }
  return Done;
}

int64_t THandleStream::Write(const void* Buffer, int64_t Count) {
  const auto* P = static_cast<const char*>(Buffer);
  int64_t Done = 0;
  while (Done < Count) {
    ssize_t N = ::write(FHandle, P + Done, static_cast<size_t>(Count - Done));
    if (N < 0 && errno == EINTR) continue;
    if (N < 0 && Done == 0) return -1;  // errno tells why
    if (N <= 0) break;
    Done += N;
  }
  return Done;
}

int64_t THandleStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  int Whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
  return ::lseek(FHandle, Offset, Whence);
}

void THandleStream::SetSize(int64_t NewSize) {
  int R;
  // ftruncate does not move the file offset, whereas the memory streams pull their position back
  // to the new end.
  do R = ::ftruncate(FHandle, NewSize);
  while (R < 0 && errno == EINTR);
  if (R < 0) throw EStreamError("Stream size error: " + SysErrorMessage(errno));
}

// ---- TFileStream -------------------------------------------------------------------------------

static int OpenFlags(uint32_t Mode) {
  // All the bits of fmCreate must be set, not just some of them. Otherwise the low two bits alone
  // choose the access, and other mode bits have no effect here.
  if ((Mode & fmCreate) == fmCreate) return O_RDWR | O_CREAT | O_TRUNC;
  switch (Mode & 3) {
    case fmOpenWrite: return O_WRONLY;
    case fmOpenReadWrite: return O_RDWR;
    default: return O_RDONLY;
  }
}

TFileStream::TFileStream(const std::string& AFileName, uint32_t Mode)
    : THandleStream(-1), FFileName(AFileName) {
  const bool Creating = (Mode & fmCreate) == fmCreate;
  // O_CLOEXEC keeps the descriptor from programs this process later executes.
  do FHandle = ::open(AFileName.c_str(), OpenFlags(Mode) | O_CLOEXEC, 0666);
  while (FHandle < 0 && errno == EINTR);
  // errno is saved at once, before a later call can change it.
  int Error = FHandle < 0 ? errno : 0;
  struct stat St;
  // A directory opens read-only without complaint; it is no file to stream.
  if (!Error && fstat(FHandle, &St) == 0 && S_ISDIR(St.st_mode)) {
    ::close(FHandle);
    // The open succeeded, so the error code is set by hand. The descriptor is closed here because
    // a constructor that throws never runs its own destructor.
    Error = EISDIR;
  }
  if (Error) {
    const char* Fmt = Creating ? "Unable to create file \"%s\": %s" : "Unable to open file \"%s\": %s";
    std::string Msg = Format(Fmt, AFileName.c_str(), SysErrorMessage(Error).c_str());
    if (Creating) throw EFCreateError(Msg);
    throw EFOpenError(Msg);
  }
}

TFileStream::~TFileStream() {
  if (FHandle >= 0) ::close(FHandle);
}

// ---- memory-backed streams ---------------------------------------------------------------------

// TMemoryStream and TStringStream differ only in their container; these do the work for both.
namespace {

template <class Container>
int64_t BlockRead(const Container& Data, int64_t& Position, void* Buffer, int64_t Count) {
  // With 10 bytes and the position at 8, a Count of 5 gives 2. At position 12 the difference is
  // -2, which reads as the end.
  int64_t N = std::min(Count, static_cast<int64_t>(Data.size()) - Position);
  if (N <= 0) return 0;
  std::memcpy(Buffer, Data.data() + Position, static_cast<size_t>(N));
  Position += N;
  return N;
}

template <class Container>
int64_t BlockWrite(Container& Data, int64_t& Position, const void* Buffer, int64_t Count) {
  if (Count <= 0) return 0;
  int64_t End = Position + Count;
  // Grows but never shrinks: 3 bytes written at position 6 of a 4-byte block make it 9 long, with
  // bytes 4 and 5 zero.
  if (End > static_cast<int64_t>(Data.size())) Data.resize(static_cast<size_t>(End));
  std::memcpy(Data.data() + Position, Buffer, static_cast<size_t>(Count));
  Position = End;
  return Count;
}

// Positions past the end are allowed (a later write fills the gap with zeros); before the start
// the seek fails like lseek: -1 and the position unchanged.
int64_t BlockSeek(int64_t Size, int64_t& Position, int64_t Offset, TSeekOrigin Origin) {
  int64_t Base = Origin == soBeginning ? 0 : Origin == soCurrent ? Position : Size;
  // With a size of 10, -3 from the end gives 7, while -11 fails.
  if (Base + Offset < 0) return -1;
  Position = Base + Offset;
  return Position;
}

template <class Container>
void BlockSetSize(Container& Data, int64_t& Position, int64_t NewSize) {
  Data.resize(static_cast<size_t>(std::max<int64_t>(NewSize, 0)));
  // Without this a write after shrinking would leave a gap of zeros before its data.
  Position = std::min(Position, static_cast<int64_t>(Data.size()));
}

}  // namespace

int64_t TMemoryStream::Read(void* Buffer, int64_t Count) { return BlockRead(FData, FPosition, Buffer, Count); }
int64_t TMemoryStream::Write(const void* Buffer, int64_t Count) {
  return BlockWrite(FData, FPosition, Buffer, Count);
}
int64_t TMemoryStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  return BlockSeek(GetSize(), FPosition, Offset, Origin);
}
void TMemoryStream::SetSize(int64_t NewSize) { BlockSetSize(FData, FPosition, NewSize); }

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& Source) {
  Source.SetPosition(0);
  int64_t Size = Source.GetSize();
  // The old content is given up before the read, so a failing source does not leave it intact.
  SetSize(Size);
  if (Size > 0) Source.ReadBuffer(FData.data(), Size);
  // SetSize only limits the position, so it is reset here for reading from the start.
  FPosition = 0;
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
  TFileStream Source(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(Source);
}

// Writes the whole block whatever the position, and leaves the position as it was.
void TMemoryStream::SaveToStream(TStream& Dest) { Dest.WriteBuffer(FData.data(), GetSize()); }

void TMemoryStream::SaveToFile(const std::string& FileName) {
  // An existing file is emptied on opening, before any byte is written.
  TFileStream Dest(FileName, fmCreate);
  SaveToStream(Dest);
}

int64_t TStringStream::Read(void* Buffer, int64_t Count) { return BlockRead(FData, FPosition, Buffer, Count); }
int64_t TStringStream::Write(const void* Buffer, int64_t Count) {
  return BlockWrite(FData, FPosition, Buffer, Count);
}
int64_t TStringStream::Seek(int64_t Offset, TSeekOrigin Origin) {
  return BlockSeek(GetSize(), FPosition, Offset, Origin);
}
void TStringStream::SetSize(int64_t NewSize) { BlockSetSize(FData, FPosition, NewSize); }
