// TLogFeed: bytes that arrive in pieces become lines of a log, each piece one change of the view.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

class TLog;

// A line feed ends a line; every other byte (a carriage return, a NUL, invalid UTF-8) is kept
// as it came. A last line without its line feed shows at once and is completed by later pieces.
class TLogFeed {
public:
  explicit TLogFeed(TLog& Log) : FLog(Log) {}

  // Appends the lines Data completes or starts. The line limit's Abort passes out once all of
  // Data is in the log.
  void Feed(std::string_view Data);
  // Where the next piece of at most Want bytes may be read: the free end of the log's block,
  // after room for the unfinished line, so that Feed joins the two there and no line is copied.
  // Empty (read elsewhere) while that line is long or no room can be had.
  std::span<char> Room(size_t Want);
  // The stream ended: a last line without its line feed stays as it is.
  void Finish();

private:
  // Line replaces the shown partial line, or is appended.
  void PutLine(std::string Line);
  // The shown partial line is still the log's last (no one has added a line after it).
  bool PartialIsLast();
  // A partial line that others' lines have overtaken (the echo of an entered line after a
  // prompt) stays as it was shown; the rest of it starts a line of its own below them.
  void LeaveOvertakenPartial();
  // Whole lines, each with its line feed, after the log's lines; a shown partial line gives
  // way to them (its completion is among them).
  void AppendWhole(std::string_view Text);

  TLog& FLog;
  std::string FPending;      // the last line so far, without its line feed
  bool FPartialShown = false;  // the log's last line is FPending as it was
  size_t FShownSize = 0;
  char* FRoomAt = nullptr;  // where Room last said to read
};
