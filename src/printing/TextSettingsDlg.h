// TTextSettingsDlg: the "Printing" dialog for the text layout's columns, column gap and wrap.
#pragma once

#include "platform/FixForm.h"

#include <vector>

class TButton;
class TCheckBox;
class TPanel;
class TSpinBox;

class TTextSettingsDlg : public TFixForm {
public:
  explicit TTextSettingsDlg(TComponent* AOwner);

  TPanel* Bevel;
  TCheckBox* Wrap;
  TSpinBox* Columns;
  TSpinBox* Separation;
  TButton* OKBtn;
  TButton* CancelBtn;

private:
  std::vector<TWinControl*> FTabOrder;
};
