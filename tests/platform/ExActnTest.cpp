// Tests of the generic edit commands: finding operations by name, and enabling and running them on the focused control.
#include "platform/ExActn.h"

#include "headless/HeadlessTest.h"
#include "platform/Clipboard.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// A control publishing the operations the commands look for; its log shows what ran, its state
// what the tests report.
class TPublisher : public TCustomControl {
public:
  explicit TPublisher(TComponent* AOwner) : TCustomControl(AOwner) { SetTabStop(true); }
  std::string Log;
  // CanCopyToClipboard returns this as it stands, so a test switches the copy command on and off
  // with it.
  bool HasSelection = false;
  // Makes CanCopyToClipboard throw instead of answering, whatever HasSelection says.
  bool FailTest = false;
  const TMethodTable* MethodTable() const override;
};

// Table entries receive a plain TObject. The cast is unchecked, so the tables below may serve
// TPublisher and its descendants and nothing else.
TPublisher& P(TObject& O) { return static_cast<TPublisher&>(O); }

// Each entry has a name, a procedure and a function, one of the two being null: commands fill the
// procedure, tests such as CanCopyToClipboard the function. SelectAll has no matching test here,
// and there is no paste entry; the enabling test below relies on both gaps.
const TPublishedMethod PublisherMethods[] = {
    {"CopyToClipboard", [](TObject& O) { P(O).Log += "copy "; }, nullptr},
    {"ClearSelection", [](TObject& O) { P(O).Log += "clear "; }, nullptr},
    {"CanCopyToClipboard", nullptr,
     [](TObject& O) {
       if (P(O).FailTest) throw std::runtime_error("no state");
       return P(O).HasSelection;
     }},
    {"SelectAll", [](TObject& O) { P(O).Log += "base-select "; }, nullptr},
};
// The null first member ends the chain of ancestor tables.
const TMethodTable PublisherTable{nullptr, PublisherMethods};
const TMethodTable* TPublisher::MethodTable() const { return &PublisherTable; }

// Publishes its own SelectAll; the rest comes from its ancestor's table.
class TDerivedPublisher : public TPublisher {
public:
  using TPublisher::TPublisher;
  const TMethodTable* MethodTable() const override;
};

const TPublishedMethod DerivedMethods[] = {
    {"SelectAll", [](TObject& O) { P(O).Log += "derived-select "; }, nullptr},
};
// Links to the ancestor's table, so a name that DerivedMethods lacks, such as CopyToClipboard, is
// looked for there next.
const TMethodTable DerivedTable{&PublisherTable, DerivedMethods};
const TMethodTable* TDerivedPublisher::MethodTable() const { return &DerivedTable; }

// SelectAll stands in both tables and the derived entry must win, while CopyToClipboard is reached
// through the ancestor link. The first call spells the name in lower case to show that case does
// not count.
TEST(ExActnLookup, FindsTheMostDerivedPublisherIgnoringCaseAndBindsEditsToTheirHolder) {
  TDerivedPublisher D(nullptr);
  TMethod M;
  DoExecuteMethod(&D, "selectall");
  DoExecuteMethod(&D, "CopyToClipboard");
  EXPECT_EQ(D.Log, "derived-select copy ");
  EXPECT_FALSE(GetMethod(&D, M, "Undo"));
  EXPECT_EQ(M.Code, nullptr);
  EXPECT_FALSE(GetMethod(nullptr, M, "Undo"));
  DoExecuteMethod(&D, "Paste");  // not published: nothing happens

  TEdit Edit(nullptr);
  ASSERT_TRUE(GetMethod(&Edit, M, "CanUndo"));
  // An edit's operations are bound to the shared CustomEditHolder rather than to the edit itself.
  // The lookup leaves the edit in the holder's Control field, which is how the operation knows
  // what to act on.
  EXPECT_EQ(M.Data, &CustomEditHolder);
  EXPECT_EQ(CustomEditHolder.Control, &Edit);
  TComboBox Combo(nullptr);
  ASSERT_TRUE(GetMethod(&Combo, M, "SelectAll"));
  EXPECT_EQ(M.Data, &CustomComboBoxHolder);
  EXPECT_FALSE(GetMethod(&Combo, M, "FindNext"));
}

// The ten operations on a plain edit and a combo box: text "hello" with "ell" selected.
struct THolderCase {
  const char* Method;
  const char* Clipboard;  // none: an image
  const char* Text;       // afterwards
  const char* Selected;   // afterwards
  const char* Copied;     // the clipboard afterwards
  int Result;             // -1: a procedure
};

// Each row starts from "hello" with three characters selected from position 1, that is "ell".
// ClearSelection therefore leaves "h" and "o". Pasting "ABC\nsecond" puts in the first line alone,
// giving "hABCo", while the clipboard keeps both lines. The Undo and Redo rows expect text and
// selection to stay as they were.
const THolderCase HolderCases[] = {
    {"CanCopyToClipboard", "", "hello", "ell", "", 1},
    {"CopyToClipboard", nullptr, "hello", "ell", "ell", -1},
    {"ClearSelection", "x", "ho", "", "x", -1},
    {"PasteFromClipboard", "ABC\nsecond", "hABCo", "", "ABC\nsecond", -1},
    {"CanPasteFromClipboard", nullptr, "hello", "ell", "", 0},
    {"CanPasteFromClipboard", "x", "hello", "ell", "x", 1},
    {"CanUndo", "", "hello", "ell", "", 1},
    {"CanRedo", "", "hello", "ell", "", 1},
    {"Undo", "", "hello", "ell", "", -1},
    {"Redo", "", "hello", "ell", "", -1},
    {"SelectAll", "", "hello", "hello", "", -1},
};

