// The headless side of menus, tool bars and file dialogs: native menu items as records, scripted file dialogs and text questions.
#include "headless/HeadlessMenus.h"

#include "base/SysUtils.h"
#include "headless/HeadlessWidgetSet.h"
#include "platform/Menus.h"
#include "platform/ToolBar.h"

#include <algorithm>

// Stands in for native menus, tool buttons, file dialogs and text questions. Menu items and tool
// buttons keep a text snapshot of their component, taken on construction and again at each Update,
// so a test sees what was last shown rather than the component's present state. Dialogs and
// questions take scripted answers from queues, oldest first, and log each request. The widget
// set's methods at the end create these objects or pass calls on to the menu side.
THeadlessMenuItem::THeadlessMenuItem(TMenuItem& Item, THeadlessFaults& Faults, std::vector<std::string>* PopupLog)
    : FItem(Item), FFaults(Faults), FPopupLog(PopupLog) {
  Update();
}

// Parent and children hold plain pointers to each other and own nothing, so both links are cut
// here. Parent and child can then be destroyed in either order.
THeadlessMenuItem::~THeadlessMenuItem() {
  if (FParent) std::erase(FParent->FChildren, this);
  for (THeadlessMenuItem* C : FChildren) C->FParent = nullptr;
}

// Builds the whole line afresh, in a fixed order that tests compare against: a checked, disabled
// item may read "Save Ctrl+S [x] #2 (disabled)". Image 0 is a real image; only negative indexes
// mean none.
void THeadlessMenuItem::Update() {
  FShown = FItem.IsLine() ? "-" : FItem.Caption();
  // Appended piece by piece: GCC 12 at -O3 misreads "text" + a temporary string as an
  // overlapping copy (-Wrestrict).
  if (FItem.ShortCut() != scNone) (FShown += " ") += ShortCutToText(FItem.ShortCut());
  if (FItem.Checked()) FShown += " [x]";
  if (FItem.ImageIndex() >= 0) (FShown += " #") += std::to_string(FItem.ImageIndex());
  if (!FItem.Enabled()) FShown += " (disabled)";
  if (!FItem.Visible()) FShown += " (hidden)";
}

void THeadlessMenuItem::InsertChild(TWSMenuItem& Child, int32_t Index) {
  auto& C = dynamic_cast<THeadlessMenuItem&>(Child);
  if (C.FParent) FFaults.Add("a native menu item inserted twice");
  // An index equal to the number of children appends: with two children, 0 to 2 are accepted.
  // Anything else is noted as a fault and the child stays without a parent.
  if (Index < 0 || static_cast<size_t>(Index) > FChildren.size())
    return FFaults.Add("native menu index " + std::to_string(Index));
  FChildren.insert(FChildren.begin() + Index, &C);
  C.FParent = this;
}

// The description is taken at this moment, so later menu changes do not alter the log. Without a
// log, as for plain items and menu bars, nothing is recorded.
void THeadlessMenuItem::Popup(int32_t X, int32_t Y) {
  if (FPopupLog) FPopupLog->push_back(std::to_string(X) + "," + std::to_string(Y) + "\n" + Describe());
}

std::string THeadlessMenuItem::Describe() const {
  std::string Out;
  for (const THeadlessMenuItem* C : FChildren) C->DescribeInto(Out, 0);
  return Out;
}

// Writes the item before its children, two spaces per level. Describe starts at depth 0 with the
// children, so the root's own text is left out.
void THeadlessMenuItem::DescribeInto(std::string& Out, int Depth) const {
  Out += std::string(static_cast<size_t>(2 * Depth), ' ') + FShown + "\n";
  for (const THeadlessMenuItem* C : FChildren) C->DescribeInto(Out, Depth + 1);
}

std::string DescribeNativeMenu(const TMenuItem& Root) {
  auto* Native = dynamic_cast<const THeadlessMenuItem*>(Root.Handle());
  // The cast also gives null for a null handle, so a menu whose native side was not yet made
  // yields the placeholder.
  return Native ? Native->Describe() : "(no native menu)";
}

THeadlessToolButton::THeadlessToolButton(THeadlessControlSide& Side, TToolButton& Button, THeadlessRecord* Parent)
    : THeadlessNative(Side, Button, Parent), FButton(Button) {
  Update();
}

// Whole strings moved in: GCC 12 at -O3 misreads assigning a literal here as an overlapping
// copy (-Wrestrict).
void THeadlessToolButton::Update() {
  // Returns early, so a separator reads "-" even on a flat tool bar.
  if (FButton.Style() == tbsSeparator) {
    Shown = std::string("-");
    return;
  }
  Shown = FButton.IconName().empty() ? std::string("no image") : FButton.IconName();
  if (FButton.ToolBar() && FButton.ToolBar()->Flat()) Shown += " flat";
}

