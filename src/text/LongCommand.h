// TLongCommand: a long command of a text control under way; while it lives, the control's owner
// may show how far it is and handle events.
#pragma once

#include <cstdint>

class TLongCommand {
public:
  virtual ~TLongCommand() = default;
  // Done of Total steps are done.
  virtual void Progress(int64_t Done, int64_t Total) = 0;
  // The user asked the command to stop (Escape); a command that can stop part way asks after
  // each progress report.
  virtual bool StopRequested() const { return false; }
};
