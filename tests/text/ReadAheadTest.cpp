// Loading from a stream read at positions on several threads: the pieces reach the owner in
// order however the helpers finish, a stream that ends early or goes on past its size is read as
// a plain stream would be, and an error or a cancel stops the helpers before the block goes.
#include "base/Exceptions.h"
#include "base/Streams.h"
#include "base/SysUtils.h"
#include "store/HugePages.h"
#include "store/LineArray.h"
#include "store/ReadAhead.h"
#include "store/TextBlock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int64_t Piece = TReadAhead::Piece;

// A file's text read at positions, from any thread; reads take a random short while, so that
// helpers finish their pieces out of order. It may say it is shorter than its text (it grew),
// end early (it was cut short meanwhile), or fail a read that reaches FailAt.
class TPositionedText : public TStringStream {
public:
  explicit TPositionedText(const std::string& Text) : TStringStream(Text), FSaid(static_cast<int64_t>(Text.size())), FText(Text) {}
  bool CanReadAt() override { return true; }
  int64_t ReadAt(void* Buffer, int64_t Count, int64_t Offset) override {
    ++Reads;
    thread_local std::mt19937 Rng(std::hash<std::thread::id>()(std::this_thread::get_id()));
    std::this_thread::sleep_for(std::chrono::microseconds(Rng() % 2000));
    if (FailAt >= 0 && Offset <= FailAt && FailAt < Offset + Count) {
      errno = EIO;
      return -1;
    }
    const int64_t End = std::min<int64_t>(Count, std::min(EndAt, static_cast<int64_t>(FText.size())) - Offset);
    if (End <= 0) return 0;
    FText.copy(static_cast<char*>(Buffer), static_cast<size_t>(End), static_cast<size_t>(Offset));
    return End;
  }
  void Skip(int64_t Count) override {
    Skipped.push_back(Count);
    TStringStream::Skip(Count);
    if (OnSkip) OnSkip();
  }
  int64_t GetSize() override { return FSaid; }

  int64_t FSaid;
  int64_t EndAt = INT64_MAX;
  int64_t FailAt = -1;
  std::atomic<int> Reads{0};
  std::vector<int64_t> Skipped;  // on the loading thread only
  std::function<void()> OnSkip;

private:
  const std::string FText;
};

// Numbered lines up to about Size bytes, with CR LF breaks now and then, one of them split
// across the first piece boundary.
std::string Sample(int64_t Size) {
  std::string Text;
  for (int I = 0; static_cast<int64_t>(Text.size()) < Size; ++I) {
    if (static_cast<int64_t>(Text.size()) + 40 > Piece && static_cast<int64_t>(Text.size()) < Piece) {
      Text.append(static_cast<size_t>(Piece - 1 - static_cast<int64_t>(Text.size())), 'p');
      Text += "\r\n";
      continue;
    }
    Text += "line " + std::to_string(I) + (I % 7 == 0 ? "\r\n" : "\n");
  }
  return Text;
}

std::vector<std::string> LoadedLines(TStream& Stream, TTextForm* Form = nullptr) {
  TLineArray Lines;
  TTextForm F = Lines.Load(Stream);
  if (Form) *Form = F;
  std::vector<std::string> R;
  for (int32_t I = 0; I < Lines.Count(); ++I) R.emplace_back(Lines.View(I));
  return R;
}

TEST(ReadAhead, PiecesReachTheOwnerInOrderWhateverOrderTheyArriveIn) {
  for (int64_t Size : {2 * Piece, 2 * Piece + 1, 5 * Piece - 1, 7 * Piece + 12345}) {
    SCOPED_TRACE(Size);
    const std::string Text = Sample(Size);
    TPositionedText Stream(Text);
    int64_t Seen = 0;
    TTextBlock Block = TTextBlock::ReadFrom(Stream, [&](const char* Data, int64_t SoFar, bool AtEnd) {
      ASSERT_GE(SoFar, Seen);
      ASSERT_EQ(std::string_view(Data, static_cast<size_t>(SoFar)), std::string_view(Text).substr(0, static_cast<size_t>(SoFar)));
      if (!AtEnd) {
        ASSERT_EQ(Stream.GetPosition(), SoFar) << "the position follows the pieces taken";
      }
      Seen = SoFar;
    });
    EXPECT_EQ(Block.Size(), static_cast<int64_t>(Text.size()));
    EXPECT_EQ(Stream.GetPosition(), static_cast<int64_t>(Text.size()));
    EXPECT_GT(Stream.Reads, 0) << "read at positions";
    int64_t Skipped = 0;
    for (int64_t S : Stream.Skipped) Skipped += S;
    EXPECT_EQ(Skipped, static_cast<int64_t>(Text.size()));
  }
}