// Adds one fault per queue, with its count, then empties both so that a second call reports
// nothing again.
void THeadlessMenuSide::DropUnusedAnswers() {
  if (!FFileAnswers.empty())
    FFaults.Add(std::to_string(FFileAnswers.size()) + " scripted file dialog answer(s) were not used");
  if (!FInputAnswers.empty())
    FFaults.Add(std::to_string(FInputAnswers.size()) + " scripted input answer(s) were not used");
  FFileAnswers.clear();
  FInputAnswers.clear();
}

void THeadlessMenuSide::AnswerFileDialog(std::vector<std::string> Files, int32_t FilterIndex) {
  FFileAnswers.push_back({false, std::move(Files), FilterIndex});
}

void THeadlessMenuSide::CancelFileDialog() { FFileAnswers.push_back({true, {}, 0}); }

// A queued empty optional is a scripted cancel, unlike an empty queue, which is a fault.
void THeadlessMenuSide::AnswerInputQuery(std::optional<std::string> Text) { FInputAnswers.push_back(std::move(Text)); }

// The request is logged before an answer is sought, so cancelled and unscripted dialogs appear in
// FileDialogs too. Result is left untouched when this returns false.
bool THeadlessMenuSide::ExecuteFileDialog(const TFileDialogParams& Params, TFileDialogResult& Result) {
  FFileDialogs.push_back(Params);
  if (FFileAnswers.empty()) {
    FFaults.Add("Unscripted file dialog \"" + Params.Title + "\"");
    return false;
  }
  TFileAnswer Answer = std::move(FFileAnswers.front());
  FFileAnswers.pop_front();
  if (Answer.Cancel) return false;
  // An answer with no files at all is also a fault here. The names are still handed on, so the
  // program runs on and the test fails later.
  if (Answer.Files.size() != 1 && !Params.Options.Contains(ofAllowMultiSelect))
    FFaults.Add(std::to_string(Answer.Files.size()) + " files chosen in a dialog without multiple selection");
  Result.Files.clear();
  for (const std::string& F : Answer.Files) Result.Files.push_back(ExpandFileName(F));
  Result.FilterIndex = Answer.FilterIndex > 0 ? Answer.FilterIndex : Params.FilterIndex;
  return true;
}

std::optional<std::string> THeadlessMenuSide::InputQuery(const std::string& Caption, const std::string& Prompt,
                                                         const std::string& Value) {
  FInputQueries.push_back({Caption, Prompt, Value});
  if (FInputAnswers.empty()) {
    FFaults.Add("Unscripted input query \"" + Caption + "\": \"" + Prompt + "\"");
    return std::nullopt;
  }
  // Moved out before pop_front destroys the queue's element.
  std::optional<std::string> Answer = std::move(FInputAnswers.front());
  FInputAnswers.pop_front();
  return Answer;
}

std::unique_ptr<TWSMenuItem> THeadlessWidgetSet::CreateMenuItem(TMenuItem& Item) {
  return std::make_unique<THeadlessMenuItem>(Item, FFaults, nullptr);
}

std::unique_ptr<TWSMenuItem> THeadlessWidgetSet::CreateMenuBar(TMenuItem& Items, TCustomForm&) {
  return std::make_unique<THeadlessMenuItem>(Items, FFaults, nullptr);
}

std::unique_ptr<TWSPopupMenu> THeadlessWidgetSet::CreatePopupMenu(TMenuItem& Items) {
  // The menu keeps a pointer to the menu side's log, so it must not be popped up after the widget
  // set is gone.
  return std::make_unique<THeadlessMenuItem>(Items, FFaults, MenuSide.PopupLog());
}

std::unique_ptr<TWSToolButton> THeadlessWidgetSet::CreateToolButton(TToolButton& Button, TWSWinControl& Parent) {
  return std::make_unique<THeadlessToolButton>(ControlSide, Button, dynamic_cast<THeadlessRecord*>(&Parent));
}

bool THeadlessWidgetSet::ExecuteFileDialog(const TFileDialogParams& Params, TFileDialogResult& Result) {
  return MenuSide.ExecuteFileDialog(Params, Result);
}

std::optional<std::string> THeadlessWidgetSet::InputQuery(const std::string& Caption, const std::string& Prompt,
                                                          const std::string& Value) {
  return MenuSide.InputQuery(Caption, Prompt, Value);
}
