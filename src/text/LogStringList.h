// TLogStringList: the line store of a text control: a string list with undo and redo, a change
// range reported to its owner, and saving with either line end.
#pragma once

#include "base/Types.h"
#include "platform/Strings.h"
#include "store/LineEdits.h"
#include "store/Permutation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TStream;

enum TLogChangeType { loNone, loRange, loAll };

using TLogChangedEvent =
    std::function<void(TObject* Sender, TLogChangeType ChangeType, int32_t First, int32_t Last)>;

enum TUndoFlag { unModified, unEndUpdate };
using TUndoFlags = TSet<TUndoFlag>;
enum TUndoActions { aPut, aDelete, aInsert, aExchange, aPoint, aInsertLines, aPermute, aReplaceLines };

// One reversible change. Line is the text kept by aPut, aDelete and aInsert; Number the line of
// those three; Line1 and Line2 the lines of aExchange; Point the caret of aPoint. aInsertLines
// inserted Count lines (Bytes of text) at Number; while it is undone, Run holds those lines.
// aPermute reordered every line by Order. aReplaceLines holds Edits, replacements made one after
// another, each replaced line kept once.
struct TUndoAction {
  TUndoFlags Flags;
  std::string Line;
  TUndoActions Action = aPoint;
  int32_t Number = 0;
  int32_t Line1 = 0;
  int32_t Line2 = 0;
  TPoint Point;
  int32_t Count = 0;
  int64_t Bytes = 0;
  TLineRun Run;
  TPermutation Order;
  std::unique_ptr<TLineEdits> Edits;
};

// Bounds of the history, which is trimmed from the front (in halves) when either is reached.
// Documents use these; tests pass smaller ones to reach them quickly.
struct TUndoLimits {
  int32_t MaxItems = 65520;
  int64_t MaxBytes = 200000000;
};

class TLogStringList : public TStringList {
public:
  explicit TLogStringList(TUndoLimits Limits = TUndoLimits()) : FLimits(Limits) {}

  void Put(int32_t Index, std::string S) override;
  void Insert(int32_t Index, std::string S) override;
  int32_t Add(std::string S) override;
  void Delete(int32_t Index) override;
  void Exchange(int32_t Index1, int32_t Index2) override;
  void Clear() override;
  // Inserts the lines of Text before line Index: CR, LF, CR LF and LF CR each end a line, and a
  // last line without a break is inserted too. One undo item and one change range however many
  // lines; empty text changes nothing.
  void InsertLines(int32_t Index, std::string_view Text);
  // Appends the lines of Text, each ended by a line feed (every other byte stays in its line),
  // packed into blocks as a loaded file is; like InsertLines otherwise. For output that keeps
  // arriving.
  void AppendLines(std::string_view Text);
  // Where a stream may be read so that AppendLines keeps its lines in place (TLineArray).
  std::span<char> AppendSpace(int64_t Want) { return LineArray().AppendSpace(Want); }
  // While read-only, every change raises the silent abort before anything changes, except the
  // owner's own inside a TOwnerWrite (a log appending the output of a command that runs).
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  // While set, the owner's writes (inside a TOwnerWrite) leave the modified flag as it was: the
  // text is output arriving (a command's, a stream's), not the user's edit, as long as no file
  // holds it that it could come to differ from.
  void SetOwnerWritesUnmodified(bool Value) { FOwnerWritesUnmodified = Value; }
  class TOwnerWrite {
  public:
    explicit TOwnerWrite(TLogStringList& Lines) : FLines(Lines) { ++FLines.FOwnerWrites; }
    ~TOwnerWrite() { --FLines.FOwnerWrites; }
    TOwnerWrite(const TOwnerWrite&) = delete;
    TOwnerWrite& operator=(const TOwnerWrite&) = delete;

  private:
    TLogStringList& FLines;
  };
  // How the lines are held, for figures of what they cost.
  const TLineArray& Storage() { return LineArray(); }
  // Puts line Order.From(I) at I, for every line (Order.Count() == Count()). One undo item
  // holding Order, which undo and redo move the lines along: no line's text is copied.
  void Permute(TPermutation Order);
  // Replaces lines Index..Index+N-1 by NewLines. Replacements made one after another inside one
  // update bracket share one undo item that keeps each replaced line once, so a Replace All of
  // millions of matches stays one step within the history's limits.
  void ReplaceLines(int32_t Index, int32_t N, std::vector<std::string> NewLines);

