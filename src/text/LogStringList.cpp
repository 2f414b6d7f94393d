// The line store's primitives, change range, undo history and saving.
#include "text/LogStringList.h"

#include "base/Exceptions.h"
#include "base/Streams.h"
#include "base/SysUtils.h"
#include "platform/UpdateGuard.h"
#include "text/TempStrm.h"

#include <algorithm>
#include <memory>

// ---- primitives --------------------------------------------------------------------------------

void TLogStringList::CheckWritable() const {
  if (FReadOnly && FOwnerWrites == 0) throw EAbort();
}

// Each primitive checks its indexes before registering or recording anything, so a bad index
// leaves neither a stray range nor a history item that could never be replayed.

void TLogStringList::Put(int32_t Index, std::string S) {
  CheckWritable();
  CheckIndex(Index);
  UpdateRange(Index);
  AddContent(Index);
  if (FRecordUndo) RecordLine(aPut, Index, Get(Index));
  TStringList::Put(Index, std::move(S));
}

void TLogStringList::Insert(int32_t Index, std::string S) {
  CheckWritable();
  if (Index < 0 || Index > Count()) IndexError(Index);
  UpdateRange(Index);
  UpdateRange(Count());
  ShiftContent(Index, 1);
  AddContent(Index);
  if (FRecordUndo) RecordLine(aInsert, Index, S);
  TStringList::Insert(Index, std::move(S));
}

int32_t TLogStringList::Add(std::string S) {
  CheckWritable();
  UpdateRange(Count());
  AddContent(Count());
  if (FRecordUndo) RecordLine(aInsert, Count(), S);
  return TStringList::Add(std::move(S));
}

void TLogStringList::Delete(int32_t Index) {
  CheckWritable();
  CheckIndex(Index);
  UpdateRange(Index);
  UpdateRange(Count());
  ShiftContent(Index, -1);
  if (FRecordUndo) RecordLine(aDelete, Index, Get(Index));
  TStringList::Delete(Index);
}

void TLogStringList::Exchange(int32_t Index1, int32_t Index2) {
  CheckWritable();
  CheckIndex(Index1);
  CheckIndex(Index2);
  UpdateRange(Index1);
  UpdateRange(Index2);
  // A written line keeps counting where it goes.
  bool Written1 = FContentFirst <= Index1 && Index1 <= FContentLast;
  bool Written2 = FContentFirst <= Index2 && Index2 <= FContentLast;
  if (Written1) AddContent(Index2);
  if (Written2) AddContent(Index1);
  if (FRecordUndo) {
    TUndoAction& A = NextUndoAction(0);
    A.Action = aExchange;
    A.Line1 = Index1;
    A.Line2 = Index2;
  }
  TStringList::Exchange(Index1, Index2);
}

// The item is recorded before the lines go in, so a failing insertion leaves an item of no
// lines rather than lines no undo can remove.
void TLogStringList::InsertLines(int32_t Index, std::string_view Text) {
  CheckWritable();
  if (Index < 0 || Index > Count()) IndexError(Index);
  if (Text.empty()) return;
  PutLines(Index, [&] { return LineArray().InsertText(Index, Text); });
}

void TLogStringList::AppendLines(std::string_view Text) {
  CheckWritable();
  if (Text.empty()) return;
  PutLines(Count(), [&] { return LineArray().AppendLines(Text); });
}

void TLogStringList::PutLines(int32_t Index, const std::function<TLineArray::TInserted()>& Put) {
  UpdateRange(Index);
  TUndoAction* A = nullptr;
  if (FRecordUndo) {
    A = &NextUndoAction(0);
    A->Action = aInsertLines;
    A->Number = Index;
  }
  Changing();
  TLineArray::TInserted Done = Put();
  if (A) {
    A->Count = Done.Lines;
    A->Bytes = Done.Bytes;
  }
  Inserted(Index, Done.Lines);
  Changed();
}

// The item is recorded first: a history that cannot take it leaves the lines where they are.
void TLogStringList::Permute(TPermutation Order) {
  CheckWritable();
  if (Order.Count() != Count()) IndexError(Order.Count());
  if (Count() == 0) return;
  if (!FRecordUndo) return MoveLines(Order, true);
  TUndoAction& A = NextUndoAction(Order.Bytes());
  A.Action = aPermute;
  A.Order = std::move(Order);
  MoveLines(A.Order, true);
}

