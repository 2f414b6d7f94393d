// A panel that takes the result messages about the text controls inside it, as a window shows
// them in its status bar.
#pragma once

#include "platform/Controls.h"
#include "platform/ResActn.h"

#include <string>
#include <vector>

class TResultPanel : public TPanel {
public:
  using TPanel::TPanel;
  bool ExecuteAction(TBasicAction& Action) override {
    auto* Result = dynamic_cast<TResultAction*>(&Action);
    if (!Result) return TPanel::ExecuteAction(Action);
    Results.push_back(Result->Hint());
    return true;
  }
  std::vector<std::string> Results;
};
