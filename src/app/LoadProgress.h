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

// Reads through to Source; after each read, and after each Skip past bytes read at positions,
// OnProgress hears the bytes read so far and Source's size. Every read hands the bytes it got
// to OnArrival (Data[0, Size) are the bytes from Offset on), a positioned one on the thread that
// made it, which may be another.
class TProgressStream : public TStream {
public:
  using TProgressEvent = std::function<void(int64_t Done, int64_t Total)>;
  using TArrivalEvent = std::function<void(const char* Data, int64_t Size, int64_t Offset)>;
  TProgressStream(TStream& Source, TProgressEvent OnProgress, TArrivalEvent OnArrival);

  int64_t Read(void* Buffer, int64_t Count) override;
  // Reading only.
  int64_t Write(const void* Buffer, int64_t Count) override;
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override { return FSource.Seek(Offset, Origin); }
  int64_t GetSize() override { return FTotal; }
  bool CanReadAt() override { return FSource.CanReadAt(); }
  int64_t ReadAt(void* Buffer, int64_t Count, int64_t Offset) override;
  void Skip(int64_t Count) override;

private:
  TStream& FSource;
  TProgressEvent FOnProgress;
  const TArrivalEvent FOnArrival;
  int64_t FTotal;
};

// One document's load or long command. The window counts as loading for the scope's life, so
// that commands leave the documents alone. A load that has run for the window's FirstScreenDelay
// shows its document's first screen as soon as its lines are read, and the lines so far as they
// arrive; once the scope has run for the window's LoadProgressDelay, the status bar shows
// "<Activity>: n%" ("Loading <name>: n%"). Whenever it handles pending events meanwhile, the
// window takes no input but the request to cancel a load (Escape, closing its tab or the window),
// which ends the load with EAbort, or to stop a long command (Escape). A close of the window
// asked for during a long command is done once the command ends.
class TLoadScope : public TLoadTicket {
public:
  TLoadScope(TTabbedMainText& Form, TFileMemo& Memo, std::string Activity, bool IsLoad);
  ~TLoadScope() override;
  TLoadScope(const TLoadScope&) = delete;
  TLoadScope& operator=(const TLoadScope&) = delete;

  void Progress(int64_t Done, int64_t Total) override;
  // Asked from an event handled meanwhile; a long command other than a load goes on (false).
  bool StopRequested() const override;
  bool Cancel() { return FCancelled = FIsLoad; }

  // How often the lines that arrived are shown once more than a screen has.
  static constexpr int64_t ShowEveryMs = 100;
  static constexpr int32_t ScreenLines = 1000;

private:
  TTabbedMainText& FForm;
  TFileMemo& FMemo;
  std::string FActivity;
  bool FIsLoad;
  bool FCancelled = false;
  int64_t FStart;
  int64_t FLastShown = 0;
  int32_t FShownCount = 0;
  bool FInputHeld = false;
  int FShownPercent = -1;  // -1 while the progress is not shown
};
