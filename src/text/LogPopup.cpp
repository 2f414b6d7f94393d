// The text control's default context menu: the generic edit commands, made on the first right click.
#include "text/LogControl.h"

#include "platform/Application.h"
#include "platform/ExActn.h"
#include "platform/Menus.h"

TPopupMenu* TLog::GetPopupMenu() {
  if (TPopupMenu* Menu = TScrollableControl::GetPopupMenu()) return Menu;
  if (ComponentState().Contains(csDestroying) || (Application && Application->Terminated())) return nullptr;
  // An unowned control owns its menu itself, so that the menu goes with it.
  TComponent& MenuOwner = Owner() ? *Owner() : static_cast<TComponent&>(*this);
  auto* Menu = new TPopupMenu(&MenuOwner);
  // Unnamed controls of one owner would ask for the same name: only the first menu gets it.
  std::string MenuName = Name() + "DefaultPopupMenu";
  if (!MenuOwner.FindComponent(MenuName)) Menu->SetName(MenuName);
  SetPopupMenu(Menu);
  TBasicAction* Actions[] = {new TExUndo(&MenuOwner), new TExRedo(&MenuOwner),  new TExCut(&MenuOwner),
                             new TExCopy(&MenuOwner), new TExPaste(&MenuOwner), new TExSelectAll(&MenuOwner)};
  for (TBasicAction* A : Actions) {
    auto* Item = new TMenuItem(&MenuOwner);
    Item->SetAction(A);
    Menu->Items().Add(Item);
  }
  if (OnNewPopupMenu) OnNewPopupMenu(this, Menu);
  return Menu;
}
