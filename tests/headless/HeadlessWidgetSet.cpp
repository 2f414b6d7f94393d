// THeadlessWidgetSet: a widget set without a display, driven and inspected by tests.
#include "headless/HeadlessWidgetSet.h"

#include "headless/HeadlessGraphics.h"
#include "base/SysUtils.h"
#include "platform/Application.h"
#include "platform/Graphics.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>

#include <poll.h>

// Runs an application's event loop, timers, dialogs, clipboard and printer without a display. Time
// is a counter that moves only when Advance or the event loop fires timers, so timer tests need no
// real waiting. Timers and watched descriptors live in maps under an id, and the handle given to
// the caller removes its entry when destroyed. Message dialogs take queued answers, and departures
// from the script gather as faults until TakeFaults hands them over.
class THeadlessWidgetSet::THeadlessTimer : public TWSTimer {
public:
  THeadlessTimer(THeadlessWidgetSet& Owner, int Id) : FOwner(Owner), FId(Id) {}
  // Destroying the handle is what stops the timer. The owner is held by reference, so the widget
  // set must outlive its timers.
  ~THeadlessTimer() override { FOwner.FTimers.erase(FId); }

private:
  THeadlessWidgetSet& FOwner;
  int FId;
};

class THeadlessWidgetSet::THeadlessWatch : public TWSHandleWatch {
public:
  THeadlessWatch(THeadlessWidgetSet& Owner, int Id) : FOwner(Owner), FId(Id) {}
  ~THeadlessWatch() override { FOwner.FWatches.erase(FId); }

private:
  THeadlessWidgetSet& FOwner;
  int FId;
};

std::unique_ptr<TWSHandleWatch> THeadlessWidgetSet::WatchHandle(int Fd, bool Write, std::function<void()> OnReady) {
  int Id = ++FLastWatchId;
  FWatches[Id] = {Fd, Write, std::move(OnReady)};
  return std::make_unique<THeadlessWatch>(*this, Id);
}

// Polls all watches once and runs the handlers of those that are ready; a timeout of 0 only looks.
// Returns false when there is nothing to watch, on timeout and when poll fails.
bool THeadlessWidgetSet::ServeHandles(int TimeoutMs) {
  if (FWatches.empty()) return false;
  std::vector<pollfd> Polls;
  std::vector<int> Ids;
  for (const auto& [Id, W] : FWatches) {
    // Polls and Ids run in parallel, so a result can be traced to its watch after handlers have
    // changed the map.
    Polls.push_back({W.Fd, static_cast<short>(W.Write ? POLLOUT : POLLIN), 0});
    Ids.push_back(Id);
  }
  if (poll(Polls.data(), Polls.size(), TimeoutMs) <= 0) return false;
  for (size_t I = 0; I < Polls.size(); ++I) {
    // A handler may have ended this watch, or others.
    auto It = FWatches.find(Ids[I]);
    if (Polls[I].revents == 0 || It == FWatches.end()) continue;
    // Copied, because a handler that ends its own watch would destroy the function while it runs.
    std::function<void()> OnReady = It->second.OnReady;
    OnReady();
  }
  return true;
}

namespace {

std::string DialogText(const TMsgDlgParams& P) { return "\"" + P.Caption + "\": \"" + P.Msg + "\""; }

}  // namespace

// Unused answers are turned into faults first, so that Take returns them with the rest. Both lists
// are then empty for the next call.
std::vector<std::string> THeadlessWidgetSet::TakeFaults() {
  if (!FAnswers.empty()) FFaults.Add(std::to_string(FAnswers.size()) + " scripted dialog answer(s) were not used");
  FAnswers.clear();
  MenuSide.DropUnusedAnswers();
  return FFaults.Take();
}

// Fires timers one by one in order of due time, with the clock at each one's due time. From 0,
// Advance(100) fires a 30 ms timer at 30, 60 and 90 and ends at 100. Timers started by handlers
// take part if due in time.
void THeadlessWidgetSet::Advance(int64_t Ms) {
  int64_t Target = FNow + Ms;
  while (FireNextTimer(Target)) {
  }
  FNow = Target;
}

