// TOpenDialog and TSaveDialog: the desktop's file chooser with filters, a default extension and multi-selection.
#pragma once

#include "platform/Component.h"
#include "platform/WSMenus.h"

#include <cstdint>
#include <string>
#include <vector>

class TFileDialog : public TComponent {
public:
  TFileDialog(TComponent* AOwner, TFileDialogKind Kind) : TComponent(AOwner), FKind(Kind) {}

  // Shows the dialog; true when the user chose a file. FileName, Files and FilterIndex then hold
  // the choice: a chosen name without an extension gets DefaultExt (see TSaveDialog for the
  // question this may raise).
  bool Execute();

  // "description|patterns|description|patterns", patterns separated by ";".
  const std::string& Filter() const { return FFilter; }
  void SetFilter(const std::string& Value) { FFilter = Value; }
  // 1-based position of the filter in use.
  int32_t FilterIndex() const { return FFilterIndex; }
  void SetFilterIndex(int32_t Value) { FFilterIndex = Value; }
  // Without the dot; empty for none.
  const std::string& DefaultExt() const { return FDefaultExt; }
  void SetDefaultExt(const std::string& Value);
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& Value) { FFileName = Value; }
  // Every chosen name, in the order the dialog gives them; FileName is the first.
  const std::vector<std::string>& Files() const { return FFiles; }
  const std::string& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const std::string& Value) { FInitialDir = Value; }
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }
  TOpenOptions Options() const { return FOptions; }
  void SetOptions(TOpenOptions Value) { FOptions = Value; }

  // What the widget set is asked to show.
  TFileDialogParams Params() const;

private:
  // The chosen name with the default extension added where it has none; an open dialog keeps a
  // name that exists as it is.
  std::string WithDefaultExt(const std::string& Name) const;
  // False when the choice must not be taken and the dialog is to be shown again.
  bool Acceptable(const TFileDialogResult& Result, const std::vector<std::string>& Names) const;

  TFileDialogKind FKind;
  std::string FFilter;
  int32_t FFilterIndex = 1;
  std::string FDefaultExt;
  std::string FFileName;
  std::vector<std::string> FFiles;
  std::string FInitialDir;
  std::string FTitle;
  TOpenOptions FOptions;
};

class TOpenDialog : public TFileDialog {
public:
  explicit TOpenDialog(TComponent* AOwner) : TFileDialog(AOwner, fdOpen) {}
};

// The widget set asks before replacing the file named in the dialog (ofOverwritePrompt); when the
// default extension turns the name into that of an existing file, Execute asks itself. With
// ofNoReadOnlyReturn a file that cannot be written is refused. A refusal shows the dialog again.
class TSaveDialog : public TFileDialog {
public:
  explicit TSaveDialog(TComponent* AOwner) : TFileDialog(AOwner, fdSave) {}
};

// "Text Files (*.txt)|*.txt|All|*.*;*" as its filters; a trailing description without patterns is
// dropped.
std::vector<TFileFilter> ParseFileFilter(const std::string& Filter);
