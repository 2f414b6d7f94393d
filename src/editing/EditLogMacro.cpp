// TEditLog's keystroke macros: recording keys, typed characters and operations into a byte
// stream of 4-byte records, and playing such a stream back through the normal key handling.
#include "editing/EditLog.h"

#include "base/Exceptions.h"
#include "text/LogColumns.h"

std::unique_ptr<TMemoryStream> EditLogMacro;

namespace {

// Byte 2 of a record says what it holds; any other value there is a key's shift state.
constexpr uint8_t InternalMark = 95;
constexpr uint8_t KeyMark = 119;
constexpr uint8_t ExternalMark = 127;

// The shift state's bits as recorded, in this order.
constexpr TShiftStateEnum ShiftBits[] = {ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble, ssMeta};

uint8_t ShiftToByte(TShiftState Shift) {
  uint8_t B = 0;
  for (size_t I = 0; I < std::size(ShiftBits); ++I)
    if (Shift.Contains(ShiftBits[I])) B |= static_cast<uint8_t>(1u << I);
  return B;
}

TShiftState ByteToShift(uint8_t B) {
  TShiftState Shift;
  for (size_t I = 0; I < std::size(ShiftBits); ++I)
    if (B & (1u << I)) Shift.Include(ShiftBits[I]);
  return Shift;
}

constexpr uint32_t Record(uint8_t Mark, uint16_t Low) { return static_cast<uint32_t>(Mark) << 16 | Low; }

int32_t ReadInt32(TStream& S) {
  uint8_t B[4];
  S.ReadBuffer(B, 4);
  return static_cast<int32_t>(B[0] | B[1] << 8 | B[2] << 16 | static_cast<uint32_t>(B[3]) << 24);
}

// Puts back the stream a playback replaced, also when an error ends it.
class TPlayBackScope {
public:
  TPlayBackScope(TStream*& Slot, TStream* S) : FSlot(Slot), FSaved(Slot) { FSlot = S; }
  ~TPlayBackScope() { FSlot = FSaved; }
  TPlayBackScope(const TPlayBackScope&) = delete;
  TPlayBackScope& operator=(const TPlayBackScope&) = delete;

private:
  TStream*& FSlot;
  TStream* FSaved;
};

}  // namespace

void TEditLog::WriteRecord(uint32_t V) {
  const uint8_t B[4] = {static_cast<uint8_t>(V), static_cast<uint8_t>(V >> 8), static_cast<uint8_t>(V >> 16),
                        static_cast<uint8_t>(V >> 24)};
  FRecord->WriteBuffer(B, 4);
}

void TEditLog::RecordKey(uint16_t Key, TShiftState Shift) {
  if (FRecording) WriteRecord(Record(ShiftToByte(Shift), Key));
}

void TEditLog::RecordTyped(const std::string& UTF8Key) {
  // One record per byte; playback puts a character of several bytes together again.
  if (FRecording)
    for (char C : UTF8Key) WriteRecord(Record(KeyMark, static_cast<unsigned char>(C)));
}

void TEditLog::InternalRecord(TPlayBackAction Code) {
  if (FRecording && FRecordLock == 0) WriteRecord(Record(InternalMark, Code));
}

void TEditLog::RecordBytes(const void* Buffer, int64_t Count) {
  if (FRecording && FRecordLock == 0) FRecord->WriteBuffer(Buffer, Count);
}

void TEditLog::RecordString(const std::string& S) {
  int32_t Length = static_cast<int32_t>(S.size());
  const uint8_t B[4] = {static_cast<uint8_t>(Length), static_cast<uint8_t>(Length >> 8),
                        static_cast<uint8_t>(Length >> 16), static_cast<uint8_t>(Length >> 24)};
  RecordBytes(B, 4);
  if (Length > 0) RecordBytes(S.data(), Length);
}

void TEditLog::AddToRecord(uint8_t Value) {
  if (FRecording && FRecordLock == 0) WriteRecord(Record(ExternalMark, Value));
}

