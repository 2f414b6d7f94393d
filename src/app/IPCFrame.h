// The bytes of the message channel: frame header, three-string payload, and a stream reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

// The header: version byte, message type, payload length (both signed 32-bit little-endian).
constexpr size_t IPCHeaderSize = 9;
// The largest payload a server takes; a header announcing more is garbage.
constexpr int32_t IPCMaxPayload = 1 << 20;
// Type of every message of the editor's protocol.
constexpr int32_t IPCMsgType3 = 3;

struct TIPCMessage {
  int32_t MsgType = 0;
  std::string Data;
};

// Header plus payload, ready to be written in one go.
std::string EncodeFrame(int32_t MsgType, std::string_view Payload);
// Three length-prefixed strings back to back.
std::string Pack3(std::string_view S1, std::string_view S2, std::string_view S3);
// False (and all three empty) unless Payload is exactly three well-formed strings.
bool Unpack3(std::string_view Payload, std::string& S1, std::string& S2, std::string& S3);

// Cuts the byte stream of a pipe into messages. Bytes may arrive in pieces of any size. A
// header that is not version 1 or announces a negative or oversized payload is garbage: the
// reader then skips to the next place where a type-3 header begins, so that what follows the
// garbage still arrives.
class TFrameReader {
public:
  // Appends Bytes; each message completed goes to Ready.
  void Feed(std::string_view Bytes);
  // True while part of a message (or of garbage) has arrived.
  bool Partial() const { return !FBuffer.empty(); }
  // Forgets a partial message (one whose writer stopped half-way).
  void DropPartial();

  std::deque<TIPCMessage> Ready;

private:
  std::string FBuffer;
  bool FResync = false;
};
