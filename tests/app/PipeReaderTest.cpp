// How much a turn of the loop reads of a descriptor that always has more.
#include "app/PipeReader.h"
#include "headless/HeadlessTest.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int64_t Piece = 1 << 20;

class PipeReaderTest : public HeadlessTest {
protected:
  // A descriptor that is always ready until its Bytes have been read.
  static TFd Source(int64_t Bytes) {
    TFd Fd(memfd_create("pipe-reader-test", 0));
    std::string Data(static_cast<size_t>(Bytes), 'x');
    EXPECT_EQ(write(Fd.Get(), Data.data(), Data.size()), Bytes);
    lseek(Fd.Get(), 0, SEEK_SET);
    return Fd;
  }
};

// Keys wait for one piece at most; without them a turn goes on, so that fewer turns (each
// followed by a repaint) are needed. The turn's time bound keeps the second case loose: more
// than one piece, not all of them.
TEST_F(PipeReaderTest, ATurnEndsAfterOnePieceWhenTheWindowHasEventsWaiting) {
  const int64_t Size = 5 * Piece + 100;
  bool Ended = false;
  TPipeReader Reader(Source(Size), [](std::string_view) {}, [&](const std::string& Error) {
    EXPECT_EQ(Error, "");
    Ended = true;
  });

  WS.SetWindowEventsPending(true);
  ASSERT_TRUE(WS.ServeHandles(0));
  EXPECT_EQ(Reader.BytesRead(), Piece);
  ASSERT_TRUE(WS.ServeHandles(0));
  EXPECT_EQ(Reader.BytesRead(), 2 * Piece);

  WS.SetWindowEventsPending(false);
  ASSERT_TRUE(WS.ServeHandles(0));
  EXPECT_GT(Reader.BytesRead(), 3 * Piece);
  while (!Ended && WS.ServeHandles(0)) {
  }
  EXPECT_TRUE(Ended);
  EXPECT_EQ(Reader.BytesRead(), Size);
}

}  // namespace
