// The root classes: TObject, TPersistent (assignable) and TComponent (owned, named, notified).
#pragma once

#include "base/Exceptions.h"
#include "base/Types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
  // The name of the object's own class, as messages show it ("TFixedFont").
  std::string ClassName() const;
  // The methods the object's class publishes by name; none by default (Published.h).
  virtual const struct TMethodTable* MethodTable() const { return nullptr; }
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TPersistent : public TObject {
public:
  // Copies Source into this object; a class that does not know Source's class asks Source
  // (AssignTo), and the conversion error "Cannot assign a X to a Y" results when neither knows.
  virtual void Assign(const TPersistent* Source);

protected:
  virtual void AssignTo(TPersistent& Dest) const;
  [[noreturn]] void AssignError(const TPersistent* Source) const;
};

class EComponentError : public Exception {
  using Exception::Exception;
};

enum TOperation { opInsert, opRemove };
enum TComponentStateEnum { csDestroying };
using TComponentState = TSet<TComponentStateEnum>;

// A component frees the components it owns when it is freed, last created first. Whoever asked
// through FreeNotification, and the owner's tree, hear of a component's end through Notification
// with opRemove, so that no reference to it outlives it.
class TComponent : public TPersistent {
public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  int32_t ComponentCount() const { return static_cast<int32_t>(FComponents.size()); }
  TComponent* Components(int32_t Index) const { return FComponents.at(static_cast<size_t>(Index)); }
  // The owned component with that name, compared without regard to ASCII case; none when absent.
  TComponent* FindComponent(const std::string& AName) const;

  const std::string& Name() const { return FName; }
  // A non-empty name must be unique among the owner's components.
  void SetName(const std::string& NewName);

  TComponentState ComponentState() const { return FComponentState; }

  // Takes AComponent over from its current owner.
  void InsertComponent(TComponent* AComponent);
  // AComponent is no longer owned (nor freed) by this component.
  void RemoveComponent(TComponent* AComponent);

  // Both components are told (Notification with opRemove) when the other one is freed.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

protected:
  // Called on the owner for every component inserted or removed, and passed down the ownership
  // tree; called for every component freed that asked for it or was asked about.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  // Frees the owned components now; a derived class whose components use its own members calls
  // this in its destructor, before those members go.
  void DestroyComponents();

private:
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void DropFreeNotify(TComponent* AComponent);

  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  std::string FName;
  TComponentState FComponentState;
};
