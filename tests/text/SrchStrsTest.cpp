// The search engine: a table of searches through its entry point, the compiled table of a known
// pattern, the stream primitives at the text's edges, and seeded random searches checked against
// a plain search over the joined text.
#include "base/Streams.h"
#include "platform/Strings.h"
#include "text/CharPositions.h"
#include "text/SrchStrs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// Runs the search on string lists and compares the result, the match and the moved position with
// expected values. A text is treated as one stream of bytes in which each line is followed by a
// line break, and positions are a byte column and a line. Fixed tables cover the edges, and direct
// calls cover the shift table and the stream helpers. The random test then builds a text, computes
// the answer with a slow search of the joined string, and expects SearchStrings to agree on added,
// loaded and partly replaced lines.
std::unique_ptr<TStringList> LinesOf(const std::vector<std::string>& Lines) {
  auto L = std::make_unique<TStringList>();
  for (const std::string& S : Lines) L->Add(S);
  return L;
}

// "D" forwards (else backwards), "C" match case, "W" whole word.
TFindOptions OptionsOf(std::string_view Flags) {
  // A U in the flags has no effect of its own; leaving out the D is what makes the search go
  // backwards.
  TFindOptions O;
  if (Flags.find('D') != std::string_view::npos) O.Include(frDown);
  if (Flags.find('C') != std::string_view::npos) O.Include(frMatchCase);
  if (Flags.find('W') != std::string_view::npos) O.Include(frWholeWord);
  return O;
}

struct TSearchCase {
  const char* Name;
  std::vector<std::string> Lines;
  TElementPoint Start;
  const char* Flags;
  // A std::string, not a char pointer, because a pattern may hold NUL bytes; those cases pass the
  // length explicitly.
  std::string Pattern;
  bool Found;
  TElementRect Match;  // when found
  // After a match this is its end going forwards and its start going backwards, so the next search
  // can go on from there. After a failed search it is the start, unchanged.
  TElementPoint P;     // after the search
};

