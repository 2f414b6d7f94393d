// X logical font description names ("-misc-fixed-bold-r-normal--13-120-75-75-c-70-iso10646-1").
#include "platform/XLFD.h"

#include "base/Types.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

// Splits a dash-separated X font name into fourteen fields and turns them into a TLogFont. IsXLFD
// and ParseXLFD both rely on SplitFields, so they accept a name by the same field count. ParseXLFD
// then picks fields by their position in TField, whose order must therefore match the name's, and
// XLFDNameToLogFont maps the result or falls back to the whole name as face name.
enum TField { xfFoundry, xfFamily, xfWeight, xfSlant, xfSetWidth, xfAddStyle, xfPixelSize, xfPointSize,
              xfResX, xfResY, xfSpacing, xfAverageWidth, xfRegistry, xfEncoding, xfCount };

// Empty fields are kept, so "-a--b" gives "a", "" and "b" and later positions stay true; a name
// without a leading dash gives no fields.
std::vector<std::string> SplitFields(const std::string& Name) {
  std::vector<std::string> Fields;
  if (Name.empty() || Name[0] != '-') return Fields;
  size_t Start = 1;
  for (;;) {
    size_t Dash = Name.find('-', Start);
    Fields.push_back(Name.substr(Start, Dash == std::string::npos ? std::string::npos : Dash - Start));
    if (Dash == std::string::npos) return Fields;
    Start = Dash + 1;
  }
}

std::string Lower(std::string S) {
  std::transform(S.begin(), S.end(), S.begin(), [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
  return S;
}

// A positive decimal number, else 0 ("*", empty, matrix forms such as "[13 0 0 13]").
int32_t SizeField(const std::string& S) {
  // The limit of six digits keeps the value within int32_t, so std::stoi cannot throw here.
  if (S.empty() || S.size() > 6 || !std::all_of(S.begin(), S.end(), [](char C) { return C >= '0' && C <= '9'; }))
    return 0;
  return std::stoi(S);
}

int32_t WeightField(const std::string& S) {
  struct TWeightName {
    const char* Name;
    int32_t Weight;
  };
  // "medium" is the regular face of the X core fonts.
  static constexpr TWeightName Weights[] = {
      {"thin", 100},     {"extralight", 200}, {"ultralight", 200}, {"light", 300},
      {"book", 400},     {"regular", 400},    {"normal", 400},     {"medium", 400},
      {"demibold", 600}, {"semibold", 600},   {"demi", 600},       {"bold", 700},
      {"extrabold", 800}, {"ultrabold", 800}, {"heavy", 900},      {"black", 900},
  };
  std::string L = Lower(S);
  for (const auto& W : Weights)
    if (L == W.Name) return W.Weight;
  // Unknown names, "*" and an empty field end up here as the regular weight.
  return FW_NORMAL;
}

}  // namespace

bool IsXLFD(const std::string& Name) { return SplitFields(Name).size() == xfCount; }

std::optional<TXLFD> ParseXLFD(const std::string& Name) {
  std::vector<std::string> F = SplitFields(Name);
  if (F.size() != xfCount) return std::nullopt;
  auto Given = [](const std::string& S) { return S == "*" ? std::string() : S; };
  TXLFD X;
  X.Foundry = Given(F[xfFoundry]);
  X.Family = Given(F[xfFamily]);
  X.Weight = WeightField(F[xfWeight]);
  std::string Slant = Lower(F[xfSlant]);
  X.Italic = Slant == "i" || Slant == "o";
  X.PixelSize = SizeField(F[xfPixelSize]);
  X.PointSize10 = SizeField(F[xfPointSize]);
  std::string Spacing = Lower(F[xfSpacing]);
  X.FixedPitch = Spacing == "m" || Spacing == "c";
  return X;
}

TLogFont XLFDNameToLogFont(const std::string& Name, int32_t PixelsPerInch) {
  TLogFont LF;
  LF.lfWeight = FW_NORMAL;
  std::optional<TXLFD> X = ParseXLFD(Name);
  if (!X) {
    LF.lfFaceName = Name;
    return LF;
  }
  LF.lfFaceName = X->Family;
  LF.lfWeight = X->Weight;
  LF.lfItalic = X->Italic;
  LF.lfPitchAndFamily = X->FixedPitch ? FIXED_PITCH : DEFAULT_PITCH;
  // The pixel size wins over the point size. Decipoints are 720 to the inch: 120 at 96 pixels per
  // inch gives 16, stored as -16. With neither given, lfHeight keeps its default.
  if (X->PixelSize > 0)
    LF.lfHeight = -X->PixelSize;
  else if (X->PointSize10 > 0)
    LF.lfHeight = -MulDivRound(X->PointSize10, PixelsPerInch, 720);
  return LF;
}