class ExActnHolders : public HeadlessTest {};

TEST_F(ExActnHolders, EditAndComboBoxOperationsActOnTheTextAndTheClipboard) {
  TEdit Edit(nullptr);
  TComboBox Combo(nullptr);
  // The casts give both pointers one type; without them the braced list has no common element type
  // and the loop does not compile.
  for (TCustomTextEntry* Entry : {static_cast<TCustomTextEntry*>(&Edit), static_cast<TCustomTextEntry*>(&Combo)}) {
    for (const THolderCase& C : HolderCases) {
      SCOPED_TRACE(std::string(C.Method) + (Entry == &Edit ? " on an edit" : " on a combo box"));
      // Text, selection and clipboard are set anew for each row, because rows change them:
      // ClearSelection, for one, leaves "ho". The selection comes after the text since its numbers
      // refer to that text.
      Entry->SetText("hello");
      Entry->SetSelStart(1);
      Entry->SetSelLength(3);
      // A null entry puts an image block on the clipboard in place of text. GetAsText then gives
      // an empty string and CanPasteFromClipboard answers false.
      if (C.Clipboard)
        Clipboard().SetAsText(C.Clipboard);
      else
        Clipboard().SetBlock("image/png", {});
      TMethod M;
      ASSERT_TRUE(GetMethod(Entry, M, C.Method));
      // A negative Result marks a procedure, run for its effect; 0 and 1 are the answers expected
      // of a function. The null checks use ASSERT so that a missing entry ends the test before it
      // is called.
      if (C.Result < 0) {
        ASSERT_NE(M.Code->Proc, nullptr);
        M.Code->Proc(*M.Data);
      } else {
        ASSERT_NE(M.Code->Func, nullptr);
        EXPECT_EQ(M.Code->Func(*M.Data), C.Result == 1);
      }
      EXPECT_EQ(Entry->Text(), C.Text);
      EXPECT_EQ(Entry->SelText(), C.Selected);
      EXPECT_EQ(Clipboard().GetAsText(), C.Copied);
    }
  }
}

// A form whose focused control publishes the operations, and a second control beside it.
class ExActnProtocol : public HeadlessTest {
protected:
  // Focus is given last, when Target has its parent and the form is shown. Target covers the
  // heights 0 to 50 and Other starts at 60, so they do not overlap.
  ExActnProtocol() {
    Form->SetBounds(0, 0, 300, 200);
    Target->SetParent(Form);
    Target->SetBounds(0, 0, 100, 50);
    Other->SetParent(Form);
    Other->SetBounds(0, 60, 100, 50);
    Form->Show();
    Target->SetFocus();
  }
  // Makes an action owned by the form, so tests need not delete it, and puts it on List, where
  // UpdateActions reaches it.
  template <class T>
  T& Make() {
    auto* A = new T(Form);
    A->SetActionList(List);
    return *A;
  }

  // Form has to stay the first member: the initializers after it pass it on as owner, and members
  // are initialized in the order they are declared.
  TCustomForm* Form = App.CreateForm<TCustomForm>();
  TActionList* List = new TActionList(Form);
  TPublisher* Target = new TPublisher(Form);
  TPublisher* Other = new TPublisher(Form);
};

TEST_F(ExActnProtocol, EnablingFollowsTheTargetsTestAndAFailingTestDisables) {
  TExCopy& Copy = Make<TExCopy>();
  TExSelectAll& SelectAll = Make<TExSelectAll>();
  TExPaste& Paste = Make<TExPaste>();
  // Switched off by hand so that the update has something to do: the check for an enabled
  // SelectAll would otherwise pass on the starting state.
  SelectAll.SetEnabled(false);
  List->UpdateActions();
  EXPECT_FALSE(Copy.Enabled());
  EXPECT_TRUE(SelectAll.Enabled());  // no test: always
  EXPECT_FALSE(Paste.Enabled());      // the target publishes no paste
  Target->HasSelection = true;
  List->UpdateActions();
  EXPECT_TRUE(Copy.Enabled());
  // HasSelection is still true here, so the exception thrown by the test function is what disables
  // Copy. It must not escape from UpdateActions either.
  Target->FailTest = true;
  List->UpdateActions();
  EXPECT_FALSE(Copy.Enabled());
}

TEST_F(ExActnProtocol, CutCopiesThenClearsAndATiedActionServesOnlyItsControl) {
  // Both controls have a selection, so a refusal further down comes from the tie to a control and
  // not from a missing selection.
  Target->HasSelection = Other->HasSelection = true;
  TExCut& Cut = Make<TExCut>();
  TExClear& Clear = Make<TExClear>();
  EXPECT_TRUE(Cut.Execute());
  EXPECT_TRUE(Clear.Execute());
  // The first two words come from Cut, which copies before it clears; the last comes from Clear.
  EXPECT_EQ(Target->Log, "copy clear clear ");

  Cut.SetControl(Other);
  EXPECT_FALSE(Cut.Execute());  // the focused control is not the one it serves
  EXPECT_FALSE(Cut.Enabled());
  Other->SetFocus();
  EXPECT_TRUE(Cut.Execute());
  EXPECT_EQ(Other->Log, "copy clear ");
  // The action drops its reference when the control goes; otherwise Control() would return a
  // pointer to a freed object.
  delete Other;
  EXPECT_EQ(Cut.Control(), nullptr);
}

}  // namespace