TEST(SrchStrs, SearchesFindWhatTheTableSays) {
  // Short names for the two helper functions, for use inside the table. Their columns are bytes,
  // so a letter of two bytes is two columns wide.
  const auto R = ElementRect;
  const auto P = ElementPoint;
  // Forwards, a match may begin at the start position; backwards, it must end there or earlier, so
  // from 6 in "cat cat cat" the match at 4 to 7 is passed over for the one at 0. Whole word looks
  // only at the bytes just outside the match, which is why "-aa" counts as a word. The literal
  // "\xc3\xa9" is kept apart from "cat" because a hex escape would take the c and a as further
  // digits.
  const TSearchCase Cases[] = {
      {"a pattern ending in a line break spans two lines", {"ab", "b"}, P(0, 0), "D", "b\n", true, R(1, 0, 0, 1), P(0, 1)},
      {"a line break last matches after the last line", {"ab", "xb"}, P(0, 1), "D", "b\n", true, R(1, 1, 0, 2), P(0, 2)},
      {"a pattern across a line break", {"one", "two"}, P(0, 0), "DC", "ne\ntw", true, R(1, 0, 2, 1), P(2, 1)},
      {"carriage returns in the pattern are ignored", {"one", "two"}, P(0, 0), "D", "e\r\nt", true, R(2, 0, 1, 1), P(1, 1)},
      {"ignoring case, ABC finds aBc", {"xaBc"}, P(0, 0), "D", "ABC", true, R(1, 0, 4, 0), P(4, 0)},
      {"matching case, ABC misses aBc", {"xaBc"}, P(0, 0), "DC", "ABC", false, {}, P(0, 0)},
      {"bytes from 128 up are never folded", {"\xc3\x89t\xc3\xa9"}, P(0, 0), "D", "\xc3\xa9", true, R(3, 0, 5, 0), P(5, 0)},
      {"an upper-case pattern byte from 128 up matches itself only", {"\xc3\xa9\xc3\x89"}, P(0, 0), "D", "\xc3\x89", true, R(2, 0, 4, 0), P(4, 0)},
      {"the first match at or after the start", {"cat cat cat"}, P(1, 0), "D", "cat", true, R(4, 0, 7, 0), P(7, 0)},
      {"a match starting at the start", {"cat cat"}, P(4, 0), "D", "cat", true, R(4, 0, 7, 0), P(7, 0)},
      {"whole word skips concat and cats", {"concat cats cat"}, P(0, 0), "DW", "cat", true, R(12, 0, 15, 0), P(15, 0)},
      {"whole word at the very start of the text", {"cat."}, P(0, 0), "DW", "cat", true, R(0, 0, 3, 0), P(3, 0)},
      {"whole word at the very end of the text", {"x", "a cat"}, P(0, 0), "UW", "cat", false, {}, P(0, 0)},
      {"whole word at the end, backwards from the end", {"x", "a cat"}, P(0, 2), "UW", "cat", true, R(2, 1, 5, 1), P(2, 1)},
      {"a line break is a word boundary", {"cat", "cat"}, P(1, 0), "DW", "cat", true, R(0, 1, 3, 1), P(3, 1)},
      {"digits and _ join a word", {"cat1 _cat cat"}, P(0, 0), "DW", "cat", true, R(10, 0, 13, 0), P(13, 0)},
      {"bytes from 128 up join a word", {"\xc3\xa9" "cat cat"}, P(0, 0), "DW", "cat", true, R(6, 0, 9, 0), P(9, 0)},
      {"a word after a rejected one next to it", {"b.-aa"}, P(1, 0), "DW", "-aa", true, R(2, 0, 5, 0), P(5, 0)},
      {"the same, backwards", {"aa-.b"}, P(4, 0), "UW", "aa-", true, R(0, 0, 3, 0), P(0, 0)},
      {"backwards from the middle finds the match ending before it", {"cat cat cat"}, P(6, 0), "U", "cat", true, R(0, 0, 3, 0), P(0, 0)},
      {"backwards, a match ending at the start counts", {"cat cat cat"}, P(7, 0), "U", "cat", true, R(4, 0, 7, 0), P(4, 0)},
      {"backwards across a line break", {"one", "two"}, P(0, 2), "U", "e\nt", true, R(2, 0, 1, 1), P(2, 0)},
      {"backwards ignoring case", {"Cat cat"}, P(3, 0), "U", "CAT", true, R(0, 0, 3, 0), P(0, 0)},
      {"forwards from the end of the last line finds nothing", {"ab"}, P(2, 0), "D", "\n", false, {}, P(2, 0)},
      {"forwards past the last line finds nothing", {"ab"}, P(0, 1), "D", "a", false, {}, P(0, 1)},
      {"a pattern longer than the text", {"ab"}, P(0, 0), "D", "abcdef", false, {}, P(0, 0)},
      {"a pattern longer than what is left", {"abc"}, P(1, 0), "D", "abc", false, {}, P(1, 0)},
      {"backwards, longer than what lies before", {"abc"}, P(2, 0), "U", "abc", false, {}, P(2, 0)},
      {"nothing after the last line break", {"a"}, P(0, 0), "D", "\n\n", false, {}, P(0, 0)},
      {"an empty pattern is found where it starts", {"ab"}, P(1, 0), "D", "", true, R(1, 0, 1, 0), P(1, 0)},
      {"a pattern of carriage returns is empty", {"ab"}, P(1, 0), "U", "\r\r", true, R(1, 0, 1, 0), P(1, 0)},
      {"line breaks only", {"a", "", "b"}, P(0, 0), "D", "\n\n", true, R(1, 0, 0, 2), P(0, 2)},
      {"NUL bytes in text and pattern", {std::string("a\0b", 3)}, P(0, 0), "DC", std::string("\0b", 2), true, R(1, 0, 3, 0), P(3, 0)},
      {"invalid UTF-8 is bytes like any other", {"\xff\xfe\x80"}, P(0, 0), "D", "\xfe\x80", true, R(1, 0, 3, 0), P(3, 0)},
      {"an empty text", {}, P(0, 0), "D", "a", false, {}, P(0, 0)},
      {"an empty text backwards", {}, P(0, 0), "U", "a", false, {}, P(0, 0)},
      {"a start beyond its line's end counts as the line's end", {"ab", "ab"}, P(9, 0), "D", "a", true, R(0, 1, 1, 1), P(1, 1)},
  };
  for (const TSearchCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    auto Lines = LinesOf(C.Lines);
    // A copy, since the search moves the position it is given and the table is const.
    TElementPoint Pos = C.Start;
    TElementRect Found{};
    const bool Result = SearchStrings(*Lines, Pos, OptionsOf(C.Flags), C.Pattern, Found);
    EXPECT_EQ(Result, C.Found);
    // The match rectangle is compared only after a success; nothing is expected of it otherwise.
    if (C.Found) {
      EXPECT_EQ(Found, C.Match);
    }
    EXPECT_EQ(Pos, C.P);
  }
}