// Whatever way the bytes come, the lines are those of a plain stream of the same text.
TEST(ReadAhead, LinesAreThoseOfAPlainStream) {
  // The byte-order mark takes the place of the first bytes, so a CR LF still straddles a piece end.
  const std::string Text = "\xEF\xBB\xBF" + Sample(6 * Piece).substr(3) + "last line";
  struct TCase {
    const char* Name;
    int64_t Said;   // the size the stream tells
    int64_t EndAt;  // where its reads end
  } Cases[] = {
      {"as said", static_cast<int64_t>(Text.size()), INT64_MAX},
      {"longer than it said", 3 * Piece + 5, INT64_MAX},
      {"cut short while read", static_cast<int64_t>(Text.size()), 4 * Piece + 77},
      {"cut short at a piece's end", static_cast<int64_t>(Text.size()), 3 * Piece},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string Read = Text.substr(0, static_cast<size_t>(std::min<int64_t>(C.EndAt, static_cast<int64_t>(Text.size()))));
    TStringStream Plain(Read);
    TTextForm PlainForm, Form;
    const std::vector<std::string> Expected = LoadedLines(Plain, &PlainForm);
    TPositionedText Stream(Text);
    Stream.FSaid = C.Said;
    Stream.EndAt = C.EndAt;
    EXPECT_EQ(LoadedLines(Stream, &Form), Expected);
    EXPECT_TRUE(Form.ByteOrderMark);
    EXPECT_EQ(Form.FirstBreak, PlainForm.FirstBreak);
  }
}

// Each piece's pages are mapped in before it is read; a file cut short while it loads leaves
// the block's room beyond its end unmapped, but for the pieces in flight when its end was met.
TEST(ReadAhead, AFileCutShortLeavesTheRoomBeyondItsEndUnmapped) {
  const std::string Text = Sample(2 * Piece).substr(0, 2 * Piece);
  TPositionedText Stream(Text);
  Stream.FSaid = 64 * Piece;
  TTextBlock Block = TTextBlock::ReadFrom(Stream, [](const char*, int64_t, bool) {});
  ASSERT_EQ(Block.Size(), 2 * Piece);
  const auto Page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> In(size_t(62 * Piece) / Page);
  ASSERT_EQ(mincore(const_cast<char*>(Block.Data() + 2 * Piece), size_t(62 * Piece), In.data()), 0);
  size_t Resident = 0;
  for (unsigned char C : In) Resident += C & 1;
  EXPECT_LE(Resident * Page, size_t(TReadAhead::Helpers() + 1) * Piece);
}

// The kernel's flags of the mapping that holds Address, as /proc/self/smaps gives them.
std::string MappingFlags(const void* Address) {
  std::ifstream Smaps("/proc/self/smaps");
  const auto At = reinterpret_cast<uintptr_t>(Address);
  bool Inside = false;
  for (std::string Line; std::getline(Smaps, Line);) {
    const std::string First = Line.substr(0, Line.find(' '));
    uintptr_t From = 0, To = 0;
    if (First.back() != ':' && std::sscanf(First.c_str(), "%lx-%lx", &From, &To) == 2) Inside = From <= At && At < To;
    else if (Inside && First == "VmFlags:") return Line;
  }
  return "";
}

// The frame a text ends in is mostly room: in small pages it maps in only what the text fills,
// where a huge page would take the whole frame.
TEST(ReadAhead, TheFrameATextEndsInTakesSmallPages) {
  if (!HugePagesOffered()) GTEST_SKIP() << "no huge pages to avoid";
  const std::string Text = Sample(4 * Piece + Piece / 8);
  TPositionedText Stream(Text);
  TTextBlock Block = TTextBlock::ReadFrom(Stream, [](const char*, int64_t, bool) {});
  ASSERT_EQ(Block.Size(), static_cast<int64_t>(Text.size()));
  EXPECT_NE(MappingFlags(Block.Data() + 4 * Piece + Piece / 2).find(" nh"), std::string::npos);
}

// A failed read, or an owner that stops (a cancelled load), ends the load with no helper left
// writing into the freed block.
TEST(ReadAhead, AnErrorOrAStopEndsTheLoadWithTheHelpersStopped) {
  const std::string Text = Sample(9 * Piece);
  for (bool Cancel : {false, true}) {
    SCOPED_TRACE(Cancel ? "cancelled" : "read error");
    TPositionedText Stream(Text);
    if (Cancel) {
      Stream.OnSkip = [&] {
        if (Stream.Skipped.size() == 2) throw EAbort();
      };
    } else {
      Stream.FailAt = 4 * Piece + 10;
    }
    TLineArray Lines;
    if (Cancel) {
      EXPECT_THROW(Lines.Load(Stream), EAbort);
    } else {
      try {
        Lines.Load(Stream);
        ADD_FAILURE() << "no error";
      } catch (const EReadError& E) {
        EXPECT_EQ(std::string(E.what()), "Stream read error: " + SysErrorMessage(EIO));
      }
      EXPECT_EQ(Stream.GetPosition(), 4 * Piece) << "the pieces before the failed one were taken";
    }
    EXPECT_EQ(Lines.Count(), 0);
    const int Reads = Stream.Reads;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Stream.Reads, Reads) << "a helper still reads";
  }
}

}  // namespace
