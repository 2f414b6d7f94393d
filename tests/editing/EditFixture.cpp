// EditFixture: the editing tests' control on a form and their marked-text notation.
#include "editing/EditFixture.h"

#include "base/SysUtils.h"
#include "text/Huge.h"

#include <algorithm>
#include <stdexcept>

// Form is declared before Log and so exists when Log is created on it.
EditFixture::EditFixture() : Form(App.CreateForm<TCustomForm>()), Log(new TEditLog(Form)) {
  InstallHandleClipboard();
  Form->SetBounds(0, 0, 400, 300);
  Log->SetParent(Form);
  // With no bevel and no scroll bars, the bounds of 164 x 162 set below hold just the margins and
  // the cells.
  Log->SetBevelOuter(bvNone);
  Log->SetScrollBars(ssNone);
  // Cells of 8 x 16 inside margins of 4 and 2: 20 columns and PageLines lines.
  Log->SetBounds(0, 0, 4 + 20 * 8, 2 + PageLines * 16);
  TFixedFont Font;
  Font.SetSize("8 x 16");
  Log->SetFixedFont(Font);
  Form->Show();
  Log->SetFocus();
  WS.PaintRect(*Log, {0, 0, Log->Width(), Log->Height()});  // measures the cells
}

void EditFixture::Load(std::string_view Marked) {
  std::string Plain;
  // A line of -1 means that no "[" was met.
  TElementPoint Caret, Anchor{ElementX(-1), -1};
  int32_t Line = 0;
  size_t LineStart = 0;
  for (char C : Marked) {
    // Columns count the bytes of the plain text, so marks don't shift each other: "a[b|\n" puts
    // the anchor at 1 and the caret at 2.
    TElementPoint Here{ElementX(static_cast<int32_t>(Plain.size() - LineStart)), Line};
    if (C == '|') {
      Caret = Here;
    } else if (C == '[') {
      Anchor = Here;
    } else {
      Plain += C;
      if (C == '\n') ++Line, LineStart = Plain.size();
    }
  }
  if (LineStart != Plain.size()) throw std::invalid_argument("every line ends in \\n");
  Log->Lines().SetText(Plain);
  // Without this, a test's undo could go back past the loaded text.
  Log->Lines().ClearUndo();
  Log->Lines().SetModified(false);
  if (Anchor.Y >= 0) {
    TCharPoint A = Log->CharPos(Anchor);
    // Sets the fixed end first; the caret move below then extends the selection from here.
    Log->ChangeCaretPos(A.X, A.Y, false);
  }
  TCharPoint C = Log->CharPos(Caret);
  Log->ChangeCaretPos(C.X, C.Y, Anchor.Y >= 0);
  // Makes later Up and Down keys aim at the loaded caret's column.
  Log->CaretTargetIsHere();
}

std::string EditFixture::State() const {
  struct TMark {
    TElementPoint P;
    char C;
  };
  std::vector<TMark> Marks{{Log->ElementCaretPos(), '|'}};
  std::string Column;
  if (Log->AreaSelected()) {
    TCharRect S = Log->SelRect();
    if (Log->ColumnSelect()) {
      Column = Format(" [column %d,%d %d,%d]", S.Left.V, S.Top, S.Right.V, S.Bottom);
    } else {
      TElementRect E = Log->ElementSelRect();
      bool CaretAtStart = Log->CaretPos() == S.TopLeft();
      // The "[" goes to the corner opposite the caret, so the notation also tells which way the
      // selection was made.
      Marks.push_back({CaretAtStart ? E.BottomRight() : E.TopLeft(), '['});
    }
  }
  // From the end, so that earlier offsets stay valid.
  std::sort(Marks.begin(), Marks.end(), [](const TMark& A, const TMark& B) {
    // On "abc" with marks at 3 and 1, "|" goes in first, giving "abc|", and then "a[bc|".
    return A.P.Y != B.P.Y ? A.P.Y > B.P.Y : A.P.X > B.P.X;
  });
  std::vector<std::string> Lines;
  for (int32_t I = 0; I < Log->Lines().Count(); ++I) Lines.push_back(Log->Lines().Get(I) + "\n");
  // Gives a caret on the place after the last line a string to be inserted into.
  Lines.push_back("");
  for (const TMark& M : Marks) {
    std::string& L = Lines.at(static_cast<size_t>(M.P.Y));
    // Clamped because insert throws for a position beyond the string's end.
    L.insert(std::min(static_cast<size_t>(M.P.X.V), L.size()), 1, M.C);
  }
  std::string Out;
  for (const std::string& L : Lines) Out += L;
  return Out + Column;
}
