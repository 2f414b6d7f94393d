// TAboutBox: the program's icon, name, description with the version line, copyright and the running system.
#include "app/AboutBox.h"

#include "app/ProjAbout.h"
#include "app/SystemInfo.h"
#include "platform/Application.h"
#include "platform/Clipboard.h"
#include "platform/StaticCtrls.h"

#include <algorithm>

namespace {

// Length of the valid UTF-8 sequence at S[I], 0 when none starts there.
size_t UTF8SequenceLength(const std::string& S, size_t I) {
  // The cast matters where char is signed: a byte such as 0xC3 would otherwise be negative and
  // pass the test for ASCII below.
  auto Byte = [&](size_t K) { return static_cast<unsigned char>(S[K]); };
  unsigned char B = Byte(I);
  // The lead byte alone fixes the length: 0x41 gives 1, 0xC3 gives 2, 0xE2 gives 3 and 0xF0 gives
  // 4. Continuation bytes (0x80 to 0xBF), 0xC0, 0xC1 and everything from 0xF5 up cannot lead a
  // sequence and give 0.
  size_t Length = B < 0x80 ? 1 : (B & 0xE0) == 0xC0 && B >= 0xC2 ? 2 : (B & 0xF0) == 0xE0 ? 3
                             : (B & 0xF8) == 0xF0 && B <= 0xF4   ? 4
                                                                 : 0;
  // A sequence cut off by the end of S counts as none, which also keeps the loop below from
  // indexing past the end.
  if (Length == 0 || I + Length > S.size()) return 0;
  for (size_t K = 1; K < Length; ++K)
    if ((Byte(I + K) & 0xC0) != 0x80) return 0;
  return Length;
}

// Each rejected byte becomes one blank and the scan resumes at the very next byte, so a broken
// lead does not swallow the good text after it: "a", 0xC3, "(b" comes out as "a (b".
std::string BlankInvalidUTF8(const std::string& S) {
  std::string Result;
  for (size_t I = 0; I < S.size();) {
    size_t Length = UTF8SequenceLength(S, I);
    if (Length == 0) {
      Result += ' ';
      ++I;
    } else {
      Result.append(S, I, Length);
      I += Length;
    }
  }
  return Result;
}

}  // namespace

TAboutBox::TAboutBox(TComponent* AOwner) : TFixForm(AOwner) {
  SetCaption("About");
  SetBounds(0, 0, 389, 252);
  Panel = new TPanel(this);
  Panel->SetBevelInner(bvRaised);
  Panel->SetBevelOuter(bvLowered);
  Panel->SetBounds(8, 8, 372, 207);
  // Anchored to all four sides, the panel follows the box; FormShow relies on this when it makes
  // the box higher to gain room in the panel.
  Panel->SetAnchors({akLeft, akTop, akRight, akBottom});
  Panel->SetParent(this);
  ProgramIcon = new TImage(this);
  ProgramIcon->SetBounds(8, 8, 65, 57);
  ProgramIcon->SetParent(Panel);
  ProductName = new TLabel(this);
  ProductName->Font().SetStyle({fsBold});
  ProductName->SetBounds(88, 6, 279, 16);
  ProductName->SetAnchors({akLeft, akTop, akRight});
  ProductName->SetParent(Panel);
  Description = new TLabel(this);
  Description->SetWordWrap(true);
  Description->SetBounds(88, ProductName->Top() + ProductName->Height() + 5, 279, 40);
  Description->SetAnchors({akLeft, akTop, akRight});
  Description->SetParent(Panel);
  Details = new TLabel(this);
  Details->SetWordWrap(true);
  Details->SetBounds(8, Description->Top() + Description->Height() + 5, 351, 166);
  Details->SetAnchors({akLeft, akTop, akRight, akBottom});
  Details->SetParent(Panel);
  OKButton = new TButton(this);
  OKButton->SetCaption("OK");
  OKButton->SetDefault(true);
  OKButton->SetCancel(true);
  OKButton->SetModalResult(mrOK);
  OKButton->SetBounds(325, 217, 55, 27);
  OKButton->SetAnchors({akRight, akBottom});
  OKButton->SetParent(this);
  SetActiveControl(OKButton);
  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnShortCut = [this](uint16_t Key, TShiftState Shift, bool& Handled) {
    // The key code is counted from VK_A, two further for C. The shift state must be Ctrl alone, so
    // Ctrl+Shift+C goes to DialogKey like other keys.
    if (Key == VK_A + ('C' - 'A') && Shift == TShiftState{ssCtrl}) {
      Clipboard().SetAsText(AllText());
      Handled = true;
    } else {
      Handled = DialogKey(*this, Key, Shift);
    }
  };
}

void TAboutBox::Prepare(const TProject& Project, std::string Extra) {
  ProductName->SetCaption(CheckStr(Project.Productname));
  // A project without a product name shows the main window's caption instead; both the application
  // and its main form may be absent, and the name then stays empty.
  if (ProductName->Caption().empty() && Application && Application->MainForm())
    ProductName->SetCaption(Application->MainForm()->Caption());
  if (TCustomForm* Main = Application ? Application->MainForm() : nullptr) ProgramIcon->SetIconName(Main->IconName());
  if (Extra.empty()) Extra = Project.VersionLine();
  Description->SetCaption(CheckStr(Project.Description) + "\n" + Extra);
  Details->SetCaption("");
  Add(CheckStr(Project.Comment));
  Add(CheckStr(Project.Copyright));
  Add(CheckStr(Project.Company));
  // Appended rather than "\n" + a temporary, which GCC 12 at -O3 misreads as an overlapping copy.
  Add(std::string("\n").append(DetermineCPU(true)));
}

void TAboutBox::Add(const std::string& S) {
  if (S.empty()) return;
  std::string Clean = BlankInvalidUTF8(S);
  // The break goes before each line except the first, so the details never end in an empty line of
  // Add's making.
  Details->SetCaption(Details->Caption().empty() ? Clean : Details->Caption() + "\n" + Clean);
}

std::string TAboutBox::AllText() const {
  return ProductName->Caption() + "\n" + Description->Caption() + "\n" + Details->Caption() + "\n";
}

// The description grows to its wrapped text and pushes the details down; the box grows when
// the details would no longer fit.
void TAboutBox::FormShow(TObject*) {
  // The width is settled before auto-sizing, so that the text wraps to the panel and the label
  // gains height, with 6 pixels left at the right.
  Description->SetWidth(Panel->Width() - Description->Left() - 6);
  Description->SetAutoSize(true);
  // The bottom anchor is dropped while the label moves and the box grows; otherwise the label
  // would be stretched along with the panel and the added height would not be what the text needs.
  Details->SetAnchors({akLeft, akTop});
  Details->SetTop(std::max(Description->Top() + Description->Height(), ProgramIcon->Top() + ProgramIcon->Height()) +
                  5);
  // The 8 is the margin below the details. With the panel 207 high, details at 100 and 140 high
  // overflow by 100 + 140 + 8 - 207 = 41, so the box grows by 41; a negative result leaves its
  // height alone.
  int32_t Overflow = Details->Top() + Details->Height() + 8 - Panel->Height();
  if (Overflow > 0) SetHeight(Height() + Overflow);
  Details->SetAnchors({akLeft, akTop, akBottom});
}
