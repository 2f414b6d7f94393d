// TLog: the text control: a scrolling view of a line store on a fixed-pitch cell grid, with tabs
// expanded, the selection painted, and only changed lines repainted.
#pragma once

#include "platform/FindOptions.h"
#include "platform/Published.h"
#include "text/ColumnIndexCache.h"
#include "text/Columns.h"
#include "text/FixFnt.h"
#include "text/KeyTable.h"
#include "text/LineCells.h"
#include "text/LogStringList.h"
#include "text/ScrlCtrl.h"
#include "text/Selection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class TApplication;
class TComboBox;
class TLogComboBox;
class TLongCommand;
class TLogFindDialog;
class TLogReplaceDialog;
class TPieceWidths;
class TStream;
class THugeMemoryStream;
class TTimer;

// An entered line: the handler may change it and decide whether it is echoed into the log.
using TNewLineEvent = std::function<void(TObject* Sender, std::string& Line, bool& Echo)>;

class TLog : public TScrollableControl {
public:
  explicit TLog(TComponent* AOwner);
  ~TLog() override;

  TLogStringList& Lines() { return *FLines; }
  const TLogStringList& Lines() const { return *FLines; }
  // Cell width and line height in pixels; X is 0 until measured.
  TPoint CharSize() const { return FCharSize; }
  // Cells of the widest line seen; -1 while unknown. The next paint then measures every line,
  // or for a large text only the page it shows, and the idle cycle measures the rest.
  int32_t MaxWidth() const { return FMaxWidth; }
  // Lines are still being measured from the idle cycle; MaxWidth is the widest found so far.
  bool MeasuringWidth() const { return FWidthScanLine >= 0; }
  // Blank lines that may be scrolled into view below the text.
  int32_t nVextra = 0;

