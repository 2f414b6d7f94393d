// Tests of the large memory blocks, their vectors and stream, and their transfer to and from the clipboard.
#include "base/Exceptions.h"
#include "headless/HeadlessTest.h"
#include "platform/Clipboard.h"
#include "text/Huge.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// A block without memory has a null Base, which a std::string must not be built from, so an empty
// literal takes its place. The length is given, so NULs inside the block are kept.
std::string Bytes(const TGHandle& H) { return std::string(H.Base() ? H.Base() : "", H.Size()); }

// SetSize comes first because it may move the memory, so Base is read after it. Empty text skips
// the copy, as Base may then be null and memcpy must not be given null even for zero bytes.
void Fill(TGHandle& H, const std::string& S) {
  H.SetSize(S.size());
  if (!S.empty()) std::memcpy(H.Base(), S.data(), S.size());
}

// Gives back the exception's text, or "no exception" when Action returns normally, so a check that
// failed to raise shows up as a plain text mismatch.
template <class F>
std::string MessageOf(F&& Action) {
  try {
    Action();
  } catch (const Exception& E) {
    return E.Message();
  }
  return "no exception";
}

TEST(Huge, HandleKeepsContentsAcrossResizesAndChecksOffsets) {
  TGHandle H;
  Fill(H, "hello");
  H.SetSize(1 << 20);
  EXPECT_EQ(std::string(H.Base(), 5), "hello");
  H.SetSize(4);
  EXPECT_EQ(Bytes(H), "hell");
  EXPECT_EQ(*H.GetPointer(3), 'l');
  // In a block of 4 bytes offset 3 is the last valid one; the offset just past the end already
  // raises.
  EXPECT_EQ(MessageOf([&] { H.GetPointer(4); }), "TGHandle.GetPointer(4) Size=4");
  H.Clear();
  EXPECT_EQ(H.Base(), nullptr);
  EXPECT_EQ(MessageOf([&] { H.GetPointer(0); }), "TGHandle.GetPointer(0) Size=0");
}

TEST(Huge, AssignCopiesAndAssignAndNilTakesTheMemoryOver) {
  TGHandle A, B;
  Fill(A, "abc");
  // B starts out longer than A, so the copy must also shorten it: "abc" and not "abcer text".
  Fill(B, "longer text");
  B.Assign(&A);
  EXPECT_EQ(Bytes(B), "abc");
  B.Base()[0] = 'x';
  EXPECT_EQ(Bytes(A), "abc");

  auto* Source = new TGHandle;
  Fill(*Source, "moved");
  const char* Memory = Source->Base();
  // The pointer is taken by reference and set to null, and A then owns the memory, so the test has
  // nothing to delete. The equal Base address below shows that the bytes were not copied.
  A.AssignAndNil(Source);
  EXPECT_EQ(Source, nullptr);
  EXPECT_EQ(A.Base(), Memory);
  EXPECT_EQ(Bytes(A), "moved");
}

TEST(Huge, VectorItemSizeMustBeAPowerOfTwo) {
  // The braces matter: with parentheses the statement would declare a variable named Size instead
  // of building a vector from it.
  for (uint32_t Size : {1u, 2u, 4u, 8u, 256u, 4096u}) EXPECT_NO_THROW(TGVectorN{Size}) << Size;
  // Zero is worth its own case, since the common bit test N & (N - 1) == 0 lets it through.
  for (uint32_t Size : {0u, 3u, 6u, 12u, 255u}) EXPECT_THROW(TGVectorN{Size}, Exception) << Size;
}

TEST(Huge, VectorIndicesStartAtOffsetAndAreChecked) {
  TIntVector V(3);
  V.Offset = 2;
  // Three items from index 2 on: High is 2 + 3 - 1 = 4. Setting Offset renumbers the items and
  // leaves their count alone.
  EXPECT_EQ(V.High(), 4);
  for (int I = 2; I <= 4; ++I) EXPECT_EQ(V.Value(I), 0);
  V.SetValue(2, -7);
  V.SetValue(4, 2147483647);
  EXPECT_EQ(V.Value(2), -7);
  EXPECT_EQ(V.Value(4), 2147483647);
  // The byte offset from the first item, then the item count.
  EXPECT_EQ(MessageOf([&] { V.Value(5); }), "TGVectorN.GetPointer(12) Size=3");
  // Index 1 lies one item below Offset: (1 - 2) * 4 = -4, so the offset has to be reported with
  // its sign. Size counts the 3 items, not their 12 bytes.
  EXPECT_EQ(MessageOf([&] { V.SetValue(1, 0); }), "TGVectorN.GetPointer(-4) Size=3");
}

