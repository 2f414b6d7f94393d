// TOpenDialog and TSaveDialog: the desktop's file chooser with filters, a default extension and multi-selection.
#include "platform/FileDialogs.h"

#include "base/SysUtils.h"
#include "platform/Dialogs.h"
#include "platform/WidgetSet.h"

#include <unistd.h>

namespace {

// Runs the file chooser until the user cancels or picks names that pass the checks. Execute
// bundles the settings with Params, shows the dialog, completes each name with WithDefaultExt and
// puts the result to Acceptable; a refusal loops back to the dialog. FFiles, FFileName and
// FFilterIndex are written by Execute just on success, so a cancelled dialog leaves the former
// choice in place.
std::vector<std::string> Split(const std::string& S, char Separator) {
  std::vector<std::string> Parts;
  size_t Start = 0;
  for (;;) {
    size_t End = S.find(Separator, Start);
    Parts.push_back(S.substr(Start, End == std::string::npos ? std::string::npos : End - Start));
    if (End == std::string::npos) return Parts;
    Start = End + 1;
  }
}

std::string Trim(const std::string& S) {
  size_t First = S.find_first_not_of(' ');
  if (First == std::string::npos) return {};
  return S.substr(First, S.find_last_not_of(' ') - First + 1);
}

// A dot after the first character of the name part; a leading dot marks a hidden file.
bool HasExtension(const std::string& Name) {
  std::string Base = ExtractFileName(Name);
  // ".profile" has none and "a.txt" has one; "name." counts as having one too, so such a name is
  // not extended.
  return Base.size() > 1 && Base.find('.', 1) != std::string::npos;
}

}  // namespace

std::vector<TFileFilter> ParseFileFilter(const std::string& Filter) {
  std::vector<TFileFilter> Filters;
  if (Filter.empty()) return Filters;
  std::vector<std::string> Parts = Split(Filter, '|');
  // Takes the parts in pairs: "Text|*.txt; *.log|All" splits into three, gives one filter with the
  // patterns "*.txt" and "*.log", and stops before the unpaired "All".
  for (size_t I = 0; I + 1 < Parts.size(); I += 2) {
    TFileFilter F{Parts[I], {}};
    for (const std::string& P : Split(Parts[I + 1], ';'))
      if (!Trim(P).empty()) F.Patterns.push_back(Trim(P));
    Filters.push_back(std::move(F));
  }
  return Filters;
}

void TFileDialog::SetDefaultExt(const std::string& Value) {
  // One leading dot is dropped, because WithDefaultExt puts its own: ".txt" and "txt" both add
  // ".txt".
  FDefaultExt = !Value.empty() && Value[0] == '.' ? Value.substr(1) : Value;
}

TFileDialogParams TFileDialog::Params() const {
  TFileDialogParams P;
  P.Kind = FKind;
  P.Title = !FTitle.empty() ? FTitle : FKind == fdOpen ? "Open" : "Save As";
  P.Filters = ParseFileFilter(FFilter);
  P.FilterIndex = FFilterIndex;
  P.DefaultExt = FDefaultExt;
  P.FileName = FFileName;
  P.InitialDir = FInitialDir;
  P.Options = FOptions;
  return P;
}

bool TFileDialog::Execute() {
  TFileDialogParams P = Params();
  for (;;) {
    TFileDialogResult Result;
    Result.FilterIndex = P.FilterIndex;
    if (!RequireWidgetSet().ExecuteFileDialog(P, Result) || Result.Files.empty()) return false;
    std::vector<std::string> Names;
    for (const std::string& F : Result.Files) Names.push_back(WithDefaultExt(F));
    if (!Acceptable(Result, Names)) {
      // The next round starts from the name as picked, before any extension was added; P is a
      // local copy, so the object's own settings stay untouched.
      P.FileName = Result.Files.front();
      P.FilterIndex = Result.FilterIndex;
      continue;
    }
    FFiles = std::move(Names);
    FFileName = FFiles.front();
    FFilterIndex = Result.FilterIndex;
    return true;
  }
}

std::string TFileDialog::WithDefaultExt(const std::string& Name) const {
  if (FDefaultExt.empty() || HasExtension(Name)) return Name;
  if (FKind == fdOpen && FileExists(Name)) return Name;
  return Name + "." + FDefaultExt;
}

// Names[I] must be the completed form of Result.Files[I]; comparing the two shows whether an
// extension was added.
bool TFileDialog::Acceptable(const TFileDialogResult& Result, const std::vector<std::string>& Names) const {
  for (size_t I = 0; I < Names.size(); ++I) {
    const std::string& Name = Names[I];
    // A name that does not exist yet passes, as there is no file to be read-only.
    if (FOptions.Contains(ofNoReadOnlyReturn) && FileExists(Name) && access(Name.c_str(), W_OK) != 0) {
      MessageDlg(Format("%s is read-only. Choose another name.", Name.c_str()), mtWarning, {mbOK});
      return false;
    }
    // The dialog asked about the name it showed, not about the one the extension made.
    if (FOptions.Contains(ofOverwritePrompt) && Name != Result.Files[I] && FileExists(Name) &&
        MessageDlg(Format("%s already exists. Do you want to replace it?", Name.c_str()), mtConfirmation,
                   {mbYes, mbNo}) != mrYes)
      return false;
  }
  return true;
}
