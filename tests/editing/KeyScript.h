// A small readable key notation for editing tests ("a b BackSpace S-Down A-S-Right C-x Return"),
// played as key presses through the headless widget set.
#pragma once

#include "base/Types.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TCustomForm;
class THeadlessWidgetSet;

// One key of the notation: modifiers C- (Ctrl), S- (Shift), A- (Alt) in any order, then a key
// name (BackSpace, Tab, Return, Escape, Space, Prior, Next, End, Home, Left, Up, Right, Down,
// Insert, Delete, F1..F12) or one character. A letter or digit brings its key code; a letter
// without Ctrl or Alt types itself (a capital with S-); any other character is typed as text.
struct TScriptKey {
  uint16_t Key = 0;
  TShiftState Shift;
  std::string Text;
};

// Raises std::invalid_argument naming the token it cannot read.
std::vector<TScriptKey> ParseKeys(std::string_view Keys);

// Presses every key of Keys on Form (which must be active) in order; AfterEach runs after each.
void PlayKeys(THeadlessWidgetSet& WS, TCustomForm& Form, std::string_view Keys,
              const std::function<void(const TScriptKey&)>& AfterEach = nullptr);
