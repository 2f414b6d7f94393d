// TApplication: the event loop, idle handling, cross-thread calls and the exception display.
#include "platform/Application.h"

#include "base/Exceptions.h"
#include "platform/Dialogs.h"
#include "platform/WidgetSet.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

// Drives the program from the main thread: Run repeats HandleMessage, which dispatches native
// events, drains the queue of calls and then runs idle work that may block until the next event.
// Other threads come in through QueueAsyncCall, and FAsyncLock guards that queue alone, so the
// handler lists and form pointers belong to the main thread. Handlers started through CallGuarded
// pass their exceptions to HandleEscapedException and on to HandleException, which keeps the loop
// running. Deactivation of the program is also settled by a queued call.
TApplication* Application = nullptr;

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {}

// Owned components go while this is still a TApplication; from the base destructor, their removal
// would no longer reach the Notification override.
TApplication::~TApplication() { DestroyComponents(); }

void TApplication::Initialize() { RequireWidgetSet().AppInit(); }

void TApplication::Run() {
  if (FMainForm) FMainForm->Show();
  while (!FTerminated) {
    try {
      HandleMessage();
    } catch (...) {
      HandleException(this);
    }
  }
}

void TApplication::ProcessMessages() {
  RequireWidgetSet().AppProcessMessages();
  ProcessAsyncCallQueue();
}

void TApplication::HandleMessage() {
  ProcessMessages();
  Idle(true);
}

void TApplication::Idle(bool Wait) {
  if (TCustomForm* Form = ActiveForm(); Form && Form->Visible()) CallGuarded(Form, [Form] { Form->UpdateActions(); });
  bool Done = true;
  // Handlers may add or remove entries, which would break an iteration over the list itself.
  // Looking each id up again skips one just removed; one just added waits for the next pass.
  std::vector<int> Ids;
  for (const auto& H : FIdleHandlers) Ids.push_back(H.first);
  for (int Id : Ids) {
    auto It = std::find_if(FIdleHandlers.begin(), FIdleHandlers.end(), [Id](const auto& H) { return H.first == Id; });
    if (It == FIdleHandlers.end()) continue;
    // A copy: the handler may remove itself.
    TIdleEvent Handler = It->second;
    CallGuarded(this, [&] { Handler(this, Done); });
  }
  // A call queued by an idle handler came after the queue was drained; waiting now would leave it
  // until another event.
  if (Done && Wait && !FTerminated && !AsyncCallsPending()) RequireWidgetSet().AppWaitMessage();
}

void TApplication::QueueAsyncCall(std::function<void()> Call) {
  {
    std::lock_guard<std::mutex> Lock(FAsyncLock);
    FAsyncCalls.push_back(std::move(Call));
  }
  if (WidgetSet) WidgetSet->AppWakeup();
}

bool TApplication::AsyncCallsPending() {
  std::lock_guard<std::mutex> Lock(FAsyncLock);
  return !FAsyncCalls.empty();
}

void TApplication::ProcessAsyncCallQueue() {
  // One at a time from the front, so that a call that processes messages itself still sees the
  // rest in order; calls queued meanwhile wait for the next round.
  size_t Count;
  {
    std::lock_guard<std::mutex> Lock(FAsyncLock);
    Count = FAsyncCalls.size();
  }
  for (; Count > 0; --Count) {
    std::function<void()> Call;
    {
      std::lock_guard<std::mutex> Lock(FAsyncLock);
      // A call that processes messages can use up the queue: with Count 3, the first may run the
      // other two, and the next turn finds nothing.
      if (FAsyncCalls.empty()) return;
      Call = std::move(FAsyncCalls.front());
      FAsyncCalls.pop_front();
    }
    CallGuarded(this, Call);
  }
}

