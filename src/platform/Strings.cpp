// TStrings and TStringList: update brackets, change events, loading, saving and assigning.
#include "platform/Strings.h"

#include "base/Exceptions.h"
#include "base/Streams.h"
#include "base/SysUtils.h"
#include "platform/UpdateGuard.h"
#include "store/LineSplit.h"
#include "store/WriteBuffer.h"

// ---- TStrings ----------------------------------------------------------------------------------

void TStrings::IndexError(int32_t Index) { throw EListError(Format("List index (%d) out of bounds", Index)); }

// The view points into FViewCopy, so the next call on the same object overwrites what it shows.
// Use or copy it before asking for another line.
std::string_view TStrings::View(int32_t Index) const {
  FViewCopy = Get(Index);
  return FViewCopy;
}

// The general form gives a run of just the one line asked for and ignores the other hints.
std::string_view TStrings::ViewRun(int32_t Index, bool, int32_t, int32_t& First, int32_t& N) const {
  First = Index;
  N = 1;
  return View(Index);
}

int32_t TStrings::Add(std::string S) {
  int32_t Index = Count();
  Insert(Index, std::move(S));
  return Index;
}

// The state change is announced while the count is still zero, because TStringList::Changing stays
// silent otherwise. EndUpdate mirrors this by lowering the count first. Two nested brackets around
// three Adds therefore give one OnChanging and one OnChange.
void TStrings::BeginUpdate() {
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored, so the count cannot go negative.
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0) SetUpdateState(false);
}

TTextForm TStrings::LoadLines(TStream& Stream) {
  // One splitter serves the whole stream, so the form returned at the end covers all the blocks
  // fed to it.
  TLineSplitter Splitter(true);
  TTextBlock::ReadFrom(Stream, [&](const char* Data, int64_t Size, bool AtEnd) {
    Splitter.Feed(Data, Size, AtEnd,
                  [&](int64_t Start, size_t Length, TLineEnd) { Add(std::string(Data + Start, Length)); });
  });
  return Splitter.Form();
}

void TStrings::LoadFromStream(TStream& Stream) {
  // The guard spans both clearing and loading, so the two count as one update.
  TUpdateGuard<TStrings> Guard(*this);
  Clear();
  FLoadedForm = LoadLines(Stream);
}

void TStrings::LoadFromFile(const std::string& FileName) {
  TFileStream Stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(Stream);
}

// Puts LineEnd after the last line too: "a" and "b" are written as "a\nb\n". The Flush at the end
// passes on what is still buffered.
void TStrings::WriteLines(TStream& Stream, std::string_view LineEnd) const {
  TWriteBuffer Buffer(Stream);
  for (int32_t I = 0, N = Count(); I < N; ++I) {
    Buffer.Put(View(I));
    Buffer.Put(LineEnd);
  }
  Buffer.Flush();
}

void TStrings::SaveToStream(TStream& Stream) const { WriteLines(Stream, "\n"); }

void TStrings::SaveToFile(const std::string& FileName) const {
  TFileStream Stream(FileName, fmCreate);
  SaveToStream(Stream);
}

void TStrings::Assign(const TPersistent* Source) {
  const auto* Lines = dynamic_cast<const TStrings*>(Source);
  if (!Lines) return TPersistent::Assign(Source);
  // Without this check, Clear would empty the source before it is copied.
  if (Lines == this) return;
  TUpdateGuard<TStrings> Guard(*this);
  Clear();
  for (int32_t I = 0, N = Lines->Count(); I < N; ++I) Add(std::string(Lines->View(I)));
}

std::string TStrings::GetText() const {
  std::string Text;
  for (int32_t I = 0, N = Count(); I < N; ++I) {
    Text += View(I);
    Text += '\n';
  }
  return Text;
}

// Text must not point into this list's own lines, as Clear runs before it is read. The text is fed
// as a single final block, so the Start offsets apply to it directly.
void TStrings::SetText(std::string_view Text) {
  TUpdateGuard<TStrings> Guard(*this);
  Clear();
  TLineSplitter(false).Feed(
      Text.data(), static_cast<int64_t>(Text.size()), true,
      [&](int64_t Start, size_t Length, TLineEnd) { Add(std::string(Text.substr(Start, Length))); });
}

// ---- TStringList -------------------------------------------------------------------------------

void TStringList::SetUpdateState(bool Updating) {
  if (Updating) Changing();
  else Changed();
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Put(int32_t Index, std::string S) {
  // The index is checked before Changing, so a bad one raises no events and leaves the list
  // untouched. Delete and Exchange keep the same order.
  CheckIndex(Index);
  Changing();
  FLines.Set(Index, std::move(S));
  Changed();
}

void TStringList::Insert(int32_t Index, std::string S) {
  // An index equal to Count() is allowed and appends.
  if (Index < 0 || Index > Count()) IndexError(Index);
  Changing();
  FLines.Insert(Index, std::move(S));
  Changed();
}

int32_t TStringList::Add(std::string S) {
  int32_t Index = Count();
  Changing();
  FLines.Insert(Index, std::move(S));
  Changed();
  return Index;
}

void TStringList::Delete(int32_t Index) {
  CheckIndex(Index);
  Changing();
  FLines.Delete(Index);
  Changed();
}

void TStringList::Exchange(int32_t Index1, int32_t Index2) {
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  FLines.Exchange(Index1, Index2);
  Changed();
}

void TStringList::Clear() {
  // Clearing an empty list changes nothing and so raises no events.
  if (Count() == 0) return;
  Changing();
  FLines.Clear();
  Changed();
}

void TStringList::WriteLines(TStream& Stream, std::string_view LineEnd) const {
  FLines.Write(Stream, LineEnd);
}

TTextForm TStringList::LoadLines(TStream& Stream) {
  // This pair reports a load made outside an update; within LoadFromStream's guard both calls stay
  // silent.
  Changing();
  TTextForm Form = FLines.Load(Stream);
  Changed();
  return Form;
}