bool THeadlessWidgetSet::FireNextTimer(int64_t Limit) {
  auto Next = FTimers.end();
  for (auto It = FTimers.begin(); It != FTimers.end(); ++It)
    if (It->second.Due <= Limit && (Next == FTimers.end() || It->second.Due < Next->second.Due)) Next = It;
  if (Next == FTimers.end()) return false;
  // An overdue timer leaves the clock where it is rather than turning it back.
  FNow = std::max(FNow, Next->second.Due);
  // Rescheduled before the handler runs, since the handler may erase this entry. Counting from the
  // due time keeps the period free of drift.
  Next->second.Due += Next->second.Interval;
  // A copy: the handler may stop this timer or others.
  std::function<void()> OnTimer = Next->second.OnTimer;
  OnTimer();
  return true;
}

// Handles one kind of event per call, in this order: a pending wake-up, descriptors that are ready
// now, the earliest timer, and only then a real wait. With a timer present it never blocks, as the
// clock jumps to the due time.
void THeadlessWidgetSet::AppWaitMessage() {
  {
    std::lock_guard<std::mutex> Lock(FWakeLock);
    if (FWoken) {
      FWoken = false;
      return;
    }
  }
  if (ServeHandles(0)) return;
  if (!FTimers.empty()) {
    int64_t Due = FTimers.begin()->second.Due;
    for (const auto& T : FTimers) Due = std::min(Due, T.second.Due);
    // The limit is at least the earliest due time, so one timer is sure to fire, even an overdue
    // one.
    FireNextTimer(std::max(Due, FNow));
    return;
  }
  // A watched descriptor or another thread can end this wait; a generous bound keeps a faulty
  // test from hanging.
  if (!FWatches.empty()) {
    if (ServeHandles(20000)) return;
    FFaults.Add("The event loop waits for an event that never comes");
    if (Application) Application->Terminate();
    return;
  }
  std::unique_lock<std::mutex> Lock(FWakeLock);
  // The predicate covers spurious wake-ups and a wake-up that came just before the wait.
  if (!FWakeSignal.wait_for(Lock, std::chrono::seconds(20), [this] { return FWoken; })) {
    FFaults.Add("The event loop waits for an event that never comes");
    if (Application) Application->Terminate();
  }
  FWoken = false;
}

// May be called from another thread. The flag is kept until the loop reads it, so an early wake-up
// is not lost; several in a row count as one.
void THeadlessWidgetSet::AppWakeup() {
  {
    std::lock_guard<std::mutex> Lock(FWakeLock);
    FWoken = true;
  }
  FWakeSignal.notify_all();
}

std::unique_ptr<TWSTimer> THeadlessWidgetSet::CreateTimer(uint32_t IntervalMs, std::function<void()> OnTimer) {
  int Id = ++FLastTimerId;
  int64_t Interval = std::max<int64_t>(IntervalMs, 1);  // a zero interval would never let time pass
  FTimers[Id] = {Interval, FNow + Interval, std::move(OnTimer)};
  return std::make_unique<THeadlessTimer>(*this, Id);
}

void THeadlessWidgetSet::AnswerDialog(TModalResult Result) { FAnswers.push_back(Result); }

// The dialog is logged first, then answered from the queue. Without an answer it is a fault and
// closes as the buttons allow, so the program can go on.
TModalResult THeadlessWidgetSet::PromptUser(const TMsgDlgParams& Params) {
  FDialogs.push_back(Params);
  if (FAnswers.empty()) {
    FFaults.Add("Unscripted dialog " + DialogText(Params));
    return MsgDlgCloseResult(Params.Buttons);
  }
  TModalResult Answer = FAnswers.front();
  FAnswers.pop_front();
  bool Offered = false;
  for (int B = 0; B <= LastMsgDlgBtn; ++B)
    Offered = Offered || (Params.Buttons.Contains(TMsgDlgBtn(B)) && MsgDlgButtonResult(TMsgDlgBtn(B)) == Answer);
  // An answer the dialog does not offer is still returned; the fault makes the test fail.
  if (!Offered) FFaults.Add("Answer " + std::to_string(Answer) + " is not a button of dialog " + DialogText(Params));
  return Answer;
}

TFontHandle THeadlessWidgetSet::CreateFontIndirect(const TLogFont& LogFont, const std::string& LongName) {
  auto Font = std::make_shared<THeadlessFont>(LogFont, LongName);
  // Matters only for fonts with lfHeight 0: a TextScale of 150 gives 24. Fonts made earlier keep
  // their height.
  Font->DefaultHeight = MulDiv(16, TextScale, 100);
  return Font;
}

