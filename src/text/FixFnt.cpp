// TFixedFont, the fixed-pitch font description documents draw with.
#include "text/FixFnt.h"

#include "base/SysUtils.h"
#include "platform/LogFont.h"
#include "platform/WidgetSet.h"
#include "platform/XLFD.h"

#include <cstdlib>

std::string DefaultFixedName() { return "monospace"; }

int32_t DefaultFixedSize() { return 9; }

namespace {

// At most LF_FACESIZE - 1 bytes, not splitting a UTF-8 sequence.
std::string CutFaceName(const std::string& Name) {
  size_t N = Name.size();
  if (N < LF_FACESIZE) return Name;
  N = LF_FACESIZE - 1;
  while (N > 0 && (static_cast<unsigned char>(Name[N]) & 0xC0) == 0x80) --N;
  return Name.substr(0, N);
}

}  // namespace

TFixedFont::TFixedFont() : FName(DefaultFixedName()) { SetSize(IntToStr(DefaultFixedSize())); }

void TFixedFont::Assign(const TPersistent* Source) {
  if (auto* Other = dynamic_cast<const TFixedFont*>(Source)) {
    SetSize(Other->FSize);
    SetName(Other->FName);
    SetBold(Other->FBold);
  } else if (auto* Font = dynamic_cast<const TFont*>(Source)) {
    SetSize(IntToStr(std::abs(Font->Size())));
    SetName(Font->Name());
    SetBold(Font->Style().Contains(fsBold));
  } else {
    TPersistent::Assign(Source);
  }
}

void TFixedFont::CopyTo(TFont& Font) const { Font.SetHandle(GetHandle(Font.PixelsPerInch())); }

TFontHandle TFixedFont::GetHandle(int32_t PixelsPerInch) const {
  TLogFont LF;
  if (IsXLFD(FName)) {
    LF = XLFDNameToLogFont(FName, PixelsPerInch);
  } else {
    LF.lfWidth = FWidth;
    // A point size follows the program-wide text size; a cell size stays in pixels.
    LF.lfHeight = FWidth <= 0 ? -MulDivRound(FHeight, PixelsPerInch * ApplicationScale, 7200) : FHeight;
    LF.lfWeight = FBold ? FW_BOLD : FW_NORMAL;
    LF.lfPitchAndFamily = FIXED_PITCH;
    LF.lfFaceName = CutFaceName(FName);
  }
  return RequireWidgetSet().CreateFontIndirect(LF, FName);
}

void TFixedFont::SetName(const std::string& S) {
  if (S == FName) return;
  FName = S;
  Changed();
}

void TFixedFont::SetSize(const std::string& S) {
  if (S == FSize) return;
  int32_t Width = 0, Height;
  size_t X = S.find('x');
  if (X == std::string::npos) {
    Height = StrToInt(S);
  } else {
    // "%2d x %2d": the blank on each side of the "x" is not part of a number.
    Width = StrToInt(S.substr(0, X > 0 ? X - 1 : 0));
    Height = StrToInt(X + 2 <= S.size() ? S.substr(X + 2, 10) : std::string());
  }
  FSize = S;
  FWidth = Width;
  FHeight = Height;
  Changed();
}

void TFixedFont::SetBold(bool B) {
  if (B == FBold) return;
  FBold = B;
  Changed();
}

bool TFixedFont::NameStored() const { return FName != DefaultFixedName(); }

bool TFixedFont::SizeStored() const { return FSize != IntToStr(DefaultFixedSize()); }

void TFixedFont::Changed() {
  if (OnChange) OnChange(this);
}
