// TFindOptions: what a find or replace request asks for; the order of the members is their bit
// number, as keystroke macros store them.
#pragma once

#include "base/Types.h"

enum TFindOption {
  frDown, frFindNext, frHideMatchCase, frHideWholeWord, frHideUpDown, frMatchCase, frDisableMatchCase,
  frDisableUpDown, frDisableWholeWord, frReplace, frReplaceAll, frWholeWord, frShowHelp, frEntireScope,
  frHideEntireScope, frPromptOnReplace, frHidePromptOnReplace, frButtonsAtBottom
};
using TFindOptions = TSet<TFindOption>;
