// TToolBar and TToolButton: a row of image buttons and separators, each button able to follow an action.
#pragma once

#include "platform/ActnList.h"
#include "platform/Controls.h"
#include "platform/WSMenus.h"

#include <cstdint>
#include <memory>

class TImageList;
class TToolBar;

enum TToolButtonStyle { tbsButton, tbsSeparator };

// A button bound to an action shows the action's image, hint, enabling and visibility, each time
// the action changes; a click runs OnClick, or else the action.
class TToolButton : public TWinControl {
public:
  explicit TToolButton(TComponent* AOwner);

  TToolButtonStyle Style() const { return FStyle; }
  void SetStyle(TToolButtonStyle Value);
  // Into the tool bar's image list; -1 for none. Separators show no image.
  int32_t ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int32_t Value);
  TBasicAction* Action() const { return FActionLink.Action(); }
  void SetAction(TBasicAction* Value) { FActionLink.SetAction(Value); }

  // The tool bar the button sits on; none elsewhere.
  TToolBar* ToolBar() const;
  // The icon name of the button's image; empty when it shows none.
  std::string IconName() const;

  // Entry point of the widget set: the native button was pressed and released.
  void WSClick();

protected:
  void Click() override;
  std::unique_ptr<TWSWinControl> CreateHandle() override;

private:
  friend class TToolBar;
  void ActionChanged();
  void Changed();
  void Place(int32_t X, int32_t Y, int32_t W, int32_t H) { ChangeBounds(X, Y, W, H); }

  TToolButtonStyle FStyle = tbsButton;
  int32_t FImageIndex = -1;
  TActionLink FActionLink;
};

// Places its buttons left to right from Indent, each ButtonWidth × ButtonHeight (separators
// SeparatorWidth wide), inside its border. An image list makes the buttons its images' size plus
// a frame. With AutoSize the bar is as high as a button plus the border.
class TToolBar : public TWinControl {
public:
  static constexpr int32_t SeparatorWidth = 8;

  explicit TToolBar(TComponent* AOwner);

  TImageList* Images() const { return FImages; }
  void SetImages(TImageList* Value);
  int32_t ButtonWidth() const { return FButtonWidth; }
  void SetButtonWidth(int32_t Value);
  int32_t ButtonHeight() const { return FButtonHeight; }
  void SetButtonHeight(int32_t Value);
  int32_t Indent() const { return FIndent; }
  void SetIndent(int32_t Value);
  // Buttons without a raised frame.
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool Value);

  // The buttons in order from the left.
  int32_t ButtonCount() const;
  TToolButton* Buttons(int32_t Index) const;

protected:
  void AlignControls(TRect& Rect) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Every button shows the bar's images and frame again.
  void ButtonsChanged();

private:

  TImageList* FImages = nullptr;
  int32_t FButtonWidth = 23;
  int32_t FButtonHeight = 22;
  int32_t FIndent = 0;
  bool FFlat = false;
  bool FAutoSize = false;
};
