// TFixedFontDialog: the font description shared by the program's documents, chosen in TFixedFontForm;
// and the program-wide text size.
#include "app/FxFntDlg.h"

#include "app/FixDlg.h"
#include "app/SettingsFile.h"
#include "base/Exceptions.h"
#include "base/SysUtils.h"
#include "platform/Application.h"
#include "platform/Forms.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The one description of every shared dialog, from its first use to the end of the program.
std::unique_ptr<TFixedFont> SharedFixedFont;
std::vector<TFixedFontDialog*> CommonFixedFontDialogs;
// Set while a change goes round the shared dialogs, so that each tells its own handler.
bool ChangedLockout = false;

TFixedFont& Shared() {
  if (!SharedFixedFont) SharedFixedFont = std::make_unique<TFixedFont>();
  return *SharedFixedFont;
}

void BindShared(TFixedFontDialog* Dialog) {
  Shared().OnChange = Dialog ? TNotifyEvent([Dialog](TObject* Sender) { Dialog->Changed(Sender); }) : nullptr;
}

void CollectVisibleForms(TComponent& Owner, std::vector<TCustomForm*>& Forms) {
  for (int32_t I = 0; I < Owner.ComponentCount(); ++I) {
    TComponent* C = Owner.Components(I);
    if (auto* Form = dynamic_cast<TCustomForm*>(C); Form && Form->Visible()) Forms.push_back(Form);
    CollectVisibleForms(*C, Forms);
  }
}

}  // namespace

TFixedFontDialog::TFixedFontDialog(TComponent* AOwner) : TComponent(AOwner) { SetLocal(false); }

TFixedFontDialog::~TFixedFontDialog() { SetLocal(true); }

TFixedFont& TFixedFontDialog::FixedFont() {
  if (!FLocal) return Shared();
  if (!FFixedFont) {
    FFixedFont = std::make_unique<TFixedFont>();
    FFixedFont->OnChange = [this](TObject* Sender) { Changed(Sender); };
  }
  return *FFixedFont;
}

void TFixedFontDialog::SetLocal(bool Value) {
  if (Value == FLocal) return;
  FLocal = Value;
  if (!Value) {
    FFixedFont.reset();
    CommonFixedFontDialogs.push_back(this);
    BindShared(this);
  } else {
    std::erase(CommonFixedFontDialogs, this);
    if (SharedFixedFont) BindShared(CommonFixedFontDialogs.empty() ? nullptr : CommonFixedFontDialogs.front());
  }
}

void TFixedFontDialog::Changed(TObject* Sender) {
  if (!FLocal && !ChangedLockout) {
    ChangedLockout = true;
    struct TReset {
      ~TReset() { ChangedLockout = false; }
    } Reset;
    for (TFixedFontDialog* D : std::vector<TFixedFontDialog*>(CommonFixedFontDialogs)) D->Changed(Sender);
  } else if (OnChange) {
    OnChange(Sender);
  }
}

bool TFixedFontDialog::Execute() {
  auto Form = std::make_unique<TFixedFontForm>(Application);
  if (!Title.empty()) Form->SetCaption(Title);
  Form->SetFixedFont(FixedFont());
  if (Form->ShowModal() != mrOK) return false;
  FixedFont().Assign(&Form->FixedFont());
  SaveToSettings();
  return true;
}

namespace {

// A face name that a font can be asked for: printable, and not absurdly long.
bool SaneFace(const std::string& Name) {
  return !Name.empty() && Name.size() <= 255 &&
         std::none_of(Name.begin(), Name.end(), [](char C) { return static_cast<unsigned char>(C) < 0x20; });
}

// A point size or cell size that gives a visible font of sane size.
bool SaneSize(const std::string& Size) {
  TFixedFont Probe;
  try {
    Probe.SetSize(Size);
  } catch (const EConvertError&) {
    return false;
  }
  return Probe.Height() >= 1 && Probe.Height() <= 500 && Probe.Width() >= 0 && Probe.Width() <= 500;
}

}  // namespace

void TFixedFontDialog::LoadFromSettings() {
  if (AutoSaveName.empty() || AutoSaveKey.empty()) return;
  std::unique_ptr<TMyMemIniFile> Ini = GetIniFile(AutoSaveName);
  TFixedFont Stored;
  Stored.Assign(&FixedFont());
  if (std::string Name = Ini->ReadString(AutoSaveKey, "Name", ""); SaneFace(Name)) Stored.SetName(Name);
  if (std::string Size = Ini->ReadString(AutoSaveKey, "Size", ""); SaneSize(Size)) Stored.SetSize(Size);
  if (std::string Bold = Ini->ReadString(AutoSaveKey, "Bold", ""); Bold == "0" || Bold == "1")
    Stored.SetBold(Bold == "1");
  FixedFont().Assign(&Stored);
}

void TFixedFontDialog::SaveToSettings() {
  if (AutoSaveName.empty() || AutoSaveKey.empty()) return;
  try {
    std::unique_ptr<TMyMemIniFile> Ini = GetIniFile(AutoSaveName);
    const TFixedFont& F = FixedFont();
    Ini->Change([&](TMemIniFile& File) {
      File.EraseSection(AutoSaveKey);
      File.WriteString(AutoSaveKey, "Name", F.Name());
      File.WriteString(AutoSaveKey, "Size", F.Size());
      File.WriteString(AutoSaveKey, "Bold", F.Bold() ? "1" : "0");
    });
    Ini->UpdateFile();
  } catch (const std::exception& E) {
    // The font is in use all the same; only the next run will not know it.
    std::fprintf(stderr, "quillpad: the font could not be saved: %s\n", E.what());
  }
}

void ChangeApplicationScale(int32_t Scale) {
  if (Scale == ApplicationScale) return;
  ApplicationScale = Scale;
  RequireWidgetSet().SetTextScale(Scale);
  if (!Application) return;
  std::vector<TCustomForm*> Forms;
  CollectVisibleForms(*Application, Forms);
  int32_t Target = MulDiv(RequireWidgetSet().ScreenPixelsPerInch(), Scale, 100);
  for (TCustomForm* Form : Forms) {
    Form->ChangeScale(Target, Form->PixelsPerInch());
    Form->SetPixelsPerInch(Target);
  }
}