TEST(SrchStrs, TheTableShiftsByDistanceToTheEnd) {
  const TDelta D = MakeDelta("abcab", true);
  // Patlen is the index of the last byte, not the length: 4 for five bytes.
  EXPECT_EQ(D.Patlen, 4);
  // The shift is the distance from a byte's last occurrence to the end of the pattern. For "abcab"
  // the last a is at 3, so 4 - 3 = 1, b is last and gives 0, and c gives 2. A byte that is not in
  // the pattern shifts by the full length, 5.
  EXPECT_EQ(D.Delta['a'], 1);
  EXPECT_EQ(D.Delta['b'], 0);
  EXPECT_EQ(D.Delta['c'], 2);
  EXPECT_EQ(D.Delta['z'], 5);
  EXPECT_EQ(D.Jump, 7);
  // Ignoring case the pattern is lower-cased and capitals shift as their small letters.
  const TDelta I = MakeDelta("AbC", false);
  EXPECT_EQ(I.Patrn, "abc");
  EXPECT_EQ(I.Delta['A'], 2);
  EXPECT_EQ(I.Delta['c'], 0);
  EXPECT_EQ(I.Delta['C'], 0);
}

TEST(SrchStrs, StreamPrimitivesStayInsideTheText) {
  auto List = LinesOf({"ab", "c"});
  const TStringList& Lines = *List;
  TElementPoint P = ElementPoint(1, 0);
  // The result tells whether the move ran off the text, so false is the normal case. The stream is
  // a, b, line break, c, line break: from offset 1, two steps reach c at 0,1 and two more reach
  // the end at 0,2. A move that would leave the text returns true and keeps the position.
  EXPECT_FALSE(MoveLocalPoint(2, Lines, P));
  EXPECT_EQ(P, ElementPoint(0, 1));
  EXPECT_FALSE(MoveLocalPoint(2, Lines, P));
  EXPECT_EQ(P, ElementPoint(0, 2)) << "the end of the text is a place";
  EXPECT_TRUE(MoveLocalPoint(1, Lines, P));
  EXPECT_EQ(P, ElementPoint(0, 2));
  EXPECT_FALSE(MoveLocalPoint(-5, Lines, P));
  EXPECT_EQ(P, ElementPoint(0, 0));
  EXPECT_TRUE(MoveLocalPoint(-1, Lines, P));

  P = ElementPoint(2, 0);
  EXPECT_EQ(NextCh(Lines, P, true), '\n');
  EXPECT_EQ(P, ElementPoint(0, 1));
  EXPECT_EQ(NextCh(Lines, P, true), 'c');
  P = ElementPoint(0, 0);
  // Going backwards the byte before the position is read. Before the start of the text there is
  // none: a line break is returned and the line becomes -1, which a caller has to check.
  EXPECT_EQ(NextCh(Lines, P, false), '\n');
  EXPECT_EQ(P.Y, -1);

  P = ElementPoint(0, 0);
  // Returns the number of bytes matched and moves the position past them. When the pattern does
  // not fit, it returns 0 and the position stays.
  EXPECT_EQ(LitEQ("ab\nc\n", Lines, P, OptionsOf("DC")), 5);
  EXPECT_EQ(P, ElementPoint(0, 2));
  P = ElementPoint(0, 1);
  EXPECT_EQ(LitEQ("c\n\n", Lines, P, OptionsOf("DC")), 0) << "no byte after the end of the text";
  EXPECT_EQ(P, ElementPoint(0, 1));
  // Only one byte lies before 1,0, so two cannot match.
  P = ElementPoint(1, 0);
  EXPECT_EQ(LitEQ("a\n", Lines, P, OptionsOf("U")), 0) << "no byte before the start of the text";

  EXPECT_TRUE(Eq('A', 'a', false));
  EXPECT_FALSE(Eq('A', 'a', true));
  // Only the first argument is folded. The second must already be in lower case, the form in which
  // MakeDelta leaves a pattern when case is ignored.
  EXPECT_FALSE(Eq('a', 'A', false));
}