  int32_t TabSpacing() const { return FTabSpacing; }
  // Clamped to 1..MaxTabSpacing: wider tabs help nobody, and cell columns must not overflow.
  void SetTabSpacing(int32_t Value);
  static constexpr int32_t MaxTabSpacing = 256;
  // Kept for the owner; the view does not use it.
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool Value) { FWantTabs = Value; }
  // Keep the end of the text in view when lines change at the end.
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool Value);
  // Draw the selection only while focused.
  bool HideSelection() const { return FHideSelection; }
  void SetHideSelection(bool Value);
  const TFixedFont& FixedFont() const { return *FFixedFont; }
  // Copies Value.
  void SetFixedFont(const TFixedFont& Value);
  // Bursts of changes are shown at most about once per 10 ms.
  bool RateLimit() const { return FRateLimit; }
  void SetRateLimit(bool Value) { FRateLimit = Value; }

  // Line's cells for the column conversions; a long line walks from the checkpoints of its
  // index, kept until the line changes. Line is within the text.
  TLineCells Cells(int32_t Line) const;
  // Column conversions of line Line; a line outside the text or a column <= 0 passes unchanged.
  CharX TabCharPos(ElementX X, int32_t Line) const;
  ElementX UnTabCharPos(CharX X, int32_t Line) const;
  TCharPoint CharPos(TElementPoint P) const;
  TElementPoint ElementPos(TCharPoint P) const;
  TElementPoint ElementCaretPos() const { return ElementPos(FSel.Caret); }
  void SetElementCaretPos(TElementPoint P) { SetCaretPos(CharPos(P)); }
  TElementRect ElementSelRect() const;
  void SetElementSelRect(const TElementRect& R);
  // The line with every tab replaced by the spaces it covers on screen.
  std::string LineWithoutTabs(int32_t Line) const;

  // Caret and selection ------------------------------------------------------------------------
  const TSelection& Selection() const { return FSel; }
  TCharPoint CaretPos() const { return FSel.Caret; }
  // Made sane (outside column mode) and stored.
  virtual void SetCaretPos(TCharPoint P);
  TCharPoint Anchor() const { return FSel.Anchor; }
  void SetAnchor(TCharPoint P) { FSel.Anchor = P; }
  // The column vertical moves aim at.
  CharX CaretTarget() const { return FSel.CaretTarget; }
  void SetCaretTarget(CharX Value) { FSel.CaretTarget = Value; }
  void CaretTargetIsHere() { FSel.CaretTarget = FSel.Caret.X; }
  // Clamps P into the text; outside ColumnMode also onto a character boundary of its line.
  void MakeSane(TCharPoint& P, bool ColumnMode) const;
  // Extend: the selection runs from the anchor to (X, Y). Otherwise the caret moves there, the
  // anchor follows and the selection goes.
  void ChangeCaretPos(CharX X, int32_t Y, bool Extend);
  // Alt in Shift makes a selection that starts here a column selection.
  void ExtendSelectionTo(TCharPoint P, bool MakeVis, TShiftState Shift);
  // Whole lines from the anchor's line to Line, in either direction.
  void ExtendLineSelectionTo(int32_t Line, bool MakeVis);
  // Start (Left, Top) strictly before end (Right, Bottom) in reading order; all -1 when none.
  const TCharRect& SelRect() const { return FSel.Rect; }
  // Orders the corners, makes them sane and repaints only what changed.
  void SetSelRect(TCharRect R);
  // The selection covers the same cells on every line from top to bottom.
  bool ColumnSelect() const { return FSel.Column; }
  void SetColumnSelect(bool Value) { FSel.Column = Value; }
  bool AreaSelected() const { return FSel.AreaSelected(); }
  // False removes the selection (and column mode); true does nothing.
  void SetAreaSelected(bool Value);
  // AreaSelected, or (log mode) the input box has a selection.
  bool HasSelection() const;
  virtual void SelectAll();

  // Words ----------------------------------------------------------------------------------------
  // "$", ".", digits, ASCII letters, "_" and every byte from 128 up.
  static bool IsInWord(char C);
  // The word at P with the non-word bytes after it, in char columns on one line.
  TCharRect FindWordAt(TCharPoint P) const;
  // The selection's first run of bytes passing Filter, or the run at the caret.
  std::string WordAtCursor(const std::function<bool(char)>& Filter) const;
  // The selection or the blank-delimited token at the caret, its quotes removed.
  std::string QuotedWordAtCursor() const;

  // Searching (LogSearch.cpp) -------------------------------------------------------------------
  // Asks for a line number and moves the caret to that line, keeping its column.
  void ShowGotoLineDialog();
  void ShowFindDialog();
  void ShowReplaceDialog();
  // Finds the shared find text again, or asks for one when there is none.
  void FindNext();
  // Finds the next occurrence of the identifier in the selection or at the caret.
  void FindThisWord();
  // The shared components, made on first use and bound to this control.
  TLogFindDialog* FindDialogComponent();
  TLogReplaceDialog* ReplaceDialogComponent();
  // The components' handlers: find and report, and replace, which only an editor can do.
  void FindWithDialog(TObject* Sender);
  virtual void DoReplace(TObject* Sender);
  // Selects the next match of S from the caret; with none the selection goes and the caret stays.
  virtual bool Search(const std::string& S, TFindOptions Options);

  // Mouse ----------------------------------------------------------------------------------------
  // Client pixels to a position; column -1 in the left margin and while selecting lines.
  TCharPoint ConvertMouse(int32_t X, int32_t Y);
  // Follows the mouse during a selection, by characters, words or lines.
  void UpdateSelectedArea(int32_t X, int32_t Y, bool MakeVis);

  // Selection text and the clipboard --------------------------------------------------------
  // Writes the text of R and a NUL to Stream; with no stream returns the text's byte count.
  int64_t SaveAreaToStream(TStream* Stream, const TCharRect& R, bool Column) const;
  // The text of R without its NUL, for readers that take it in place: runs of whole lines, each
  // run's lines joined by line feeds, handed to Piece with whether a line feed follows it (after
  // every run but the last of an area that is not a column selection) until Piece returns false.
  // The runs stay valid while the lines are not changed.
  void WalkAreaRuns(const TCharRect& R, bool Column,
                    const std::function<bool(std::string_view Run, bool LineFeed)>& Piece) const;
  // The same text and NUL into Buffer, truncated to BufSize as GetSelTextBuf does; returns the
  // bytes written with the NUL.
  int64_t SaveAreaToBuffer(char* Buffer, int64_t BufSize, const TCharRect& R, bool Column) const;
  // Bytes of the selection's text, without its NUL.
  int64_t SelLength() const;
  // The selection's text and a NUL, in a stream reserved to that size.
  std::unique_ptr<THugeMemoryStream> MakeStream() const;
  // Copies the text and a NUL, truncated to BufSize; returns the bytes copied with the NUL.
  int64_t GetSelTextBuf(char* Buffer, int64_t BufSize) const;
  std::string SelText() const;
  virtual bool CanCopyToClipboard();
  virtual void CopyToClipboard();
  void CutToClipboard();
  virtual bool CanPasteFromClipboard();
  virtual void PasteFromClipboard();
  // Deletes the selected text (or columns) as one undo step.
  virtual void ClearSelection();
  void DeleteKey();
  bool CanDeleteKey() const;
  void Clear();
  bool CanUndo();
  void Undo();
  bool CanRedo();
  void Redo();
  const TMethodTable* MethodTable() const override;

  // Sorting (LogSort.cpp) ------------------------------------------------------------------------
  // An area within one line is selected.
  bool CanSortOnSelectedColumns() const;
  // Orders every line by the bytes under the selected columns, measured on each line; equal keys
  // keep their order. One undo step; the selection goes and the caret keeps line and column.
  void SortOnSelectedColumns(bool Ascending);
  // Reports the progress of a long command such as "Sorting"; none here, a document shows it.
  virtual std::unique_ptr<TLongCommand> BeginLongCommand(const std::string& Activity);

  virtual void BeginUpdate() { FLines->BeginUpdate(); }
  // Closing the outermost bracket also moves the input box below the last line.
  virtual void EndUpdate();

  // Log mode (LogInput.cpp) ---------------------------------------------------------------------
  // Appends S as one change of the view.
  void Add(std::string S);
  // Lines kept before the oldest third goes; 0 or less: no limit. Setting it checks at once.
  int32_t MaxLines() const { return FMaxLines; }
  void SetMaxLines(int32_t Value);
  // At the limit the oldest third goes without asking.
  bool AutoDiscard() const { return FAutoDiscard; }
  void SetAutoDiscard(bool Value) { FAutoDiscard = Value; }
  // Enforces the line limit, asking first unless AutoDiscard is set.
  void CheckDiscardLines();
  // The input box is shown: a line of input is asked for. Setting true consumes a complete
  // typed-ahead line instead when one waits.
  bool AcceptingInput() const;
  void SetAcceptingInput(bool Value);
  // The input box, or none before it was first needed.
  TComboBox* ComboBox() const;
  // Handles one entered line: OnNewLine, the echo, the history.
  virtual void DoNewLine(std::string Line);
  TNewLineEvent OnNewLine;
  // Ctrl+D in the input box: the owner's input has ended (a command's standard input closes).
  // Without a handler the key is the box's own.
  TNotifyEvent OnEndOfInput;
  bool Echo() const { return FEcho; }
  void SetEcho(bool Value) { FEcho = Value; }
  // Keys typed into the log while no input is asked for are kept for the next request.
  bool TypeAhead() const { return FTypeAhead; }
  void SetTypeAhead(bool Value);
  const std::string& TypeAheadBuffer() const { return FTypeAheadBuffer; }
  void ClearTypeAhead();
  // Keep the input box shown after a line is entered.
  bool AlwaysShowComboBox() const { return FAlwaysShowComboBox; }
  void SetAlwaysShowComboBox(bool Value);
  // Entered lines go to the input box's list.
  bool AutoHistory() const { return FAutoHistory; }
  void SetAutoHistory(bool Value) { FAutoHistory = Value; }
  // Shows the input box below the last line, scrolling to the end when that row is out of view.
  void ForceInputWindowVisible();
  // Moves and sizes the input box to span the row below the last line.
  void PositionEditWindow();

  // Measures the font's cell and follows with paint rectangle, scroll ranges and caret.
  void UpdateCharSize();
  void UpdateScrollBars() override;
  void ChangeScale(int32_t M, int32_t D) override;
  // Lets MaxWidth grow to the widest of lines First..Last.
  void CheckLines(int32_t First, int32_t Last);
  // The widest of the lines from I on, up to MaxLines; I moves past those measured. Pieces,
  // where given, has measured some of them already.
  int32_t RunWidth(int32_t& I, int32_t MaxLines, const TPieceWidths* Pieces = nullptr);
  // A load into Lines measures the lines as they arrive, while their bytes are still in the
  // cache, so that a large text needs no scan of its own once loaded. Begin before the load,
  // MeasureLoaded after each piece; the load's new text then takes the widest line found.
  // End when the load is over, however it ended. Pieces, which the readers of the load fill and
  // which lasts until the load is over, saves measuring the lines it holds.
  void BeginLoadWidth(const TPieceWidths* Pieces);
  void MeasureLoaded();
  void EndLoadWidth() {
    FLoadMeasured = -1;
    FLoadPieces = nullptr;
  }
  // Shows a change the rate limit holds back.
  void ShowPendingUpdates();
  // Repaints the characters from R's top-left to its bottom-right in reading order.
  void InvalidateCharRect(TCharRect R);
  void ScrollToEnd();
  // Scrolls so that P shows, with a line or column of context.
  void MakeVisible(TCharPoint P);

  TNotifyEvent OnChange;

  // The context menu: PopupMenu, or else one made on first need with the edit commands (undo,
  // redo, cut, copy, paste, select all), which OnNewPopupMenu may add to (LogPopup.cpp).
  TPopupMenu* GetPopupMenu() override;
  std::function<void(TObject* Sender, TPopupMenu* Menu)> OnNewPopupMenu;

