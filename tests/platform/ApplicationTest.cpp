// Tests of the application loop: idle handling, queued calls (also from other threads) and the exception display.
#include "platform/Application.h"

#include "base/Exceptions.h"
#include "base/SysUtils.h"
#include "headless/HeadlessTest.h"
#include "platform/Timers.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using ApplicationLoop = HeadlessTest;

TEST_F(ApplicationLoop, IdleHandlersRunInOrderOnceEachTimeTheLoopBecomesIdle) {
  std::vector<std::string> Log;
  TTimer Timer(nullptr);
  Timer.SetInterval(10);
  Timer.OnTimer = [&](TObject*) { Log.push_back("timer"); };
  App.AddOnIdleHandler([&](TObject*, bool&) { Log.push_back("first"); });
  int Removed = App.AddOnIdleHandler([&](TObject*, bool&) { Log.push_back("removed"); });
  App.AddOnIdleHandler([&](TObject*, bool&) {
    Log.push_back("last");
    // The log is measured after "last" was added: its size is 2, 5 and 8 in the three idle rounds,
    // so the third one ends the loop.
    if (Log.size() > 6) App.Terminate();
  });
  App.RemoveOnIdleHandler(Removed);
  App.Run();
  std::vector<std::string> Expected{"first", "last", "timer", "first", "last", "timer", "first", "last"};
  EXPECT_EQ(Log, Expected);
  EXPECT_EQ(GetTickCount64(), 20);  // waiting moved the clock to each due timer
}

TEST_F(ApplicationLoop, HandlerThatIsNotDoneRunsAgainBeforeTheLoopWaits) {
  int Calls = 0;
  App.AddOnIdleHandler([&](TObject*, bool& Done) {
    // False on calls 1 and 2, true on call 3. The test sets no timer and queues no call, so the
    // repeats can come only from the loop asking again instead of waiting.
    Done = ++Calls >= 3;
    if (Done) App.Terminate();
  });
  App.Run();
  EXPECT_EQ(Calls, 3);
}

TEST_F(ApplicationLoop, HandlerMayRemoveItselfWhileIdleRuns) {
  int Calls = 0, Id = 0;
  // Id is captured by reference because it gets its value only after the handler has been added.
  // Removing the handler from within its own call must not upset the round in progress, and the
  // second Idle finds nothing left to run.
  Id = App.AddOnIdleHandler([&](TObject*, bool&) {
    ++Calls;
    App.RemoveOnIdleHandler(Id);
  });
  App.Idle(false);
  App.Idle(false);
  EXPECT_EQ(Calls, 1);
}