// Every match in the joined text, checked byte by byte.
class TReference {
public:
  explicit TReference(const std::vector<std::string>& Lines) {
    for (const std::string& L : Lines) {
      // Each line start is the stream length so far. For "ab" and "c" the stream is "ab\nc\n" and
      // Starts becomes 0, 3, 5.
      Starts.push_back(static_cast<int64_t>(Stream.size()));
      Stream += L + '\n';
    }
    // One entry more than there are lines, so that the place after the last line has an offset
    // too, even in an empty text.
    Starts.push_back(static_cast<int64_t>(Stream.size()));
  }
  // No check of its own: Y may be at most the line count, and X must lie within the line or at its
  // end.
  int64_t Offset(TElementPoint P) const { return Starts[P.Y] + P.X.V; }
  TElementPoint Point(int64_t O) const {
    // Finds the last line starting at or before O, so a line break belongs to the line it ends:
    // with starts 0, 3, 5, offset 2 gives 2,0 and offset 3 gives 0,1.
    int32_t Y = 0;
    while (Y + 1 < static_cast<int32_t>(Starts.size()) - 1 && Starts[Y + 1] <= O) ++Y;
    // The end of the stream is not in a line; it becomes column 0 of the line after the last, as
    // the search reports it.
    if (O == static_cast<int64_t>(Stream.size())) return ElementPoint(0, static_cast<int32_t>(Starts.size()) - 1);
    return ElementPoint(static_cast<int32_t>(O - Starts[Y]), Y);
  }
  bool MatchesAt(int64_t S, const std::string& Pat, TFindOptions O) const {
    // Checked before any byte is read, so callers may try starts near or outside the edges.
    if (S < 0 || S + static_cast<int64_t>(Pat.size()) > static_cast<int64_t>(Stream.size())) return false;
    for (size_t I = 0; I < Pat.size(); ++I) {
      // Unsigned, so that bytes from 128 up compare as large values and are not folded as letters.
      unsigned char T = Stream[S + I], C = Pat[I];
      if (!O.Contains(frMatchCase)) {
        T = static_cast<unsigned char>(T >= 'A' && T <= 'Z' ? T + 32 : T);
        C = static_cast<unsigned char>(C >= 'A' && C <= 'Z' ? C + 32 : C);
      }
      if (T != C) return false;
    }
    if (!O.Contains(frWholeWord)) return true;
    // The parameter must be unsigned char: isalnum is undefined for negative values other than
    // EOF.
    auto Word = [](unsigned char B) { return std::isalnum(B) || B == '_' || B >= 128; };
    const int64_t E = S + static_cast<int64_t>(Pat.size());
    // The start and the end of the text count as word boundaries, so a missing neighbour never
    // rejects a match.
    return !(S > 0 && Word(Stream[S - 1])) && !(E < static_cast<int64_t>(Stream.size()) && Word(Stream[E]));
  }
  // The start of the match a search from Offset finds.
  std::optional<int64_t> Search(int64_t From, const std::string& Pat, TFindOptions O) const {
    // Signed sizes, because From - M is negative when the pattern is longer than what lies before
    // it; the backward loop then does not run.
    const int64_t M = static_cast<int64_t>(Pat.size()), N = static_cast<int64_t>(Stream.size());
    if (O.Contains(frDown)) {
      // From the last line break onwards a forward search finds nothing, not even that line break,
      // as in the table case for "ab" started at 2,0.
      if (From >= N - 1) return std::nullopt;
      for (int64_t S = From; S + M <= N; ++S)
        if (MatchesAt(S, Pat, O)) return S;
    } else {
      // The first start tried is the one whose match ends exactly at From: from 7 with "cat" that
      // is 4.
      for (int64_t S = From - M; S >= 0; --S)
        if (MatchesAt(S, Pat, O)) return S;
    }
    return std::nullopt;
  }

  std::string Stream;
  std::vector<int64_t> Starts;
};

// Loaded lines lie one after another in one block, which the scan reads as a piece; a line put
// afterwards is a copy of its own that breaks the piece.
std::unique_ptr<TStringList> LoadedLinesOf(const std::vector<std::string>& Lines, bool PutSome) {
  std::string Text;
  // Each line gets its line break, the last one too, so the loaded list has the same lines as the
  // vector.
  for (const std::string& S : Lines) Text += S + '\n';
  auto L = std::make_unique<TStringList>();
  TStringStream Stream(Text);
  L->LoadFromStream(Stream);
  // Puts every third line back with the same text; the contents stay equal, so the expected
  // answers do not change.
  if (PutSome)
    for (int32_t I = 0; I < L->Count(); I += 3) L->Put(I, L->Get(I));
  return L;
}

