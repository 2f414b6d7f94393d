// TApplication: the event loop, idle handling, cross-thread calls and the exception display.
#pragma once

#include "platform/Component.h"
#include "platform/Forms.h"

#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;

class TApplication : public TComponent {
public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  void Initialize();
  // Shows the main form and handles events until Terminate.
  void Run();
  // Handles every pending event and queued call without waiting and without idle handling.
  void ProcessMessages();
  // One round of the loop: pending events and queued calls, then Idle(true).
  void HandleMessage();
  // Runs the idle handlers; when they are done and Wait is set, waits for the next event.
  void Idle(bool Wait);
  void Terminate() { FTerminated = true; }
  bool Terminated() const { return FTerminated; }

  // The one entry that is safe from any thread: Call runs later on the main thread, calls in
  // the order they were queued.
  void QueueAsyncCall(std::function<void()> Call);

  // Shows the exception being handled (call it inside a catch block): OnException if set, else
  // a message box with the message and an OK button. EAbort shows nothing.
  void HandleException(TObject* Sender);
  void ShowException(const std::exception& E);
  TExceptionEvent OnException;

  // Handlers run in the order added, each time the loop becomes idle. A handler that sets Done
  // to false is run again before the loop waits. The id removes it.
  int AddOnIdleHandler(TIdleEvent Handler);
  void RemoveOnIdleHandler(int Id);

  // How many modal windows run now, one inside the other.
  int32_t ModalLevel() const { return FModalLevel; }
  // Handlers run each time a modal window has closed; AsFirst puts one before those added
  // earlier. The id removes it.
  int AddOnModalEndHandler(TNotifyEvent Handler, bool AsFirst);
  void RemoveOnModalEndHandler(int Id);
  // Calls from TCustomForm::ShowModal.
  void ModalStarted() { ++FModalLevel; }
  void ModalFinished(TCustomForm* Form);

  // Full path of the running program.
  std::string ExeName() const;

  // True while one of the program's windows is the desktop's active window; OnActivate and
  // OnDeactivate tell of the change (deactivation once the loop has seen no other form take over).
  bool Active() const { return FActive; }
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  // The active form, or else the main form: the one whose UpdateActions runs while idle.
  TCustomForm* ActiveForm() const { return FActiveForm ? FActiveForm : FMainForm; }

  // The long part of the hint of the control under the mouse; OnHint runs when it changes.
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& Value);
  TNotifyEvent OnHint;
  TControl* HintControl() const { return FHintControl; }
  // The mouse is over Control (none: over no control); the hint follows its Hint.
  void SetHintControl(TControl* Control);

  // Calls from the forms and controls.
  void FormActivated(TCustomForm* Form);
  void FormDeactivated(TCustomForm* Form);
  void ControlDestroying(TControl* Control);

  TCustomForm* MainForm() const { return FMainForm; }
  // A form owned by the application; the first one made becomes the main form.
  template <class T>
  T* CreateForm() {
    T* Form = new T(this);
    if (!FMainForm) FMainForm = Form;
    return Form;
  }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  void ProcessAsyncCallQueue();
  bool AsyncCallsPending();

  bool FTerminated = false;
  TCustomForm* FMainForm = nullptr;
  TCustomForm* FActiveForm = nullptr;
  bool FActive = false;
  bool FDeactivationPending = false;
  std::string FHint;
  TControl* FHintControl = nullptr;
  std::vector<std::pair<int, TIdleEvent>> FIdleHandlers;
  int FLastIdleId = 0;
  int32_t FModalLevel = 0;
  std::vector<std::pair<int, TNotifyEvent>> FModalEndHandlers;
  std::mutex FAsyncLock;
  std::deque<std::function<void()>> FAsyncCalls;
};

// The application object of the program; installed by the entry point (or a test).
extern TApplication* Application;

// Hands the exception being handled to the application's exception display; never throws.
void HandleEscapedException(TObject* Sender) noexcept;

// Runs an event handler on behalf of the toolkit: an exception escaping it is shown and the
// loop goes on.
template <class F>
void CallGuarded(TObject* Sender, F&& Handler) noexcept {
  try {
    Handler();
  } catch (...) {
    HandleEscapedException(Sender);
  }
}
