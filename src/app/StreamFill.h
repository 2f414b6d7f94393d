// TStreamFill: fills a document from a stream such as standard input as its data arrives.
#pragma once

#include "app/IPCPipe.h"
#include "platform/Component.h"
#include "text/LogFeed.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TFileMemo;
class TPipeReader;

// Owned by the document it fills, so that closing the tab stops the reading. The line limit is
// off and nothing is recorded for undo meanwhile: the data is the user's, all of it is kept. At
// the end the document is unmodified and has no file name.
class TStreamFill : public TComponent {
public:
  // OnStatus gets what to show in the status bar: progress now and then, and the outcome.
  TStreamFill(TFileMemo& Memo, TFd Fd, std::string Name, std::function<void(const std::string&)> OnStatus);
  ~TStreamFill() override;

  bool Finished() const { return !FReader; }

private:
  void Arrived(std::string_view Data);
  void Ended(const std::string& Error);

  TFileMemo& FMemo;
  std::string FName;
  std::function<void(const std::string&)> FOnStatus;
  TLogFeed FFeed;
  std::unique_ptr<TPipeReader> FReader;
  int64_t FLastReport = 0;
};

// A document filling from outside: read-only, without undo, following its end and repainting
// at most at the view's rate limit, and not made modified by what arrives while it has no file;
// then an ordinary document again.
void StartFilling(TFileMemo& Memo);
void EndFilling(TFileMemo& Memo);

// "12.3 MB" and the like.
std::string ByteCountText(int64_t Bytes);
