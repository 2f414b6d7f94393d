// TEditLog's searching and replacing, recorded into keystroke macros as operations.
#include "editing/EditLog.h"

#include "base/SysUtils.h"
#include "platform/Dialogs.h"
#include "platform/ResActn.h"
#include "platform/UpdateGuard.h"
#include "text/CharType.h"
#include "text/LogFind.h"

#include <algorithm>

namespace {

bool SameText(std::string_view A, std::string_view B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
           return LowerChar(static_cast<uint8_t>(X)) == LowerChar(static_cast<uint8_t>(Y));
         });
}

}  // namespace

void TEditLog::RecordOptions(TFindOptions Options) {
  const uint32_t V = static_cast<uint32_t>(Options.Bits());
  const uint8_t B[4] = {static_cast<uint8_t>(V), static_cast<uint8_t>(V >> 8), static_cast<uint8_t>(V >> 16),
                        static_cast<uint8_t>(V >> 24)};
  RecordBytes(B, 4);
}

bool TEditLog::Search(const std::string& S, TFindOptions Options) {
  InternalRecord(pbSearch);
  RecordOptions(Options);
  RecordString(S);
  return TLog::Search(S, Options);
}

int32_t TEditLog::Replace(const std::string& FindText, const std::string& ReplaceText, TFindOptions Options) {
  // Carriage returns are left out of a search: a find text of nothing else would be found at
  // the caret without end.
  if (FindText.find_first_not_of('\r') == std::string::npos) return 0;
  InternalRecord(pbReplace);
  RecordOptions(Options);
  RecordString(FindText);
  RecordString(ReplaceText);
  // The searches are part of this replace: a macro replays them by replaying it.
  TRecordLockScope Lock(FRecordLock);
  bool Stopped = false;
  int32_t Count = 0;
  {
    // Opened before the first search, so that undoing puts the caret back where the command began.
    TUpdateGuard<TEditLog> Guard(*this);
    bool Found = AreaSelected() && SameText(SelText(), FindText);
    if (!Found) Found = Search(FindText, Options);
    if (!Found && Options.Contains(frReplace)) {
      MessageDlg(CannotFindMessage(FindText), mtInformation, {mbOK});
      return 0;
    }
    if (!Found) return 0;
    const TCharPoint Start = SelRect().TopLeft();
    SetSelText(ReplaceText);
    SetSelRect(TCharRect::Of(Start, CaretPos()));
    if (!Options.Contains(frDown)) SetCaretPos(Start);
    CaretTargetIsHere();
    Count = Options.Contains(frReplaceAll) ? 1 + ReplaceRest(FindText, ReplaceText, Options, Stopped) : 1;
  }
  // A Replace All stopped by the user leaves the text as it was before the command.
  if (Stopped) {
    Undo();
    return 0;
  }
  return Count;
}

void TEditLog::DoReplace(TObject* Sender) {
  auto* Dialog = dynamic_cast<TLogReplaceDialog*>(Sender);
  if (!Dialog) throw Exception("Invalid type cast");
  const TFindOptions Options = Dialog->Options();
  const int32_t Count = Replace(Dialog->FindText(), Dialog->ReplaceText(), Options);
  if (Count != 1 || Options.Contains(frReplaceAll))
    SetResultForControl(this, IntToStr(Count) + " replacement(s) made");
  else
    SetResultForControl(this, "");
}
