// Result messages: the short outcome of a command ("No number to increment"), sent to the window
// that holds the control it concerns.
#pragma once

#include "platform/ActnList.h"

#include <string>

class TControl;

// Carries the message in its Hint and names the control it concerns; a window that shows results
// for that control takes it in ExecuteAction.
class TResultAction : public TAction {
public:
  explicit TResultAction(TComponent* AOwner) : TAction(AOwner) {}

  TControl* Control() const { return FControl; }
  void SetControl(TControl* Value);

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  TControl* FControl = nullptr;
};

// Offers Message about Control to Control and then to each of its parents, until one takes it;
// an empty message clears what was shown. Taken by none, it goes to the application's action
// handling, where nothing shows it.
void SetResultForControl(TControl* Control, const std::string& Message);