TEST_F(ApplicationLoop, QueuedCallsRunInOrderEvenWhenOneProcessesMessagesItself) {
  std::vector<int> Order;
  App.QueueAsyncCall([&] {
    Order.push_back(1);
    App.QueueAsyncCall([&] { Order.push_back(4); });
    App.ProcessMessages();  // must run 2 and 3 before 4
  });
  App.QueueAsyncCall([&] { Order.push_back(2); });
  App.QueueAsyncCall([&] {
    Order.push_back(3);
    // Queued behind 4, which call 1 added before this call ran, so 5 comes last.
    App.QueueAsyncCall([&] { Order.push_back(5); });
  });
  EXPECT_TRUE(Order.empty());
  App.ProcessMessages();
  App.ProcessMessages();
  EXPECT_EQ(Order, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(ApplicationLoop, CallsQueuedFromAnotherThreadRunOnTheMainThreadInOrder) {
  constexpr int N = 2000;
  std::vector<int> Order;
  bool AllOnMain = true;
  std::thread::id Main = std::this_thread::get_id();
  std::thread Sender([&] {
    for (int I = 0; I < N; ++I)
      App.QueueAsyncCall([&, I] {
        Order.push_back(I);
        // Order and AllOnMain need no lock as long as the calls run on the main thread, which this
        // line checks.
        AllOnMain = AllOnMain && std::this_thread::get_id() == Main;
        if (I == N - 1) App.Terminate();
      });
  });
  App.Run();  // waits for the other thread's wake-ups
  // Joined before the ASSERTs, which return from the test on failure: destroying a thread that is
  // still joinable would end the whole program.
  Sender.join();
  ASSERT_EQ(Order.size(), size_t(N));
  for (int I = 0; I < N; ++I) ASSERT_EQ(Order[I], I);
  EXPECT_TRUE(AllOnMain);
}

// Where a handler can throw, and how the loop reaches that handler.
struct TThrowSite {
  const char* Name;
  std::function<void(TApplication&, THeadlessWidgetSet&, std::function<void()>)> RunHandler;
};

// What is thrown and what the box then says (nullptr: no box at all).
struct TThrown {
  const char* Name;
  std::function<void()> Throw;
  const char* Shown;
};

// Each site runs once per kind of exception, so it must leave nothing behind: the queued call is
// used up, the idle handler is removed and the timer dies with its scope.
const TThrowSite Sites[] = {
    {"queued call", [](TApplication& A, THeadlessWidgetSet&, std::function<void()> H) {
       A.QueueAsyncCall(H);
       A.ProcessMessages();
     }},
    {"idle handler", [](TApplication& A, THeadlessWidgetSet&, std::function<void()> H) {
       int Id = A.AddOnIdleHandler([H](TObject*, bool&) { H(); });
       A.Idle(false);
       A.RemoveOnIdleHandler(Id);
     }},
    {"timer", [](TApplication&, THeadlessWidgetSet& WS, std::function<void()> H) {
       TTimer Timer(nullptr);
       Timer.SetInterval(5);
       Timer.OnTimer = [H](TObject*) { H(); };
       WS.Advance(5);
     }},
};

const TThrown Kinds[] = {
    {"Exception", [] { throw EReportException("Disk full"); }, "Disk full"},
    {"std::exception", [] { throw std::runtime_error("bad state"); }, "bad state"},
    {"EAbort", [] { throw EAbort(); }, nullptr},
    {"other", [] { throw 42; }, "Unknown exception"},
};

TEST_F(ApplicationLoop, ExceptionInAHandlerIsShownWithItsMessageAndTheLoopGoesOn) {
  for (const auto& Site : Sites) {
    for (const auto& Kind : Kinds) {
      SCOPED_TRACE(std::string(Kind.Name) + " from " + Site.Name);
      size_t Before = WS.Dialogs().size();
      // An answer is scripted only when a box is expected, since an unused answer counts as a
      // fault just as a box without one does.
      if (Kind.Shown) WS.AnswerDialog(mrOK);
      Site.RunHandler(App, WS, Kind.Throw);
      if (!Kind.Shown) {
        EXPECT_EQ(WS.Dialogs().size(), Before);
        // Without a new box, back() would be one from an earlier case.
        continue;
      }
      ASSERT_EQ(WS.Dialogs().size(), Before + 1);
      const TMsgDlgParams& D = WS.Dialogs().back();
      EXPECT_EQ(D.Msg, Kind.Shown);
      EXPECT_EQ(D.DlgType, mtError);
      EXPECT_EQ(D.Buttons, TMsgDlgButtons{mbOK});
    }
  }
  bool Ran = false;
  App.QueueAsyncCall([&] { throw Exception("first"); });
  // Queued behind the throwing call and served by the same ProcessMessages, so one failure must
  // not drop the rest of the queue.
  App.QueueAsyncCall([&] { Ran = true; });
  WS.AnswerDialog(mrOK);
  App.ProcessMessages();
  EXPECT_TRUE(Ran);
}

TEST_F(ApplicationLoop, OnExceptionReplacesTheMessageBox) {
  std::string Seen;
  TObject* SeenSender = nullptr;
  App.OnException = [&](TObject* Sender, const std::exception& E) {
    Seen = E.what();
    SeenSender = Sender;
  };
  TTimer Timer(nullptr);
  Timer.SetInterval(1);
  Timer.OnTimer = [](TObject*) { throw Exception("from timer"); };
  WS.Advance(1);
  EXPECT_EQ(Seen, "from timer");
  // The sender is the timer whose handler threw, not the application.
  EXPECT_EQ(SeenSender, &Timer);
  EXPECT_TRUE(WS.Dialogs().empty());
}

TEST_F(ApplicationLoop, ClosingTheMainFormEndsTheLoopUnlessCloseQueryRefuses) {
  auto* Main = App.CreateForm<TCustomForm>();
  auto* Other = App.CreateForm<TCustomForm>();
  EXPECT_EQ(App.MainForm(), Main);
  Other->Show();
  Other->Close();
  EXPECT_FALSE(Other->Visible());
  EXPECT_FALSE(App.Terminated());

  bool Allow = false;
  Main->OnCloseQuery = [&](TObject*, bool& CanClose) { CanClose = Allow; };
  // Both calls are queued before Run, which returns only when the loop ends. The first Close is
  // refused, so the second call finds the loop running and the form visible, then allows the
  // close.
  App.QueueAsyncCall([&] { Main->Close(); });
  App.QueueAsyncCall([&] {
    EXPECT_FALSE(App.Terminated());
    EXPECT_TRUE(Main->Visible());
    Allow = true;
    Main->Close();
  });
  App.Run();
  EXPECT_TRUE(App.Terminated());
  delete Main;
  EXPECT_EQ(App.MainForm(), nullptr);
}

TEST_F(ApplicationLoop, ExeNameIsTheFullPathOfTheRunningProgram) {
  std::string Name = App.ExeName();
  ASSERT_FALSE(Name.empty());
  EXPECT_EQ(Name[0], '/');
  // The name of the test program itself; renaming that program breaks this check.
  EXPECT_EQ(ExtractFileName(Name), "unit_tests");
}

}  // namespace