void TLogStringList::ReplaceLines(int32_t Index, int32_t N, std::vector<std::string> NewLines) {
  CheckWritable();
  if (Index < 0 || Index > Count()) IndexError(Index);
  if (N < 0 || N > Count() - Index) IndexError(Index + N);
  const auto M = static_cast<int32_t>(NewLines.size());
  if (N == 0 && M == 0) return;
  RegisterReplace(Index, N, M);
  TLineEdits* Edits = FRecordUndo ? &ReplaceRecord() : nullptr;
  Changing();
  if (Edits) {
    const int64_t Before = Edits->Bytes();
    Edits->Replace(Index, N, std::move(NewLines));
    FUndoSize += Edits->Bytes() - Before;
  } else {
    TLineEdits(LineArray()).Replace(Index, N, std::move(NewLines));
  }
  Changed();
}

// As Removed puts or deletes and Inserted puts or inserts at Index would register.
void TLogStringList::RegisterReplace(int32_t Index, int32_t Removed, int32_t Inserted) {
  UpdateRange(Index);
  UpdateRange(Removed == Inserted ? Index + Removed - 1 : std::max(Count(), Count() - Removed + Inserted));
  ShiftContent(Index + std::min(Removed, Inserted), Inserted - Removed);
  if (Inserted > 0) {
    AddContent(Index);
    AddContent(Index + Inserted - 1);
  }
}

// Replacements in a row within one step share the item of the first.
TLineEdits& TLogStringList::ReplaceRecord() {
  if (FUpdating && !FStepCaret && CanUndo() && FNextUndoItem + 1 == static_cast<int32_t>(FUndoList->size())) {
    TUndoAction& A = (*FUndoList)[FNextUndoItem];
    if (A.Action == aReplaceLines && !A.Flags.Contains(unEndUpdate)) return *A.Edits;
  }
  TUndoAction& A = NextUndoAction(0);
  A.Action = aReplaceLines;
  A.Edits = std::make_unique<TLineEdits>(LineArray());
  return *A.Edits;
}

void TLogStringList::ReplayEdits(TUndoAction& Item, bool Forward) {
  auto Visit = [this](int32_t Index, int32_t Removed, int32_t Inserted) { RegisterReplace(Index, Removed, Inserted); };
  const int64_t Before = Item.Edits->Bytes();
  Changing();
  if (Forward)
    Item.Edits->Redo(Visit);
  else
    Item.Edits->Undo(Visit);
  FUndoSize += Item.Edits->Bytes() - Before;
  Changed();
}

void TLogStringList::MoveLines(TPermutation& Order, bool Forward) {
  if (Order.Count() != Count()) IndexError(Order.Count());
  UpdateRange(0);
  UpdateRange(Count() - 1);
  // A line written earlier in this change may now stand anywhere.
  if (FContentFirst <= FContentLast) {
    AddContent(0);
    AddContent(Count() - 1);
  }
  Changing();
  LineArray().Permute(Order, Forward);
  Changed();
}

// N lines now stand at Index: like N inserts, they reach the old end of the text.
void TLogStringList::Inserted(int32_t Index, int32_t N) {
  UpdateRange(Count() - 1);
  ShiftContent(Index, N);
  AddContent(Index);
  AddContent(Index + N - 1);
}

void TLogStringList::InsertRun(int32_t Index, TLineRun&& Run) {
  int32_t N = Run.Count();
  UpdateRange(Index);
  Changing();
  LineArray().InsertRun(Index, std::move(Run));
  Inserted(Index, N);
  Changed();
}

TLineRun TLogStringList::TakeLines(int32_t Index, int32_t N) {
  CheckIndex(Index);
  CheckIndex(Index + N - 1);
  UpdateRange(Index);
  UpdateRange(Count());
  Changing();
  TLineRun Run = LineArray().Take(Index, N);
  ShiftContent(Index, -N);
  Changed();
  return Run;
}

// Items recorded before a clear name lines that no longer exist; replaying them would damage
// the new text, so the history restarts.
void TLogStringList::Clear() {
  CheckWritable();
  FUpdateType = loAll;
  ClearContent();
  if (Count() > 0 && FUndoList) ClearUndo();
  TStringList::Clear();
}

// Loading clears first, which leaves loAll pending: the bulk path has no range to register.
TTextForm TLogStringList::LoadLines(TStream& Stream) {
  return FRecordUndo ? TStrings::LoadLines(Stream) : TStringList::LoadLines(Stream);
}

// ---- change range and notification -------------------------------------------------------------

