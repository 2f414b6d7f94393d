// Long file loads: a stream that tells how far it was read, and the window kept responsive meanwhile.
#include "app/LoadProgress.h"

#include "app/FileMemo.h"
#include "app/TabTextForm.h"
#include "base/Exceptions.h"
#include "base/SysUtils.h"
#include "platform/Application.h"
#include "platform/WidgetSet.h"

#include <algorithm>
#include <utility>

TProgressStream::TProgressStream(TStream& Source, TProgressEvent OnProgress, TArrivalEvent OnArrival)
    : FSource(Source), FOnProgress(std::move(OnProgress)), FOnArrival(std::move(OnArrival)), FTotal(Source.GetSize()) {}

int64_t TProgressStream::Read(void* Buffer, int64_t Count) {
  const int64_t From = FOnArrival ? FSource.Seek(0, soCurrent) : 0;
  int64_t N = FSource.Read(Buffer, Count);
  if (N > 0 && FOnArrival) FOnArrival(static_cast<const char*>(Buffer), N, From);
  if (N > 0 && FOnProgress) FOnProgress(FSource.Seek(0, soCurrent), FTotal);
  return N;
}

int64_t TProgressStream::ReadAt(void* Buffer, int64_t Count, int64_t Offset) {
  const int64_t N = FSource.ReadAt(Buffer, Count, Offset);
  if (N > 0 && FOnArrival) FOnArrival(static_cast<const char*>(Buffer), N, Offset);
  return N;
}

void TProgressStream::Skip(int64_t Count) {
  FSource.Skip(Count);
  if (Count > 0 && FOnProgress) FOnProgress(FSource.Seek(0, soCurrent), FTotal);
}

int64_t TProgressStream::Write(const void*, int64_t) { return -1; }

TLoadScope::TLoadScope(TTabbedMainText& Form, TFileMemo& Memo, std::string Activity, bool IsLoad)
    : FForm(Form), FMemo(Memo), FActivity(std::move(Activity)), FIsLoad(IsLoad),
      FStart(RequireWidgetSet().GetTickCount64()) {
  if (FForm.FLoading++ == 0) FForm.FStopRequested = false;
  FForm.FLoadScope = this;
}

TLoadScope::~TLoadScope() {
  --FForm.FLoading;
  FForm.FLoadScope = nullptr;
  if (FShownPercent >= 0) FForm.ShowCommandStatus("");
  if (FInputHeld) FForm.HoldInput(false);
  // Not from here: the load or command is still on the stack.
  TTabbedMainText* Form = &FForm;
  if (FCancelled) {
    // A cancelled load leaves nothing that looks like the file: its tab goes once the load has
    // unwound, and then the window, when closing it was what cancelled.
    TFileMemo* Memo = &FMemo;
    Application->QueueAsyncCall([Form, Memo] { Form->LoadCancelled(Memo); });
  } else if (FForm.FLoading == 0 && std::exchange(FForm.FCloseWhenIdle, false)) {
    Application->QueueAsyncCall([Form] { Form->Close(); });
  }
  if (FForm.FLoading == 0 && !FForm.FPendingLoads.empty()) Application->QueueAsyncCall([Form] { Form->LoadPending(); });
}

bool TLoadScope::StopRequested() const { return FForm.FStopRequested; }

void TLoadScope::Progress(int64_t Done, int64_t Total) {
  const int64_t Now = RequireWidgetSet().GetTickCount64();
  const bool Late = Now - FStart >= FForm.LoadProgressDelay;
  // A load that ends with this piece has nothing to show early.
  const bool ShowsEarly = FIsLoad && Done < Total && Now - FStart >= TTabbedMainText::FirstScreenDelay;
  if (!FInputHeld && !Late && !ShowsEarly) return;
  if (!FInputHeld) {
    FForm.HoldInput(true);
    FInputHeld = true;
  }
  if (Late) {
    int Percent = Total > 0 ? static_cast<int>(std::clamp<int64_t>(Done * 100 / Total, 0, 100)) : 0;
    if (Percent != FShownPercent) {
      FShownPercent = Percent;
      FForm.ShowCommandStatus(Format("%s: %d%%", FActivity.c_str(), Percent));
    }
  }
  // Until a screen is full each piece shows; after that the scroll bar grows now and then.
  const int32_t Count = FMemo.Lines().Count();
  if (FIsLoad && Count != FShownCount && (FShownCount < ScreenLines || Now - FLastShown >= ShowEveryMs)) {
    FLastShown = Now;
    FShownCount = Count;
    FMemo.UpdateScrollBars();
    FMemo.Invalidate();
  }
  Application->ProcessMessages();
  if (FCancelled) throw EAbort();
}
