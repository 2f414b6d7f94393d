// The clipboard and the primary selection of the GTK widget set: blocks served without copying,
// and reads that wait for the owner's answer with a time-out.
#include "platform/gtk/GtkWidgetSet.h"
#include "platform/gtk/GtkWrappers.h"

#include <gdk/gdkx.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <vector>

namespace {

// How long an owner may take to answer before the read gives up; an owner that has listed its
// formats is alive, and gets longer for data, which may be hundreds of megabytes.
constexpr gint64 AnswerTimeoutUs = 3 * G_USEC_PER_SEC;
constexpr gint64 DataTimeoutUs = 15 * G_USEC_PER_SEC;

GdkAtom SelectionOf(TClipboardType Type) {
  return Type == ctPrimarySelection ? GDK_SELECTION_PRIMARY : GDK_SELECTION_CLIPBOARD;
}

GtkClipboard* ClipboardOf(TClipboardType Type) { return gtk_clipboard_get(SelectionOf(Type)); }

GdkAtom Atom(const char* Name) { return gdk_atom_intern_static_string(Name); }

// Text targets whose bytes are UTF-8 as they stand.
bool IsUtf8Target(GdkAtom Target) {
  return Target == Atom("UTF8_STRING") || Target == Atom("text/plain;charset=utf-8");
}

TClipboardBlock AllocateBlock(size_t Size) {
  TClipboardBlock Block;
  // One byte more, so that an empty block has memory too.
  Block.Data.reset(static_cast<char*>(std::malloc(Size + 1)));
  if (!Block.Data) throw std::bad_alloc();
  Block.Size = Size;
  return Block;
}

TClipboardBlock CopyBlock(const void* Data, size_t Size) {
  TClipboardBlock Block = AllocateBlock(Size);
  if (Size) std::memcpy(Block.Data.get(), Data, Size);
  return Block;
}

TClipboardBlock Latin1ToUtf8(const guchar* Data, size_t Size) {
  size_t High = 0;
  for (size_t I = 0; I < Size; ++I) High += Data[I] >= 0x80;
  TClipboardBlock Block = AllocateBlock(Size + High);
  char* Out = Block.Data.get();
  for (size_t I = 0; I < Size; ++I) {
    if (Data[I] < 0x80) {
      *Out++ = static_cast<char>(Data[I]);
    } else {
      *Out++ = static_cast<char>(0xC0 | (Data[I] >> 6));
      *Out++ = static_cast<char>(0x80 | (Data[I] & 0x3F));
    }
  }
  return Block;
}

// A block the clipboard serves until another owner takes it.
struct TServedBlock {
  TClipboardBlock Block;
  bool Text;
};

void ServeBlock(GtkClipboard*, GtkSelectionData* Selection, guint, gpointer Data) {
  auto* Served = static_cast<TServedBlock*>(Data);
  // One transfer carries at most G_MAXINT bytes; a larger block is refused.
  if (Served->Block.Size > static_cast<uint64_t>(G_MAXINT)) return;
  const char* Bytes = Served->Block.Data ? Served->Block.Data.get() : "";
  auto Length = static_cast<gint>(Served->Block.Size);
  GdkAtom Target = gtk_selection_data_get_target(Selection);
  if (!Served->Text || IsUtf8Target(Target))
    gtk_selection_data_set(Selection, Target, 8, reinterpret_cast<const guchar*>(Bytes), Length);
  else
    gtk_selection_data_set_text(Selection, Bytes, Length);
}

void ForgetBlock(GtkClipboard*, gpointer Data) { delete static_cast<TServedBlock*>(Data); }

// What GTK's answer callback reaches. The answer may come after the reader gave up, so the
// reader's handler lives here and is dropped when the reader leaves.
struct TAnswer {
  bool Arrived = false;
  std::function<void(GtkSelectionData*)> Take;
  // Raised by Take (out of memory, say); it must not unwind through GTK.
  std::exception_ptr Error;
};

void AnswerArrived(GtkClipboard*, GtkSelectionData* Selection, gpointer Data) {
  std::unique_ptr<std::shared_ptr<TAnswer>> Answer(static_cast<std::shared_ptr<TAnswer>*>(Data));
  try {
    if ((*Answer)->Take) (*Answer)->Take(Selection);
  } catch (...) {
    (*Answer)->Error = std::current_exception();
  }
  (*Answer)->Arrived = true;
}

// Keeps keys, clicks and window closing back while the loop runs for an answer, so that nothing
// acts in the middle of a paste; painting goes on. The held events follow afterwards, in order.
class TInputHold {
public:
  TInputHold() { gdk_event_handler_set(&TInputHold::Dispatch, this, nullptr); }
  ~TInputHold() {
    gdk_event_handler_set([](GdkEvent* Event, gpointer) { gtk_main_do_event(Event); }, nullptr, nullptr);
    for (GdkEvent* Event : FHeld) {
      gdk_event_put(Event);
      gdk_event_free(Event);
    }
  }
  TInputHold(const TInputHold&) = delete;
  TInputHold& operator=(const TInputHold&) = delete;

private:
  static void Dispatch(GdkEvent* Event, gpointer Data) {
    switch (Event->type) {
      case GDK_KEY_PRESS:
      case GDK_KEY_RELEASE:
      case GDK_BUTTON_PRESS:
      case GDK_2BUTTON_PRESS:
      case GDK_3BUTTON_PRESS:
      case GDK_BUTTON_RELEASE:
      case GDK_MOTION_NOTIFY:
      case GDK_SCROLL:
      case GDK_DELETE:
        static_cast<TInputHold*>(Data)->FHeld.push_back(gdk_event_copy(Event));
        break;
      default:
        gtk_main_do_event(Event);
    }
  }

