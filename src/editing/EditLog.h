// TEditLog: the editable text control: typing, deleting, splitting and joining lines, block and
// clipboard insertion, caret movement by character, word, line, page and document, its key table
// and the blinking caret. Every command is one undo step that also restores the caret.
#pragma once

#include "base/Streams.h"
#include "text/LogControl.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Operations a keystroke macro records by code rather than as keys.
enum TPlayBackAction : uint8_t {
  pbIncrement, pbSearch, pbReplace, pbCopy, pbClearSelection, pbPaste, pbDeletePrevious, pbDeleteNext,
  pbSelectAll, pbSetBookMarkHere, pbExchangeCursorAndBookMark, pbGotoBookMark, pbRemoveTabs
};
// Receives the owner-defined values found in a macro.
using TPlaybackEvent = std::function<void(TObject* Sender, uint8_t Value)>;

// The macro all editors share (unless one keeps its own); it lasts while the program runs.
extern std::unique_ptr<TMemoryStream> EditLogMacro;

class TEditLog : public TLog {
public:
  explicit TEditLog(TComponent* AOwner);
  ~TEditLog() override;

  // Also scrolls the caret into view and moves the blinking caret, unless inside a bracket.
  void SetCaretPos(TCharPoint P) override;
  TCharPoint GetCaretPos() const { return CaretPos(); }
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
  // The Length bytes at P, which need no NUL; for large blocks whose length is known.
  void SetSelTextBuf(const char* P, size_t Length);
  // Up to the first NUL of S; an empty S still deletes the selection.
  void SetSelText(const std::string& S);
  void PasteFromClipboard() override;
  // While accepting input, pasting goes to the input box.
  bool CanPasteFromClipboard() override { return AcceptingInput() ? TLog::CanPasteFromClipboard() : true; }
  void CopyToClipboard() override;
  void ClearSelection() override;
  void SelectAll() override;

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

  // Keystroke macros ------------------------------------------------------------------------
  bool Recording() const { return FRecording; }
  // Starting raises "Can't record while playing back" during a playback; stopping makes the
  // recording the macro.
  void SetRecording(bool Value);
  void InternalRecord(TPlayBackAction Code);
  void RecordBytes(const void* Buffer, int64_t Count);
  void RecordString(const std::string& S);
  void AddToRecord(uint8_t Value);
  void Playback();
  // Does nothing for no stream or the stream already playing.
  void PlayBackStream(TStream* S);
  virtual void InternalPlayback(TPlayBackAction Code);
  std::string NextPlayBackString();
  bool LocalKeyMacro() const { return FLocalKeyMacro; }
  void SetLocalKeyMacro(bool Value) { FLocalKeyMacro = Value; }
  TMemoryStream* Macro() const { return FMacro.get(); }
  TPlaybackEvent OnPlayback;

  // Searching and replacing (EditLogSearch.cpp) ---------------------------------------------
  // Records the search, then searches.
  bool Search(const std::string& S, TFindOptions Options) override;
  // Replaces the selection when it is FindText (in any letter case), else the next match; with
  // frReplaceAll every further match in the search's direction. One undo step; the count made.
  int32_t Replace(const std::string& FindText, const std::string& ReplaceText, TFindOptions Options);
  void DoReplace(TObject* Sender) override;

  // The bookmark, number stepping and tab removal -----------------------------------------
  TCharPoint BookMark() const { return FBookMark; }
  void SetBookMark(TCharPoint P) { FBookMark = P; }
  void SetBookMarkHere();
  void GotoBookMark();
  void ExchangeCursorAndBookMark();
  // Adds Amount to the decimal number at the caret; false when there is none (or it overflows).
  bool IncrementNumberAtCursor(int32_t Amount);
  // In the selected lines, or everywhere without a selection.
  void RemoveTabs();

protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void UTF8KeyPress(std::string& UTF8Key) override;
  // Every command as an editor's: the caret moves.
  bool RunKeyCommand(const TKeyBinding& B, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void DoEnter() override;
  void DoExit() override;

private:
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
  void PreviousTabStop();
  void DeleteToEndOfLine();
  void CreateSystemCaret();
  // The 4-byte little-endian record V, whatever the lock says.
  void WriteRecord(uint32_t V);
  // The 4-byte little-endian find options of a search or replace record.
  void RecordOptions(TFindOptions Options);
  // Replace All after its first replacement (EditLogReplaceAll.cpp): every further match in the
  // search's direction, made in the line store directly; the count made, and Stopped when the user
  // asked it to stop.
  int32_t ReplaceRest(const std::string& FindText, const std::string& ReplaceText, TFindOptions Options, bool& Stopped);
  // Keys and typed bytes are recorded whatever the lock says: they are what the user did.
  void RecordKey(uint16_t Key, TShiftState Shift);
  void RecordTyped(const std::string& UTF8Key);
  // Typed bytes gathered from consecutive records, played back one character at a time.
  void PlayTyped(const std::string& Bytes);

  int32_t FCaretWidth = 1;
  // Open update brackets plus key handling in progress.
  int32_t FRecordLock = 0;
  int32_t FLastCaretSize = 0;  // height of the caret made at focus; 0 while none exists
  bool FRecording = false;
  std::unique_ptr<TMemoryStream> FRecord;
  std::unique_ptr<TMemoryStream> FMacro;
  TStream* FPlayBackStream = nullptr;  // not owned
  // Macros replaced while a playback may still be reading them; freed when it ends.
  std::vector<std::unique_ptr<TMemoryStream>> FRetiredMacros;
  bool FLocalKeyMacro = false;
  TCharPoint FBookMark;
};