void TLogStringList::UpdateRange(int32_t Index) {
  switch (FUpdateType) {
    case loNone:
      FUpdateType = loRange;
      FFirst = Index;
      FLast = Index;
      ClearContent();
      MarkModified();
      break;
    case loRange:
      if (Index < FFirst) FFirst = Index;
      if (Index > FLast) FLast = Index;
      MarkModified();
      break;
    case loAll:
      break;
  }
}

void TLogStringList::MarkModified() {
  if (FOwnerWrites == 0 || !FOwnerWritesUnmodified) FModified = true;
}

void TLogStringList::AddContent(int32_t Index) {
  if (FContentFirst > FContentLast) {
    FContentFirst = FContentLast = Index;
  } else {
    FContentFirst = std::min(FContentFirst, Index);
    FContentLast = std::max(FContentLast, Index);
  }
}

// Written lines move with the By lines inserted at Index (By > 0), or the -By lines deleted
// from Index on (By < 0); deleting every written line leaves the range empty.
void TLogStringList::ShiftContent(int32_t Index, int32_t By) {
  if (FContentFirst > FContentLast) return;
  if (By > 0) {
    if (Index <= FContentFirst) FContentFirst += By;
    if (Index <= FContentLast) FContentLast += By;
    return;
  }
  int32_t End = Index - By;  // the first line after the deleted ones
  if (FContentFirst >= Index) FContentFirst = FContentFirst >= End ? FContentFirst + By : Index;
  if (FContentLast >= Index) FContentLast = FContentLast >= End ? FContentLast + By : Index - 1;
}

bool TLogStringList::ContentRange(int32_t& First, int32_t& Last) const {
  if (FContentFirst > FContentLast) return false;
  First = FContentFirst;
  Last = FContentLast;
  return true;
}

bool TLogStringList::ChangePending(int32_t Line) const {
  return FUpdateType == loAll || (FUpdateType == loRange && FFirst <= Line && Line <= FLast);
}

void TLogStringList::DoLogChange() {
  if (FUpdating) return;
  TLogChangeType Type = FUpdateType;
  FUpdateType = loNone;  // before the call: a failing handler must not see this change again
  if (OnLogChanged && Type != loNone) OnLogChanged(this, Type, FFirst, FLast);
}

void TLogStringList::Changed() {
  TStringList::Changed();
  if (!FUpdating) DoLogChange();
}

void TLogStringList::SetUpdateState(bool Updating) {
  if (!FUpdating && Updating && FRecordUndo && GetPointVar) {
    FStepCaret = GetPointVar();
    FStepModified = FModified;
  }
  TStringList::SetUpdateState(Updating);
  FUpdating = Updating;
  if (Updating) return;
  try {
    DoLogChange();
  } catch (...) {
    CloseUndoStep();
    throw;
  }
  CloseUndoStep();
}

void TLogStringList::CloseUndoStep() {
  if (FRecordUndo) {
    // A bracket whose opening caret is still pending changed nothing and leaves no trace,
    // unless it closes changes made outside any bracket.
    if (GetPointVar && (!FStepCaret || (CanUndo() && !(*FUndoList)[FNextUndoItem].Flags.Contains(unEndUpdate))))
      RecordPoint();
    else if (!GetPointVar && CanUndo()) (*FUndoList)[FNextUndoItem].Flags.Include(unEndUpdate);
  }
  FStepCaret.reset();
  if (FUndoAborted) {
    FRecordUndo = true;
    FUndoAborted = false;
    ClearUndo();
  }
}

void TLogStringList::RecordLine(TUndoActions Action, int32_t Number, std::string Line) {
  TUndoAction& A = NextUndoAction(static_cast<int64_t>(Line.size()));
  A.Action = Action;
  A.Number = Number;
  A.Line = std::move(Line);
}

void TLogStringList::RecordPoint() {
  TPoint P = GetPointVar();
  TUndoAction& A = NextUndoAction(0);
  A.Action = aPoint;
  A.Point = P;
  A.Flags.Include(unEndUpdate);
}

// ---- history -----------------------------------------------------------------------------------