TEST(SrchStrs, RandomSearchesAgreeWithAPlainSearchOfTheJoinedText) {
  // A fixed seed makes a failing round repeatable with the same standard library; the distribution
  // below may give other numbers with another one.
  std::mt19937 Rng(20261214);
  const std::string Alphabet = "aAbB -\n_1\xc3";
  // Both ends are included, and Max must not be negative, so it is never called with the size of
  // an empty string less one.
  auto Pick = [&](int32_t Max) { return std::uniform_int_distribution<int32_t>(0, Max)(Rng); };
  // The round number picks the kind by 3, many lines by 4 and long lines by 5. These share no
  // factor, so every combination comes up within 60 rounds: round 59 has partly put lines, up to
  // 60 of them, and long ones.
  for (int Round = 0; Round < 10000; ++Round) {
    // Added lines, loaded lines, and loaded lines of which some were put; long texts cross the
    // pieces the scan reads.
    const int Kind = Round % 3;
    // Some long lines and long patterns, taken from the text in another letter case, for the
    // places where many starts are compared at once.
    const bool Long = Round % 5 == 4;
    // May be 0, which tests the empty text as well.
    std::vector<std::string> Lines(static_cast<size_t>(Pick(Round % 4 == 3 ? 60 : 4)));
    for (std::string& L : Lines)
      for (int I = Pick(Long ? 90 : 12); I > 0; --I) {
        char C = Alphabet[Pick(static_cast<int32_t>(Alphabet.size()) - 1)];
        // A line cannot hold a line break, so it is replaced here; patterns may still contain one.
        L += C == '\n' ? 'a' : C;
      }
    std::string Pat;
    const std::string Joined = TReference(Lines).Stream;
    // Without the check for an empty text, Pick would get -1 below.
    if (Long && !Joined.empty()) {
      const int32_t At = Pick(static_cast<int32_t>(Joined.size()) - 1);
      // From 1 to 41 bytes, fewer at the end of the text, since substr stops there. The piece may
      // run across line breaks.
      Pat = Joined.substr(static_cast<size_t>(At), static_cast<size_t>(1 + Pick(40)));
      for (char& C : Pat)
        if (Pick(3) == 0) C = static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
    } else {
      // From 1 to 4 bytes, never empty; the empty pattern is left to the table.
      for (int I = 1 + Pick(3); I > 0; --I) Pat += Alphabet[Pick(static_cast<int32_t>(Alphabet.size()) - 1)];
    }
    const TFindOptions O =
        OptionsOf(std::string(Pick(1) ? "D" : "U") + (Pick(1) ? "C" : "") + (Pick(1) ? "W" : ""));
    auto List = Kind == 0 ? LinesOf(Lines) : LoadedLinesOf(Lines, Kind == 2);
    TReference Ref(Lines);
    // May equal the line count, which is the end of the text; only column 0 exists there.
    const int32_t Y = Pick(static_cast<int32_t>(Lines.size()));
    const int32_t X = Y < static_cast<int32_t>(Lines.size()) ? Pick(static_cast<int32_t>(Lines[Y].size())) : 0;
    TElementPoint P = ElementPoint(X, Y);
    // Must be taken before the search, which moves P.
    const int64_t From = Ref.Offset(P);
    TElementRect Found{};
    const bool Result = SearchStrings(*List, P, O, Pat, Found);
    const std::optional<int64_t> Want = Ref.Search(From, Pat, O);
    std::string Where = "round " + std::to_string(Round) + " kind " + std::to_string(Kind) + " from " + std::to_string(From) + " in '" + Ref.Stream +
                        "' for '" + Pat + "'";
    // An assertion that ends the test at the first disagreement; the message carries text, pattern
    // and offset, but not the options.
    ASSERT_EQ(Result, Want.has_value()) << Where;
    if (!Want) continue;
    const int64_t End = *Want + static_cast<int64_t>(Pat.size());
    // The offsets are turned back into points, so a wrong line or column is noticed even if the
    // match itself is right.
    ASSERT_EQ(Found, TElementRect::Of(Ref.Point(*Want), Ref.Point(End))) << Where;
    ASSERT_EQ(P, O.Contains(frDown) ? Ref.Point(End) : Ref.Point(*Want)) << Where;
  }
}

}  // namespace
