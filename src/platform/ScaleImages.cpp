// ScaleImagesSize: image lists under a component follow a window's scale, always from their first size.
#include "platform/ScaleImages.h"

#include "base/SysUtils.h"
#include "platform/Application.h"
#include "platform/ImgList.h"
#include "platform/Menus.h"

#include <map>
#include <set>

namespace {

class TImageScaler;
// Made on first need, owned by the application.
TImageScaler* ImageScaler = nullptr;

// Remembers each image list's first size until the list goes.
class TImageScaler : public TComponent {
public:
  using TComponent::TComponent;
  ~TImageScaler() override {
    if (ImageScaler == this) ImageScaler = nullptr;
  }

  void Scale(TComponent& Component, int32_t M, int32_t D, std::set<TImageList*>& Scaled) {
    for (int32_t I = 0; I < Component.ComponentCount(); ++I) {
      TComponent* C = Component.Components(I);
      if (auto* List = dynamic_cast<TImageList*>(C)) {
        HandleImageList(*List, M, D, Scaled);
      } else if (auto* Menu = dynamic_cast<TMenu*>(C)) {
        // The menu's list may belong to another component (the shared images).
        if (TImageList* Images = Menu->Images()) {
          HandleImageList(*Images, M, D, Scaled);
          // Its items draw their images again at the new size.
          Menu->SetImages(Images);
        }
      } else {
        Scale(*C, M, D, Scaled);
      }
    }
  }

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    // Only compared: the list may be half destroyed already.
    if (Operation == opRemove) FOriginalSizes.erase(AComponent);
  }

private:
  // A list shared by two menus of one window is scaled once per run.
  void HandleImageList(TImageList& List, int32_t M, int32_t D, std::set<TImageList*>& Scaled) {
    if (!Scaled.insert(&List).second) return;
    auto [It, First] = FOriginalSizes.try_emplace(&List, TSize{List.Width(), List.Height()});
    if (First) List.FreeNotification(this);
    const TSize Orig = It->second;
    // Current size × M / D, computed from the first size.
    int64_t A = First ? M : int64_t(M) * List.Height(), B = First ? D : int64_t(D) * Orig.cy;
    auto Of = [&](int32_t V) { return static_cast<int32_t>(int64_t(V) * A / B); };
    List.SetSize(Of(Orig.cx), Of(Orig.cy));
  }

  std::map<const TComponent*, TSize> FOriginalSizes;
};

}  // namespace

void ScaleImagesSize(TComponent& Component, int32_t M, int32_t D) {
  if (M == D || D == 0) return;
  if (!ImageScaler) ImageScaler = new TImageScaler(Application);
  std::set<TImageList*> Scaled;
  ImageScaler->Scale(Component, M, D, Scaled);
}
