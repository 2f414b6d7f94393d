// Loading a file's bytes into lines: the line splitter, the line store and a document's lines,
// on any bytes (byte-order marks, CR, CR LF, LF CR, NUL, invalid UTF-8) read in pieces of any size
// from a stream whose announced size may be wrong (a file that changes while it is read).
#include "base/Streams.h"
#include "store/LineArray.h"
#include "store/LineSplit.h"
#include "support/FuzzSupport.h"
#include "text/LogStringList.h"

#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct TLine {
  std::string_view Text;
  TLineEnd End;
};

std::string_view EndBytes(TLineEnd E) {
  switch (E) {
    case TLineEnd::None: return "";
    case TLineEnd::LF: return "\n";
    case TLineEnd::CRLF: return "\r\n";
    case TLineEnd::CR: return "\r";
    case TLineEnd::LFCR: return "\n\r";
  }
  return "";
}

// The splitter on the whole text, checked to cut it exactly as documented: the lines and their
// ends give back the text, no line holds a break byte, only the last line lacks an end, and a
// break is always the longest one the bytes allow.
std::vector<TLine> SplitChecked(std::string_view Text, bool SkipBom, bool PairLFCR, TTextForm& Form) {
  std::vector<TLine> Lines;
  TLineSplitter Splitter(SkipBom, PairLFCR);
  Splitter.Feed(Text.data(), static_cast<int64_t>(Text.size()), true, [&](int64_t Start, size_t Length, TLineEnd End) {
    Lines.push_back({Text.substr(static_cast<size_t>(Start), Length), End});
  });
  Form = Splitter.Form();
  const bool Bom = SkipBom && Text.substr(0, 3) == "\xEF\xBB\xBF";
  FUZZ_CHECK(Form.ByteOrderMark == Bom);
  std::string Joined = Bom ? "\xEF\xBB\xBF" : "";
  TLineEnd FirstBreak = TLineEnd::None;
  for (size_t I = 0; I < Lines.size(); ++I) {
    const TLine& L = Lines[I];
    FUZZ_CHECK(L.Text.find_first_of("\r\n") == std::string_view::npos);
    if (L.End == TLineEnd::None) FUZZ_CHECK(I + 1 == Lines.size() && !L.Text.empty());
    FUZZ_CHECK(PairLFCR || L.End != TLineEnd::LFCR);
    Joined += L.Text;
    Joined += EndBytes(L.End);
    const char After = Joined.size() < Text.size() ? Text[Joined.size()] : '\0';
    if (L.End == TLineEnd::CR) FUZZ_CHECK(After != '\n');
    if (L.End == TLineEnd::LF && PairLFCR) FUZZ_CHECK(After != '\r');
    if (FirstBreak == TLineEnd::None && L.End != TLineEnd::CR) FirstBreak = L.End;
  }
  FUZZ_CHECK(Joined == Text);
  FUZZ_CHECK(Form.FirstBreak == FirstBreak);
  return Lines;
}

// The same text fed piece by piece as it grows must give the same lines.
void CheckPieceByPiece(std::string_view Text, const std::vector<TLine>& Expected, const TTextForm& Form) {
  std::vector<TLine> Lines;
  TLineSplitter Splitter(true);
  int64_t SoFar = 0;
  auto OnLine = [&](int64_t Start, size_t Length, TLineEnd End) {
    Lines.push_back({Text.substr(static_cast<size_t>(Start), Length), End});
  };
  for (std::string_view Piece : CutIntoPieces(Text, 8)) {
    SoFar += static_cast<int64_t>(Piece.size());
    Splitter.Feed(Text.data(), SoFar, false, OnLine);
  }
  Splitter.Feed(Text.data(), SoFar, true, OnLine);
  FUZZ_CHECK(Lines.size() == Expected.size());
  for (size_t I = 0; I < Lines.size(); ++I) FUZZ_CHECK(Lines[I].Text == Expected[I].Text && Lines[I].End == Expected[I].End);
  FUZZ_CHECK(Splitter.Form().ByteOrderMark == Form.ByteOrderMark && Splitter.Form().FirstBreak == Form.FirstBreak);
}

