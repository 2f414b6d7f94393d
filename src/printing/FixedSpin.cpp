// TFixedSpin: the spin edit of fixed-point numbers, and how it reads and writes them.
#include "printing/SpinEdit.h"

#include "base/SysUtils.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

namespace {

// Reads a fixed-point number from text and writes it back, first as free functions and then for
// the spin edit built on them. CheckText parses the text into LastValue and leaves a message in
// FLastErr when the text is bad or out of range; SetValue goes the other way, formatting a number
// into the text. Because LastValue gets a usable number even on failure, callers can rewrite the
// text from it.
bool IsDigit(char C) { return C >= '0' && C <= '9'; }

// [+-] digits [. digits] [e [+-] digits], with a digit before or after the point.
bool ParseDecimal(std::string_view S, double& Value) {
  // std::from_chars takes no leading plus, so it is dropped here. Without the second test "+-5"
  // would then pass as -5.
  if (!S.empty() && S[0] == '+') {
    S.remove_prefix(1);
    if (!S.empty() && S[0] == '-') return false;
  }
  size_t I = !S.empty() && S[0] == '-' ? 1 : 0;
  size_t Mantissa = 0;
  for (; I < S.size() && IsDigit(S[I]); ++I) ++Mantissa;
  if (I < S.size() && S[I] == '.')
    for (++I; I < S.size() && IsDigit(S[I]); ++I) ++Mantissa;
  if (Mantissa == 0) return false;
  if (I < S.size() && (S[I] == 'e' || S[I] == 'E')) {
    ++I;
    if (I < S.size() && (S[I] == '+' || S[I] == '-')) ++I;
    size_t Exponent = 0;
    for (; I < S.size() && IsDigit(S[I]); ++I) ++Exponent;
    if (Exponent == 0) return false;
  }
  if (I != S.size()) return false;
  // The scan above has already kept out the "inf" and "nan" that from_chars would accept. A
  // well-formed number too large for a double, such as 1e999, is refused here by the error code.
  auto [End, Error] = std::from_chars(S.data(), S.data() + S.size(), Value, std::chars_format::general);
  return Error == std::errc() && End == S.data() + S.size();
}

bool EqualsNoCase(std::string_view A, std::string_view B) {
  return A.size() == B.size() &&
         std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) { return std::tolower(X) == std::tolower(Y); });
}

}  // namespace

bool ParseFixedNumber(const std::string& S, double& Value) {
  if (ParseDecimal(S, Value)) return true;
  // A d can stand for the exponent letter: "1.5d3" is retried as "1.5e3" and gives 1500. Only the
  // first d is replaced, so "1d2d3" still fails.
  if (size_t D = S.find_first_of("dD"); D != std::string::npos) {
    std::string E = S;
    E[D] = 'e';
    if (ParseDecimal(E, Value)) return true;
  }
  std::string_view Word = S;
  bool Negative = !Word.empty() && Word[0] == '-';
  if (!Word.empty() && (Word[0] == '-' || Word[0] == '+')) Word.remove_prefix(1);
  if (EqualsNoCase(Word, "nan")) {
    Value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  if (EqualsNoCase(Word, "inf")) {
    Value = Negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    return true;
  }
  return false;
}

std::string FormatFixedNumber(double Value, int32_t Places, int32_t Digits) {
  if (std::isnan(Value)) return "Nan";
  if (std::isinf(Value)) return Value < 0 ? "-Inf" : "Inf";
  // The longest fixed text, a sign, 16 digits, a point and 18 decimals, is 36 characters and fits.
  char Text[64];
  // Fixed notation holds 15 significant digits; beyond them the number is shown with an exponent.
  if (Places >= 0 && std::fabs(Value) < 1e15)
    std::snprintf(Text, sizeof Text, "%.*f", std::min(Places, 18), Value);
  else
    std::snprintf(Text, sizeof Text, "%.*g", Places >= 0 ? 15 : std::clamp(Digits - 1, 1, 15), Value);
  return Text;
}

TFixedSpin::TFixedSpin(TComponent* AOwner) : TCustomSpinBox(AOwner) { SetText("0.00"); }

double TFixedSpin::GetValue() {
  if (CheckCurrentValue(true, true)) SetValue(LastValue);
  return LastValue;
}

void TFixedSpin::SetValue(double V) { SetAsText(FormatFixedNumber(V, FPlaces, GetnVisibleDigits())); }

void TFixedSpin::SetPlaces(int32_t Value) {
  if (Value == FPlaces) return;
  FPlaces = Value;
  // The text must be parsed before SetValue replaces it, or a number typed but not yet read would
  // be lost.
  CheckText(Text(), true);
  SetValue(LastValue);
  // One step is one unit of the last place shown: 3 places give 0.001, and 0 or fewer give 1.
  FIncrement = Value <= 0 ? 1 : std::pow(10.0, -std::min(Value, 18));
}

// The messages quote the edit's text, which is what the user sees.
bool TFixedSpin::CheckText(const std::string& Text, bool NullOK) {
  std::string S = TrimBlanks(Text);
  if (IsNullNumberText(S)) {
    LastValue = 0;
    return NullOK;
  }
  double V = 0;
  if (!ParseFixedNumber(S, V)) {
    LastValue = FMinValue;
    FLastErr = Format("Bad Number: %s", this->Text().c_str());
    return false;
  }
  LastValue = V;
  // Not a number lies in no range.
  if (FMaxValue > FMinValue && !(V >= FMinValue && V <= FMaxValue)) {
    // Not a number fails this comparison too and so becomes FMinValue.
    LastValue = V > FMaxValue ? FMaxValue : FMinValue;
    FLastErr = Format("%s out of range (%.15g to %.15g)", this->Text().c_str(), FMinValue, FMaxValue);
    return false;
  }
  return true;
}

bool TFixedSpin::IncrementBy(int32_t N) {
  double Old = LastValue;
  double New = LastValue + N * FIncrement;
  if (OnIncrement) OnIncrement(this, New, Old, N);
  // Cleared first, so that a message found after SetValue belongs to this step and not to an
  // earlier one.
  FLastErr.clear();
  SetValue(New);
  if (!FLastErr.empty()) SetValue(LastValue);
  // Not a number never equals itself, so two of them are tested for explicitly and count as no
  // change.
  return !(LastValue == Old || (std::isnan(LastValue) && std::isnan(Old)));
}
