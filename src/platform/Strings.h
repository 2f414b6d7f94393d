// TStrings, the abstract list of text lines, and TStringList, the platform's string list.
#pragma once

#include "platform/Component.h"
#include "store/LineArray.h"

#include <cstdint>
#include <string>
#include <string_view>

class TStream;

// Lines are UTF-8 byte strings without terminators. Text is read as UTF-8 (a UTF-8 byte-order
// mark is dropped, every other byte kept as it is) and written with a line feed after every line.
class TStrings : public TPersistent {
public:
  virtual int32_t GetCount() const = 0;
  int32_t Count() const { return GetCount(); }
  virtual std::string Get(int32_t Index) const = 0;
  // The line without a copy, for painting, searching and saving. Valid until the next change
  // of the list (for lists that compute their lines: until the next View).
  virtual std::string_view View(int32_t Index) const;
  // Lines Index.. (Forward) or ..Index that lie one after another in memory with a line feed
  // between them, up to MaxLines: their bytes, breaks included, so that a search reads them as
  // one piece; First and N tell which lines. At least line Index; here, only that line.
  virtual std::string_view ViewRun(int32_t Index, bool Forward, int32_t MaxLines, int32_t& First, int32_t& N) const;
  virtual void Put(int32_t Index, std::string S) = 0;
  virtual void Insert(int32_t Index, std::string S) = 0;  // 0 <= Index <= Count
  virtual int32_t Add(std::string S);                     // returns the new line's index
  virtual void Delete(int32_t Index) = 0;
  virtual void Exchange(int32_t Index1, int32_t Index2) = 0;
  virtual void Clear() = 0;

  // Brackets nest; SetUpdateState(true) when the first opens, (false) when the last closes.
  void BeginUpdate();
  void EndUpdate();
  int32_t UpdateCount() const { return FUpdateCount; }

  // Replace the content by the lines of the stream (from its position) or file.
  void LoadFromStream(TStream& Stream);
  void LoadFromFile(const std::string& FileName);
  void SaveToStream(TStream& Stream) const;
  void SaveToFile(const std::string& FileName) const;
  // How the text last loaded was written (byte-order mark, first line end).
  const TTextForm& LoadedForm() const { return FLoadedForm; }
  // From another list: Clear, then one Add per line of Source, inside one update bracket.
  void Assign(const TPersistent* Source) override;
  std::string GetText() const;
  void SetText(std::string_view Text);

protected:
  virtual void SetUpdateState(bool) {}
  // Reads the lines of Stream into the list, which loading has just cleared: one Add per line.
  virtual TTextForm LoadLines(TStream& Stream);
  // Every line followed by LineEnd, through one large buffer.
  virtual void WriteLines(TStream& Stream, std::string_view LineEnd) const;
  [[noreturn]] static void IndexError(int32_t Index);

private:
  int32_t FUpdateCount = 0;
  mutable std::string FViewCopy;
  TTextForm FLoadedForm;
};

class TStringList : public TStrings {
public:
  int32_t GetCount() const override { return FLines.Count(); }
  std::string Get(int32_t Index) const override { return std::string(View(Index)); }
  std::string_view View(int32_t Index) const override {
    CheckIndex(Index);
    return FLines.View(Index);
  }
  std::string_view ViewRun(int32_t Index, bool Forward, int32_t MaxLines, int32_t& First, int32_t& N) const override {
    CheckIndex(Index);
    return FLines.ViewRun(Index, Forward, MaxLines, First, N);
  }
  void Put(int32_t Index, std::string S) override;
  void Insert(int32_t Index, std::string S) override;
  int32_t Add(std::string S) override;
  void Delete(int32_t Index) override;
  void Exchange(int32_t Index1, int32_t Index2) override;
  void Clear() override;

  // Fired around every change while no update bracket is open, and around each outermost
  // bracket.
  TNotifyEvent OnChanging;
  TNotifyEvent OnChange;

protected:
  void SetUpdateState(bool Updating) override;
  virtual void Changing();
  virtual void Changed();
  // In bulk: loaded lines stay views into one block, with no allocation per line.
  TTextForm LoadLines(TStream& Stream) override;
  void WriteLines(TStream& Stream, std::string_view LineEnd) const override;
  void CheckIndex(int32_t Index) const {
    if (Index < 0 || Index >= FLines.Count()) IndexError(Index);
  }
  // For bulk changes of derived lists, which then call Changing and Changed themselves.
  TLineArray& LineArray() { return FLines; }

private:
  TLineArray FLines;
};
