// TLog's selection text: counting and writing it, the clipboard commands, deleting the
// selection, undo and redo, and the operations TLog publishes by name.
#include "text/LogControl.h"

#include "base/Streams.h"
#include "platform/Clipboard.h"
#include "platform/UpdateGuard.h"
#include "text/Huge.h"
#include "text/LogComboBox.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// Hands the text of area R to Piece(text, line feed after) in order: runs of whole lines joined
// by line feeds, each followed by a line feed but the last of an area that is not a column
// selection; Piece returns whether to go on. Whole lines need no walk over their text, so a large
// copy costs a memcpy per run of lines.
template <class TPiece>
void WalkArea(const TLog& Log, const TCharRect& R, bool Column, TPiece&& Piece) {
  const int32_t Count = Log.Lines().Count();
  auto Chunk = [&](int32_t Line, CharX FromCol, CharX ToCol) -> std::string_view {
    if (Line < 0 || Line >= Count) return {};
    // A whole line needs no columns measured, and looking up its column index costs more than
    // copying it.
    if (FromCol <= CharX(0) && ToCol == LineEnd<CharX>) return Log.Lines().View(Line);
    const TLineCells Cells = Log.Cells(Line);
    std::string_view S = Cells.Text();
    ElementX A = FromCol <= CharX(0) ? ElementX(0) : Cells.UnTabCharPos(FromCol);
    ElementX B = ToCol == LineEnd<CharX> ? ElementX(static_cast<int32_t>(S.size())) : Cells.UnTabCharPos(ToCol);
    return A < B ? S.substr(static_cast<size_t>(A.V), static_cast<size_t>(B - A)) : std::string_view();
  };
  if (Column) {
    const CharX Left = std::min(R.Left, R.Right), Right = std::max(R.Left, R.Right);
    for (int32_t I = std::max(R.Top, 0), Last = std::min(R.Bottom, Count - 1); I <= Last; ++I)
      if (!Piece(Chunk(I, Left, Right), true)) return;
  } else if (R.Top == R.Bottom) {
    Piece(Chunk(R.Top, R.Left, R.Right), false);
  } else {
    if (!Piece(Chunk(R.Top, R.Left, LineEnd<CharX>), true)) return;
    // Whole lines that lie one after another in a block, a line feed between each two, are
    // handed over at once: a large copy costs a memcpy per run rather than a lookup per line.
    for (int32_t I = std::max(R.Top + 1, 0), Last = std::min(R.Bottom, Count); I < Last;) {
      int32_t First, N;
      if (!Piece(Log.Lines().ViewRun(I, true, Last - I, First, N), true)) return;
      I += N;
    }
    if (R.Right > CharX(0)) Piece(Chunk(R.Bottom, CharX(0), R.Right), false);
  }
}

// The area's bytes to Out(pointer, count), as WalkArea hands them over.
template <class TOut>
void WalkAreaBytes(const TLog& Log, const TCharRect& R, bool Column, TOut&& Out) {
  WalkArea(Log, R, Column, [&](std::string_view S, bool LineFeed) {
    if (!S.empty()) Out(S.data(), S.size());
    if (LineFeed) Out("\n", 1);
    return true;
  });
}

// Gathers small pieces into large writes.
class TBufferedWriter {
public:
  explicit TBufferedWriter(TStream& Stream) : FStream(Stream) {}
  void operator()(const char* P, size_t N) {
    if (N > sizeof(FBuffer) - FUsed) Flush();
    if (N >= sizeof(FBuffer)) return FStream.WriteBuffer(P, static_cast<int64_t>(N));
    std::memcpy(FBuffer + FUsed, P, N);
    FUsed += N;
  }
  void Flush() {
    if (FUsed > 0) FStream.WriteBuffer(FBuffer, static_cast<int64_t>(FUsed));
    FUsed = 0;
  }

private:
  TStream& FStream;
  size_t FUsed = 0;
  char FBuffer[65536];
};

}  // namespace

// ---- selection text -----------------------------------------------------------------------------

