// Streams: the abstract stream and its file-descriptor, file, memory and string forms.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

// Open modes of TFileStream: one access mode or fmCreate, combined with a share mode.
// Share modes are advisory on this system and only recorded.
constexpr uint32_t fmOpenRead = 0x0000;
constexpr uint32_t fmOpenWrite = 0x0001;
constexpr uint32_t fmOpenReadWrite = 0x0002;
constexpr uint32_t fmShareExclusive = 0x0010;
constexpr uint32_t fmShareDenyWrite = 0x0020;
constexpr uint32_t fmShareDenyNone = 0x0040;
constexpr uint32_t fmCreate = 0xFF00;  // create or truncate, read and write

class TStream {
public:
  virtual ~TStream() = default;

  // Transfer up to Count bytes; the result is the number moved (short only at the end or on
  // error), or -1 when an error came before any byte moved.
  virtual int64_t Read(void* Buffer, int64_t Count) = 0;
  virtual int64_t Write(const void* Buffer, int64_t Count) = 0;
  virtual int64_t Seek(int64_t Offset, TSeekOrigin Origin) = 0;

  // Positioned reads, for a reader that fills one buffer on several threads: where CanReadAt(),
  // ReadAt reads as Read would, from position Offset on, without moving the position, and may
  // run on any threads at once. Skip then moves the position past bytes so read, as reading
  // them would have.
  virtual bool CanReadAt() { return false; }
  virtual int64_t ReadAt(void* Buffer, int64_t Count, int64_t Offset);
  virtual void Skip(int64_t Count) { Seek(Count, soCurrent); }

  int64_t GetPosition() { return Seek(0, soCurrent); }
  void SetPosition(int64_t Pos) { Seek(Pos, soBeginning); }
  virtual int64_t GetSize();
  virtual void SetSize(int64_t NewSize);

  // Whole transfers: a short read raises EReadError, a short or failed write EWriteError.
  void ReadBuffer(void* Buffer, int64_t Count);
  void WriteBuffer(const void* Buffer, int64_t Count);
  // Copies Count bytes from Source (Count 0: all of Source from its start); returns the bytes copied.
  int64_t CopyFrom(TStream& Source, int64_t Count);
};

// A stream straight on an operating-system file descriptor; it does not own the descriptor.
class THandleStream : public TStream {
public:
  explicit THandleStream(int AHandle) : FHandle(AHandle) {}
  int Handle() const { return FHandle; }

  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  void SetSize(int64_t NewSize) override;
  // A regular file's: a pipe or a terminal has no positions to read at.
  bool CanReadAt() override;
  int64_t ReadAt(void* Buffer, int64_t Count, int64_t Offset) override;

protected:
  int FHandle;
};

// Opens (or creates) a file and closes it when destroyed. Failures raise EFOpenError or
// EFCreateError with the file name and the system's reason.
class TFileStream : public THandleStream {
public:
  TFileStream(const std::string& AFileName, uint32_t Mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;
  const std::string& FileName() const { return FFileName; }

private:
  std::string FFileName;
};

// A growable block of memory.
class TMemoryStream : public TStream {
public:
  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t GetSize() override { return static_cast<int64_t>(FData.size()); }
  void SetSize(int64_t NewSize) override;

  char* Memory() { return FData.data(); }
  void Clear();
  void LoadFromStream(TStream& Source);
  void LoadFromFile(const std::string& FileName);
  void SaveToStream(TStream& Dest);
  void SaveToFile(const std::string& FileName);

private:
  std::vector<char> FData;
  int64_t FPosition = 0;
};

// A stream over a std::string.
class TStringStream : public TStream {
public:
  explicit TStringStream(std::string AData = std::string()) : FData(std::move(AData)) {}
  int64_t Read(void* Buffer, int64_t Count) override;
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override;
  int64_t GetSize() override { return static_cast<int64_t>(FData.size()); }
  void SetSize(int64_t NewSize) override;
  const std::string& DataString() const { return FData; }

private:
  std::string FData;
  int64_t FPosition = 0;
};
