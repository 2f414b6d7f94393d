// The find and replace components all text controls share: they keep the find text, the
// replacement and the options while the program runs, and call the text control that last had
// the focus.
#pragma once

#include "platform/Component.h"
#include "platform/FindOptions.h"

#include <string>

class TLogFindDialog : public TComponent {
public:
  explicit TLogFindDialog(TComponent* AOwner);
  ~TLogFindDialog() override;

  // Asks for the text to find; false, as the request is carried out by OnFind.
  virtual bool Execute();
  // Without frReplace and frReplaceAll, with frFindNext: calls OnFind.
  void DoFind(TObject* Sender);

  const std::string& FindText() const { return FFindText; }
  void SetFindText(const std::string& Value) { FFindText = Value; }
  TFindOptions Options() const { return FOptions; }
  void SetOptions(TFindOptions Value) { FOptions = Value; }

  // The control OnFind and OnReplace act on; they are dropped when it goes.
  TComponent* Target() const { return FTarget; }
  void SetTarget(TComponent* Value);

  TNotifyEvent OnFind;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Asks for one text of the request; false when cancelled.
  static bool AskText(const std::string& Caption, const std::string& Prompt, std::string& Value);

  std::string FFindText;
  TFindOptions FOptions{frDown};
  TComponent* FTarget = nullptr;
};

class TLogReplaceDialog : public TLogFindDialog {
public:
  explicit TLogReplaceDialog(TComponent* AOwner);
  ~TLogReplaceDialog() override;

  // Asks for the find text and the replacement, then replaces every match from the caret on.
  bool Execute() override;
  // Without frFindNext, frReplace and frReplaceAll, with LastOption: calls OnReplace.
  void DoReplace(TObject* Sender);

  const std::string& ReplaceText() const { return FReplaceText; }
  void SetReplaceText(const std::string& Value) { FReplaceText = Value; }
  // frReplace or frReplaceAll: which replace button was pressed last.
  TFindOption LastOption = frReplaceAll;

  TNotifyEvent OnReplace;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

private:
  std::string FReplaceText;
};

// What a failed search reports.
std::string CannotFindMessage(const std::string& FindText);

// The application's shared components; none until first used.
extern TLogFindDialog* LogFindDialog;
extern TLogReplaceDialog* LogReplaceDialog;
