// TAlignedEdit, a one-line edit for dialogs, and TCustomEditExtra, which adds a caption label on
// its left and an extra control on its right.
#pragma once

#include "platform/StdCtrls.h"

#include <cstdint>
#include <string>

class TLabel;

// Entered from the keyboard it selects its text; Enter stays in it (no default button).
class TAlignedEdit : public TCustomEdit {
public:
  explicit TAlignedEdit(TComponent* AOwner);

  // How many digits of the edit's font fit its client width; measured on first need.
  int32_t GetnVisibleDigits();

protected:
  void DoEnter() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void UTF8KeyPress(std::string& UTF8Key) override;
  void Resize() override;

private:
  int32_t FnVisibleDigits = -1;
};

// The label and the extra control share the edit's parent, visibility and enabling and follow
// its bounds; the edit owns both.
class TCustomEditExtra : public TAlignedEdit {
public:
  explicit TCustomEditExtra(TComponent* AOwner);

  const std::string& Caption() const { return FCaption; }
  // An empty caption removes the label.
  void SetCaption(const std::string& Value);
  TLabel* EditLabel() const { return FEditLabel; }
  TControl* ExtraControl() const { return FExtraControl; }
  // Pixels between the label's right edge and the edit; a negative spacing instead puts the
  // label's left edge that many pixels from the edit's.
  int32_t LabelSpacing() const { return FLabelSpacing; }
  void SetLabelSpacing(int32_t Value);
  // 0 when there is no extra control or it is hidden; below 1 hides it.
  int32_t ExtraWidth() const;
  void SetExtraWidth(int32_t Value);

  void SetParent(TWinControl* AParent) override;
  void SetVisible(bool Value) override;
  void SetEnabled(bool Value) override;
  void SiblingsScaled() override { PositionExtraControl(); }

protected:
  // Control, which the edit owns, becomes the extra control.
  void SetExtraControl(TControl* Control);
  virtual void PositionExtraControl();
  void BoundsChanged() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  // Parent, visibility and enabling of Control follow the edit's.
  void Follow(TControl& Control);

  std::string FCaption;
  TLabel* FEditLabel = nullptr;
  TControl* FExtraControl = nullptr;
  int32_t FLabelSpacing = 3;
};
