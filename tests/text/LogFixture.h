// LogFixture: a text control on a shown headless form, with cells of 8 x 16 pixels, for the
// caret, selection, mouse and clipboard tests.
#pragma once

#include "headless/HeadlessTest.h"
#include "text/CharPositions.h"
#include "platform/Forms.h"
#include "text/LogControl.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

inline std::ostream& operator<<(std::ostream& O, const TPoint& P) { return O << "(" << P.X << ", " << P.Y << ")"; }
inline std::ostream& operator<<(std::ostream& O, const TRect& R) {
  return O << "(" << R.Left << ", " << R.Top << ")-(" << R.Right << ", " << R.Bottom << ")";
}

// The paint rectangle starts at (4, 2) (the margins; no frame, no bars), so cell (C, L) of the
// view covers x 4 + 8C .. 12 + 8C and y 2 + 16L .. 18 + 16L. The view is focused, not scrolling
// by itself, and has been painted once (so it is measured).
class LogFixture : public HeadlessTest {
protected:
  static constexpr int32_t CellW = 8, CellH = 16, MarginX = 4, MarginY = 2;

  LogFixture() {
    Form->SetBounds(0, 0, 600, 500);
    Log->SetParent(Form);
    Log->SetBevelOuter(bvNone);
    Log->SetScrollBars(ssNone);
    TFixedFont Font;
    Font.SetSize("8 x 16");
    Log->SetFixedFont(Font);
    Log->SetAutoScroll(false);
    Form->Show();
    View(10, 4);
  }

  // A view of Columns x Lines cells.
  void View(int32_t Columns, int32_t Lines) {
    Log->SetBounds(0, 0, MarginX + Columns * CellW, MarginY + Lines * CellH);
    Log->SetFocus();
    Settle();
  }
  void Text(const std::vector<std::string>& Lines) {
    std::string T;
    for (const auto& L : Lines) T += L + "\n";
    Log->Lines().SetText(T);
    Log->Lines().ClearUndo();
    Settle();
  }
  void Settle() {
    WS.PaintRect(*Log, {0, 0, Log->Width(), Log->Height()});
    Invalid().clear();
  }
  std::vector<TRect>& Invalid() { return THeadlessWidgetSet::NativeOf(*Log).Invalid; }
  std::vector<std::string> LinesNow() const {
    std::vector<std::string> L;
    for (int32_t I = 0; I < Log->Lines().Count(); ++I) L.push_back(Log->Lines().Get(I));
    return L;
  }
  // Client pixels inside cell (Column, Line) of the view; column -1 is the left margin.
  static TPoint At(int32_t Column, int32_t Line) {
    return {MarginX + Column * CellW + CellW / 2, MarginY + Line * CellH + CellH / 2};
  }
  void Select(TRect R, bool Column = false) {
    Log->SetColumnSelect(Column);
    Log->SetSelRect(CharRect(R));
  }

  TCustomForm* Form = App.CreateForm<TCustomForm>();
  TLog* Log = new TLog(Form);
};
