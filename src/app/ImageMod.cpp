// TImageModule: the image list that the main window's actions, menu and tool bar share.
#include "app/ImageMod.h"

#include "platform/Application.h"
#include "platform/ImgList.h"

TImageModule* ImageModule = nullptr;

namespace {

// The program's own images take this many indices; the same number follows them.
constexpr int32_t StoredImages = 30;

}  // namespace

TImageModule::TImageModule(TComponent* AOwner) : TComponent(AOwner), ImageList(new TImageList(this)) {
  SetName("ImageModule");
  ImageList->SetName("ImageList");
  DataModuleCreate(this);
  if (!ImageModule) ImageModule = this;
}

TImageModule::~TImageModule() {
  if (ImageModule == this) ImageModule = nullptr;
}

// The second thirty were a picture strip cut into tiles; nothing here uses them, so they are
// kept as free indices that show nothing.
void TImageModule::DataModuleCreate(TObject*) {
  AddStockImages(*ImageList);
  while (ImageList->Count() < 2 * StoredImages) ImageList->AddIconName("");
}

TImageList& SharedImageList() {
  if (!ImageModule) new TImageModule(Application);
  return *ImageModule->ImageList;
}
