// The main window's Paste Special: any format the clipboard offers pasted as text, ZIP archives
// as the listing of their members.
#include "app/FileMemo.h"
#include "app/TabTextForm.h"
#include "app/ZipListing.h"

#include "base/SysUtils.h"
#include "platform/Clipboard.h"
#include "platform/Menus.h"
#include "text/Huge.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char NoFormatsCaption[] = "(clipboard empty)";

// A format's name shown as it is, whatever "&" it holds.
std::string CaptionText(const std::string& Name) {
  std::string S;
  for (char C : Name) S += C == '&' ? "&&" : std::string(1, C);
  return S;
}

}  // namespace

void TTabbedMainText::ShowPasteFormats(std::vector<std::string> Formats) {
  TMenuItem& Menu = MenuItem("PasteSpecialItem");
  int32_t N = static_cast<int32_t>(std::max<size_t>(Formats.size(), 1));
  while (Menu.Count() > N) delete Menu.Items(Menu.Count() - 1);
  while (Menu.Count() < N) Menu.Add(new TMenuItem(this));
  FPasteFormats = std::move(Formats);
  for (int32_t I = 0; I < N; ++I) {
    TMenuItem& Entry = *Menu.Items(I);
    bool Offered = I < static_cast<int32_t>(FPasteFormats.size());
    Entry.SetTag(I);
    Entry.OnClick = [this](TObject* Sender) { PasteSpecial(Sender); };
    Entry.SetCaption(Offered ? Format("%s\t%d", CaptionText(FPasteFormats[static_cast<size_t>(I)]).c_str(), I)
                             : NoFormatsCaption);
    Entry.SetEnabled(Offered);
  }
}

void TTabbedMainText::PasteSpecialItemClick(TObject*) { ShowPasteFormats(Clipboard().Formats()); }

void TTabbedMainText::PasteSpecial(TObject* Sender) {
  auto* Entry = dynamic_cast<TMenuItem*>(Sender);
  TFileMemo* Memo = ActiveMemo();
  if (!Entry || !Memo || Loading() || Entry->Tag() < 0 || Entry->Tag() >= static_cast<int64_t>(FPasteFormats.size()))
    return;
  THugeMemoryStream Data;
  Data.SetFromClipboard(FPasteFormats[static_cast<size_t>(Entry->Tag())]);
  THugeMemoryStream Listing;
  THugeMemoryStream& Text = WriteZipListing(Data, Listing) ? Listing : Data;
  // The text ends at its first NUL; data without one is taken to its end and no further.
  auto Size = static_cast<size_t>(Text.GetSize());
  const void* Nul = Size ? std::memchr(Text.Memory(), 0, Size) : nullptr;
  size_t Length = Nul ? static_cast<size_t>(static_cast<const char*>(Nul) - Text.Memory()) : Size;
  // A format that yields no data pastes nothing, and leaves a selection alone.
  if (Length == 0) return;
  Memo->SetSelTextBuf(Text.Memory(), Length);
}
