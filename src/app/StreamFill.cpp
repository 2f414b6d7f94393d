// TStreamFill: a document that fills from a stream, with its progress in the status bar.
#include "app/StreamFill.h"

#include "app/FileMemo.h"
#include "app/PipeReader.h"
#include "base/SysUtils.h"
#include "platform/WidgetSet.h"

namespace {

constexpr int64_t ReportEveryMs = 250;

}  // namespace

std::string ByteCountText(int64_t Bytes) {
  if (Bytes < 1024) return Format("%lld bytes", static_cast<long long>(Bytes));
  if (Bytes < 1024 * 1024) return Format("%.1f KB", Bytes / 1024.0);
  if (Bytes < int64_t(1024) * 1024 * 1024) return Format("%.1f MB", Bytes / (1024.0 * 1024));
  return Format("%.2f GB", Bytes / (1024.0 * 1024 * 1024));
}

// Edits would meet the partial last line the stream is still completing, and a history of
// the appended lines would only cost memory. What arrives is no unsaved edit of the user's
// until the document has been saved somewhere.
void StartFilling(TFileMemo& Memo) {
  Memo.Lines().SetRecordUndo(false);
  Memo.Lines().SetReadOnly(true);
  Memo.Lines().SetOwnerWritesUnmodified(Memo.FileName().empty());
  Memo.SetAutoScroll(true);
  Memo.SetRateLimit(true);
}

void EndFilling(TFileMemo& Memo) {
  Memo.SetRateLimit(false);
  Memo.ShowPendingUpdates();
  Memo.Lines().SetReadOnly(false);
  Memo.Lines().SetOwnerWritesUnmodified(false);
  Memo.SetAutoScroll(false);
  Memo.Lines().SetRecordUndo(true);
}

TStreamFill::TStreamFill(TFileMemo& Memo, TFd Fd, std::string Name, std::function<void(const std::string&)> OnStatus)
    : TComponent(&Memo), FMemo(Memo), FName(std::move(Name)), FOnStatus(std::move(OnStatus)), FFeed(Memo) {
  FMemo.SetMaxLines(0);
  StartFilling(FMemo);
  FReader = std::make_unique<TPipeReader>(
      std::move(Fd), [this](std::string_view Data) { Arrived(Data); },
      [this](const std::string& Error) { Ended(Error); }, [this](size_t Want) { return FFeed.Room(Want); });
}

TStreamFill::~TStreamFill() = default;

void TStreamFill::Arrived(std::string_view Data) {
  FFeed.Feed(Data);
  int64_t Now = RequireWidgetSet().GetTickCount64();
  if (Now - FLastReport < ReportEveryMs) return;
  FLastReport = Now;
  FOnStatus(FName + ": " + ByteCountText(FReader->BytesRead()) + " read");
}

void TStreamFill::Ended(const std::string& Error) {
  FFeed.Finish();
  std::string Outcome = FName + ": " + ByteCountText(FReader->BytesRead()) + ", " +
                        Format("%d lines", FMemo.Lines().Count());
  if (!Error.empty()) Outcome += " (reading stopped: " + Error + ")";
  FReader.reset();
  EndFilling(FMemo);
  FOnStatus(Outcome);
}
