// TEditLog construction, update brackets, the caret's position and the blinking system caret.
#include "editing/EditLog.h"

#include "platform/Caret.h"
#include "platform/Published.h"

TEditLog::TEditLog(TComponent* AOwner) : TLog(AOwner) {
  // Undo steps record and restore this control's caret; the store keeps it as a plain point.
  Lines().SetPointVar = [this](TPoint P) { SetCaretPos({CharX(P.X), P.Y}); };
  Lines().GetPointVar = [this] { return TPoint{CaretPos().X.V, CaretPos().Y}; };
  SetAutoScroll(false);
}

TEditLog::~TEditLog() {
  DestroyCaret(*this);
  Lines().SetPointVar = nullptr;
  Lines().GetPointVar = nullptr;
}

void TEditLog::BeginUpdate() {
  TLog::BeginUpdate();
  ++FRecordLock;
}

void TEditLog::EndUpdate() {
  // Gives back BeginUpdate's count also when closing the store's bracket fails.
  struct TRelease {
    int32_t& Lock;
    ~TRelease() { --Lock; }
  } Release{FRecordLock};
  TLog::EndUpdate();
  // The outermost close: the caret may now lie outside the changed lines.
  if (!Lines().Updating()) SetCaretPos(CaretPos());
}

void TEditLog::SetCaretPos(TCharPoint P) {
  TLog::SetCaretPos(P);
  // Inside a bracket the view scrolls once, when the outermost bracket closes.
  if (Lines().Updating()) return;
  MakeVisible(CaretPos());
  UpdateCaretPos();
}

void TEditLog::CreateSystemCaret() {
  FLastCaretSize = CharSize().Y;
  CreateCaret(*this, 2 * FCaretWidth, FLastCaretSize);
}

void TEditLog::UpdateCaretPos() {
  if (!Focused()) return;
  if (CharSize().Y != FLastCaretSize) {
    // A new font while focused: the old caret's height no longer fits the lines.
    CreateSystemCaret();
    ShowCaret(*this);
  }
  const TRect& R = PaintRect();
  // Centred on the boundary before the character at the caret.
  int32_t X = R.Left + (CaretPos().X.V - HorzScrollBar().Position()) * CharSize().X - FCaretWidth;
  int32_t Y = R.Top + (CaretPos().Y - VertScrollBar().Position()) * CharSize().Y;
  SetCaretPosition(*this, X, Y);
}

void TEditLog::DoEnter() {
  TLog::DoEnter();
  CreateSystemCaret();
  UpdateCaretPos();
  ShowCaret(*this);
}

void TEditLog::DoExit() {
  TLog::DoExit();
  DestroyCaret(*this);
  FLastCaretSize = 0;
}

void TEditLog::ScrollBy(int32_t DeltaX, int32_t DeltaY) {
  bool HasCaret = FLastCaretSize != 0;
  if (HasCaret) HideCaret(*this);
  TLog::ScrollBy(DeltaX, DeltaY);
  UpdateCaretPos();
  if (HasCaret) ShowCaret(*this);
}

const TMethodTable* TEditLog::MethodTable() const {
  static const TPublishedMethod Methods[] = {
      {"CopyToClipboard", [](TObject& Self) { static_cast<TEditLog&>(Self).TEditLog::CopyToClipboard(); }},
      {"ClearSelection", [](TObject& Self) { static_cast<TEditLog&>(Self).TEditLog::ClearSelection(); }},
      {"PasteFromClipboard", [](TObject& Self) { static_cast<TEditLog&>(Self).TEditLog::PasteFromClipboard(); }},
      {"CanPasteFromClipboard", nullptr,
       [](TObject& Self) { return static_cast<TEditLog&>(Self).TEditLog::CanPasteFromClipboard(); }},
  };
  static const TMethodTable Table{TLog::MethodTable(), Methods};
  return &Table;
}
