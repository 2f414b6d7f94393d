// TAboutBox: the program's icon, name, description with the version line, copyright and the running system.
#pragma once

#include "platform/FixForm.h"

#include <string>

class TButton;
class TImage;
class TLabel;
class TPanel;
class TProject;

class TAboutBox : public TFixForm {
public:
  explicit TAboutBox(TComponent* AOwner);

  // Fills the texts from Project; a non-empty Extra replaces the version line.
  void Prepare(const TProject& Project, std::string Extra);
  // Appends S as a line of the details; bytes that are not UTF-8 become blanks.
  void Add(const std::string& S);
  // Every text of the box, for the clipboard (Ctrl+C).
  std::string AllText() const;
  void FormShow(TObject* Sender);

  TPanel* Panel;
  TImage* ProgramIcon;
  TLabel* ProductName;
  TLabel* Description;
  TLabel* Details;
  TButton* OKButton;
};
