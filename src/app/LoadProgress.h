// Long file loads: a stream that tells how far it was read, and the window kept responsive meanwhile.
#pragma once

#include "app/DocumentHost.h"
#include "base/Streams.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TControl;
class TFileMemo;
class TMenuItem;
class TTabbedMainText;

// Reads through to Source; after each read, OnProgress hears the bytes read so far and
// Source's size.
class TProgressStream : public TStream {
public:
  using TProgressEvent = std::function<void(int64_t Done, int64_t Total)>;
  TProgressStream(TStream& Source, TProgressEvent OnProgress);

  int64_t Read(void* Buffer, int64_t Count) override;
  // Reading only.
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override { return FSource.Seek(Offset, Origin); }
  int64_t GetSize() override { return FTotal; }

private:
  TStream& FSource;
  TProgressEvent FOnProgress;
  int64_t FTotal;
};

// One document's load or long command. The window counts as loading for the scope's life, so
// that commands leave the documents alone. Once it has run for the window's LoadProgressDelay,
// the window's controls and menu stop taking input (the window itself still hears keys, which
// it swallows, so that Escape can ask the command to stop), a loading document hides (its
// lines are half built), the status bar shows "<Activity>: n%" ("Loading <name>: n%") and
// pending events are handled at each progress report.
class TLoadScope : public TLoadTicket {
public:
  TLoadScope(TTabbedMainText& Form, TFileMemo& Memo, std::string Activity, bool HideMemo);
  ~TLoadScope() override;
  TLoadScope(const TLoadScope&) = delete;
  TLoadScope& operator=(const TLoadScope&) = delete;

  void Progress(int64_t Done, int64_t Total) override;
  bool StopRequested() const override;

private:
  // Disables, or enables again, what was enabled of the window's controls and menu.
  void HoldInput(bool Hold);

  TTabbedMainText& FForm;
  TFileMemo& FMemo;
  std::string FActivity;
  bool FHideMemo;
  int64_t FStart;
  int FShownPercent = -1;  // -1 while the progress is not shown
  bool FMemoWasVisible = false;
  std::vector<TControl*> FHeldControls;
  std::vector<TMenuItem*> FHeldMenus;
};
