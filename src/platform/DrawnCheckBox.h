// TDrawnCheckBox: a drawn box with a caption that the mouse or the space bar ticks and unticks.
#pragma once

#include "platform/Controls.h"

#include <string>

class TDrawnCheckBox : public TCustomControl {
public:
  explicit TDrawnCheckBox(TComponent* AOwner);

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  bool Checked() const { return FChecked; }
  // Tells OnClick when the value changes, as a click would.
  void SetChecked(bool Value);

  // Toggles, then OnClick.
  void Click() override;

protected:
  void Paint() override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

private:
  std::string FCaption;
  bool FChecked = false;
};
