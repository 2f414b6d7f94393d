// TEditLog: the editable text control: typing, deleting, splitting and joining lines, block and
// clipboard insertion, caret movement by character, word, line, page and document, its key table
// and the blinking caret. Every command is one undo step that also restores the caret.
#pragma once

#include "text/LogControl.h"

#include <cstdint>
#include <string>
#include <string_view>

class TEditLog : public TLog {
public:
  explicit TEditLog(TComponent* AOwner);
  ~TEditLog() override;

  // Also scrolls the caret into view and moves the blinking caret, unless inside a bracket.
  void SetCaretPos(TPoint P) override;
  TPoint GetCaretPos() const { return CaretPos(); }
  void UpdateCaretPos();
  // Moves to the caret target on Line; nothing at all when Line lies beyond the text's ends.
  void FindCaretTarget(int32_t Line, bool Extend);

  // S holds no line break.
  void InsertString(const std::string& S);
  void InsertNewLine();
  void DeletePrevious();
  void DeleteNext();
  // P is NUL-terminated; CR, LF, CR LF and LF CR each break a line.
  void InsertTextBuf(const char* P);
  void SetSelTextBuf(const char* P);
  // Up to the first NUL of S; an empty S still deletes the selection.
  void SetSelText(const std::string& S);
  void PasteFromClipboard() override;
  bool CanPasteFromClipboard() override { return true; }

  void PreviousChar(bool Extend);
  void NextChar(bool Extend);
  void PreviousWord(bool Extend);
  void NextWord(bool Extend);
  void StartOfLine(bool Extend);
  void EndOfLine(bool Extend);
  void StartOfText(bool Extend);
  void EndOfText(bool Extend);
  void PreviousLine(bool Extend);
  void NextLine(bool Extend);

  void BeginUpdate() override;
  void EndUpdate() override;
  void ScrollBy(int32_t DeltaX, int32_t DeltaY) override;
  const TMethodTable* MethodTable() const override;

protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void UTF8KeyPress(std::string& UTF8Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void DoEnter() override;
  void DoExit() override;

private:
  // A column beyond every line's end.
  static constexpr int32_t MaxInt = INT32_MAX;

  // Holds FRecordLock raised for one scope, also when an error passes.
  class TRecordLockScope {
  public:
    explicit TRecordLockScope(int32_t& Lock) : FLock(Lock) { ++FLock; }
    ~TRecordLockScope() { --FLock; }
    TRecordLockScope(const TRecordLockScope&) = delete;
    TRecordLockScope& operator=(const TRecordLockScope&) = delete;

  private:
    int32_t& FLock;
  };

  void InsertText(std::string_view Text);
  // The key table; false for a key it does not handle.
  bool HandleKey(uint16_t Key, TShiftState Shift);
  void PreviousTabStop();
  void DeleteToEndOfLine();
  void CreateSystemCaret();

  int32_t FCaretWidth = 1;
  // Open update brackets plus key handling in progress.
  int32_t FRecordLock = 0;
  int32_t FLastCaretSize = 0;  // height of the caret made at focus; 0 while none exists
};
