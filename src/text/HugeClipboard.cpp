// Transfer of large memory blocks to and from the clipboard, handing the memory over in one piece.
#include "platform/Clipboard.h"
#include "text/Huge.h"

#include <cstring>

// Passes a block's memory between a TGHandle and the clipboard by handing over the pointer, with
// text given a closing NUL in both directions.
TCopyHandleToClipboard CopyHandleToClipboardProc = nullptr;
TSetHandleFromClipboard SetHandleFromClipboardProc = nullptr;

void InstallHandleClipboard() {
  CopyHandleToClipboardProc = DoCopyHandleToClipboard;
  SetHandleFromClipboardProc = DoSetHandleFromClipboard;
}

void DoCopyHandleToClipboard(TGHandle& Handle, const TClipboardFormat& Format) {
  uint64_t Length = Handle.Size();
  if (Format == CF_PREFTEXT) {
    // With a NUL at the end, the search below cannot come back null.
    if (Length == 0 || Handle.Base()[Length - 1] != '\0') {
      Handle.SetSize(Length + 1);
      Handle.Base()[Length] = '\0';
    }
    // The text ends at its first NUL.
    Length = static_cast<uint64_t>(static_cast<const char*>(std::memchr(Handle.Base(), 0, Handle.Size())) - Handle.Base());
  }
  TClipboardBlock Block;
  Block.Data.reset(Handle.Release());
  // The size leaves out the NUL: "ab", NUL, "cd" grows to 6 bytes but goes out as size 2.
  Block.Size = Length;
  Clipboard().SetBlock(Format, std::move(Block));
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