TUndoAction& TLogStringList::NextUndoAction(int64_t Size) {
  // A step's opening caret is recorded with its first change, so that a command that changes
  // nothing records no step and drops nothing that could be redone.
  if (FStepCaret) {
    const TPoint Caret = *FStepCaret;
    FStepCaret.reset();
    const bool Now = FModified;
    FModified = FStepModified;  // undoing the step restores the state from before it
    TUndoAction& A = NextUndoAction(0);
    FModified = Now;
    A.Action = aPoint;
    A.Point = Caret;
  }
  if (!FUndoList) {
    FUndoList.emplace();
    FNextUndoItem = -1;
  }
  std::vector<TUndoAction>& List = *FUndoList;
  ++FNextUndoItem;
  ClearUndoListFrom(FNextUndoItem);
  if (FNextUndoItem >= FLimits.MaxItems || FUndoSize > FLimits.MaxBytes) {
    // Drop the older half, cut at a step end so the kept steps stay whole.
    int32_t Count = static_cast<int32_t>(List.size());
    int32_t K = Count / 2;
    while (K < Count && !List[K].Flags.Contains(unEndUpdate)) ++K;
    if (K == Count) {
      FRecordUndo = false;
      FUndoAborted = true;
    }
    for (int32_t I = 0; I < K; ++I) FreeUndoItem(List[I]);
    List.erase(List.begin(), List.begin() + K);
    FNextUndoItem = Count - K;
  }
  FUndoSize += Size;
  TUndoAction& A = List.emplace_back();
  if (FModified) A.Flags.Include(unModified);
  return A;
}

void TLogStringList::FreeUndoItem(TUndoAction& Item) {
  if (Item.Action == aPut || Item.Action == aDelete || Item.Action == aInsert) {
    FUndoSize -= static_cast<int64_t>(Item.Line.size());
    std::string().swap(Item.Line);
  }
  if (Item.Action == aInsertLines && Item.Run.Count() > 0) {
    FUndoSize -= Item.Bytes;
    Item.Run = TLineRun();
  }
  if (Item.Action == aPermute && Item.Order.Count() > 0) {
    FUndoSize -= Item.Order.Bytes();
    Item.Order = TPermutation();
  }
  if (Item.Action == aReplaceLines && Item.Edits) {
    FUndoSize -= Item.Edits->Bytes();
    Item.Edits.reset();
  }
}

void TLogStringList::ClearUndoListFrom(int32_t Index) {
  if (Index < 0) Index = 0;
  if (!FUndoList) return;
  std::vector<TUndoAction>& List = *FUndoList;
  while (static_cast<int32_t>(List.size()) > Index) {
    FreeUndoItem(List.back());
    List.pop_back();
  }
  FNextUndoItem = Index;
}

void TLogStringList::ClearUndo() {
  ClearUndoListFrom(0);
  FNextUndoItem = -1;
  FUndoSize = 0;
}

void TLogStringList::SetRecordUndo(bool Value) {
  if (Value == RecordUndo()) return;
  if (!Value && FUndoList) {
    ClearUndo();
    FUndoList.reset();
  }
  // Switched off by the owner: an abort pending in the open bracket must not switch it back on.
  FUndoAborted = false;
  FNextUndoItem = -1;
  FRecordUndo = Value;
}

bool TLogStringList::CanUndo() const {
  return FUndoList && FNextUndoItem >= 0 && FNextUndoItem < static_cast<int32_t>(FUndoList->size());
}

bool TLogStringList::CanRedo() const {
  return FUndoList && FNextUndoItem >= -1 && FNextUndoItem < static_cast<int32_t>(FUndoList->size()) - 1;
}

// ---- undo and redo -----------------------------------------------------------------------------

// aPut in both directions: the item receives the text it replaces, for the opposite direction.
// The history's byte count follows, so it always counts the text items hold now.
void TLogStringList::SwapLine(TUndoAction& Item) {
  std::string Current = Get(Item.Number);
  int64_t Growth = static_cast<int64_t>(Current.size()) - static_cast<int64_t>(Item.Line.size());
  Put(Item.Number, Item.Line);  // a copy: the item keeps its text if the change fails
  Item.Line = std::move(Current);
  FUndoSize += Growth;
}

// The lines move between the text and the item as they are, text unread. Only while the item
// holds them does the history hold their text, and count it.
void TLogStringList::UndoInsertLines(TUndoAction& Item) {
  if (Item.Count == 0) return;
  Item.Run = TakeLines(Item.Number, Item.Count);
  FUndoSize += Item.Bytes;
}

void TLogStringList::RedoInsertLines(TUndoAction& Item) {
  if (Item.Count == 0) return;
  if (Item.Number > Count()) IndexError(Item.Number);
  InsertRun(Item.Number, std::move(Item.Run));
  FUndoSize -= Item.Bytes;
}

