// Tests of ownership, naming, free notification and assignment of the root classes.
#include "platform/Component.h"

#include "base/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Writes its destruction and every removal it is told of into a shared log, by component name
// (the name outlives the derived part of a component being freed).
class TLogged : public TComponent {
public:
  TLogged(TComponent* AOwner, const std::string& AName, std::vector<std::string>& Log) : TComponent(AOwner), FLog(Log) {
    SetName(AName);
  }
  ~TLogged() override { FLog.push_back("free " + Name()); }
  // Another component this one points at; cleared when that one goes.
  TComponent* Buddy = nullptr;

protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    FLog.push_back(Name() + " told " + AComponent->Name());
    if (AComponent == Buddy) Buddy = nullptr;
  }

private:
  std::vector<std::string>& FLog;
};

class TPlain : public TPersistent {};

TEST(Component, OwnerFreesItsComponentsLastFirstAndTellsTheRemainingOnes) {
  std::vector<std::string> Log;
  auto* Owner = new TLogged(nullptr, "owner", Log);
  new TLogged(Owner, "a", Log);
  new TLogged(Owner, "b", Log);
  new TLogged(Owner, "c", Log);
  ASSERT_EQ(Owner->ComponentCount(), 3);
  delete Owner;
  // The owner's own destructor body runs first; the remaining siblings hear of each one freed.
  std::vector<std::string> Expected{"free owner", "a told c", "b told c", "free c", "a told b", "free b", "free a"};
  EXPECT_EQ(Log, Expected);
}

TEST(Component, FreedComponentLeavesItsOwnerAndItsSiblingsDropReferences) {
  std::vector<std::string> Log;
  TLogged Owner(nullptr, "owner", Log);
  auto* A = new TLogged(&Owner, "a", Log);
  auto* B = new TLogged(&Owner, "b", Log);
  B->Buddy = A;
  delete A;
  EXPECT_EQ(Owner.ComponentCount(), 1);
  EXPECT_EQ(Owner.Components(0), B);
  EXPECT_EQ(B->Buddy, nullptr);
}

TEST(Component, FreeNotificationTellsTheOtherSideWhicheverGoesFirst) {
  std::vector<std::string> Log;
  auto A = std::make_unique<TLogged>(nullptr, "a", Log);
  auto B = std::make_unique<TLogged>(nullptr, "b", Log);
  auto C = std::make_unique<TLogged>(nullptr, "c", Log);
  A->Buddy = B.get();
  A->FreeNotification(B.get());
  C->FreeNotification(A.get());
  B.reset();
  EXPECT_EQ(A->Buddy, nullptr);
  A.reset();  // B is gone: A must not tell it again; C is told.
  std::vector<std::string> Expected{"free b", "a told b", "free a", "c told a"};
  EXPECT_EQ(Log, Expected);
  Log.clear();
  C.reset();
  EXPECT_EQ(Log, std::vector<std::string>{"free c"});
}

TEST(Component, RemovedFreeNotificationIsNotCalled) {
  std::vector<std::string> Log;
  auto A = std::make_unique<TLogged>(nullptr, "a", Log);
  auto B = std::make_unique<TLogged>(nullptr, "b", Log);
  A->FreeNotification(B.get());
  B->RemoveFreeNotification(A.get());
  A.reset();
  EXPECT_EQ(Log, std::vector<std::string>{"free a"});  // and B was not told
}

TEST(Component, RemovedComponentIsNoLongerFreedByItsOwner) {
  std::vector<std::string> Log;
  auto Owner = std::make_unique<TLogged>(nullptr, "owner", Log);
  std::unique_ptr<TLogged> Child(new TLogged(Owner.get(), "child", Log));
  Owner->RemoveComponent(Child.get());
  EXPECT_EQ(Child->Owner(), nullptr);
  Owner.reset();
  EXPECT_EQ(std::count(Log.begin(), Log.end(), "free child"), 0);
  auto NewOwner = std::make_unique<TLogged>(nullptr, "new", Log);
  NewOwner->InsertComponent(Child.release());
  EXPECT_EQ(NewOwner->ComponentCount(), 1);
}

TEST(Component, NamesAreUniqueWithinAnOwnerRegardlessOfCase) {
  TComponent Owner(nullptr);
  auto* A = new TComponent(&Owner);
  auto* B = new TComponent(&Owner);
  A->SetName("SaveButton");
  EXPECT_THROW(B->SetName("savebutton"), EComponentError);
  EXPECT_EQ(B->Name(), "");
  EXPECT_EQ(Owner.FindComponent("SAVEBUTTON"), A);
  EXPECT_EQ(Owner.FindComponent(""), nullptr);
  A->SetName("SaveButton");  // its own name again is no clash
  B->SetName("OpenButton");
  EXPECT_EQ(Owner.FindComponent("OpenButton"), B);
}

TEST(Persistent, UnknownSourceRaisesTheConversionErrorWithBothClassNames) {
  TPlain Dest;
  TComponent Source(nullptr);
  try {
    Dest.Assign(&Source);
    FAIL() << "no error";
  } catch (const EConvertError& E) {
    EXPECT_EQ(E.Message(), "Cannot assign a TComponent to a TPlain");
  }
  EXPECT_THROW(Dest.Assign(nullptr), EConvertError);
}

}  // namespace
