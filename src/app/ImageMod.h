// TImageModule: the image list that the main window's actions, menu and tool bar share.
#pragma once

#include "platform/Component.h"

class TImageList;

// Made before the main window and owned by the application. The images are the desktop's icons,
// drawn afresh at whatever size the list has, so they stay sharp at every text size.
class TImageModule : public TComponent {
public:
  explicit TImageModule(TComponent* AOwner);
  ~TImageModule() override;

  // Fills ImageList: the program's images at 0 to 29, then 30 free indices.
  void DataModuleCreate(TObject* Sender);

  TImageList* ImageList;
};

// The one image module; none before it is made or after it is freed.
extern TImageModule* ImageModule;
// ImageModule's list; the module is made, owned by the application, when there is none yet.
TImageList& SharedImageList();
