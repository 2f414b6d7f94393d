// TCustomForm: a top-level window with a caption and pixel bounds that closes through OnCloseQuery.
#pragma once

#include "platform/Component.h"
#include "platform/Types.h"
#include "platform/WidgetSet.h"

#include <functional>
#include <memory>
#include <string>

enum TCloseAction { caNone, caHide };

using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

class TCustomForm : public TComponent {
public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  // Client area in screen pixels.
  int32_t Left() const { return FBounds.Left; }
  int32_t Top() const { return FBounds.Top; }
  int32_t Width() const { return FBounds.Width(); }
  int32_t Height() const { return FBounds.Height(); }
  TRect BoundsRect() const { return FBounds; }
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);

  bool Visible() const { return FVisible; }
  void Show();
  void Hide();
  // Asks CloseQuery, then OnClose; closing the application's main form ends the program's loop,
  // closing any other form hides it.
  void Close();
  // True when OnCloseQuery (if set) allows closing.
  virtual bool CloseQuery();

  TCloseQueryEvent OnCloseQuery;
  TCloseEvent OnClose;

private:
  TWSForm& Handle();

  std::string FCaption;
  TRect FBounds{0, 0, 320, 240};
  bool FVisible = false;
  std::unique_ptr<TWSForm> FHandle;
};