TEST(Huge, MoveTakesAnItemOutAndShiftsTheOthers) {
  struct TCase {
    int From, To;
    std::vector<int32_t> Expected;
  };
  // To is the index the item has at the end. For 1 -> 3, items 2 and 3 each step down one place
  // and item 1 lands at index 3, giving 0 2 3 1 4; for 3 -> 1 the items between step up instead.
  const TCase Cases[] = {
      {1, 3, {0, 2, 3, 1, 4}}, {3, 1, {0, 3, 1, 2, 4}}, {0, 4, {1, 2, 3, 4, 0}},
      {4, 0, {4, 0, 1, 2, 3}}, {2, 2, {0, 1, 2, 3, 4}},
  };
  for (const TCase& C : Cases) {
    TIntVector V(5);
    // Each value starts equal to its index, so the result reads directly as which item went where.
    for (int I = 0; I < 5; ++I) V.SetValue(I, I);
    V.Move(C.From, C.To);
    std::vector<int32_t> Got;
    for (int I = 0; I < 5; ++I) Got.push_back(V.Value(I));
    EXPECT_EQ(Got, C.Expected) << C.From << " -> " << C.To;
  }
  TIntVector V(2);
  EXPECT_EQ(MessageOf([&] { V.Move(0, 2); }), "TGVectorN.GetPointer(8) Size=2");
  TGVectorN Wide(512);
  Wide.SetCount(2);
  // Both indices are valid for two items, so this exception can come from the item size alone.
  EXPECT_EQ(MessageOf([&] { Wide.Move(0, 1); }), "TGVectorN.Move: ItemSize=512");
}

TEST(Huge, VectorAssignNeedsTheSameItemSize) {
  TIntVector Source(2);
  Source.Offset = 1;
  Source.SetValue(2, 42);
  TIntVector Same(0);
  Same.Assign(&Source);
  // Offset travels with the items; without it index 2 would not reach the 42 stored as the second
  // item.
  EXPECT_EQ(Same.Offset, 1);
  EXPECT_EQ(Same.Value(2), 42);
  TGVectorN Other(8);
  // The message names the source's item size first and the target's second.
  EXPECT_EQ(MessageOf([&] { Other.Assign(&Source); }), "TGVectorN.Assign: ItemSize: 4 <> 8");
}

TEST(Huge, StreamGrowsByAQuarterInWhole64KiB) {
  struct TStep {
    int64_t Bytes;
    int64_t Capacity;
  };
  // The steps run on one stream, so their order counts. When the end passes the capacity, the new
  // one is the larger of that end and 5/4 of the old capacity, rounded up to a multiple of 65,536.
  // In the last step 269,010 beats 245,760, and five blocks make 327,680.
  const TStep Steps[] = {
      {10, 65536},      // the first block
      {70000, 131072},  // end 70,010: 5/4 of 65,536 is 81,920, rounded up
      {9000, 131072},    // end 79,010 fits
      {60000, 196608},   // end 139,010: 5/4 of 131,072 is 163,840, rounded up
      {130000, 327680},  // end 269,010 is more than 5/4 of 196,608
  };
  THugeMemoryStream S;
  std::string Written;
  std::mt19937 Random(7);
  for (const TStep& Step : Steps) {
    std::string Chunk(Step.Bytes, '\0');
    // Random bytes make a piece lost or shifted while the block grows visible in the final
    // comparison, and the fixed seed repeats the same run.
    for (char& C : Chunk) C = static_cast<char>(Random());
    EXPECT_EQ(S.Write(Chunk.data(), Step.Bytes), Step.Bytes);
    Written += Chunk;
    EXPECT_EQ(S.Capacity(), Step.Capacity) << "after " << Written.size() << " bytes";
  }
  EXPECT_EQ(S.GetSize(), static_cast<int64_t>(Written.size()));
  EXPECT_EQ(std::string(S.Memory(), Written.size()), Written);
}

TEST(Huge, StreamSizeCapacityAndPositions) {
  THugeMemoryStream S;
  S.Write("abcdef", 6);
  // A capacity below the size cuts the size down with it, from 6 to 3; raising the capacity again
  // does not bring the size back.
  S.SetCapacity(3);
  EXPECT_EQ(S.GetSize(), 3);
  S.SetCapacity(100);
  EXPECT_EQ(S.GetSize(), 3);
  S.SetSize(5);
  // SetSize sets the capacity to exactly the new size, here down from 100, without the rounding
  // that Write applies.
  EXPECT_EQ(S.Capacity(), 5);
  // Writing beyond the end leaves zeros in the gap.
  S.Seek(7, soBeginning);
  S.Write("z", 1);
  EXPECT_EQ(std::string(S.Memory() + 5, 3), std::string("\0\0z", 3));
  char Read[4] = {};
  S.SetPosition(1);
  EXPECT_EQ(S.Read(Read, 4), 4);
  EXPECT_EQ(std::string(Read, 2), "bc");
  // The read of 4 from position 1 stopped at 5, and the size is 8 after the "z" at 7, so 3 bytes
  // are left and a short count is returned.
  EXPECT_EQ(S.Read(Read, 100), 3);
}

