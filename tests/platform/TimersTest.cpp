// Tests of TTimer and the clock on the headless widget set, whose time the test advances.
#include "platform/Timers.h"

#include "headless/HeadlessTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Timers = HeadlessTest;

// "A@30": timer A fired when the clock read 30.
struct TFiring {
  // Held by reference, and the handlers capture this, so both the vector and the TFiring must
  // outlive every timer whose handler came from here.
  std::vector<std::string>& Log;
  TNotifyEvent operator()(const std::string& Tag) {
    return [this, Tag](TObject*) { Log.push_back(Tag + "@" + std::to_string(GetTickCount64())); };
  }
};

TEST_F(Timers, AdvanceFiresDueTimersInOrderOfTimeWithTheClockAtEachDueTime) {
  std::vector<std::string> Log;
  TFiring Fire{Log};
  TTimer A(nullptr), B(nullptr);
  A.SetInterval(30);
  B.SetInterval(50);
  A.OnTimer = Fire("A");
  B.OnTimer = Fire("B");
  // A falls due at 30, 60 and 90 and B at 50. B's second turn at 100 lies one past the end, so it
  // has to wait for the Advance(1) below.
  WS.Advance(99);
  EXPECT_EQ(Log, (std::vector<std::string>{"A@30", "B@50", "A@60", "A@90"}));
  EXPECT_EQ(GetTickCount64(), 99);
  WS.Advance(1);
  EXPECT_EQ(Log.back(), "B@100");
}

TEST_F(Timers, ChangingIntervalOrEnabledStartsTheCountAgainAndDisabledTimersStaySilent) {
  std::vector<std::string> Log;
  TFiring Fire{Log};
  TTimer T(nullptr);
  T.SetInterval(40);
  T.OnTimer = Fire("T");
  WS.Advance(30);
  T.SetInterval(20);  // counts from 30
  // Takes the clock to 45, past the 40 at which the first interval would have ended, so an empty
  // log shows that the old count was dropped.
  WS.Advance(15);
  EXPECT_TRUE(Log.empty());
  WS.Advance(5);
  EXPECT_EQ(Log, std::vector<std::string>{"T@50"});
  T.SetEnabled(false);
  WS.Advance(100);
  EXPECT_EQ(Log.size(), 1u);
  T.SetEnabled(true);  // counts from 150
  WS.Advance(20);
  EXPECT_EQ(Log.back(), "T@170");
  // Enabled is still true here, so the zero interval alone must keep the timer silent.
  T.SetInterval(0);
  WS.Advance(100);
  EXPECT_EQ(Log.size(), 2u);
}

TEST_F(Timers, TimerMayBeFreedByItsOwnHandlerOrWithItsOwner) {
  int Fired = 0;
  auto* Owner = new TComponent(nullptr);
  auto* Owned = new TTimer(Owner);
  Owned->SetInterval(10);
  Owned->OnTimer = [&](TObject*) { ++Fired; };
  auto* SelfFreeing = new TTimer(nullptr);
  SelfFreeing->SetInterval(5);
  SelfFreeing->OnTimer = [&](TObject* Sender) {
    ++Fired;
    delete Sender;
  };
  // SelfFreeing fires at 5 and is gone before its second turn at 10, where Owned fires, which
  // makes 2.
  WS.Advance(10);
  EXPECT_EQ(Fired, 2);
  // The owner takes its timer along. Had Owned survived, the next 100 would add ten firings.
  delete Owner;
  WS.Advance(100);
  EXPECT_EQ(Fired, 2);
}

}  // namespace
