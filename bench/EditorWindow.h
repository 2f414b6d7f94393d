// An editor filling a form of the headless widget set, as the editing benchmarks drive it.
#pragma once

#include "editing/EditLog.h"
#include "platform/Forms.h"

#include <cstdint>
#include <memory>

struct TEditorWindow {
  std::unique_ptr<TCustomForm> Form;
  TEditLog* Edit = nullptr;

  // Shown before the caller loads text or sets its font.
  explicit TEditorWindow(int32_t Width = 1920, int32_t Height = 1080) : Form(std::make_unique<TCustomForm>(nullptr)) {
    Form->SetBounds(0, 0, Width, Height);
    Edit = new TEditLog(Form.get());
    Edit->SetParent(Form.get());
    Edit->SetAlign(alClient);
    // A document: no line limit.
    Edit->SetMaxLines(0);
    Form->Show();
  }
};
