// A file document on its own, with a stand-in for the window that holds it.
#include "app/FileMemo.h"

#include "base/Exceptions.h"
#include "headless/HeadlessTest.h"
#include "headless/ScratchDir.h"
#include "platform/Forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Answers every question from plain fields and logs the calls that matter in Calls, so a test can
// compare both their order and their arguments.
class TStandInHost : public TDocumentHost {
public:
  bool Backup = false;
  bool Busy = false;  // another load runs
  std::string SaveName;  // empty: the save dialog is cancelled
  std::vector<std::string> Calls;

  bool KeepBackup() const override { return Backup; }
  std::unique_ptr<TLoadTicket> BeginLoad(TFileMemo&, const std::string& FileName) override {
    Calls.push_back("load " + FileName);
    // The call is logged before the throw, so a refused load still leaves its "load" entry.
    if (Busy) throw EAbort();
    struct TTicket : TLoadTicket {
      void Progress(int64_t, int64_t) override {}
    };
    return std::make_unique<TTicket>();
  }
  bool CaptionTaken(const std::string&) const override { return false; }
  TFileMemo* DocumentWithFileName(const std::string&, const TFileMemo*) const override { return nullptr; }
  bool AskSaveName(const TFileMemo&, std::string& Chosen) override {
    Calls.push_back("ask");
    Chosen = SaveName;
    return !SaveName.empty();
  }
  void DocumentRenamed(TFileMemo& Memo) override { Calls.push_back("renamed " + Memo.FileName()); }
  void CloseDocument(TFileMemo& Memo) override {
    Calls.push_back("close");
    // Closing ends in the host, which frees the document. A test must not touch Memo after Close.
    delete &Memo;
  }
};

class Document : public HeadlessTest {
protected:
  ScratchDir D;
  TStandInHost Host;
  TCustomForm* Form = App.CreateForm<TCustomForm>();
  TFileMemo* Memo = new TFileMemo(Form, Host);

  // LoadFile is given a path but the name is set apart from it. ResetModified comes last, so that
  // the test starts from an unmodified document.
  void Open(const std::string& Name) {
    Memo->LoadFile(D.Path(Name), true);
    Memo->SetFileName(D.Path(Name));
    Memo->ResetModified();
  }
};

TEST_F(Document, LoadsAndSavesThroughItsHostAlone) {
  D.Write("a.txt", "one\r\ntwo\r\n");
  Open("a.txt");
  EXPECT_TRUE(Memo->AlienNewline);
  Memo->Lines().Put(1, "TWO");
  Memo->Save();
  EXPECT_EQ(D.Read("a.txt"), "one\r\nTWO\r\n");
  EXPECT_EQ(D.Read("a.txt.bak"), "<missing>");
  Host.Backup = true;
  Memo->Lines().Put(0, "ONE");
  Memo->Save();
  EXPECT_EQ(D.Read("a.txt"), "ONE\r\nTWO\r\n");
  EXPECT_EQ(D.Read("a.txt.bak"), "one\r\nTWO\r\n");
  // Two saves have run by now, yet the load is still the sole entry: saving to a known name asks
  // the host for no name.
  EXPECT_EQ(Host.Calls, std::vector<std::string>{"load " + D.Path("a.txt")});
}

TEST_F(Document, ALoadWhileAnotherRunsChangesNothing) {
  D.Write("a.txt", "one\n");
  Open("a.txt");
  D.Write("b.txt", "other\n");
  Host.Busy = true;
  EXPECT_THROW(Memo->LoadFile(D.Path("b.txt"), true), EAbort);
  // BeginLoad threw before any line was replaced, so the first file's text is whole.
  EXPECT_EQ(Memo->Lines().GetText(), "one\n");
}

TEST_F(Document, SaveAsAsksTheHostAndTellsItTheNewName) {
  Memo->Lines().Add("new");
  Memo->SaveAs();  // cancelled
  EXPECT_EQ(Memo->FileName(), "");
  Host.SaveName = D.Path("chosen.txt");
  Memo->SaveAs();
  EXPECT_EQ(D.Read("chosen.txt"), "new\n");
  EXPECT_EQ(Memo->FileName(), D.Path("chosen.txt"));
  EXPECT_FALSE(Memo->Lines().Modified());
  // The first "ask" is the cancelled one, which is why no "renamed" follows it.
  EXPECT_EQ(Host.Calls, (std::vector<std::string>{"ask", "ask", "renamed " + D.Path("chosen.txt")}));
  Memo->Close();
  // Memo is gone here, so the check reads the host's log instead.
  EXPECT_EQ(Host.Calls.back(), "close");
}

}  // namespace
