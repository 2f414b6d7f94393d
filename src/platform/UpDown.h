// TUpDown: a pair of small buttons, one above the other, that step a value up or down.
#pragma once

#include "platform/Controls.h"

#include <cstdint>
#include <functional>

class TTimer;

enum TUDBtnType { btNext, btPrev };
using TUDClickEvent = std::function<void(TObject* Sender, TUDBtnType Button)>;

// Pressing the upper half clicks btNext, the lower half btPrev; held down, the click repeats
// after a pause, as long as the button stays down.
class TUpDown : public TCustomControl {
public:
  explicit TUpDown(TComponent* AOwner);

  TUDClickEvent OnButtonClick;

  // Milliseconds before a held button repeats, and between repeats.
  static constexpr uint32_t RepeatDelay = 400;
  static constexpr uint32_t RepeatInterval = 80;

protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

private:
  void Press();
  void Release();

  TTimer* FRepeat;
  bool FPressed = false;
  TUDBtnType FButton = btNext;
};
