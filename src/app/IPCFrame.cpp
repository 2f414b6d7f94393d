// Encoding and decoding of the channel's frames and of the three-string payload.
#include "app/IPCFrame.h"

#include <algorithm>

namespace {

// Low byte first whatever the machine's own order: 258 becomes 02 01 00 00. The unsigned copy
// makes negative values shift cleanly.
void PutInt32(std::string& Out, int32_t Value) {
  uint32_t U = static_cast<uint32_t>(Value);
  for (int I = 0; I < 4; ++I) Out.push_back(static_cast<char>((U >> (8 * I)) & 0xFF));
}

// In must hold at least four bytes; callers check that. Without the cast to unsigned char, a byte
// such as FF could be sign-extended and fill the higher bytes too.
int32_t GetInt32(std::string_view In) {
  uint32_t U = 0;
  for (int I = 0; I < 4; ++I) U |= uint32_t(static_cast<unsigned char>(In[I])) << (8 * I);
  return static_cast<int32_t>(U);
}

// Takes one length-prefixed string off the front of Rest.
bool TakeString(std::string_view& Rest, std::string& S) {
  if (Rest.size() < 4) return false;
  int32_t Length = GetInt32(Rest);
  Rest.remove_prefix(4);
  // A failure here leaves Rest without its prefix, so the caller has to give up rather than try
  // again.
  if (Length < 0 || size_t(Length) > Rest.size()) return false;
  S.assign(Rest.substr(0, size_t(Length)));
  Rest.remove_prefix(size_t(Length));
  return true;
}

}  // namespace

// Type 3 with payload "abc" gives 12 bytes: 01, 03 00 00 00, 03 00 00 00, then the text.
std::string EncodeFrame(int32_t MsgType, std::string_view Payload) {
  std::string Out;
  Out.reserve(IPCHeaderSize + Payload.size());
  Out.push_back(1);
  PutInt32(Out, MsgType);
  PutInt32(Out, static_cast<int32_t>(Payload.size()));
  Out.append(Payload);
  return Out;
}

// An empty string still takes its four length bytes: "y", "ab" and "" make 5 + 6 + 4 = 15 bytes.
std::string Pack3(std::string_view S1, std::string_view S2, std::string_view S3) {
  std::string Out;
  for (std::string_view S : {S1, S2, S3}) {
    PutInt32(Out, static_cast<int32_t>(S.size()));
    Out.append(S);
  }
  return Out;
}

bool Unpack3(std::string_view Payload, std::string& S1, std::string& S2, std::string& S3) {
  std::string_view Rest = Payload;
  // Bytes left over after the third string also make the payload malformed.
  if (TakeString(Rest, S1) && TakeString(Rest, S2) && TakeString(Rest, S3) && Rest.empty()) return true;
  S1.clear();
  S2.clear();
  S3.clear();
  return false;
}

void TFrameReader::Feed(std::string_view Bytes) {
  // Version 1 and type 3: how every message of the protocol begins.
  static const std::string_view SyncMark("\x01\x03\0\0\0", 5);
  // Whatever an earlier call could not complete is still at the front, so parsing restarts at a
  // frame's beginning or in search of one.
  FBuffer.append(Bytes);
  size_t Pos = 0;
  for (;;) {
    if (FResync) {
      const size_t At = FBuffer.find(SyncMark, Pos);
      if (At == std::string::npos) {
        // The mark may straddle the next piece.
        Pos = std::max(Pos, FBuffer.size() - std::min(FBuffer.size(), SyncMark.size() - 1));
        break;
      }
      Pos = At;
      FResync = false;
    }
    // The header is incomplete; it stays in the buffer for the next call.
    if (FBuffer.size() - Pos < IPCHeaderSize) break;
    std::string_view Header(FBuffer.data() + Pos, IPCHeaderSize);
    const int32_t Length = GetInt32(Header.substr(5));
    if (Header[0] != 1 || Length < 0 || Length > IPCMaxPayload) {
      // Steps past the rejected byte, since a bad header may itself begin with the mark and would
      // be found again without end.
      ++Pos;
      FResync = true;
      continue;
    }
    // Pos still points at the header, which is read again once more of the payload has come.
    if (FBuffer.size() - Pos - IPCHeaderSize < size_t(Length)) break;
    Ready.push_back({GetInt32(Header.substr(1)), FBuffer.substr(Pos + IPCHeaderSize, size_t(Length))});
    Pos += IPCHeaderSize + size_t(Length);
  }
  // Erased once, after the loop, so that positions stay valid while it runs. An empty buffer then
  // makes Partial false.
  FBuffer.erase(0, Pos);
}

void TFrameReader::DropPartial() {
  FBuffer.clear();
  // The next byte fed is again taken as the start of a header, of any type.
  FResync = false;
}
