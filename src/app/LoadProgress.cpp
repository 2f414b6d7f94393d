// Long file loads: a stream that tells how far it was read, and the window kept responsive meanwhile.
#include "app/LoadProgress.h"

#include "app/FileMemo.h"
#include "app/TabTextForm.h"
#include "base/SysUtils.h"
#include "platform/Application.h"
#include "platform/Menus.h"
#include "platform/WidgetSet.h"

#include <algorithm>

TProgressStream::TProgressStream(TStream& Source, TProgressEvent OnProgress)
    : FSource(Source), FOnProgress(std::move(OnProgress)), FTotal(Source.GetSize()) {}

int64_t TProgressStream::Read(void* Buffer, int64_t Count) {
  int64_t N = FSource.Read(Buffer, Count);
  if (N > 0 && FOnProgress) FOnProgress(FSource.Seek(0, soCurrent), FTotal);
  return N;
}

int64_t TProgressStream::Write(const void*, int64_t) { return -1; }

TLoadScope::TLoadScope(TTabbedMainText& Form, TFileMemo& Memo, std::string Activity, bool HideMemo)
    : FForm(Form), FMemo(Memo), FActivity(std::move(Activity)), FHideMemo(HideMemo),
      FStart(RequireWidgetSet().GetTickCount64()) {
  if (FForm.FLoading++ == 0) FForm.FStopRequested = false;
}

TLoadScope::~TLoadScope() {
  --FForm.FLoading;
  if (FShownPercent < 0) return;
  FForm.SetStatusMessage("");
  if (FHideMemo && FMemoWasVisible) FMemo.Show();
  HoldInput(false);
}

bool TLoadScope::StopRequested() const { return FForm.FStopRequested; }

// A disabled window would hear no keys, Escape included.
void TLoadScope::HoldInput(bool Hold) {
  if (!Hold) {
    for (TControl* C : FHeldControls) C->SetEnabled(true);
    for (TMenuItem* M : FHeldMenus) M->SetEnabled(true);
    FHeldControls.clear();
    FHeldMenus.clear();
    return;
  }
  for (int32_t I = 0; I < FForm.ControlCount(); ++I)
    if (TControl* C = FForm.Controls(I); C->Enabled()) {
      FHeldControls.push_back(C);
      C->SetEnabled(false);
    }
  if (!FForm.MainMenu) return;
  TMenuItem& Bar = FForm.MainMenu->Items();
  for (int32_t I = 0; I < Bar.Count(); ++I)
    if (TMenuItem* M = Bar.Items(I); M->Enabled()) {
      FHeldMenus.push_back(M);
      M->SetEnabled(false);
    }
}

void TLoadScope::Progress(int64_t Done, int64_t Total) {
  if (RequireWidgetSet().GetTickCount64() - FStart < FForm.LoadProgressDelay) return;
  if (FShownPercent < 0) {
    HoldInput(true);
    FMemoWasVisible = FMemo.Visible();
    if (FHideMemo) FMemo.Hide();
  }
  int Percent = Total > 0 ? static_cast<int>(std::clamp<int64_t>(Done * 100 / Total, 0, 100)) : 0;
  if (Percent != FShownPercent) {
    FShownPercent = Percent;
    FForm.SetStatusMessage(Format("%s: %d%%", FActivity.c_str(), Percent));
  }
  Application->ProcessMessages();
}
