// EditFixture: a TEditLog on a shown, focused form, and a marked-text notation for its state:
// every line followed by "\n", "|" at the caret and "[" at the other end of a normal selection
// (so "ab\n|" is the line ab with the caret on the place after it).
#pragma once

#include "editing/EditLog.h"
#include "editing/KeyScript.h"
#include "headless/HeadlessTest.h"
#include "platform/Forms.h"
#include "text/CharPositions.h"

#include <string>
#include <string_view>

class EditFixture : public HeadlessTest {
protected:
  EditFixture();

  // Replaces the text, caret and selection, with no undo history.
  void Load(std::string_view Marked);
  // The state in the same notation; a column selection follows as " [column L,T R,B]".
  std::string State() const;
  std::string Text() const { return Log->Lines().GetText(); }
  void Play(std::string_view Keys) { PlayKeys(WS, *Form, Keys); }

  TCustomForm* Form;
  TEditLog* Log;
  // Lines a page shows.
  static constexpr int32_t PageLines = 10;
};
