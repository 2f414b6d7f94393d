// TFixedFontForm: the window that picks a fixed-pitch face, size and boldness, with a sample.
#pragma once

#include "platform/FixForm.h"
#include "text/FixFnt.h"

#include <cstdint>
#include <string>

class TButton;
class TComboBox;
class TCheckBox;
class TLabel;
class TListBox;

// The point sizes offered for every face.
inline constexpr int32_t StandardSizes[] = {8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

class TFixedFontForm : public THelpForm {
public:
  explicit TFixedFontForm(TComponent* AOwner);

  // The form's own working copy of the description.
  const TFixedFont& FixedFont() const { return FFixedFont; }
  void SetFixedFont(const TFixedFont& Value) { FFixedFont.Assign(&Value); }

  // Fills the faces with the desktop's monospaced families and selects the description's face.
  void FormShow(TObject* Sender);
  // A new face: its size list, with the size nearest below the current one selected.
  void DoFaceChange();
  // Takes the selected size and the bold box into the description and the sample.
  void DoSizeChange();
  void CheckFaceChange();
  void CheckSizeChange();

  // Adds a size entry (w 0: a point size h) and keeps the best match for the current size.
  void AddSize(int32_t h, int32_t w);
  void AddStandardSizes();

  TListBox* Faces;
  TComboBox* Sizes;
  TCheckBox* Bold;
  TLabel* Sample;
  TButton* OKButton;
  TButton* CancelButton;

private:
  // The entry of Sizes that is chosen: the one its text equals, -1 when none.
  int32_t SizeIndex();

  TFixedFont FFixedFont;
  int32_t CurrentIndex = -1;
  int32_t CurrentFace = -1;
  int32_t BestIndex = 0;
  int32_t BestHeight = 0;
  int32_t BestWidth = 0;
};
