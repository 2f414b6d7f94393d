// What every widget set must do alike: the clipboard and the primary selection, timers on the
// event loop, and where a page control's tabs and pages lie. Instantiated for the headless widget
// set in the unit tests and for GTK in the GTK tests, so the fake cannot drift from the real one.
//
// TDesk installs a widget set and an application, and has PumpUntil(Done): runs the event loop
// until Done holds (for a bounded number of rounds) and returns Done().
#pragma once

#include "platform/Application.h"
#include "platform/Clipboard.h"
#include "platform/ComCtrls.h"
#include "platform/Forms.h"
#include "platform/Timers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

template <class TDesk>
class WidgetSetContract : public ::testing::Test {
protected:
  WidgetSetContract() {
    // Ends a loop that would otherwise wait for ever.
    Watchdog.SetInterval(20000);
    Watchdog.OnTimer = [this](TObject*) {
      ADD_FAILURE() << "the loop did not end";
      App.Terminate();
    };
  }

  static TClipboardBlock BlockOf(const std::string& S) {
    TClipboardBlock B;
    B.Data.reset(static_cast<char*>(std::malloc(S.size() + 1)));
    std::memcpy(B.Data.get(), S.data(), S.size());
    B.Size = S.size();
    return B;
  }
  static bool Offers(TClipboard& C, const TClipboardFormat& Format) {
    std::vector<TClipboardFormat> F = C.Formats();
    return std::find(F.begin(), F.end(), Format) != F.end();
  }

  TDesk Desk;
  TApplication& App = *Application;
  TTimer Watchdog{nullptr};
};

TYPED_TEST_SUITE_P(WidgetSetContract);

TYPED_TEST_P(WidgetSetContract, ClipboardAndPrimarySelectionHoldTheirOwnText) {
  Clipboard().SetAsText("copied \xC3\xA9");
  PrimarySelection().SetAsText("selected");
  EXPECT_EQ(Clipboard().GetAsText(), "copied \xC3\xA9");
  EXPECT_EQ(PrimarySelection().GetAsText(), "selected");
  EXPECT_TRUE(Clipboard().HasText());
  EXPECT_TRUE(this->Offers(Clipboard(), CF_PREFTEXT));
}

TYPED_TEST_P(WidgetSetContract, ABlockOfAnyFormatComesBackWholeAndTakesThePlaceOfText) {
  const std::string Bytes("\x89PNG\0\r\n", 7);
  PrimarySelection().SetAsText("primary");
  Clipboard().SetAsText("text");
  Clipboard().SetBlock("image/png", this->BlockOf(Bytes));
  EXPECT_FALSE(Clipboard().HasText());
  EXPECT_EQ(Clipboard().GetAsText(), "");
  EXPECT_TRUE(this->Offers(Clipboard(), "image/png"));
  EXPECT_FALSE(this->Offers(Clipboard(), CF_PREFTEXT));
  std::optional<TClipboardBlock> Png = Clipboard().GetBlock("image/png");
  ASSERT_TRUE(Png);
  EXPECT_EQ(std::string(Png->Data.get(), Png->Size), Bytes);

  Clipboard().SetBlock(CF_PREFTEXT, this->BlockOf("block text"));
  EXPECT_TRUE(Clipboard().HasText());
  EXPECT_EQ(Clipboard().GetAsText(), "block text");
  EXPECT_EQ(PrimarySelection().GetAsText(), "primary");
}

TYPED_TEST_P(WidgetSetContract, TimersFireOnTheLoopUntilDisabled) {
  int Once = 0, Thrice = 0;
  TTimer A(nullptr), B(nullptr);
  A.SetInterval(10);
  A.OnTimer = [&](TObject*) {
    ++Once;
    A.SetEnabled(false);
  };
  B.SetInterval(30);
  B.OnTimer = [&](TObject*) {
    if (++Thrice == 3) this->App.Terminate();
  };
  this->App.Run();
  EXPECT_EQ(Once, 1);
  EXPECT_EQ(Thrice, 3);
}

// Tabs as wide as their captions, left to right in page order above the pages; a hidden tab
// takes no room.
TYPED_TEST_P(WidgetSetContract, TabsLieSideBySideAboveThePages) {
  auto* Form = this->App.template CreateForm<TCustomForm>();
  Form->SetBounds(0, 0, 400, 300);
  auto* Pages = new TPageControl(Form);
  Pages->SetAlign(alClient);
  Pages->SetParent(Form);
  for (const char* Caption : {"a", "a much longer caption", "b"}) {
    auto* Sheet = new TTabSheet(Form);
    Sheet->SetCaption(Caption);
    Sheet->SetPageControl(Pages);
  }
  Form->Show();
  ASSERT_TRUE(this->Desk.PumpUntil([&] { return !Pages->TabRect(2).IsEmpty() && Pages->Pages(0)->Width() > 0; }));

  const TRect Client = Pages->GetClientRect();
  int32_t TabsBottom = 0;
  for (int32_t I = 0; I < 3; ++I) {
    TRect R = Pages->TabRect(I);
    SCOPED_TRACE(I);
    EXPECT_TRUE(R.Left >= Client.Left && R.Right <= Client.Right && R.Top >= Client.Top && R.Bottom <= Client.Bottom);
    EXPECT_EQ(Pages->IndexOfTabAt((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2), I);
    if (I > 0) {
      EXPECT_LE(Pages->TabRect(I - 1).Right, R.Left);
    }
    TabsBottom = std::max(TabsBottom, R.Bottom);
  }
  EXPECT_GT(Pages->TabRect(1).Width(), Pages->TabRect(0).Width());
  TRect Page = Pages->Pages(0)->BoundsRect();
  EXPECT_LE(TabsBottom, Page.Top);
  EXPECT_TRUE(Page.Left >= Client.Left && Page.Right <= Client.Right && Page.Bottom <= Client.Bottom);
  EXPECT_LE(TabsBottom, Pages->DisplayRect().Top);

  const int32_t LastLeft = Pages->TabRect(2).Left;
  Pages->Pages(1)->SetTabVisible(false);
  ASSERT_TRUE(this->Desk.PumpUntil([&] { return Pages->TabRect(1).IsEmpty() && Pages->TabRect(2).Left < LastLeft; }));
  EXPECT_LE(Pages->TabRect(0).Right, Pages->TabRect(2).Left);
  delete Form;
}

REGISTER_TYPED_TEST_SUITE_P(WidgetSetContract, ClipboardAndPrimarySelectionHoldTheirOwnText,
                            ABlockOfAnyFormatComesBackWholeAndTakesThePlaceOfText, TimersFireOnTheLoopUntilDisabled,
                            TabsLieSideBySideAboveThePages);
