// Playing a keystroke macro from arbitrary bytes, as a damaged or truncated macro would be: keys,
// typed bytes, operations with their data and owner-defined values, in an editor on the headless
// widget set. A damaged macro may stop with a stream error; it must leave the editor whole, with
// every change it made undoable.
#include "base/Exceptions.h"
#include "editing/EditLog.h"
#include "headless/HeadlessWidgetSet.h"
#include "platform/Application.h"
#include "platform/Clipboard.h"
#include "platform/Forms.h"
#include "support/FuzzSupport.h"
#include "text/FixFnt.h"
#include "text/Huge.h"

#include <memory>
#include <string>

namespace {

const char* const Original =
    "alpha 12 beta\n\tgamma -7\tx\n\xCE\xB4\xCE\xAD\xCE\xBB\xCF\x84\xCE\xB1 2147483647\n\nthe last line, longer "
    "than the window is wide\n";

// One application and form for the whole run; each input gets an editor of its own.
struct TSetting {
  TSetting() {
    WidgetSet = &WS;
    App = std::make_unique<TApplication>(nullptr);
    Application = App.get();
    App->Initialize();
    InstallHandleClipboard();
    Form = App->CreateForm<TCustomForm>();
    Form->SetBounds(0, 0, 400, 300);
    Form->Show();
  }
  THeadlessWidgetSet WS;
  std::unique_ptr<TApplication> App;
  TCustomForm* Form;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  static TSetting S;
  Clipboard().SetAsText("pasted\r\nfrom the clipboard");
  std::unique_ptr<TEditLog> Log(new TEditLog(S.Form));
  Log->SetParent(S.Form);
  Log->SetBounds(0, 0, 164, 162);
  TFixedFont Font;
  Font.SetSize("8 x 16");
  Log->SetFixedFont(Font);
  Log->SetFocus();
  S.WS.PaintRect(*Log, {0, 0, Log->Width(), Log->Height()});  // measures the cells
  Log->Lines().SetText(Original);
  Log->Lines().ClearUndo();

  // The shared macro, played as the play key does: a play key inside it must not recurse.
  EditLogMacro = std::make_unique<TMemoryStream>();
  EditLogMacro->WriteBuffer(Data, static_cast<int64_t>(Size));
  try {
    Log->Playback();
  } catch (const Exception&) {
    // A damaged macro ends here; what it did so far stays, as one would see it stop.
  }
  EditLogMacro.reset();
  const std::string Played = Log->Lines().GetText();
  const TCharPoint Caret = Log->CaretPos();
  FUZZ_CHECK(Caret.Y >= 0 && Caret.Y <= Log->Lines().Count());

  // Every change undoes, back to the text before the macro, and as many redos come back to where
  // it ended (the macro may have undone steps itself, which could be redone beyond that).
  int32_t Steps = 0;
  while (Log->CanUndo()) {
    Log->Undo();
    FUZZ_CHECK(++Steps <= static_cast<int32_t>(Size) + 1);
  }
  FUZZ_CHECK(Log->Lines().GetText() == Original);
  for (int32_t I = 0; I < Steps; ++I) {
    FUZZ_CHECK(Log->CanRedo());
    Log->Redo();
  }
  FUZZ_CHECK(Log->Lines().GetText() == Played);

  S.WS.TakeFaults();
  return 0;
}