  virtual void Undo();
  virtual void Redo();
  bool CanUndo() const;
  bool CanRedo() const;
  void ClearUndo();
  bool RecordUndo() const { return FRecordUndo || FUndoList.has_value(); }
  void SetRecordUndo(bool Value);
  bool Modified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }
  bool Updating() const { return FUpdating; }
  int64_t UndoSize() const { return FUndoSize; }  // bytes of line text the history holds
  // The lines whose text was written (Put, Insert, Add) in the change being reported, where they
  // stand now; false when none was. Unlike the change range it leaves out lines that only moved,
  // so the owner can measure what changed without walking to the end of the text. Read it
  // during OnLogChanged; it restarts with the next change range.
  bool ContentRange(int32_t& First, int32_t& Last) const;
  // Line changed or moved in a change not yet reported through OnLogChanged (inside an update
  // bracket, or while the change is made).
  bool ChangePending(int32_t Line) const;

  // Drops the oldest third of the lines (log mode's line limit); one loAll notification.
  void DiscardFirstThird();
  void SaveToStreamAlien(TStream& Stream) const;  // CR LF after every line
  // Writes the file through a TBackupStream, so that a failure or a crash never leaves it half
  // written; a text loaded with a UTF-8 byte-order mark keeps it. System and write errors name
  // the file and the reason.
  void SaveToFileEnh(const std::string& FileName, bool Backup, bool Alien) const;

  TLogChangedEvent OnLogChanged;
  // The owner's caret, recorded around each undo step and restored by Undo and Redo.
  std::function<TPoint()> GetPointVar;
  std::function<void(TPoint)> SetPointVar;

protected:
  void Changed() override;
  void SetUpdateState(bool Updating) override;
  TTextForm LoadLines(TStream& Stream) override;

private:
  TUndoLimits FLimits;
  std::optional<std::vector<TUndoAction>> FUndoList;  // absent while recording is off
  int64_t FUndoSize = 0;
  TLogChangeType FUpdateType = loNone;
  int32_t FFirst = 0;
  int32_t FLast = 0;
  int32_t FContentFirst = 0;
  int32_t FContentLast = -1;  // empty while before FContentFirst
  int32_t FNextUndoItem = -1;
  bool FUpdating = false;
  bool FModified = false;
  std::optional<TPoint> FStepCaret;  // the caret a step opened with, until its first change
  bool FStepModified = false;        // and whether the text was modified then
  bool FRecordUndo = false;
  bool FUndoAborted = false;
  bool FReadOnly = false;
  int32_t FOwnerWrites = 0;
  bool FOwnerWritesUnmodified = false;

  void CheckWritable() const;
  void UpdateRange(int32_t Index);
  void MarkModified();
  void AddContent(int32_t Index);
  void ClearContent() {
    FContentFirst = 0;
    FContentLast = -1;
  }
  void ShiftContent(int32_t Index, int32_t By);
  void Inserted(int32_t Index, int32_t N);
  // Put inserts lines at Index, as one undo item and one change range.
  void PutLines(int32_t Index, const std::function<TLineArray::TInserted()>& Put);
  void InsertRun(int32_t Index, TLineRun&& Run);
  TLineRun TakeLines(int32_t Index, int32_t N);
  void MoveLines(TPermutation& Order, bool Forward);
  void RegisterReplace(int32_t Index, int32_t Removed, int32_t Inserted);
  TLineEdits& ReplaceRecord();
  void ReplayEdits(TUndoAction& Item, bool Forward);
  void DoLogChange();
  void CloseUndoStep();
  TUndoAction& NextUndoAction(int64_t Size);
  void RecordLine(TUndoActions Action, int32_t Number, std::string Line);
  void RecordPoint();  // the caret that ends a step
  void FreeUndoItem(TUndoAction& Item);
  void ClearUndoListFrom(int32_t Index);
  void SwapLine(TUndoAction& Item);
  void UndoInsertLines(TUndoAction& Item);
  void RedoInsertLines(TUndoAction& Item);
  template <class Step>
  void Replay(Step&& ApplyItems);
};
