// TLogFeed: pieces of a byte stream become log lines, the unfinished last line shown and
// completed, every byte but the line feed kept.
#include "text/LogFeed.h"
#include "text/LogFixture.h"

using namespace std::string_literals;

namespace {

struct TFeedCase {
  const char* Name;
  std::vector<std::string> Pieces;
  std::vector<std::string> Shown;     // after the last piece
  std::vector<std::string> Finished;  // after the end of the stream
};

const TFeedCase FeedCases[] = {
    {"WholeLines", {"a\nb\n"}, {"a", "b"}, {"a", "b"}},
    {"PartialLineShownThenCompleted", {"ab", "c\nd"}, {"abc", "d"}, {"abc", "d"}},
    {"LineFeedAlone", {"x", "\n", "\n"}, {"x", ""}, {"x", ""}},
    {"BytesKeptAsTheyCame", {"nul\0in\n"s, "cr\r\n\xff\xfe\nlone\rcr"}, {"nul\0in"s, "cr\r", "\xff\xfe", "lone\rcr"},
     {"nul\0in"s, "cr\r", "\xff\xfe", "lone\rcr"}},
    {"EmptyPiecesChangeNothing", {"", "a", ""}, {"a"}, {"a"}},
};

class LogFeedCases : public LogFixture, public ::testing::WithParamInterface<TFeedCase> {};

TEST_P(LogFeedCases, Lines) {
  TLogFeed Feed(*Log);
  for (const std::string& Piece : GetParam().Pieces) Feed.Feed(Piece);
  EXPECT_EQ(LinesNow(), GetParam().Shown);
  Feed.Finish();
  EXPECT_EQ(LinesNow(), GetParam().Finished);
}

INSTANTIATE_TEST_SUITE_P(Log, LogFeedCases, ::testing::ValuesIn(FeedCases),
                         [](const auto& Info) { return std::string(Info.param.Name); });

class LogFeedTest : public LogFixture {};

TEST_F(LogFeedTest, HugeLineWithoutLineFeedKeepsEveryByte) {
  TLogFeed Feed(*Log);
  std::string Expected;
  for (int I = 0; I < 3000; ++I) {
    std::string Piece(1000, static_cast<char>('a' + I % 26));
    Expected += Piece;
    Feed.Feed(Piece);
    ASSERT_EQ(Log->Lines().Count(), 1);
  }
  Feed.Feed("\nnext");
  Feed.Finish();
  EXPECT_EQ(LinesNow(), (std::vector<std::string>{Expected, "next"}));
}

// A prompt without its line feed, then the echo of the line entered at it: the prompt stays as
// shown, and the output that follows starts below the echo.
TEST_F(LogFeedTest, EchoAfterAPromptIsKept) {
  TLogFeed Feed(*Log);
  Feed.Feed("$ ");
  Log->Add("ls");
  Feed.Feed("file1\n$ ");
  Log->Add("exit");
  Feed.Finish();
  EXPECT_EQ(LinesNow(), (std::vector<std::string>{"$ ", "ls", "file1", "$ ", "exit"}));
}

}  // namespace
