// Transfer of large memory blocks to and from the clipboard, handing the memory over in one piece.
#include "platform/Clipboard.h"
#include "text/Huge.h"

#include <cstring>

TCopyHandleToClipboard CopyHandleToClipboardProc = nullptr;
TSetHandleFromClipboard SetHandleFromClipboardProc = nullptr;
TCopyNulFreeTextToClipboard CopyNulFreeTextToClipboardProc = nullptr;

void InstallHandleClipboard() {
  CopyHandleToClipboardProc = DoCopyHandleToClipboard;
  SetHandleFromClipboardProc = DoSetHandleFromClipboard;
  CopyNulFreeTextToClipboardProc = DoCopyNulFreeTextToClipboard;
}

namespace {

// Makes the block end in a NUL; returns the length before that NUL.
uint64_t TerminateText(TGHandle& Handle) {
  const uint64_t Length = Handle.Size();
  if (Length > 0 && Handle.Base()[Length - 1] == '\0') return Length - 1;
  Handle.SetSize(Length + 1);
  Handle.Base()[Length] = '\0';
  return Length;
}

void HandOver(TGHandle& Handle, const TClipboardFormat& Format, uint64_t Length) {
  TClipboardBlock Block;
  Block.Data.reset(Handle.Release());
  Block.Size = Length;
  Clipboard().SetBlock(Format, std::move(Block));
}

}  // namespace

void DoCopyHandleToClipboard(TGHandle& Handle, const TClipboardFormat& Format) {
  uint64_t Length = Handle.Size();
  if (Format == CF_PREFTEXT) {
    TerminateText(Handle);
    // The text ends at its first NUL.
    Length = static_cast<uint64_t>(static_cast<const char*>(std::memchr(Handle.Base(), 0, Handle.Size())) - Handle.Base());
  }
  HandOver(Handle, Format, Length);
}

void DoCopyNulFreeTextToClipboard(TGHandle& Handle) {
  const uint64_t Length = TerminateText(Handle);
  HandOver(Handle, CF_PREFTEXT, Length);
}

void DoSetHandleFromClipboard(TGHandle* Handle, const TClipboardFormat& Format) {
  if (!Handle) return;
  Handle->Clear();
  if (std::optional<TClipboardBlock> Block = Clipboard().GetBlock(Format)) {
    uint64_t N = Block->Size;
    Handle->Adopt(Block->Data.release(), N);
  }
  // Without clipboard data, text becomes a single NUL and other formats stay empty. Testing for 0
  // first keeps N - 1 from wrapping.
  uint64_t N = Handle->Size();
  if (Format == CF_PREFTEXT && (N == 0 || Handle->Base()[N - 1] != '\0')) {
    Handle->SetSize(N + 1);
    Handle->Base()[N] = '\0';
  }
}