void TEditLog::SetRecording(bool Value) {
  if (Value != FRecording) {
    if (Value && FPlayBackStream) throw Exception("Can't record while playing back");
    FRecording = Value;
    if (Value) {
      FRecord = std::make_unique<TMemoryStream>();
    } else {
      std::unique_ptr<TMemoryStream>& Target = FLocalKeyMacro ? FMacro : EditLogMacro;
      // The macro being replaced may be the one playing (a stop key inside it).
      if (FPlayBackStream) FRetiredMacros.push_back(std::move(Target));
      Target = std::move(FRecord);
    }
  }
  FRecordLock = 0;
}

void TEditLog::Playback() { PlayBackStream(FLocalKeyMacro ? FMacro.get() : EditLogMacro.get()); }

void TEditLog::PlayBackStream(TStream* S) {
  if (!S || S == FPlayBackStream) return;
  {
    TPlayBackScope Scope(FPlayBackStream, S);
    S->SetPosition(0);
    std::string Typed;
    uint8_t R[4];
    while (S->Read(R, 4) == 4) {
      if (R[2] == KeyMark) {
        Typed += static_cast<char>(R[0]);
        continue;
      }
      PlayTyped(Typed);
      Typed.clear();
      if (R[2] == InternalMark) {
        if (R[1] == 0 && R[0] <= pbRemoveTabs) InternalPlayback(static_cast<TPlayBackAction>(R[0]));
      } else if (R[2] == ExternalMark) {
        if (OnPlayback) OnPlayback(this, R[0]);
      } else {
        uint16_t Key = static_cast<uint16_t>(R[0] | R[1] << 8);
        KeyDown(Key, ByteToShift(R[2]));
      }
    }
    PlayTyped(Typed);
  }
  if (!FPlayBackStream) FRetiredMacros.clear();
}

void TEditLog::PlayTyped(const std::string& Bytes) {
  // A character of several bytes was recorded byte by byte; it goes in whole.
  for (size_t I = 0; I < Bytes.size();) {
    size_t N = CodePointLength(Bytes, I);
    std::string Key = Bytes.substr(I, N);
    UTF8KeyPress(Key);
    I += N;
  }
}

void TEditLog::InternalPlayback(TPlayBackAction Code) {
  switch (Code) {
    case pbIncrement: IncrementNumberAtCursor(ReadInt32(*FPlayBackStream)); break;
    case pbSearch: {
      const TFindOptions Options = TFindOptions::FromBits(static_cast<uint32_t>(ReadInt32(*FPlayBackStream)));
      Search(NextPlayBackString(), Options);
      break;
    }
    case pbReplace: {
      const TFindOptions Options = TFindOptions::FromBits(static_cast<uint32_t>(ReadInt32(*FPlayBackStream)));
      const std::string FindText = NextPlayBackString();
      Replace(FindText, NextPlayBackString(), Options);
      break;
    }
    case pbCopy: CopyToClipboard(); break;
    case pbClearSelection: ClearSelection(); break;
    case pbPaste: PasteFromClipboard(); break;
    case pbDeletePrevious: DeletePrevious(); break;
    case pbDeleteNext: DeleteNext(); break;
    case pbSelectAll: SelectAll(); break;
    case pbSetBookMarkHere: SetBookMarkHere(); break;
    case pbExchangeCursorAndBookMark: ExchangeCursorAndBookMark(); break;
    case pbGotoBookMark: GotoBookMark(); break;
    case pbRemoveTabs: RemoveTabs(); break;
  }
}

std::string TEditLog::NextPlayBackString() {
  int32_t Length = ReadInt32(*FPlayBackStream);
  if (Length <= 0) return {};
  // A length the stream cannot hold is a damaged macro, not a request for memory.
  if (Length > FPlayBackStream->GetSize() - FPlayBackStream->GetPosition()) throw EReadError("Stream read error");
  std::string S(static_cast<size_t>(Length), '\0');
  FPlayBackStream->ReadBuffer(S.data(), Length);
  return S;
}