int64_t TLog::SaveAreaToStream(TStream* Stream, const TCharRect& R, bool Column) const {
  if (!Stream) {
    int64_t Bytes = 0;
    WalkAreaBytes(*this, R, Column, [&](const char*, size_t N) { Bytes += static_cast<int64_t>(N); });
    return Bytes;
  }
  auto Writer = std::make_unique<TBufferedWriter>(*Stream);
  WalkAreaBytes(*this, R, Column, *Writer);
  (*Writer)("", 1);
  Writer->Flush();
  return 0;
}

void TLog::WalkAreaRuns(const TCharRect& R, bool Column,
                        const std::function<bool(std::string_view Run, bool LineFeed)>& Piece) const {
  WalkArea(*this, R, Column, Piece);
}

int64_t TLog::SelLength() const {
  if (BoxSelected()) return static_cast<int64_t>(FComboBox->SelText().size());
  return AreaSelected() ? SaveAreaToStream(nullptr, FSel.Rect, FSel.Column) : 0;
}

// The text goes straight into the reserved block: one copy of every byte.
std::unique_ptr<THugeMemoryStream> TLog::MakeStream() const {
  const int64_t Size = SelLength() + 1;
  auto Stream = std::make_unique<THugeMemoryStream>();
  Stream->SetSize(Size);
  GetSelTextBuf(Stream->Memory(), Size);
  Stream->Seek(0, soEnd);
  return Stream;
}

int64_t TLog::SaveAreaToBuffer(char* Buffer, int64_t BufSize, const TCharRect& R, bool Column) const {
  if (BufSize <= 0) return 0;
  char* Cursor = Buffer;
  char* const Last = Buffer + BufSize - 1;  // kept for the NUL
  WalkAreaBytes(*this, R, Column, [&](const char* P, size_t N) {
    N = std::min(N, static_cast<size_t>(Last - Cursor));
    std::memcpy(Cursor, P, N);
    Cursor += N;
  });
  *Cursor = '\0';
  return Cursor - Buffer + 1;
}

int64_t TLog::GetSelTextBuf(char* Buffer, int64_t BufSize) const {
  if (BufSize <= 0) return 0;
  if (AreaSelected() && !BoxSelected()) return SaveAreaToBuffer(Buffer, BufSize, FSel.Rect, FSel.Column);
  const std::string Text = BoxSelected() ? FComboBox->SelText() : std::string();
  const size_t N = std::min(Text.size(), static_cast<size_t>(BufSize - 1));
  std::memcpy(Buffer, Text.data(), N);
  Buffer[N] = '\0';
  return static_cast<int64_t>(N) + 1;
}

std::string TLog::SelText() const {
  std::string Text(static_cast<size_t>(SelLength()) + 1, '\0');
  GetSelTextBuf(Text.data(), static_cast<int64_t>(Text.size()));
  Text.pop_back();
  return Text;
}

// ---- commands -----------------------------------------------------------------------------------

bool TLog::CanCopyToClipboard() { return HasSelection(); }

void TLog::CopyToClipboard() {
  if (BoxSelected()) return Clipboard().SetAsText(FComboBox->SelText());
  if (!AreaSelected()) return;
  MakeStream()->CopyToClipboard(CF_PREFTEXT);
}

void TLog::CutToClipboard() {
  CopyToClipboard();
  ClearSelection();
}

// Only the input box of log mode takes pasted text; the editable control has its own paste.
bool TLog::CanPasteFromClipboard() { return AcceptingInput() && Clipboard().HasText(); }

void TLog::PasteFromClipboard() {
  if (CanPasteFromClipboard()) FComboBox->PasteFromClipboard();
}

