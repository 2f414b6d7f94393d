// TFixedFontDialog: the font description shared by the program's documents, chosen in TFixedFontForm;
// and the program-wide text size.
#pragma once

#include "platform/Component.h"
#include "text/FixFnt.h"

#include <memory>
#include <string>

class TFixedFontDialog : public TComponent {
public:
  // Shared: the dialog uses the program's one description and hears of its changes.
  explicit TFixedFontDialog(TComponent* AOwner);
  ~TFixedFontDialog() override;

  // Shows the selection window with a copy of the description; OK assigns the choice (which
  // notifies) and returns true.
  bool Execute();
  // The dialog's own description when Local, else the shared one.
  TFixedFont& FixedFont();
  void SetFixedFont(const TFixedFont& Value) { FixedFont().Assign(&Value); }
  bool Local() const { return FLocal; }
  void SetLocal(bool Value);
  // The description changed: every shared dialog's OnChange hears of it once.
  void Changed(TObject* Sender);

  // The settings file ("." + AutoSaveName in the home directory) that keeps the chosen
  // description between runs, in section AutoSaveKey; empty: it lasts for the run only.
  std::string AutoSaveName;
  std::string AutoSaveKey = "Fixed Font";
  // Takes the stored face, size and boldness, each only when it makes a font.
  void LoadFromSettings();
  // Stores the description; Execute does so after OK. A failure is told on standard error.
  void SaveToSettings();

  // Caption of the selection window when not empty.
  std::string Title;
  TNotifyEvent OnChange;

private:
  std::unique_ptr<TFixedFont> FFixedFont;
  bool FLocal = true;
};

// Sets the program-wide text size in percent and rescales every visible window to it.
void ChangeApplicationScale(int32_t Scale);
