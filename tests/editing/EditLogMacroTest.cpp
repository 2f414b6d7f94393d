// Keystroke macros: what a recording holds, replaying it in another editor, playback that does
// not recurse, and a playback that fails partway.
#include "base/Exceptions.h"
#include "base/SysUtils.h"
#include "editing/EditFixture.h"
#include "platform/Clipboard.h"
#include "platform/Published.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Records keystrokes and operations in one editor and plays them back there or in a second one on
// the same form. S-F12 switches recording on and off and F12 plays; the result lands in the global
// ::EditLogMacro, which both editors share unless one is given its own. That global outlives a
// test, so it is reset before and after each. The fixture class has the same name, hence the
// leading colons. Use() picks the editor that the inherited helpers act on, and MacroBytes() shows
// the shared macro for comparison.
class EditLogMacro : public EditFixture {
protected:
  EditLogMacro() : First(Log), Second(new TEditLog(Form)) {
    ::EditLogMacro.reset();
    Second->SetParent(Form);
    Second->SetBevelOuter(bvNone);
    Second->SetScrollBars(ssNone);
    Second->SetBounds(0, 200, 164, 162);
    Second->SetFixedFont(First->FixedFont());
    WS.PaintRect(*Second, {0, 0, Second->Width(), Second->Height()});
  }
  ~EditLogMacro() override { ::EditLogMacro.reset(); }

  // Load, State and Play then work on E.
  void Use(TEditLog* E) {
    // Both steps are needed: Log decides which editor State and Load refer to, the focus which one
    // receives the keys.
    Log = E;
    E->SetFocus();
  }
  // The shared macro as hex bytes, a space between records and their data.
  static std::string MacroBytes() {
    // Keeps a macro that does not exist apart from an empty one, which gives "".
    if (!::EditLogMacro) return "none";
    std::string Out;
    const char* P = ::EditLogMacro->Memory();
    for (int64_t I = 0; I < ::EditLogMacro->GetSize(); ++I) {
      if (I > 0 && I % 4 == 0) Out += ' ';
      // Without the cast a byte such as c3 could be a negative char and print as ffffffc3.
      Out += Format("%02x", static_cast<unsigned char>(P[I]));
    }
    return Out;
  }

  TEditLog* First;
  TEditLog* Second;
};

