// TFixForm and THelpForm: the bases of every window and every dialog. Secondary windows stay above
// the main window, and each window follows the program-wide text size when it is shown.
#pragma once

#include "platform/Forms.h"

#include <cstdint>
#include <memory>

// Program-wide text size in percent (75 to 400), 100 at start; scales windows and the pixel
// height of every font made from a point size.
extern int32_t ApplicationScale;
// Secondary windows take the fix of ApplyFix.
inline constexpr bool FixAllForms = true;
// False: secondary windows lose their minimise button.
inline constexpr bool AllOnTaskBarMode = false;
// True: secondary windows are kept above the main window.
inline constexpr bool ChildrenOnTop = true;

class TFixForm : public TCustomForm {
public:
  using TCustomForm::TCustomForm;

  // Decided when the native window is made: set unless a modal window was running then.
  bool FixThisForm() const { return FFixThisForm; }
  // A secondary window loses its minimise button and stays above the main window.
  virtual void ApplyFix();
  // A window hidden while the text size changed catches up as it is shown; a new window starts
  // at the current size the same way, from the 96 pixels per inch it is laid out for.
  void SetVisible(bool Value) override;
  // The same catching up ahead of showing, for a window that is placed by its size.
  void FollowTextSize();
  // Controls, fonts and the window's image lists by M / D.
  void ChangeScale(int32_t M, int32_t D) override;
  static int32_t GetCurrentPPIScreen();
  // A length laid out at 96 pixels per inch, at the window's present scale; for layouts computed
  // in code, which the scaling of controls cannot reach.
  int32_t Scale96(int32_t Value) const;

protected:
  std::unique_ptr<TWSWinControl> CreateHandle() override;

private:
  bool FFixThisForm = false;
};

// A dialog: at every showing a maximised main window is restored to its normal size, and the
// first showing brings the dialog to the front.
class THelpForm : public TFixForm {
public:
  using TFixForm::TFixForm;

  // The arrange step of the first showing; Area is the usable screen area near the main window.
  virtual void ArrangeForm(const TRect& Area);

protected:
  void DoShow() override;

private:
  bool HasBeenArranged = false;
};
