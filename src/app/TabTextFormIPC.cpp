// TTabbedMainText as the editor its masters talk to: answering requests and saving on demand.
#include "app/FileMemo.h"
#include "app/IPCcompat.h"
#include "app/TabTextForm.h"
#include "base/SysUtils.h"
#include "platform/Application.h"
#include "platform/ComCtrls.h"

#include <algorithm>
#include <iostream>

namespace {

// The requested line, 1-based; 0 when there is none.
int32_t LineOf(const std::string& Text) {
  try {
    return std::max(StrToInt(Text), 0);
  } catch (const EConvertError&) {
    return 0;
  }
}

// A request that is answered names its requester, whose pipe lies beside ours.
bool IsQuestion(const std::string& S1, const std::string& S2) {
  return (S1 == "?" || S1 == "s") && IsPlainServerID(S2);
}

// On the receiving thread, while the main thread is held up (a modal dialog, a long command):
// "?" is answered from the published names; "s" is answered "n" and never carried out, since
// a save made after the master stopped waiting could overwrite what it wrote meanwhile; "load"
// waits for the main thread.
bool AnswerUnattended(const TOpenFileNames& Open, const std::string& OwnID, const TIPCMessage& Message) {
  std::string S1, S2, S3;
  if (Message.MsgType != IPCMsgType3 || !Unpack3(Message.Data, S1, S2, S3)) return true;
  if (S1 == "load") return S2.empty();
  if (IsQuestion(S1, S2)) Reply3(S2, S1 == "?" && Open.Contains(S3) ? "y" : "n", OwnID, S3);
  return true;
}

}  // namespace

void TTabbedMainText::StartMessageService() {
  try {
    StartServer(EditorBaseName, true);
  } catch (const std::exception& E) {
    const std::string Why = std::string("Remote control is off: ") + E.what();
    std::cerr << "quillpad: " << Why << "\n";
    SetStatusMessage(Why);
    return;
  }
  IPCServer->OnMessageQueued = [this](TSimpleIPCServer&) { IPChandler(this); };
  IPCServer->SetOnUnattended([Open = &FOpenFileNames, OwnID = IPCServer->ServerID()](const TIPCMessage& Message) {
    return AnswerUnattended(*Open, OwnID, Message);
  });
  PublishOpenFiles();
  FPublishIdleId = Application->AddOnIdleHandler([this](TObject*, bool&) { PublishOpenFiles(); });
}

void TTabbedMainText::StopMessageService() {
  if (FPublishIdleId && Application) Application->RemoveOnIdleHandler(FPublishIdleId);
  FPublishIdleId = 0;
  StopServer();
}

void TTabbedMainText::PublishOpenFiles() {
  std::vector<std::string> Names;
  for (TTabSheet* Sheet : Sheets())
    if (TFileMemo* Memo = MemoOf(Sheet); Memo && !Memo->FileName().empty()) Names.push_back(Memo->FileName());
  FOpenFileNames.Publish(std::move(Names));
}

// Showing an already visible window again raises it and gives it the focus.
void TTabbedMainText::BringToFront() {
  if (HandleAllocated() && Visible()) Handle().SetVisible(true);
}

void TTabbedMainText::IPChandler(TObject*) {
  if (!IPCServer || !IPCServer->PeekMessage(0)) return;
  std::string S1, S2, S3;
  Read3(*IPCServer, S1, S2, S3);
  if (IsQuestion(S1, S2)) {
    bool Yes;
    if (S1 == "?") {
      Yes = TabWithFileName(S3) != nullptr;
    } else {
      // A document half read would be saved as what has arrived so far.
      Yes = !Loading() && TryAndSaveAll();
      if (!Yes) BringToFront();
    }
    Reply3(S2, Yes ? "y" : "n", IPCServer->ServerID(), S3);
  } else if (S1 == "load" && !S2.empty()) {
    try {
      LoadFile(S2, nullptr, LineOf(S3));
    } catch (...) {
      Application->HandleException(this);
    }
    BringToFront();
    PublishOpenFiles();
  }
}

bool TTabbedMainText::TryAndSaveAll() {
  if (!SlaveChecked()) return true;
  bool Result = true;
  for (TTabSheet* Sheet : Sheets()) {
    if (!HasSheet(Sheet)) continue;
    TFileMemo* Memo = MemoOf(Sheet);
    if (!Memo || !Memo->Lines().Modified()) continue;
    // Nobody is asked: an untitled document, or a file someone else changed, stays unsaved.
    if (Memo->FileName().empty() || Memo->DiskFileChanged()) {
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
