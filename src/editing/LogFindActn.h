// The search command actions: find, find next, find word, replace and go to line, on the focused
// text control.
#pragma once

#include "editing/LogActn.h"

class TLogFind : public TLogAction {
public:
  explicit TLogFind(TComponent* AOwner);

protected:
  void ExecuteTextTarget(TLog& Target) override;
};

class TLogFindNext : public TLogFind {
public:
  explicit TLogFindNext(TComponent* AOwner);

protected:
  void ExecuteTextTarget(TLog& Target) override;
};

class TLogFindThisWord : public TLogFindNext {
public:
  explicit TLogFindThisWord(TComponent* AOwner);

protected:
  void ExecuteTextTarget(TLog& Target) override;
};

// Editors only: a viewer has nothing to replace.
class TTextReplace : public TLogFindNext {
public:
  explicit TTextReplace(TComponent* AOwner);
  bool HandlesTarget(TObject* Target) override;

protected:
  void ExecuteTextTarget(TLog& Target) override;
};

class TTextGoToLine : public TLogAction {
public:
  explicit TTextGoToLine(TComponent* AOwner);

protected:
  void ExecuteTextTarget(TLog& Target) override;
};