protected:
  void Paint() override;
  void HandleCreated() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) override;
  // Keys and control characters go through the key table to RunKeyCommand.
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void UTF8KeyPress(std::string& UTF8Key) override;
  // Runs B's command for a key that came with Shift, as a viewer: the moving commands scroll, or
  // with Shift extend the selection. False for a command a viewer does not take.
  virtual bool RunKeyCommand(const TKeyBinding& B, TShiftState Shift);
  // Drag auto-scroll tick.
  void TimerExpired(TObject* Sender);
  void DoEnter() override;
  void DoExit() override;
  void Resize() override;
  void LinesChanged(TLogChangeType ChangeType, int32_t First, int32_t Last);
  void FixedFontChanged();
  // What a scan from line From tells Command (none: nothing): how far it is, and whether the user
  // asked it to stop.
  std::function<bool(int32_t Line)> ScanReport(TLongCommand* Command, int32_t From, bool Forward) const;

private:
  // Keeps a typed key for the next request for input.
  void KeepTypeAhead(const std::string& UTF8Key);
  void ShowPendingLater();
  // The input box while it is shown, else none.
  TLogComboBox* ShownBox() const;
  // The input box's selected text while it is shown and has one.
  bool BoxSelected() const;

  // Lines and columns a page shows; 0 before measuring.
  int32_t PageLines() const;
  int32_t PageColumns() const;
  // The text as the selection measures it.
  class TViewLines final : public TLineSource {
  public:
    explicit TViewLines(const TLog& Log) : FLog(Log) {}
    int32_t LineCount() const override { return FLog.FLines->Count(); }
    TLineCells Cells(int32_t Line) const override { return FLog.Cells(Line); }

  private:
    const TLog& FLog;
  };

  void Repaint(const TRepaint& Ranges);
  // Stores Next and repaints what changes colour.
  void SetSelection(const TSelection& Next);
  // The caret (through SetCaretPos, which the editor extends), the view and then the area.
  void MoveSelection(const TSelection& Next, bool MakeVis);
  // P to the start of its line, and with SetAnchor the anchor of a new line selection.
  void StartLineSelection(TCharPoint& P, bool SetAnchor);
  // The shared find and replace components act on this control from now on.
  void BindSearchComponents();
  void InvalidateCells(CharX From, CharX To, int32_t Y);
  void PaintLines(const TRect& UpdateArea, bool ShowSelection);
  // Widest line: measured at once, or for a large text by slices from the idle cycle.
  void FindMaxWidth();
  // One slice; true once every line is measured.
  bool ScanWidthSlice();
  void StopWidthScan();
  void MeasureChange(TLogChangeType ChangeType, int32_t First, int32_t Last);
  // A new text that a load measured whole; false when it measured none or another text.
  bool TakeLoadWidth();

  std::unique_ptr<TLogStringList> FLines;
  mutable TColumnIndexCache FColumnIndexes;  // built by the conversions, which are const
  std::unique_ptr<TFixedFont> FFixedFont;
  TPoint FCharSize;
  int32_t FMaxWidth = -1;
  int32_t FWidthScanLine = -1;  // the next line the idle scan measures; -1 while none runs
  TApplication* FWidthScanApp = nullptr;  // where the scan's idle handler is registered
  int FWidthScanIdle = 0;
  int32_t FLoadMeasured = -1;  // lines a load measured from the first on; -1 while no load measures
  int32_t FLoadWidth = 0;      // the widest of them
  const TPieceWidths* FLoadPieces = nullptr;
  int32_t FTabSpacing = 8;
  bool FWantTabs = false;
  bool FAutoScroll = true;
  bool FScrollToEndPending = false;
  bool HadFirstPaint = false;
  bool FHideSelection = true;
  int64_t LastUpdate;  // clock milliseconds of the last change shown
  bool UpdatePending = false;
  bool FRateLimit = false;
  TViewLines FViewLines{*this};
  TSelection FSel;
  // Mouse selection state.
  bool FSelecting = false;
  bool FLineSelect = false;
  bool FWordSelect = false;
  TCharRect FWordRect;
  int32_t FLastMouseX = 0;
  int32_t FLastMouseY = 0;
  TTimer* FRepeatTimer = nullptr;  // owned by this control; made on first need
  TTimer* FPendingTimer = nullptr;  // shows a change the rate limit held back; likewise
  int32_t FDragScrollX = 0;
  int32_t FDragScrollY = 0;
  // Log mode.
  TLogComboBox* FComboBox = nullptr;  // owned by this control; made on first need
  bool FEcho = false;
  bool FTypeAhead = false;
  std::string FTypeAheadBuffer;
  int32_t FnReturns = 0;
  bool FAlwaysShowComboBox = true;
  bool FAutoHistory = true;
  int32_t FMaxLines = 70000;
  bool FAutoDiscard = false;
  bool FAskingDiscard = false;  // the line-limit question is open
};