void TLog::ClearSelection() {
  if (BoxSelected()) return FComboBox->ClearSelection();
  if (!AreaSelected()) return;
  TCharRect R = FSel.Rect;
  TUpdateGuard<TLog> Guard(*this);
  if (FSel.Column) {
    const CharX Left = std::min(R.Left, R.Right), Right = std::max(R.Left, R.Right);
    for (int32_t I = R.Top, Last = std::min(R.Bottom, FLines->Count() - 1); I <= Last; ++I) {
      std::string S(FLines->View(I));
      size_t A = static_cast<size_t>(UnTabCharPos(Left, I).V), B = static_cast<size_t>(UnTabCharPos(Right, I).V);
      if (A < B) S.erase(A, B - A);
      FLines->Put(I, std::move(S));
    }
    SetAreaSelected(false);
    return;
  }
  // From the last line upwards, so that each deletion moves only the lines below the selection.
  for (int32_t I = R.Bottom - 1; I > R.Top; --I) {
    FLines->Delete(I);
    --R.Bottom;
  }
  if (R.Bottom >= FLines->Count()) {
    if (R.Left > CharX(0)) FLines->Put(R.Top, std::string(FLines->View(R.Top).substr(0, UnTabCharPos(R.Left, R.Top).V)));
    else FLines->Delete(R.Top);
  } else {
    const size_t EL = static_cast<size_t>(UnTabCharPos(R.Left, R.Top).V);
    const size_t ER = static_cast<size_t>(UnTabCharPos(R.Right, R.Bottom).V);
    std::string S(FLines->View(R.Top).substr(0, EL));
    std::string_view Tail = FLines->View(R.Bottom);
    S.append(Tail.substr(std::min(ER, Tail.size())));
    FLines->Put(R.Top, std::move(S));
    if (R.Top < R.Bottom) FLines->Delete(R.Bottom);
  }
  SetCaretPos(R.TopLeft());
  FSel.Anchor = FSel.Caret;
  SetAreaSelected(false);
  CaretTargetIsHere();
}

void TLog::DeleteKey() {
  TLogComboBox* Box = ShownBox();
  if (Box && Box->SelLength() == 0 && Box->SelStart() < UTF8Length(Box->Text())) Box->SetSelLength(1);
  ClearSelection();
}

bool TLog::CanDeleteKey() const {
  TLogComboBox* Box = ShownBox();
  return HasSelection() || (Box && Box->SelStart() < UTF8Length(Box->Text()));
}

void TLog::Clear() {
  SelectAll();
  ClearSelection();
}

// The input box handles its own undo keys.
bool TLog::CanUndo() { return AcceptingInput() ? ComboBoxCanUndo(*FComboBox) : FLines->CanUndo(); }

void TLog::Undo() {
  if (!AcceptingInput()) FLines->Undo();
}

bool TLog::CanRedo() { return AcceptingInput() ? ComboBoxCanRedo(*FComboBox) : FLines->CanRedo(); }

void TLog::Redo() {
  if (!AcceptingInput()) FLines->Redo();
}

// ---- published operations -----------------------------------------------------------------------

namespace {

TLog& AsLog(TObject& O) { return static_cast<TLog&>(O); }

constexpr TPublishedMethod LogMethods[] = {
    {"CopyToClipboard", [](TObject& O) { AsLog(O).TLog::CopyToClipboard(); }, nullptr},
    {"CanCopyToClipboard", nullptr, [](TObject& O) { return AsLog(O).TLog::CanCopyToClipboard(); }},
    {"ClearSelection", [](TObject& O) { AsLog(O).TLog::ClearSelection(); }, nullptr},
    {"PasteFromClipboard", [](TObject& O) { AsLog(O).TLog::PasteFromClipboard(); }, nullptr},
    {"CanPasteFromClipboard", nullptr, [](TObject& O) { return AsLog(O).TLog::CanPasteFromClipboard(); }},
    {"CanUndo", nullptr, [](TObject& O) { return AsLog(O).TLog::CanUndo(); }},
    {"Undo", [](TObject& O) { AsLog(O).TLog::Undo(); }, nullptr},
    {"Redo", [](TObject& O) { AsLog(O).TLog::Redo(); }, nullptr},
    {"CanRedo", nullptr, [](TObject& O) { return AsLog(O).TLog::CanRedo(); }},
    {"SelectAll", [](TObject& O) { AsLog(O).TLog::SelectAll(); }, nullptr},
};

constexpr TMethodTable LogMethodTable{nullptr, LogMethods};

}  // namespace

const TMethodTable* TLog::MethodTable() const { return &LogMethodTable; }
