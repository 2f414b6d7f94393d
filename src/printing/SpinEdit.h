// Numeric spin edits: TCustomSpinBox and its integer (TSpinBox) and fixed-point (TFixedSpin)
// kinds, which check their text against a range and step with buttons, keys and the wheel.
#pragma once

#include "platform/UpDown.h"
#include "printing/EditExtra.h"

#include <cstdint>
#include <functional>
#include <string>

// Errors never raise: a bad or out-of-range text keeps the last value at the minimum or the
// nearer bound and records the message in LastErr; reading the value reports it (a warning box,
// the edit coloured red) and puts the valid value back into the text.
class TCustomSpinBox : public TCustomEditExtra {
public:
  explicit TCustomSpinBox(TComponent* AOwner);

  TUpDown* UpDown() const { return FUpDown; }
  const std::string& LastErr() const { return FLastErr; }
  // Takes S when it passes the check, keeping the caret where it was; whether it passed.
  bool SetAsText(const std::string& S);
  // Colours the edit red when its text fails the check (and, with Report, shows LastErr);
  // true when it failed.
  bool CheckCurrentValue(bool Report, bool NullOK);
  // Steps by N increments; an invalid text steps by 0, which rewrites it with the last value.
  void ChangeClick(int32_t N);

protected:
  // Parses S into the last value; an empty or sign-only S is 0 and passes when NullOK.
  virtual bool CheckText(const std::string& S, bool NullOK) = 0;
  // True when the value changed.
  virtual bool IncrementBy(int32_t N) = 0;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) override;
  void UpDownClick(TObject* Sender, TUDBtnType Button);

  std::string FLastErr;

private:
  TUpDown* FUpDown;
};

// S without leading and trailing blanks (spaces and control characters).
std::string TrimBlanks(const std::string& S);
// Text whose trimmed form is empty, "-", "." or "-.": no number yet.
bool IsNullNumberText(const std::string& Trimmed);

class TSpinBox : public TCustomSpinBox {
public:
  using TIncrementEvent = std::function<void(TObject* Sender, int32_t& NewValue, int32_t OldValue, int32_t Steps)>;
  using TGetIntegerValueEvent = std::function<void(TObject* Sender, int32_t& Value, const std::string& Text, bool& OK)>;
  using TSetIntegerValueEvent = std::function<void(TObject* Sender, int32_t Value, std::string& Text)>;

  explicit TSpinBox(TComponent* AOwner);

  int32_t GetValue();
  void SetValue(int32_t V);
  int32_t Increment() const { return FIncrement; }
  void SetIncrement(int32_t Value) { FIncrement = Value; }
  // The range holds only while MaxValue > MinValue.
  int32_t MinValue() const { return FMinValue; }
  void SetMinValue(int32_t Value) { FMinValue = Value; }
  int32_t MaxValue() const { return FMaxValue; }
  void SetMaxValue(int32_t Value) { FMaxValue = Value; }

  // The value last parsed from the text.
  int32_t LastValue = 0;
  TIncrementEvent OnIncrement;
  TGetIntegerValueEvent OnGetIntegerValue;
  TSetIntegerValueEvent OnSetIntegerValue;

protected:
  bool CheckText(const std::string& S, bool NullOK) override;
  bool IncrementBy(int32_t N) override;
  virtual void DoGetIntegerValue(int32_t& Value, const std::string& Text, bool& OK);
  virtual void DoSetIntegerValue(int32_t Value, std::string& Text);

private:
  int32_t FIncrement = 1;
  int32_t FMinValue = 0;
  int32_t FMaxValue = 0;
};

// Besides decimal numbers, "d" may stand for the exponent letter (1.5d2 is 150) and Nan and Inf
// are read in any case, with an optional sign.
class TFixedSpin : public TCustomSpinBox {
public:
  using TIncrementEvent = std::function<void(TObject* Sender, double& NewValue, double OldValue, int32_t Steps)>;

  explicit TFixedSpin(TComponent* AOwner);

  double GetValue();
  void SetValue(double V);
  double Increment() const { return FIncrement; }
  void SetIncrement(double Value) { FIncrement = Value; }
  // The range holds only while MaxValue > MinValue.
  double MinValue() const { return FMinValue; }
  void SetMinValue(double Value) { FMinValue = Value; }
  double MaxValue() const { return FMaxValue; }
  void SetMaxValue(double Value) { FMaxValue = Value; }
  // Decimals shown; a change re-shows the value and makes the step one unit of the last decimal.
  // Negative: as many significant digits as fit the edit.
  int32_t Places() const { return FPlaces; }
  void SetPlaces(int32_t Value);

  double LastValue = 0;
  TIncrementEvent OnIncrement;

protected:
  bool CheckText(const std::string& S, bool NullOK) override;
  bool IncrementBy(int32_t N) override;

private:
  double FIncrement = 0.01;
  double FMinValue = 0;
  double FMaxValue = 0;
  int32_t FPlaces = 2;
};

// The number in S as the fixed-point spin edit reads it; false when S is none.
bool ParseFixedNumber(const std::string& S, double& Value);
// Value with Places decimals (Places >= 0), or in at most Digits significant digits.
std::string FormatFixedNumber(double Value, int32_t Places, int32_t Digits);
