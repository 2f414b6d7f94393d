// The text command actions: bases that act on the focused text control, and the editor commands
// for the bookmark, number stepping, keystroke macros and tab removal.
#pragma once

#include "platform/ExActn.h"

#include <cstdint>

class TEditLog;
class TLog;

// An action on the focused text control of class TTarget (or on Control alone, when set). Each
// run first clears the target's result message.
template <class TTarget>
class TTextTargetAction : public TActionBase {
public:
  bool HandlesTarget(TObject* Target) override;
  void UpdateTarget(TObject* Target) override;
  void ExecuteTarget(TObject* Target) override;

protected:
  explicit TTextTargetAction(TComponent* AOwner) : TActionBase(AOwner) {}

  virtual void ExecuteTextTarget(TTarget& Target) = 0;
  // Enabled unless a command says otherwise.
  virtual void UpdateTextTarget(TTarget& Target);
};

// Commands for any text control, read-only ones included.
class TLogAction : public TTextTargetAction<TLog> {
protected:
  using TTextTargetAction::TTextTargetAction;
};

// Commands for editors only.
class TTextAction : public TTextTargetAction<TEditLog> {
protected:
  using TTextTargetAction::TTextTargetAction;
};

class TTextSetBookMark : public TTextAction {
public:
  explicit TTextSetBookMark(TComponent* AOwner);

protected:
  void ExecuteTextTarget(TEditLog& Target) override;
};

class TTextGoToBookMark : public TTextAction {
public:
  explicit TTextGoToBookMark(TComponent* AOwner);

protected:
  void ExecuteTextTarget(TEditLog& Target) override;
};

class TTextExchangeWithBookMark : public TTextAction {
public:
  explicit TTextExchangeWithBookMark(TComponent* AOwner);

protected:
  void ExecuteTextTarget(TEditLog& Target) override;
};

// Steps the number at the caret by FAmount; with no number there, FNoNumber goes to the status
// bar rather than into a message box.
class TTextStepNumber : public TTextAction {
protected:
  TTextStepNumber(TComponent* AOwner, int32_t Amount, const char* NoNumber);
  void ExecuteTextTarget(TEditLog& Target) override;

private:
  int32_t FAmount;
  const char* FNoNumber;
};

class TTextIncrement : public TTextStepNumber {
public:
  explicit TTextIncrement(TComponent* AOwner);
};

class TTextDecrement : public TTextStepNumber {
public:
  explicit TTextDecrement(TComponent* AOwner);
};

// Starts or stops the keystroke recording. Caption and hint follow the focused editor's state, so
// they stay right when a key or another tab changed it.
class TTextRecordMacro : public TTextAction {
public:
  explicit TTextRecordMacro(TComponent* AOwner);

protected:
  void ExecuteTextTarget(TEditLog& Target) override;
  void UpdateTextTarget(TEditLog& Target) override;

private:
  void ShowRecording(bool Recording);
};

class TTextPlayBackMacro : public TTextAction {
public:
  explicit TTextPlayBackMacro(TComponent* AOwner);

protected:
  void ExecuteTextTarget(TEditLog& Target) override;
};

class TTextRemoveTabs : public TTextAction {
public:
  explicit TTextRemoveTabs(TComponent* AOwner);

protected:
  void ExecuteTextTarget(TEditLog& Target) override;
};
