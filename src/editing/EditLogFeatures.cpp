// TEditLog's bookmark, stepping the number at the caret and replacing tabs by spaces.
#include "editing/EditLog.h"

#include "platform/UpdateGuard.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

bool IsDigit(char C) { return C >= '0' && C <= '9'; }
bool IsBlank(char C) { return C == ' ' || C == '\t'; }

}  // namespace

void TEditLog::SetBookMarkHere() {
  InternalRecord(pbSetBookMarkHere);
  FBookMark = CaretPos();
}

void TEditLog::GotoBookMark() {
  InternalRecord(pbGotoBookMark);
  SetCaretPos(FBookMark);
}

void TEditLog::ExchangeCursorAndBookMark() {
  InternalRecord(pbExchangeCursorAndBookMark);
  TCharPoint Was = CaretPos();
  SetCaretPos(FBookMark);
  FBookMark = Was;
}

bool TEditLog::IncrementNumberAtCursor(int32_t Amount) {
  InternalRecord(pbIncrement);
  const uint8_t A[4] = {static_cast<uint8_t>(Amount), static_cast<uint8_t>(Amount >> 8),
                        static_cast<uint8_t>(Amount >> 16), static_cast<uint8_t>(Amount >> 24)};
  RecordBytes(A, 4);
  TUpdateGuard<TEditLog> Guard(*this);
  TElementPoint E = ElementCaretPos();
  if (E.Y < 0 || E.Y >= Lines().Count()) return false;
  std::string S = Lines().Get(E.Y);
  // Start and Stop are byte offsets; the number is S[Start, Stop).
  size_t Stop = std::min(static_cast<size_t>(std::max(E.X.V, 0)), S.size()), Start = Stop;
  while (Start > 0 && IsDigit(S[Start - 1])) --Start;
  bool Found = Start < Stop;
  if (Start > 0 && S[Start - 1] == '-') --Start;
  // The caret on the sign of a number.
  if (Stop < S.size() && Stop == Start && S[Stop] == '-') ++Stop;
  while (Stop < S.size() && IsDigit(S[Stop])) ++Stop, Found = true;
  if (!Found) return false;

  int32_t Old = 0;
  auto [End, Error] = std::from_chars(S.data() + Start, S.data() + Stop, Old);
  int64_t Sum = static_cast<int64_t>(Old) + Amount;
  if (Error != std::errc() || End != S.data() + Stop || Sum < INT32_MIN || Sum > INT32_MAX) return false;
  std::string New = std::to_string(Sum);
  // Absorb one character of growth or shrinkage so that the text to the right keeps its column.
  if (New.size() > Stop - Start && Start > 0 && IsBlank(S[Start - 1]))
    --Start;
  else if (New.size() < Stop - Start)
    New.insert(0, 1, ' ');
  S.replace(Start, Stop - Start, New);
  Lines().Put(E.Y, std::move(S));
  TCharPoint C = CharPos({ElementX(static_cast<int32_t>(Start + New.size())), E.Y});
  ChangeCaretPos(C.X, C.Y, false);
  CaretTargetIsHere();
  return true;
}

void TEditLog::RemoveTabs() {
  InternalRecord(pbRemoveTabs);
  TUpdateGuard<TEditLog> Guard(*this);
  int32_t First = 0, Last = Lines().Count() - 1;
  if (AreaSelected()) {
    // Whole lines, the bottom one also when the selection ends at its start.
    const TCharRect& R = SelRect();
    First = std::max(std::min(R.Top, R.Bottom), 0);
    Last = std::min(std::max(R.Top, R.Bottom), Last);
  }
  // Expanding tabs keeps every character in its cell, so the caret's char position holds.
  TCharPoint Caret = CaretPos();
  for (int32_t I = First; I <= Last; ++I)
    if (Lines().View(I).find('\t') != std::string_view::npos) Lines().Put(I, LineWithoutTabs(I));
  SetCaretPos(Caret);
}