TEST_F(EditLogMacro, KeysCharactersAndOperationsAreRecordedAsTheirRecords) {
  struct TCase {
    const char* Name;
    std::function<void()> Do;
    const char* Bytes;
  };
  // A record is four bytes, low byte first: a key, character or operation code, then a word
  // holding the shift bits or the kind. Shift is 1, Alt 2 and Ctrl 4, so A-S-Left ends in 0300 and
  // C-S-b in 0500. Stepping by -2 writes code 0 and then the amount as feffffff.
  const TCase Cases[] = {
      {"typed characters, one record per byte", [this] { Play("a é"); }, "61007700 c3007700 a9007700"},
      {"keys with their shift state bits",
       [this] { Play("BackSpace A-S-Left C-S-b S-F11"); }, "08000000 25000300 42000500 7a000100"},
      {"an unhandled key is not recorded", [this] { Play("C-Return F1"); }, ""},
      {"a key records only itself, not the operations it runs", [this] { Play("S-Insert Delete"); },
       "2d000100 2e000000"},
      {"control characters record the operations they run", [this] { Play("C-a C-c C-b C-q"); },
       "08005f00 03005f00 09005f00 0b005f00"},
      {"menu commands record their codes and data",
       [this] {
         Log->IncrementNumberAtCursor(-2);
         Log->RemoveTabs();
         Log->ClearSelection();
         Log->DeleteNext();
       },
       "00005f00 feffffff 0c005f00 04005f00 07005f00"},
      {"owner-defined values", [this] { Log->AddToRecord(200); }, "c8007f00"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Load("a|b\n");
    Play("S-F12");
    ASSERT_TRUE(Log->Recording());
    C.Do();
    Play("S-F12");
    EXPECT_FALSE(Log->Recording());
    EXPECT_EQ(MacroBytes(), C.Bytes) << "the switching key itself is never recorded";
  }
}

TEST_F(EditLogMacro, AMacroRecordedInOneEditorReplaysInAnother) {
  struct TCase {
    const char* Name;
    std::function<void()> Record;
    const char* SecondBefore;
    const char* SecondAfter;
  };
  // The recording editor holds "ab", without a number or a tab, yet stepping and tab removal must
  // replay: the operation is recorded, not its effect.
  const TCase Cases[] = {
      {"typing and BackSpace", [this] { Play("a b BackSpace c é"); }, "x|y\n", "xacé|y\n"},
      {"Shift+Insert replays the key", [this] { Play("S-Insert"); }, "x|\n", "xZ|\n"},
      {"the Paste command replays the paste",
       [this] { Log->MethodTable()->Find("PasteFromClipboard")->Proc(*Log); }, "x|\n", "xZ|\n"},
      {"number stepping", [this] { Log->IncrementNumberAtCursor(5); }, "n 7|\n", "n12|\n"},
      {"tab removal", [this] { Log->RemoveTabs(); }, "a\t|b\n", "a       |b\n"},
      {"select all and clear", [this] { Play("C-a Delete"); }, "x|y\nz\n", "|"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Use(First);
    Load("a|b\n");
    Clipboard().SetAsText("Y");
    Play("S-F12");
    C.Record();
    Play("S-F12");
    Use(Second);
    Load(C.SecondBefore);
    // Differs from the Y present while recording, so xZ proves that playback pastes afresh instead
    // of repeating the recorded text.
    Clipboard().SetAsText("Z");
    Play("F12");
    EXPECT_EQ(State(), C.SecondAfter);
  }
}

TEST_F(EditLogMacro, F12InsideTheMacroPlayingDoesNotStartItAgain) {
  Load("|\n");
  Play("S-F12 a F12 b S-F12");
  EXPECT_EQ(State(), "ab|\n");
  Play("F12");
  // One playback adds exactly one "ab"; a nested start would insert more.
  EXPECT_EQ(State(), "abab|\n");
}

TEST_F(EditLogMacro, AnEditorWithItsOwnMacroLeavesTheSharedOneAlone) {
  Load("|\n");
  Play("S-F12 s S-F12");
  Second->SetLocalKeyMacro(true);
  Use(Second);
  Load("|\n");
  Play("S-F12 o S-F12 F12");
  EXPECT_EQ(State(), "oo|\n");
  Use(First);
  // The text is still the "s" typed while recording, so "ss" shows that the shared macro survived
  // the other editor's recording.
  Play("F12");
  EXPECT_EQ(State(), "ss|\n");
  ASSERT_NE(Second->Macro(), nullptr);
  EXPECT_EQ(Second->Macro()->GetSize(), 4);
}

TEST_F(EditLogMacro, AnErrorEndsThePlaybackAndRecordingAndPlaybackWorkAfterwards) {
  Load("|\n");
  Play("S-F12 x");
  Log->AddToRecord(1);
  Log->AddToRecord(2);
  Play("y S-F12");
  Use(Second);
  Load("|\n");
  std::string Seen;
  Second->OnPlayback = [&](TObject* Sender, uint8_t Value) {
    EXPECT_EQ(Sender, Second);
    Seen += std::to_string(Value);
    // The macro is x, 1, 2, y. Starting a recording at 1 throws out of Playback, so 2 and y are
    // never reached and only x is inserted.
    if (Value == 1) Second->SetRecording(true);
  };
  try {
    Second->Playback();
    ADD_FAILURE() << "no error";
  } catch (const Exception& E) {
    EXPECT_EQ(E.Message(), "Can't record while playing back");
  }
  EXPECT_EQ(Seen, "1") << "the rest of the macro is abandoned";
  EXPECT_EQ(State(), "x|\n");
  EXPECT_FALSE(Second->Recording());
  Second->OnPlayback = nullptr;
  Play("S-F12 z S-F12");
  EXPECT_EQ(MacroBytes(), "7a007700");
  Play("F12");
  EXPECT_EQ(State(), "xzz|\n");
}

TEST_F(EditLogMacro, StoppingTheRecordingFromInsideThePlayingMacroLetsItPlayToTheEnd) {
  Load("|\n");
  Play("S-F12");
  // Comes before q so that q is still unread when the callback stops the recording; it must then
  // come from the old macro.
  Log->AddToRecord(9);
  Play("q S-F12");
  // The stop replaces the very macro being read.
  Log->OnPlayback = [&](TObject*, uint8_t) { Log->SetRecording(false); };
  Play("S-F12 F12");
  EXPECT_EQ(State(), "qq|\n");
  EXPECT_EQ(MacroBytes(), "") << "the recording was stopped before anything was written";
}

TEST_F(EditLogMacro, SearchesWithoutMatchChangeNothingAndDamagedDataStopsThePlayback) {
  auto Int = [](int32_t V) {
    // Built from a list of chars because the zero bytes would end a C string early.
    return std::string{static_cast<char>(V), static_cast<char>(V >> 8), static_cast<char>(V >> 16),
                       static_cast<char>(V >> 24)};
  };
  std::string Search = Int(0x5F0001) + Int(1) + Int(3) + "abc";
  // The second string has length -4 and no bytes; playback must still go on to the z that follows.
  std::string Replace = Int(0x5F0002) + Int(0x21) + Int(1) + "f" + Int(-4);
  std::string Typed = Int(0x770000 + 'z');
  struct TCase {
    const char* Name;
    std::string Bytes;
    const char* Out;
    bool Fails;
  };
  // Two stray bytes where a record should begin end playback quietly, but an operation whose data
  // is missing throws. The z typed before the fault stays in the text.
  const TCase Cases[] = {
      {"a search and a replace without a match", Search + Replace + Typed, "z|\n", false},
      {"a cut-off record ends quietly", Typed + "\x01\x02", "z|\n", false},
      {"a string longer than the macro", Typed + Int(0x5F0001) + Int(0) + Int(0x7FFFFFFF) + Typed, "z|\n", true},
      {"an amount cut off", Typed + Int(0x5F0000) + "\x01", "z|\n", true},
      {"unknown operation codes are ignored", Int(0x5F000D) + Int(0x5F0100) + Typed, "z|\n", false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    Load("|\n");
    TStringStream S(C.Bytes);
    if (C.Fails)
      EXPECT_THROW(Log->PlayBackStream(&S), EReadError);
    else
      Log->PlayBackStream(&S);
    EXPECT_EQ(State(), C.Out);
  }
}

}  // namespace