  std::vector<GdkEvent*> FHeld;
};

// Wakes the loop at a deadline.
class TWakeUp {
public:
  explicit TWakeUp(gint64 Deadline) : FSource(g_timeout_source_new(static_cast<guint>(
                                          std::max<gint64>(Deadline - g_get_monotonic_time(), 0) / 1000 + 1))) {
    g_source_set_callback(FSource, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr, nullptr);
    g_source_attach(FSource, nullptr);
  }
  ~TWakeUp() {
    g_source_destroy(FSource);
    g_source_unref(FSource);
  }
  TWakeUp(const TWakeUp&) = delete;
  TWakeUp& operator=(const TWakeUp&) = delete;

private:
  GSource* FSource;
};

Window OwnerOf(TClipboardType Type) {
  GdkDisplay* Display = gdk_display_get_default();
  return XGetSelectionOwner(gdk_x11_display_get_xdisplay(Display),
                            gdk_x11_atom_to_xatom_for_display(Display, SelectionOf(Type)));
}

struct TReadState {
  bool Reading = false;
  // An owner that let a read time out is not asked again while it holds the selection:
  // otherwise every check for text (the menus make one at each idle moment) would freeze anew.
  Window SilentOwner[2] = {None, None};
};

TReadState& ReadState() {
  static TReadState State;
  return State;
}

// One read of the clipboard: requests share one deadline. A read started while another waits
// (from a timer, say) gets nothing, as does one from an owner known to be silent.
class TReadSession {
public:
  explicit TReadSession(TClipboardType Type) : FType(Type), FOwner(OwnerOf(Type)) {
    TReadState& State = ReadState();
    FActive = !State.Reading && FOwner != None && FOwner != State.SilentOwner[Type];
    if (!FActive) return;
    State.Reading = FHolds = true;
    FDeadline = g_get_monotonic_time() + AnswerTimeoutUs;
  }
  ~TReadSession() {
    if (FHolds) ReadState().Reading = false;
  }
  TReadSession(const TReadSession&) = delete;
  TReadSession& operator=(const TReadSession&) = delete;

  // Asks the owner for Target; Take sees the answer (its length is negative when the owner
  // refused). False when the session has ended or the owner did not answer in time.
  bool Request(GdkAtom Target, std::function<void(GtkSelectionData*)> Take) {
    if (!FActive) return false;
    auto Answer = std::make_shared<TAnswer>();
    Answer->Take = std::move(Take);
    gtk_clipboard_request_contents(ClipboardOf(FType), Target, AnswerArrived, new std::shared_ptr<TAnswer>(Answer));
    if (!Answer->Arrived) {
      TInputHold Hold;
      TWakeUp Wake(FDeadline);
      while (!Answer->Arrived && g_get_monotonic_time() < FDeadline) g_main_context_iteration(nullptr, TRUE);
    }
    if (Answer->Error) std::rethrow_exception(Answer->Error);
    if (Answer->Arrived) return true;
    Answer->Take = nullptr;
    ReadState().SilentOwner[FType] = FOwner;
    FActive = false;
    return false;
  }

  std::vector<GdkAtom> Targets() {
    std::vector<GdkAtom> Result;
    Request(Atom("TARGETS"), [&](GtkSelectionData* Selection) {
      GdkAtom* Atoms = nullptr;
      gint N = 0;
      if (!gtk_selection_data_get_targets(Selection, &Atoms, &N)) return;
      Result.assign(Atoms, Atoms + N);
      g_free(Atoms);
    });
    if (!Result.empty()) FDeadline = g_get_monotonic_time() + DataTimeoutUs;
    return Result;
  }

