// The root classes: TObject, TPersistent (assignable) and TComponent (owned, named, notified).
#include "platform/Component.h"

#include "base/SysUtils.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

// Gives objects a readable class name, a two-way assignment protocol, and a tree of owned
// components that announce their coming and going. An owner holds its components in FComponents
// and deletes them from the back, while FFreeNotifies links components outside a shared owner, in
// both directions. Insertions and removals travel down the owner's tree through Notification; the
// destructor also tells each linked component directly. Links are dropped before or during these
// calls, so neither list keeps a pointer to a freed component.
std::string TObject::ClassName() const {
  const char* Mangled = typeid(*this).name();
  int Status = 0;
  // The demangler returns a buffer allocated with malloc, hence std::free as the deleter.
  std::unique_ptr<char, decltype(&std::free)> Name(abi::__cxa_demangle(Mangled, nullptr, nullptr, &Status),
                                                   &std::free);
  std::string Full = Status == 0 && Name ? std::string(Name.get()) : std::string(Mangled);
  size_t Scope = Full.rfind("::");
  // Drops the qualifying scope: in "ui::TFoo" the last "::" is at 2, so the text from 4 on,
  // "TFoo", remains.
  return Scope == std::string::npos ? Full : Full.substr(Scope + 2);
}

void TPersistent::Assign(const TPersistent* Source) {
  // AssignError does not return, so a null Source never reaches the call below.
  if (!Source) AssignError(nullptr);
  Source->AssignTo(*this);
}

// The last resort of Assign: neither class knew the other. The error is raised on Dest so that the
// message names this object as the source and Dest as the target.
void TPersistent::AssignTo(TPersistent& Dest) const { Dest.AssignError(this); }

void TPersistent::AssignError(const TPersistent* Source) const {
  std::string SourceName = Source ? Source->ClassName() : "nil";
  throw EConvertError(Format("Cannot assign a %s to a %s", SourceName.c_str(), ClassName().c_str()));
}

namespace {

// Folds only A to Z, independent of locale; other bytes, including those of UTF-8 sequences, must
// match exactly. Texts of different length are unequal.
bool SameText(const std::string& A, const std::string& B) {
  return std::equal(A.begin(), A.end(), B.begin(), B.end(), [](char X, char Y) {
    auto Lower = [](char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; };
    return Lower(X) == Lower(Y);
  });
}

}  // namespace

TComponent::TComponent(TComponent* AOwner) {
  // The owner's tree hears of the insertion while this object is still only a TComponent, so a
  // dynamic_cast to a derived class fails in those notifications.
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  FComponentState.Include(csDestroying);
  // Each entry is taken off before its component is told, and the end is read afresh every round,
  // as Notification may change the list.
  while (!FFreeNotifies.empty()) {
    TComponent* Other = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    Other->DropFreeNotify(this);
    Other->Notification(this, opRemove);
  }
  DestroyComponents();
  // Skipped when DestroyComponents deletes this component, since RemoveComponent has already
  // cleared FOwner.
  if (FOwner) FOwner->RemoveComponent(this);
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* C : FComponents)
    if (SameText(C->FName, AName)) return C;
  return nullptr;
}

void TComponent::SetName(const std::string& NewName) {
  if (NewName == FName) return;
  if (FOwner && !NewName.empty()) {
    TComponent* Existing = FOwner->FindComponent(NewName);
    // Finding itself is allowed, so a component can change just the letter case of its own name.
    if (Existing && Existing != this)
      throw EComponentError(Format("A component named %s already exists", NewName.c_str()));
  }
  FName = NewName;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  Insert(AComponent);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  // Told before the removal, while the component still has its owner. A mere change of owner sends
  // opRemove as well, so references to it are dropped even though it lives on.
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::FreeNotification(TComponent* AComponent) {
  // Components of one owner hear of each other through that owner.
  if (!AComponent || AComponent == this || (FOwner && AComponent->FOwner == FOwner)) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) != FFreeNotifies.end()) return;
  FFreeNotifies.push_back(AComponent);
  // Makes the link mutual. The call comes back here once more and stops at the duplicate check
  // above.
  AComponent->FreeNotification(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  DropFreeNotify(AComponent);
  if (AComponent) AComponent->DropFreeNotify(this);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // By index: a component may free or insert others while it is told.
  for (size_t I = 0; I < FComponents.size(); ++I)
    if (FComponents[I] != AComponent) FComponents[I]->Notification(AComponent, Operation);
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* Last = FComponents.back();
    // Detaching first lets the siblings hear of a still complete object, and keeps its destructor
    // from calling back into this owner.
    RemoveComponent(Last);
    delete Last;
  }
}

void TComponent::Insert(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent) {
  auto It = std::find(FComponents.begin(), FComponents.end(), AComponent);
  if (It == FComponents.end()) return;
  FComponents.erase(It);
  AComponent->FOwner = nullptr;
}

void TComponent::DropFreeNotify(TComponent* AComponent) {
  FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent), FFreeNotifies.end());
}
