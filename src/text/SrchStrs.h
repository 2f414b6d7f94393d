// The search engine: a literal pattern found in the lines of any string list, read as one byte
// stream with a line feed after every line (so a pattern may span lines), forwards or backwards,
// with ASCII case folding of the text and whole-word matching, by a skip-table scan.
#pragma once

#include "platform/FindOptions.h"
#include "text/Columns.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class TStrings;

// A compiled pattern.
struct TDelta {
  // How far to move from a candidate's start after a failed comparison.
  int32_t Jump = 0;
  // The index of the pattern's last byte.
  int32_t Patlen = -1;
  // Distance from each byte's last occurrence in the pattern to its end; the pattern's length
  // for bytes it lacks.
  std::array<int32_t, 256> Delta{};
  // The pattern as compared: lower-cased unless case matters, reversed for a backward search.
  std::string Patrn;
};

// Told now and then, during a long scan, the line the scan has reached; true stops the scan, which
// then finds nothing.
using TScanReport = std::function<bool(int32_t Line)>;

// From P: forwards the first match starting at or after P, P then just after it; backwards the
// last match ending at or before P, P then at its start. Found is the match in text order, end
// exclusive. Carriage returns in Pattern are ignored; an empty pattern is found at P. Options
// read: frDown, frMatchCase, frWholeWord.
bool SearchStrings(const TStrings& Lines, TElementPoint& P, TFindOptions Options, std::string_view Pattern,
                   TElementRect& Found, const TScanReport& Report = {});

// Pattern compiled as SearchStrings compiles it for Options: carriage returns left out, reversed
// for a backward search; Patlen -1 when nothing is left. For many searches of one pattern.
TDelta CompilePattern(std::string_view Pattern, TFindOptions Options);
TDelta MakeDelta(std::string_view Pattern, bool MatchCase);
// Spans of loaded lines are read as one piece of memory, where two rare bytes of the pattern are
// compared at many places at once before the whole pattern is.
bool Scanner(const TStrings& Lines, const TDelta& Delta, TElementPoint& P, TFindOptions Options, TElementRect& Found,
             const TScanReport& Report = {});
// The skip loop from P by K; true when it ran off the text, otherwise P is on a byte that can be
// the pattern's last (in the search direction).
bool FBound(int32_t K, const TStrings& Lines, const TDelta& Delta, TElementPoint& P, TFindOptions Options);
// Compares Pattern with the bytes read from P in the search direction: its length and P past it
// on a match, 0 and P unchanged otherwise. A match never reaches outside the text.
int32_t LitEQ(std::string_view Pattern, const TStrings& Lines, TElementPoint& P, TFindOptions Options);
// Moves P by N bytes of the stream; true (P unchanged) when that would leave the text.
bool MoveLocalPoint(int32_t N, const TStrings& Lines, TElementPoint& P);
// The byte at P, stepping over it; a line break, the end of the text and the place before its
// start read as 10.
uint8_t NextCh(const TStrings& Lines, TElementPoint& P, bool Forward);
bool Eq(uint8_t T, uint8_t C, bool MatchCase);