// Runs one step with recording suspended inside one update bracket; closing the bracket,
// restoring the recording flag and moving the caret happen also when a primitive fails.
template <class Step>
void TLogStringList::Replay(Step&& ApplyItems) {
  bool SavedRecord = FRecordUndo;
  FRecordUndo = false;
  std::optional<TPoint> Caret;
  auto Finish = [&] {
    try {
      EndUpdate();
    } catch (...) {
      FRecordUndo = SavedRecord;
      throw;
    }
    FRecordUndo = SavedRecord;
    if (Caret && SetPointVar) SetPointVar(*Caret);
  };
  try {
    BeginUpdate();
    ApplyItems(Caret);
  } catch (...) {
    Finish();
    throw;
  }
  Finish();
}

void TLogStringList::Undo() {
  if (!CanUndo()) return;
  Replay([this](std::optional<TPoint>& Caret) {
    std::vector<TUndoAction>& List = *FUndoList;
    do {
      TUndoAction& A = List[FNextUndoItem];
      switch (A.Action) {
        case aPut: SwapLine(A); break;
        case aDelete: Insert(A.Number, A.Line); break;
        case aInsert: Delete(A.Number); break;
        case aExchange: Exchange(A.Line1, A.Line2); break;
        case aPoint: Caret = A.Point; break;
        case aInsertLines: UndoInsertLines(A); break;
        case aPermute: MoveLines(A.Order, false); break;
        case aReplaceLines: ReplayEdits(A, false); break;
      }
      FModified = A.Flags.Contains(unModified);
      --FNextUndoItem;
    } while (FNextUndoItem >= 0 && !List[FNextUndoItem].Flags.Contains(unEndUpdate));
  });
}

void TLogStringList::Redo() {
  Replay([this](std::optional<TPoint>& Caret) {
    while (CanRedo()) {
      // The position moves on only once the item is applied: a failed item is the next to redo.
      TUndoAction& A = (*FUndoList)[FNextUndoItem + 1];
      switch (A.Action) {
        case aPut: SwapLine(A); break;
        case aDelete: Delete(A.Number); break;
        case aInsert: Insert(A.Number, A.Line); break;
        case aExchange: Exchange(A.Line1, A.Line2); break;
        case aPoint: Caret = A.Point; break;
        case aInsertLines: RedoInsertLines(A); break;
        case aPermute: MoveLines(A.Order, true); break;
        case aReplaceLines: ReplayEdits(A, true); break;
      }
      ++FNextUndoItem;
      if (A.Flags.Contains(unEndUpdate)) break;
    }
  });
}

// ---- bulk operations and saving ----------------------------------------------------------------

void TLogStringList::DiscardFirstThird() {
  int32_t N = Count() / 3 - 1;
  if (N < 1) return;
  {
    TUpdateGuard<TStrings> Guard(*this);
    FUpdateType = loAll;
    // Rotating by exchanges and cutting the tail costs one step per line; deleting from the
    // front would move the rest of each chunk every time.
    for (int32_t I = 0, Last = Count() - 1 - N; I <= Last; ++I) TStringList::Exchange(I, N + I);
    for (int32_t I = 0; I < N; ++I) TStringList::Delete(Count() - 1);
  }
  // Recorded items name line numbers that have just moved.
  ClearUndo();
}

void TLogStringList::SaveToStreamAlien(TStream& Stream) const { WriteLines(Stream, "\r\n"); }

namespace {

[[noreturn]] void CannotSave(const std::string& Name, const std::string& Reason, const std::string& Kept) {
  std::string Msg = Format("Cannot save %s: %s", Name.c_str(), Reason.c_str());
  if (!Kept.empty()) Msg += Format(". Its previous content is in %s", Kept.c_str());
  throw EReportException(Msg);
}

}  // namespace

void TLogStringList::SaveToFileEnh(const std::string& FileName, bool Backup, bool Alien) const {
  const std::string Name = ExpandFileName(FileName);
  std::unique_ptr<TBackupStream> Stream;
  try {
    Stream = std::make_unique<TBackupStream>(Name, Backup);
    if (LoadedForm().ByteOrderMark) Stream->WriteBuffer("\xEF\xBB\xBF", 3);
    if (Alien) SaveToStreamAlien(*Stream);
    else SaveToStream(*Stream);
    Stream->Save();
  } catch (const EOSError& E) {
    CannotSave(Name, SysErrorMessage(E.ErrorCode), Stream ? Stream->Abandon() : "");
  } catch (const EStreamError& E) {
    CannotSave(Name, E.Message(), Stream ? Stream->Abandon() : "");
  }
}
