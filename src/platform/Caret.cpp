// The blinking text caret: one for the program, drawn by the control that holds it.
#include "platform/Caret.h"

#include "platform/Controls.h"
#include "platform/WidgetSet.h"

#include <memory>

namespace {

// Each phase of the blink, visible and hidden, lasts this long.
constexpr uint32_t BlinkPhaseMs = 600;
// Untouched this long, the caret stops blinking and stays visible, as desktops' carets do: an
// editor left alone wakes for nothing.
constexpr uint32_t BlinkForMs = 10000;

struct TCaret {
  TCustomControl* Owner = nullptr;
  TRect Bounds;
  bool Shown = false;
  bool VisiblePhase = true;
  uint32_t BlinkedMs = 0;
  std::unique_ptr<TWSTimer> Blink;

  void Repaint() const { Owner->InvalidateRect(Bounds); }
  // The caret appears at once and stays for a whole phase, as after every move.
  void RestartBlink() {
    VisiblePhase = true;
    BlinkedMs = 0;
    Blink.reset();
    if (!Shown) return;
    Blink = RequireWidgetSet().CreateTimer(BlinkPhaseMs, [this] {
      VisiblePhase = !VisiblePhase;
      Repaint();
      BlinkedMs += BlinkPhaseMs;
      if (VisiblePhase && BlinkedMs >= BlinkForMs) Blink.reset();
    });
  }
};

TCaret& Caret() {
  static TCaret Instance;
  return Instance;
}

}  // namespace

void CreateCaret(TCustomControl& Control, int32_t Width, int32_t Height) {
  TCaret& C = Caret();
  if (C.Owner) DestroyCaret(*C.Owner);
  C.Owner = &Control;
  C.Bounds = {0, 0, Width, Height};
}

void DestroyCaret(TCustomControl& Control) {
  TCaret& C = Caret();
  if (C.Owner != &Control) return;
  HideCaret(Control);
  C.Owner = nullptr;
}

void SetCaretPosition(TCustomControl& Control, int32_t X, int32_t Y) {
  TCaret& C = Caret();
  if (C.Owner != &Control) return;
  if (C.Shown) C.Repaint();
  C.Bounds = {X, Y, X + C.Bounds.Width(), Y + C.Bounds.Height()};
  C.RestartBlink();
  if (C.Shown) C.Repaint();
}

void ShowCaret(TCustomControl& Control) {
  TCaret& C = Caret();
  if (C.Owner != &Control || C.Shown) return;
  C.Shown = true;
  C.RestartBlink();
  C.Repaint();
}

void HideCaret(TCustomControl& Control) {
  TCaret& C = Caret();
  if (C.Owner != &Control || !C.Shown) return;
  C.Shown = false;
  C.RestartBlink();
  C.Repaint();
}

std::optional<TRect> CaretToPaint(const TCustomControl& Control) {
  const TCaret& C = Caret();
  if (C.Owner != &Control || !C.Shown || !C.VisiblePhase) return std::nullopt;
  return C.Bounds;
}

void CaretPixelsScrolled(TCustomControl& Control, const TRect& R, int32_t DX, int32_t DY) {
  // Whatever the blink phase, the screen may still show the caret from an earlier paint.
  const TCaret& C = Caret();
  if (C.Owner != &Control) return;
  TRect Moved = IntersectRect(C.Bounds, R);
  if (Moved.IsEmpty()) return;
  Control.InvalidateRect(IntersectRect({Moved.Left + DX, Moved.Top + DY, Moved.Right + DX, Moved.Bottom + DY}, R));
  // Pixels from elsewhere now lie where the caret belongs.
  Control.InvalidateRect(C.Bounds);
}