// Fixed colours, so results do not depend on a desktop theme; any colour not listed gives black.
TColor THeadlessWidgetSet::SysColorToRGB(TColor SysColor) {
  switch (SysColor) {
    case clWindow: return clWhite;
    case clHighlight: return clNavy;
    case clHighlightText: return clWhite;
    case clBtnFace: return clSilver;
    case clBtnShadow: return clGray;
    case clGrayText: return clGray;
    case clBtnHighlight: return clWhite;
    case clInfoBk: return RGBToColor(255, 255, 225);
    default: return clBlack;
  }
}

namespace {

TClipboardBlock BlockOf(const char* Data, uint64_t Size) {
  TClipboardBlock Block;
  Block.Size = Size;
  // One byte more, so an empty block still has memory of its own.
  Block.Data.reset(static_cast<char*>(std::malloc(Size + 1)));
  if (!Block.Data) throw std::bad_alloc();
  // Skipped for size 0, where Data may be null, which memcpy does not allow.
  if (Size) std::memcpy(Block.Data.get(), Data, Size);
  return Block;
}

}  // namespace

// Returns the first match, or null. The pointer leads into the clipboard's own list, so it must
// not be kept across a call that replaces the contents.
const THeadlessWidgetSet::TClipboardOffer* THeadlessWidgetSet::FindOffer(TClipboardType Type,
                                                                        const TClipboardFormat& Format) const {
  for (const TClipboardOffer& Offer : FClipboard[Type])
    if (Offer.Format == Format) return &Offer;
  return nullptr;
}

std::optional<std::string> THeadlessWidgetSet::ClipboardGetText(TClipboardType Type) {
  const TClipboardOffer* Offer = FindOffer(Type, CF_PREFTEXT);
  // An offer without data yields none, whereas empty text yields an empty string.
  if (!Offer || !Offer->Block) return std::nullopt;
  return std::string(Offer->Block->Data.get(), Offer->Block->Size);
}

void THeadlessWidgetSet::ClipboardSetText(TClipboardType Type, const std::string& Text) {
  ClipboardSetBlock(Type, CF_PREFTEXT, BlockOf(Text.data(), Text.size()));
}

// Looks at the format alone, so it is true even for an offer without data, where ClipboardGetText
// returns none.
bool THeadlessWidgetSet::ClipboardHasText(TClipboardType Type) { return FindOffer(Type, CF_PREFTEXT) != nullptr; }

std::vector<TClipboardFormat> THeadlessWidgetSet::ClipboardFormats(TClipboardType Type) {
  std::vector<TClipboardFormat> Formats;
  for (const TClipboardOffer& Offer : FClipboard[Type]) Formats.push_back(Offer.Format);
  return Formats;
}

// Replaces everything held for this Type, leaving one format; the other clipboard types are
// unaffected.
void THeadlessWidgetSet::ClipboardSetBlock(TClipboardType Type, const TClipboardFormat& Format, TClipboardBlock Block) {
  FClipboard[Type].clear();
  FClipboard[Type].push_back({Format, std::move(Block)});
}

void THeadlessWidgetSet::OfferClipboard(TClipboardType Type,
                                        const std::vector<std::pair<TClipboardFormat, std::optional<std::string>>>& Offers) {
  FClipboard[Type].clear();
  for (const auto& [Format, Data] : Offers)
    FClipboard[Type].push_back({Format, Data ? std::optional(BlockOf(Data->data(), Data->size())) : std::nullopt});
}

// Hands out a copy, so the caller's block stays valid after the clipboard changes.
std::optional<TClipboardBlock> THeadlessWidgetSet::ClipboardGetBlock(TClipboardType Type, const TClipboardFormat& Format) {
  const TClipboardOffer* Offer = FindOffer(Type, Format);
  if (!Offer || !Offer->Block) return std::nullopt;
  return BlockOf(Offer->Block->Data.get(), Offer->Block->Size);
}

std::unique_ptr<TWSPrinter> THeadlessWidgetSet::CreatePrinter() {
  auto Device = std::make_unique<THeadlessPrinter>();
  // The caller owns the printer; this plain pointer only lets tests reach it.
  FPrinterDevice = Device.get();
  return Device;
}

THeadlessPrinter& THeadlessWidgetSet::PrinterDevice() {
  // Called first so that the printer exists before the pointer set by CreatePrinter is read.
  Printer();
  return *FPrinterDevice;
}