TEST(Huge, StreamOverAnExistingBlockAndDisconnect) {
  auto Block = std::make_unique<TGHandle>();
  Fill(*Block, "data");
  THugeMemoryStream S(std::move(Block));
  EXPECT_EQ(S.GetSize(), 4);
  // Without this seek the write could land on the text taken over rather than after it.
  S.Seek(0, soEnd);
  S.Write("!", 1);
  std::unique_ptr<TGHandle> Taken = S.Disconnect();
  EXPECT_EQ(std::string(Taken->Base(), 5), "data!");
  EXPECT_EQ(S.GetSize(), 0);
  S.Write("x", 1);
  // The byte stands first in a new block, so Disconnect also put the position back to 0.
  EXPECT_EQ(std::string(S.Memory(), 1), "x");
}

// The transfer procedures are installed for each test and the previous ones put back.
class HugeClipboard : public HeadlessTest {
protected:
  HugeClipboard() { InstallHandleClipboard(); }
  ~HugeClipboard() override {
    CopyHandleToClipboardProc = SavedCopy;
    SetHandleFromClipboardProc = SavedSet;
    CopyNulFreeTextToClipboardProc = SavedCopyNulFree;
  }
  static void Offer(const TClipboardFormat& Format, const std::string& Data) {
    TClipboardBlock B;
    // The spare byte keeps the request above zero for empty Data, where malloc may return null.
    // Size leaves it out, so just Data's bytes are offered.
    B.Data.reset(static_cast<char*>(std::malloc(Data.size() + 1)));
    B.Size = Data.size();
    std::memcpy(B.Data.get(), Data.data(), Data.size());
    Clipboard().SetBlock(Format, std::move(B));
  }
  static std::string ClipboardBytes(const TClipboardFormat& Format) {
    std::optional<TClipboardBlock> B = Clipboard().GetBlock(Format);
    return B ? std::string(B->Data.get(), B->Size) : "<none>";
  }

  // These initializers run before the constructor's body, so they hold the procedures from before
  // InstallHandleClipboard. The destructor restores them even after a test has set them to null.
  TCopyHandleToClipboard SavedCopy = CopyHandleToClipboardProc;
  TSetHandleFromClipboard SavedSet = SetHandleFromClipboardProc;
  TCopyNulFreeTextToClipboard SavedCopyNulFree = CopyNulFreeTextToClipboardProc;
};

TEST_F(HugeClipboard, CopyHandsTheBlockOverAndEmptiesIt) {
  struct TCase {
    std::string Block;
    TClipboardFormat Format;
    std::string Offered;
  };
  // Text is cut at its first NUL, so "te\0xt" offers "te", while another format goes out whole,
  // its last NUL included. The explicit lengths keep the literals from ending at their first NUL.
  const TCase Cases[] = {
      {"text", CF_PREFTEXT, "text"},
      {std::string("text\0", 5), CF_PREFTEXT, "text"},
      {std::string("te\0xt", 5), CF_PREFTEXT, "te"},
      {"", CF_PREFTEXT, ""},
      {std::string("PK\3\4\0\0x\0", 8), "application/zip", std::string("PK\3\4\0\0x\0", 8)},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Format + " " + std::to_string(C.Block.size()));
    TGHandle H;
    Fill(H, C.Block);
    H.CopyToClipboard(C.Format);
    EXPECT_EQ(H.Size(), 0u);
    EXPECT_EQ(ClipboardBytes(C.Format), C.Offered);
    // The cases share one clipboard, so a format left over from the case before would fail here.
    EXPECT_EQ(Clipboard().Formats(), std::vector<TClipboardFormat>{C.Format});
  }
}

TEST_F(HugeClipboard, ReadTextEndsInExactlyOneNulAndOtherFormatsAsTheyAre) {
  struct TCase {
    TClipboardFormat Offered;
    std::string Data;
    TClipboardFormat Asked;
    std::string Block;
  };
  const std::string Zip("PK\3\4\0x", 6);
  const TCase Cases[] = {
      {CF_PREFTEXT, "abc", CF_PREFTEXT, std::string("abc\0", 4)},
      {CF_PREFTEXT, std::string("abc\0", 4), CF_PREFTEXT, std::string("abc\0", 4)},
      {CF_PREFTEXT, "", CF_PREFTEXT, std::string(1, '\0')},
      {"image/png", "png", CF_PREFTEXT, std::string(1, '\0')},
      {"application/zip", Zip, "application/zip", Zip},
      {CF_PREFTEXT, "abc", "application/zip", ""},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Offered + " \"" + C.Data + "\" as " + C.Asked);
    Offer(C.Offered, C.Data);
    TGHandle H;
    // The old contents must be gone even when the asked format is absent: text then gives a lone
    // NUL, another format an empty block.
    Fill(H, "old contents");
    H.SetFromClipboard(C.Asked);
    EXPECT_EQ(Bytes(H), C.Block);
  }
}

