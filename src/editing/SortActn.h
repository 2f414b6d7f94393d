// The sort commands: every line of the focused text control ordered on the columns selected
// within one line, up or down.
#pragma once

#include "editing/LogActn.h"

// Enabled only while an area within one line is selected.
class TTextSort : public TLogAction {
protected:
  TTextSort(TComponent* AOwner, bool Ascending) : TLogAction(AOwner), FAscending(Ascending) {}
  void ExecuteTextTarget(TLog& Target) override;
  void UpdateTextTarget(TLog& Target) override;

private:
  bool FAscending;
};

class TTextSortUp : public TTextSort {
public:
  explicit TTextSortUp(TComponent* AOwner);
};

class TTextSortDown : public TTextSort {
public:
  explicit TTextSortDown(TComponent* AOwner);
};
