// The find and replace components all text controls share: they show the shared find and
// replace window, keep the find text, the replacement and the options (in that window once it
// exists) while the program runs, and call the text control that last had the focus.
#pragma once

#include "platform/Component.h"
#include "platform/FindOptions.h"

#include <string>

class TLogFindDlg;

class TLogFindDialog : public TComponent {
public:
  explicit TLogFindDialog(TComponent* AOwner);
  ~TLogFindDialog() override;

  // Shows the shared window in the find layout, not modally, with the find text selected; false,
  // as requests are carried out by OnFind.
  virtual bool Execute();
  // Without frReplace and frReplaceAll, with frFindNext: calls OnFind.
  void DoFind(TObject* Sender);

  std::string FindText() const;
  void SetFindText(const std::string& Value);
  // Direction, case and whole word as the window shows them, once it exists.
  TFindOptions Options() const;
  void SetOptions(TFindOptions Value);

  // The control OnFind and OnReplace act on; they are dropped when it goes.
  TComponent* Target() const { return FTarget; }
  void SetTarget(TComponent* Value);

  TNotifyEvent OnFind;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // The shared window, made on first need with this component's texts and options.
  TLogFindDlg& LoadDialog();
  // Puts the component's texts and options into a window just made.
  virtual void LoadInto(TLogFindDlg& Form);

  std::string FFindText;
  TFindOptions FOptions{frDown};
  TComponent* FTarget = nullptr;
};

class TLogReplaceDialog : public TLogFindDialog {
public:
  explicit TLogReplaceDialog(TComponent* AOwner);
  ~TLogReplaceDialog() override;

  // Shows the shared window in the replace layout, both texts selected.
  bool Execute() override;
  // Without frFindNext, frReplace and frReplaceAll, with LastOption: calls OnReplace.
  void DoReplace(TObject* Sender);

  std::string ReplaceText() const;
  void SetReplaceText(const std::string& Value);
  // frReplace or frReplaceAll: which replace button was pressed last.
  TFindOption LastOption = frReplaceAll;

  TNotifyEvent OnReplace;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void LoadInto(TLogFindDlg& Form) override;

private:
  std::string FReplaceText;
};

// What a failed search reports.
std::string CannotFindMessage(const std::string& FindText);

// The application's shared components; none until first used.
extern TLogFindDialog* LogFindDialog;
extern TLogReplaceDialog* LogReplaceDialog;