TEST_F(HugeClipboard, StreamSendsOnlyItsSizeAndTakesTheWholeAnswer) {
  THugeMemoryStream S;
  S.Write("selected", 8);
  // The test means something only if the block is larger than the text, so that sending the whole
  // block would be noticed.
  ASSERT_GT(S.Capacity(), 8);
  S.CopyToClipboard(CF_PREFTEXT);
  EXPECT_EQ(Clipboard().GetAsText(), "selected");
  EXPECT_EQ(S.GetSize(), 0);

  Offer("application/zip", "zipped");
  S.Write("xy", 2);
  S.SetFromClipboard("application/zip");
  EXPECT_EQ(S.GetSize(), 6);
  EXPECT_EQ(S.GetPosition(), 0);
  EXPECT_EQ(std::string(S.Memory(), 6), "zipped");
}

// The text without a NUL in it, from streams with and without room for the NUL after it, the
// block with that room given over where it lies.
TEST_F(HugeClipboard, NulFreeTextGoesAsTheGeneralHandOffSendsIt) {
  struct TCase {
    std::string Text;
    int64_t Room;
  };
  const TCase Cases[] = {
      {"a\tb\nc d\n", 0}, {"a\tb\nc d\n", 1}, {"a\tb\nc d\n", 70000}, {"", 0}, {"", 1}, {"x", 0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE("\"" + C.Text + "\" room " + std::to_string(C.Room));
    // Indexed by NulFree: 0 holds what the general hand-off sent, 1 what the NUL-free one sent.
    std::string Sent[2];
    for (bool NulFree : {false, true}) {
      THugeMemoryStream S;
      // Reserving before the write fixes the space after the text at exactly Room bytes: 0 leaves
      // none for the NUL, 1 just enough.
      S.SetCapacity(static_cast<int64_t>(C.Text.size()) + C.Room);
      S.Write(C.Text.data(), static_cast<int64_t>(C.Text.size()));
      if (NulFree) S.CopyNulFreeTextToClipboard();
      else S.CopyToClipboard(CF_PREFTEXT);
      EXPECT_EQ(S.GetSize(), 0);
      Sent[NulFree] = ClipboardBytes(CF_PREFTEXT);
    }
    EXPECT_EQ(Sent[0], C.Text);
    EXPECT_EQ(Sent[1], C.Text);
  }
}

TEST_F(HugeClipboard, TextWithRoomForItsNulIsNotMoved) {
  // With no procedure to take the block, it stays in the stream, where its address and its NUL can
  // be examined.
  CopyHandleToClipboardProc = nullptr;
  CopyNulFreeTextToClipboardProc = nullptr;
  for (bool NulFree : {false, true}) {
    SCOPED_TRACE(NulFree ? "NUL-free" : "general");
    THugeMemoryStream S;
    S.SetCapacity(1 << 20);
    S.Write("list\n", 5);
    // Six bytes hold the five of text and the NUL. The address is noted after this call, since
    // changing the capacity may itself move the block.
    S.SetCapacity(6);
    const char* Before = S.Memory();
    if (NulFree) S.CopyNulFreeTextToClipboard();
    else S.CopyToClipboard(CF_PREFTEXT);
    EXPECT_EQ(S.Memory(), Before);
    EXPECT_EQ(std::string(S.Memory(), 6), std::string("list\n\0", 6));
    // The NUL lies beyond the size and is not counted as text.
    EXPECT_EQ(S.GetSize(), 5);
  }
}

TEST_F(HugeClipboard, NothingMovesWithoutTheTransferInstalled) {
  CopyHandleToClipboardProc = nullptr;
  SetHandleFromClipboardProc = nullptr;
  CopyNulFreeTextToClipboardProc = nullptr;
  // Offer writes to the clipboard directly, so it works without the procedures, and the last check
  // can show that neither hand-off replaced this text.
  Offer(CF_PREFTEXT, "kept");
  TGHandle H;
  Fill(H, "mine");
  H.CopyToClipboard(CF_PREFTEXT);
  EXPECT_EQ(Bytes(H), "mine");
  H.SetFromClipboard(CF_PREFTEXT);
  EXPECT_EQ(Bytes(H), "mine");
  THugeMemoryStream S;
  S.Write("ours", 4);
  S.CopyNulFreeTextToClipboard();
  EXPECT_EQ(std::string(S.Memory(), static_cast<size_t>(S.GetSize())), "ours");
  EXPECT_EQ(Clipboard().GetAsText(), "kept");
}

}  // namespace
