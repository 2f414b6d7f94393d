// TLog's words: the word under a position for double-clicks, and the word or quoted token at the
// caret that other commands take as their argument.
#include "text/LogControl.h"

#include <algorithm>

namespace {

bool IsBlank(char C) { return static_cast<unsigned char>(C) <= 32; }
bool IsQuote(char C) { return C == '"' || C == '\''; }

// Text from From to the closing quote Q (or the line's end); a doubled Q stands for one.
std::string ScanQuotedForward(std::string_view S, size_t From, char Q) {
  std::string Out;
  for (size_t P = From; P < S.size(); ++P) {
    if (S[P] == Q) {
      if (P + 1 >= S.size() || S[P + 1] != Q) break;
      ++P;
    }
    Out += S[P];
  }
  return Out;
}

std::string Undouble(std::string_view S, char Q) {
  std::string Out;
  for (size_t P = 0; P < S.size(); ++P) {
    Out += S[P];
    if (S[P] == Q && P + 1 < S.size() && S[P + 1] == Q) ++P;
  }
  return Out;
}

// Text in front of the closing quote at Close back to its opening quote (or the line's start);
// a doubled Q stands for one.
std::string ScanQuotedBackward(std::string_view S, size_t Close, char Q) {
  std::string Reversed;
  for (size_t P = Close; P-- > 0;) {
    if (S[P] == Q) {
      if (P == 0 || S[P - 1] != Q) break;
      --P;
    }
    Reversed += S[P];
  }
  return {Reversed.rbegin(), Reversed.rend()};
}

}  // namespace

bool TLog::IsInWord(char C) {
  unsigned char B = static_cast<unsigned char>(C);
  return C == '$' || C == '.' || C == '_' || (C >= '0' && C <= '9') || (C >= 'A' && C <= 'Z') ||
         (C >= 'a' && C <= 'z') || B >= 128;
}

TCharRect TLog::FindWordAt(TCharPoint P) const {
  const int32_t Count = FLines->Count();
  if (Count == 0) return {};
  const int32_t Line = std::clamp(P.Y, 0, Count - 1);
  const TLineCells C = Cells(Line);
  std::string_view S = C.Text();
  const int32_t L = static_cast<int32_t>(S.size());
  const int32_t E = std::clamp(C.UnTabCharPos(P.X).V, 0, std::max(L - 1, 0));
  int32_t Start = E;
  while (Start > 0 && !IsInWord(S[Start])) --Start;
  while (Start > 0 && IsInWord(S[Start - 1])) --Start;
  int32_t Stop = E;
  while (Stop < L && IsInWord(S[Stop])) ++Stop;
  while (Stop < L && !IsInWord(S[Stop])) ++Stop;
  return {C.TabCharPos(ElementX(Start)), Line, C.TabCharPos(ElementX(Stop)), Line};
}

std::string TLog::WordAtCursor(const std::function<bool(char)>& Filter) const {
  if (AreaSelected()) {
    std::string T = SelText();
    auto I = std::find_if(T.begin(), T.end(), Filter);
    return {I, std::find_if_not(I, T.end(), Filter)};
  }
  if (FSel.Caret.Y < 0 || FSel.Caret.Y >= FLines->Count()) return {};
  std::string_view S = FLines->View(FSel.Caret.Y);
  size_t I = static_cast<size_t>(std::clamp<int32_t>(ElementCaretPos().X.V, 0, static_cast<int32_t>(S.size())));
  while (I > 0 && Filter(S[I - 1])) --I;
  if (I >= S.size() || !Filter(S[I])) return {};
  size_t J = I + 1;
  while (J < S.size() && Filter(S[J])) ++J;
  return std::string(S.substr(I, J - I));
}

std::string TLog::QuotedWordAtCursor() const {
  if (AreaSelected()) {
    std::string T = SelText();
    size_t First = 0, Last = T.size();
    while (First < Last && IsBlank(T[First])) ++First;
    while (Last > First && IsBlank(T[Last - 1])) --Last;
    std::string_view V = std::string_view(T).substr(First, Last - First);
    if (V.size() > 2 && IsQuote(V.front()) && V.back() == V.front()) return Undouble(V.substr(1, V.size() - 2), V.front());
    return std::string(V);
  }
  if (FSel.Caret.Y < 0 || FSel.Caret.Y >= FLines->Count()) return {};
  std::string_view S = FLines->View(FSel.Caret.Y);
  size_t I = static_cast<size_t>(std::clamp<int32_t>(ElementCaretPos().X.V, 0, static_cast<int32_t>(S.size())));
  while (I > 0 && !IsBlank(S[I - 1])) --I;
  while (I < S.size() && IsBlank(S[I])) ++I;
  if (I >= S.size()) return {};
  if (IsQuote(S[I])) return ScanQuotedForward(S, I + 1, S[I]);
  size_t End = std::find_if(S.begin() + static_cast<ptrdiff_t>(I), S.end(), IsBlank) - S.begin();
  char Last = S[End - 1];
  // A run that ends in a quote is the tail of a quoted name with blanks in it.
  if (!IsQuote(Last)) return std::string(S.substr(I, End - I));
  return ScanQuotedBackward(S, End - 1, Last);
}
