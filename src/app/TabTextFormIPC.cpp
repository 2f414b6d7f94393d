// TTabbedMainText as the editor its masters talk to: answering requests and saving on demand.
#include "app/FileMemo.h"
#include "app/IPCcompat.h"
#include "app/TabTextForm.h"
#include "base/SysUtils.h"
#include "platform/Application.h"
#include "platform/ComCtrls.h"

#include <algorithm>
#include <cctype>

namespace {

bool SameText(const std::string& A, const std::string& B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
           return std::tolower(static_cast<unsigned char>(X)) == std::tolower(static_cast<unsigned char>(Y));
         });
}

// The requested line, 1-based; 0 when there is none.
int32_t LineOf(const std::string& Text) {
  try {
    return std::max(StrToInt(Text), 0);
  } catch (const EConvertError&) {
    return 0;
  }
}

}  // namespace

void TTabbedMainText::StartMessageService() {
  try {
    StartServer(EditorBaseName, true);
    IPCServer->OnMessageQueued = [this](TSimpleIPCServer&) { IPChandler(this); };
  } catch (...) {
    // The editor works without remote control; the user learns why masters cannot reach it.
    Application->HandleException(this);
  }
}

// Showing an already visible window again raises it and gives it the focus.
void TTabbedMainText::BringToFront() {
  if (HandleAllocated() && Visible()) Handle().SetVisible(true);
}

void TTabbedMainText::IPChandler(TObject*) {
  if (!IPCServer || !IPCServer->PeekMessage(0)) return;
  std::string S1, S2, S3;
  Read3(*IPCServer, S1, S2, S3);
  if (S1 == "?") {
    const std::vector<TTabSheet*> All = Sheets();
    const bool Open = std::any_of(All.begin(), All.end(), [&](TTabSheet* Sheet) {
      TFileMemo* Memo = MemoOf(Sheet);
      return Memo && !Memo->FileName().empty() && SameText(Memo->FileName(), S3);
    });
    Send3(S2, Open ? "y" : "n", IPCServer->ServerID(), S3);
  } else if (S1 == "s") {
    const bool Saved = TryAndSaveAll();
    if (!Saved) BringToFront();
    Send3(S2, Saved ? "y" : "n", IPCServer->ServerID(), S3);
  } else if (S1 == "load") {
    try {
      LoadFile(S2, nullptr);
    } catch (...) {
      Application->HandleException(this);
    }
    if (const int32_t Line = LineOf(S3); Line > 0)
      if (TFileMemo* Memo = ActiveMemo()) Memo->ChangeCaretPos(Memo->CaretPos().X, Line - 1, false);
    BringToFront();
  }
}

bool TTabbedMainText::TryAndSaveAll() {
  if (!SlaveChecked()) return true;
  bool Result = true;
  for (TTabSheet* Sheet : Sheets()) {
    if (!HasSheet(Sheet)) continue;
    TFileMemo* Memo = MemoOf(Sheet);
    if (!Memo || !Memo->Lines().Modified()) continue;
    if (Memo->FileName().empty()) {
      Result = false;
      continue;
    }
    try {
      Memo->Save();
    } catch (...) {
      Result = false;
    }
  }
  return Result;
}
