// Tests of the streams: positioning, sizing, whole transfers and file-open errors.
#include "base/Streams.h"

#include "base/Exceptions.h"
#include "headless/ScratchDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>

namespace {

// One stream kind under test together with a way to read back everything it holds.
struct StreamKind {
  const char* Name;
  // Called once per test with that test's own directory; the kinds that hold their data in memory
  // ignore it.
  std::function<std::unique_ptr<TStream>(const ScratchDir&)> Make;
};

// Shown in test output as its name.
void PrintTo(const StreamKind& K, std::ostream* Os) { *Os << K.Name; }

// Rewinds first and leaves the position at the end, so a test must check the position before
// calling this. ReadBuffer raises on a short read, so a size larger than the readable data fails
// the test as well.
std::string ReadAll(TStream& S) {
  S.SetPosition(0);
  std::string Data(static_cast<size_t>(S.GetSize()), '\0');
  S.ReadBuffer(Data.data(), static_cast<int64_t>(Data.size()));
  return Data;
}

const StreamKind Kinds[] = {
    {"memory", [](const ScratchDir&) { return std::make_unique<TMemoryStream>(); }},
    {"string", [](const ScratchDir&) { return std::make_unique<TStringStream>(); }},
    {"file", [](const ScratchDir& D) { return std::make_unique<TFileStream>(D.Path("f"), fmCreate); }},
};

class StreamsKindTest : public testing::TestWithParam<StreamKind> {
protected:
  // Declared before S because Make needs it, and so that the stream is destroyed before the
  // directory object.
  ScratchDir D;
  std::unique_ptr<TStream> S = GetParam().Make(D);
};

INSTANTIATE_TEST_SUITE_P(Streams, StreamsKindTest, testing::ValuesIn(Kinds),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// Memory streams must position exactly like a file descriptor does.
TEST_P(StreamsKindTest, SeekFollowsFileSemantics) {
  struct Case {
    TSeekOrigin Origin;
    int64_t Offset;
    int64_t Expected;  // -1: refused, position stays at 2
  };
  const Case Cases[] = {
      {soBeginning, 0, 0}, {soBeginning, 9, 9}, {soBeginning, -1, -1}, {soCurrent, 3, 5},
      {soCurrent, -2, 0},  {soCurrent, -3, -1}, {soEnd, 0, 6},         {soEnd, 4, 10},
      {soEnd, -6, 0},      {soEnd, -7, -1},
  };
  S->WriteBuffer("abcdef", 6);
  for (const auto& C : Cases) {
    // Each case starts again from 2, so the relative ones don't build on each other: 2 + 3 gives
    // 5, while 2 - 3 would be negative and is refused. From the end, 6 + 4 = 10 is allowed
    // although it lies outside the data.
    S->SetPosition(2);
    EXPECT_EQ(S->Seek(C.Offset, C.Origin), C.Expected) << C.Origin << " " << C.Offset;
    EXPECT_EQ(S->GetPosition(), C.Expected == -1 ? 2 : C.Expected) << C.Origin << " " << C.Offset;
  }
  EXPECT_EQ(S->GetSize(), 6) << "seeking past the end does not grow the stream";
}

TEST_P(StreamsKindTest, WritePastEndFillsGapWithZeros) {
  S->WriteBuffer("abc", 3);
  // Leaves offsets 3 and 4 unwritten; the write at 5 has to turn them into zeros and bring the
  // size to 6.
  S->SetPosition(5);
  S->WriteBuffer("Z", 1);
  // The explicit length is needed because the literal holds NUL bytes; without it the string would
  // end after "abc".
  EXPECT_EQ(ReadAll(*S), std::string("abc\0\0Z", 6));
  S->SetPosition(1);
  S->WriteBuffer("XY", 2);
  // Overwriting inside the data moves the position to 1 + 2 = 3 and keeps the size. This has to be
  // checked before ReadAll moves the position.
  EXPECT_EQ(S->GetPosition(), 3);
  EXPECT_EQ(ReadAll(*S), std::string("aXY\0\0Z", 6));
}

TEST_P(StreamsKindTest, SetSizeTruncatesAndExtends) {
  S->WriteBuffer("abcdef", 6);
  S->SetSize(2);
  EXPECT_EQ(S->GetSize(), 2);
  EXPECT_EQ(ReadAll(*S), "ab");
  // Growing again must give zeros at offsets 2 and 3, not the "cd" that was cut off.
  S->SetSize(4);
  EXPECT_EQ(ReadAll(*S), std::string("ab\0\0", 4));
}

TEST_P(StreamsKindTest, ShortReadRaisesAndPartialReadReturnsCount) {
  S->WriteBuffer("abcdef", 6);
  char Buf[8] = {};
  // From 4, two of the six bytes remain: Read returns 2, then 0 at the end, and neither is an
  // error. ReadBuffer treats the same shortage as one when asked for 3.
  S->SetPosition(4);
  EXPECT_EQ(S->Read(Buf, 8), 2);
  EXPECT_EQ(S->Read(Buf, 8), 0);
  S->SetPosition(4);
  try {
    S->ReadBuffer(Buf, 3);
    FAIL() << "no read error";
  } catch (const EReadError& E) {
    EXPECT_EQ(E.Message(), "Stream read error");
  }
}

// A count of zero ignores the source's position, so all 10 bytes arrive although it stood at 7.
// Any other count copies from the current position, 3 bytes from 2 being "234", and raises if the
// source runs out, as it does with two bytes left at 8.
TEST_P(StreamsKindTest, CopyFromWithZeroCountCopiesAllFromStart) {
  TStringStream Source("0123456789");
  Source.SetPosition(7);
  EXPECT_EQ(S->CopyFrom(Source, 0), 10);
  Source.SetPosition(2);
  EXPECT_EQ(S->CopyFrom(Source, 3), 3);
  EXPECT_EQ(ReadAll(*S), "0123456789234");
  Source.SetPosition(8);
  EXPECT_THROW(S->CopyFrom(Source, 3), EReadError);
}

TEST(StreamsTest, FileOpenErrorsNameTheFile) {
  ScratchDir D;
  const std::string Missing = D.Path("missing"), InMissingDir = D.Path("no/such");
  struct Case {
    std::string Name;
    uint32_t Mode;
    bool Create;  // EFCreateError rather than EFOpenError
    int Errno;
  };
  // The system lets a directory be opened for reading, so EISDIR for that case has to come from a
  // check beyond the plain open call.
  const Case Cases[] = {
      {Missing, fmOpenRead, false, ENOENT},
      {Missing, fmOpenReadWrite | fmShareExclusive, false, ENOENT},
      {InMissingDir, fmCreate, true, ENOENT},
      {D.Dir(), fmOpenRead, false, EISDIR},
      {D.Dir(), fmCreate, true, EISDIR},
  };
  for (const auto& C : Cases) {
    const std::string Expected = std::string(C.Create ? "Unable to create" : "Unable to open") +
                                 " file \"" + C.Name + "\": " + strerror(C.Errno);
    try {
      TFileStream F(C.Name, C.Mode);
      ADD_FAILURE() << C.Name << " opened";
    } catch (const EFCreateError& E) {
      EXPECT_TRUE(C.Create) << E.Message();
      EXPECT_EQ(E.Message(), Expected);
    } catch (const EFOpenError& E) {
      EXPECT_FALSE(C.Create) << E.Message();
      EXPECT_EQ(E.Message(), Expected);
    }
  }
}

TEST(StreamsTest, CreateTruncatesAndHonoursUmask) {
  ScratchDir D;
  D.Write("f", "old content");
  chmod(D.Path("f").c_str(), 0600);
  // The mask belongs to the whole process, so it is put back before the checks to keep later tests
  // unaffected.
  mode_t Saved = umask(027);
  {
    // The new content is shorter than the old, so any failure to truncate would leave a tail. The
    // inner block closes both streams before the files are examined.
    TFileStream F(D.Path("f"), fmCreate);
    F.WriteBuffer("new", 3);
    TFileStream G(D.Path("g"), fmCreate);
  }
  umask(Saved);
  EXPECT_EQ(D.Read("f"), "new");
  struct stat St;
  ASSERT_EQ(stat(D.Path("g").c_str(), &St), 0);
  // A mode of 0666 with the mask 027 taken off: the group loses write, others lose everything.
  EXPECT_EQ(St.st_mode & 0777, 0640u);
  TFileStream R(D.Path("f"), fmOpenRead);
  // Write reports failure by its result, where WriteBuffer raises.
  EXPECT_EQ(R.Write("x", 1), -1) << "a read-only stream must not write";
}

TEST(StreamsTest, WriteBufferOnFailingDescriptorRaises) {
  ScratchDir D;
  D.Write("ro", "");
  struct Case {
    const char* Name;
    std::string Path;
    int Flags;
    int Reason;  // the system's error, which the message names
  };
  // The first descriptor accepts writes but the device refuses the data; the second refuses
  // writing itself.
  const Case Cases[] = {
      {"device reporting a full disk", "/dev/full", O_WRONLY, ENOSPC},
      {"descriptor opened for reading", D.Path("ro"), O_RDONLY, EBADF},
  };
  for (const auto& C : Cases) {
    int Fd = open(C.Path.c_str(), C.Flags | O_CLOEXEC);
    ASSERT_GE(Fd, 0) << C.Name;
    THandleStream S(Fd);
    try {
      S.WriteBuffer("data", 4);
      ADD_FAILURE() << C.Name << ": no write error";
    } catch (const EWriteError& E) {
      EXPECT_EQ(E.Message(), std::string("Stream write error: ") + strerror(C.Reason)) << C.Name;
    }
    // The test opened the descriptor, so it closes it too.
    close(Fd);
  }
}

// Offsets beyond 32 bits: a sparse file, so no disk space is used.
TEST(StreamsTest, FileStreamHandlesOffsetsBeyondFourGiB) {
  ScratchDir D;
  // Cut to 32 bits this would be 5, so a lost upper half shows up as a wrong position or wrong
  // data.
  const int64_t Far = (INT64_C(1) << 32) + 5;
  {
    TFileStream F(D.Path("big"), fmCreate);
    // The 100 bytes after Far make Seek(-100, soEnd) below land exactly on Far.
    F.SetSize(Far + 100);
    EXPECT_EQ(F.GetSize(), Far + 100);
    EXPECT_EQ(F.Seek(Far, soBeginning), Far);
    F.WriteBuffer("far", 3);
    EXPECT_EQ(F.GetPosition(), Far + 3);
  }
  TFileStream F(D.Path("big"), fmOpenRead);
  EXPECT_EQ(F.Seek(-100, soEnd), Far);
  char Buf[3];
  F.ReadBuffer(Buf, 3);
  EXPECT_EQ(std::string(Buf, 3), "far");
}

TEST(StreamsTest, MemoryStreamFileRoundTrip) {
  ScratchDir D;
  TMemoryStream M;
  M.WriteBuffer("line 1\nline 2\n", 14);
  M.SaveToFile(D.Path("m"));
  TMemoryStream N;
  // Loading must replace this content and go back from position 5 to 0.
  N.WriteBuffer("stale", 5);
  N.LoadFromFile(D.Path("m"));
  EXPECT_EQ(N.GetPosition(), 0);
  EXPECT_EQ(std::string(N.Memory(), static_cast<size_t>(N.GetSize())), "line 1\nline 2\n");
  EXPECT_THROW(N.LoadFromFile(D.Path("missing")), EFOpenError);
}

}  // namespace