void TApplication::HandleException(TObject* Sender) {
  std::exception_ptr Current = std::current_exception();
  if (!Current) return;
  auto Report = [&](const std::exception& E) {
    if (OnException)
      OnException(Sender, E);
    else
      ShowException(E);
  };
  try {
    std::rethrow_exception(Current);
  } catch (const EAbort&) {
  } catch (const std::exception& E) {
    Report(E);
  } catch (...) {
    Report(Exception("Unknown exception"));
  }
}

void TApplication::ShowException(const std::exception& E) { MessageDlg(E.what(), mtError, {mbOK}); }

int TApplication::AddOnIdleHandler(TIdleEvent Handler) {
  FIdleHandlers.emplace_back(++FLastIdleId, std::move(Handler));
  return FLastIdleId;
}

void TApplication::RemoveOnIdleHandler(int Id) {
  std::erase_if(FIdleHandlers, [Id](const auto& H) { return H.first == Id; });
}

int TApplication::AddOnModalEndHandler(TNotifyEvent Handler, bool AsFirst) {
  auto Where = AsFirst ? FModalEndHandlers.begin() : FModalEndHandlers.end();
  FModalEndHandlers.emplace(Where, ++FLastIdleId, std::move(Handler));
  return FLastIdleId;
}

void TApplication::RemoveOnModalEndHandler(int Id) {
  std::erase_if(FModalEndHandlers, [Id](const auto& H) { return H.first == Id; });
}

void TApplication::ModalFinished(TCustomForm* Form) {
  // The level drops first, so handlers see it without the closed window. Unlike in Idle, a handler
  // removed by an earlier one still runs this time.
  --FModalLevel;
  // A handler may remove itself.
  for (auto& [Id, Handler] : std::vector(FModalEndHandlers)) Handler(Form);
}

std::string TApplication::ExeName() const {
  std::vector<char> Buf(4096);
  ssize_t N = readlink("/proc/self/exe", Buf.data(), Buf.size());
  // readlink adds no terminating zero, so the length comes from N; a failure gives an empty
  // string.
  return N > 0 ? std::string(Buf.data(), static_cast<size_t>(N)) : std::string();
}

void TApplication::FormActivated(TCustomForm* Form) {
  FActiveForm = Form;
  if (FActive) return;
  FActive = true;
  if (OnActivate) OnActivate(this);
}

void TApplication::FormDeactivated(TCustomForm* Form) {
  // A late notice from a form that has already been replaced must not clear its successor.
  if (Form == FActiveForm) FActiveForm = nullptr;
  // Moving between two of the program's windows deactivates one before activating the other;
  // the program as a whole stays active.
  if (FDeactivationPending) return;
  FDeactivationPending = true;
  QueueAsyncCall([this] {
    FDeactivationPending = false;
    // If form B was activated after A was deactivated, FActiveForm is B here and OnDeactivate
    // stays silent.
    if (FActiveForm || !FActive) return;
    FActive = false;
    if (OnDeactivate) OnDeactivate(this);
  });
}

void TApplication::SetHint(const std::string& Value) {
  if (Value == FHint) return;
  FHint = Value;
  if (OnHint) OnHint(this);
}

void TApplication::SetHintControl(TControl* Control) {
  FHintControl = Control;
  SetHint(Control ? GetLongHint(Control->Hint()) : std::string());
}

void TApplication::ControlDestroying(TControl* Control) {
  if (Control == FHintControl) FHintControl = nullptr;
  if (Control == FActiveForm) FActiveForm = nullptr;
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FMainForm) FMainForm = nullptr;
}

void HandleEscapedException(TObject* Sender) noexcept {
  try {
    // OnException or the message box may throw in turn; the clauses below then print that newer
    // exception. Without an Application the current one is printed.
    if (Application) return Application->HandleException(Sender);
    if (std::exception_ptr Current = std::current_exception()) std::rethrow_exception(Current);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "Unhandled exception: %s\n", E.what());
  } catch (...) {
    std::fprintf(stderr, "Unhandled exception\n");
  }
}