// A file read in short pieces whose size, announced before reading, may be anything.
class TChoppyStream : public TStream {
public:
  explicit TChoppyStream(std::string_view Text)
      : FPieces(CutIntoPieces(Text, 64)) {
    const size_t Real = Text.size();
    const size_t Lies[] = {Real, Real / 2, Real * 2 + 1, 0};
    FAnnounced = static_cast<int64_t>(Lies[FPieces.size() % std::size(Lies)]);
  }
  int64_t Read(void* Buffer, int64_t Count) override {
    if (FNext == FPieces.size() || Count <= 0) return 0;
    std::string_view P = FPieces[FNext];
    const size_t N = std::min(P.size(), static_cast<size_t>(Count));
    std::memcpy(Buffer, P.data(), N);
    if (N == P.size()) ++FNext;
    else FPieces[FNext] = P.substr(N);
    FPosition += static_cast<int64_t>(N);
    return static_cast<int64_t>(N);
  }
  int64_t Write(const void*, int64_t) override { return -1; }
  int64_t Seek(int64_t Offset, TSeekOrigin Origin) override {
    FUZZ_CHECK(Offset == 0 && Origin == soCurrent);
    return FPosition;
  }
  int64_t GetSize() override { return FAnnounced; }

private:
  std::vector<std::string_view> FPieces;
  size_t FNext = 0;
  int64_t FPosition = 0;
  int64_t FAnnounced;
};

// Every line followed by End, as the lines are saved.
std::string JoinedWith(const std::vector<TLine>& Lines, std::string_view End) {
  std::string S;
  for (const TLine& L : Lines) (S += L.Text) += End;
  return S;
}

void CheckLineArray(std::string_view Text, const std::vector<TLine>& Expected, const TTextForm& Form) {
  TLineArray Array;
  TChoppyStream Stream(Text);
  const TTextForm Loaded = Array.Load(Stream);
  FUZZ_CHECK(Loaded.ByteOrderMark == Form.ByteOrderMark && Loaded.FirstBreak == Form.FirstBreak);
  FUZZ_CHECK(Array.Count() == static_cast<int32_t>(Expected.size()));
  for (int32_t I = 0; I < Array.Count(); ++I) FUZZ_CHECK(Array.View(I) == Expected[static_cast<size_t>(I)].Text);
  // Saved with LF or with CR LF (each save costs a mebibyte buffer, so one per input): runs of
  // block bytes and single lines must agree.
  const std::string_view End = Text.size() % 2 ? "\r\n" : "\n";
  TStringStream Out;
  Array.Write(Out, End);
  FUZZ_CHECK(Out.DataString() == JoinedWith(Expected, End));
}

// Pasted text: LF CR pairs too, and the lines land between existing ones.
void CheckInsertText(std::string_view Text) {
  TTextForm Form;
  const std::vector<TLine> Expected = SplitChecked(Text, false, true, Form);
  TLineArray Array;
  Array.Insert(0, "first");
  Array.Insert(1, "last");
  const TLineArray::TInserted Inserted = Array.InsertText(1, Text);
  FUZZ_CHECK(Inserted.Lines == static_cast<int32_t>(Expected.size()));
  FUZZ_CHECK(Array.Count() == Inserted.Lines + 2);
  int64_t Bytes = 0;
  for (size_t I = 0; I < Expected.size(); ++I) {
    FUZZ_CHECK(Array.View(static_cast<int32_t>(I) + 1) == Expected[I].Text);
    Bytes += static_cast<int64_t>(Expected[I].Text.size());
  }
  FUZZ_CHECK(Inserted.Bytes == Bytes);
  FUZZ_CHECK(Array.View(0) == "first" && Array.View(Array.Count() - 1) == "last");
}

// A document's lines, loaded as a file is opened (no undo recorded) and with undo recorded.
void CheckDocumentLines(std::string_view Text, const std::vector<TLine>& Expected, const TTextForm& Form) {
  for (bool RecordUndo : {false, true}) {
    TLogStringList Lines;
    Lines.SetRecordUndo(RecordUndo);
    TChoppyStream Stream(Text);
    Lines.LoadFromStream(Stream);
    FUZZ_CHECK(Lines.LoadedForm().ByteOrderMark == Form.ByteOrderMark);
    FUZZ_CHECK(Lines.LoadedForm().FirstBreak == Form.FirstBreak);
    FUZZ_CHECK(Lines.GetText() == JoinedWith(Expected, "\n"));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::string_view Text(reinterpret_cast<const char*>(Data), Size);
  TTextForm Form;
  const std::vector<TLine> Lines = SplitChecked(Text, true, false, Form);
  CheckPieceByPiece(Text, Lines, Form);
  CheckLineArray(Text, Lines, Form);
  CheckInsertText(Text);
  CheckDocumentLines(Text, Lines, Form);
  return 0;
}