  // The answer for Target passed through Convert, none when the owner refused or was silent.
  std::optional<TClipboardBlock> Read(GdkAtom Target,
                                      const std::function<std::optional<TClipboardBlock>(GtkSelectionData*)>& Convert) {
    std::optional<TClipboardBlock> Result;
    Request(Target, [&](GtkSelectionData* Selection) {
      if (gtk_selection_data_get_length(Selection) >= 0) Result = Convert(Selection);
    });
    return Result;
  }

private:
  TClipboardType FType;
  Window FOwner;
  // Answers are still awaited.
  bool FActive = false;
  // This session is the one read in progress.
  bool FHolds = false;
  gint64 FDeadline = 0;
};

std::optional<TClipboardBlock> RawBytes(GtkSelectionData* Selection) {
  return CopyBlock(gtk_selection_data_get_data(Selection), static_cast<size_t>(gtk_selection_data_get_length(Selection)));
}

std::optional<TClipboardBlock> Latin1Bytes(GtkSelectionData* Selection) {
  return Latin1ToUtf8(gtk_selection_data_get_data(Selection), static_cast<size_t>(gtk_selection_data_get_length(Selection)));
}

std::optional<TClipboardBlock> ConvertedText(GtkSelectionData* Selection) {
  TGCharPtr Text(reinterpret_cast<gchar*>(gtk_selection_data_get_text(Selection)));
  if (!Text) return std::nullopt;
  return CopyBlock(Text.get(), std::strlen(Text.get()));
}

bool Offers(const std::vector<GdkAtom>& Targets, GdkAtom Target) {
  return std::find(Targets.begin(), Targets.end(), Target) != Targets.end();
}

// Text as UTF-8, from the best text target the owner offers.
std::optional<TClipboardBlock> ReadText(TReadSession& Session) {
  std::vector<GdkAtom> Targets = Session.Targets();
  // An owner that does not list its targets may still give UTF-8 text.
  if (Targets.empty() || Offers(Targets, Atom("UTF8_STRING"))) return Session.Read(Atom("UTF8_STRING"), RawBytes);
  if (Offers(Targets, Atom("text/plain;charset=utf-8"))) return Session.Read(Atom("text/plain;charset=utf-8"), RawBytes);
  if (Offers(Targets, Atom("STRING"))) return Session.Read(Atom("STRING"), Latin1Bytes);
  for (GdkAtom Target : Targets)
    if (gtk_targets_include_text(&Target, 1)) return Session.Read(Target, ConvertedText);
  return std::nullopt;
}

void SetBlock(TClipboardType Type, const TClipboardFormat& Format, TClipboardBlock Block) {
  bool Text = Format == CF_PREFTEXT;
  GtkTargetList* List = gtk_target_list_new(nullptr, 0);
  if (Text)
    gtk_target_list_add_text_targets(List, 0);
  else
    gtk_target_list_add(List, gdk_atom_intern(Format.c_str(), FALSE), 0, 0);
  gint N = 0;
  GtkTargetEntry* Table = gtk_target_table_new_from_list(List, &N);
  auto* Served = new TServedBlock{std::move(Block), Text};
  if (!gtk_clipboard_set_with_data(ClipboardOf(Type), Table, static_cast<guint>(N), ServeBlock, ForgetBlock, Served))
    delete Served;
  gtk_target_table_free(Table, N);
  gtk_target_list_unref(List);
}

}  // namespace

std::optional<TClipboardBlock> TGtkWidgetSet::ClipboardGetBlock(TClipboardType Type, const TClipboardFormat& Format) {
  TReadSession Session(Type);
  if (Format == CF_PREFTEXT) return ReadText(Session);
  return Session.Read(gdk_atom_intern(Format.c_str(), FALSE), RawBytes);
}

void TGtkWidgetSet::ClipboardSetBlock(TClipboardType Type, const TClipboardFormat& Format, TClipboardBlock Block) {
  SetBlock(Type, Format, std::move(Block));
}

std::optional<std::string> TGtkWidgetSet::ClipboardGetText(TClipboardType Type) {
  std::optional<TClipboardBlock> Block = ClipboardGetBlock(Type, CF_PREFTEXT);
  if (!Block) return std::nullopt;
  // Text ends at its first NUL.
  return std::string(Block->Data.get(), strnlen(Block->Data.get(), Block->Size));
}

void TGtkWidgetSet::ClipboardSetText(TClipboardType Type, const std::string& Text) {
  SetBlock(Type, CF_PREFTEXT, CopyBlock(Text.data(), Text.size()));
}

bool TGtkWidgetSet::ClipboardHasText(TClipboardType Type) {
  TReadSession Session(Type);
  std::vector<GdkAtom> Targets = Session.Targets();
  return !Targets.empty() && gtk_targets_include_text(Targets.data(), static_cast<gint>(Targets.size()));
}

std::vector<TClipboardFormat> TGtkWidgetSet::ClipboardFormats(TClipboardType Type) {
  TReadSession Session(Type);
  std::vector<TClipboardFormat> Formats;
  for (GdkAtom Target : Session.Targets()) {
    TGCharPtr Name(gdk_atom_name(Target));
    std::string S(Name.get());
    // Requests about the selection itself, not data.
    if (S != "TARGETS" && S != "MULTIPLE" && S != "TIMESTAMP" && S != "SAVE_TARGETS" && S != "DELETE")
      Formats.push_back(S);
  }
  return Formats;
}
