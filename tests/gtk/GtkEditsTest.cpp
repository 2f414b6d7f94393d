// Tests of edits, memos and combo boxes on the GTK widget set: typing reaches the native entry after the form's shortcuts.
#include "GtkTest.h"
#include "gtk/support/GtkTestInput.h"
#include "platform/Application.h"
#include "platform/ExActn.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"
#include "platform/gtk/GtkControls.h"
#include "platform/gtk/GtkWidgetSet.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <string>

namespace {

class GtkEdits : public GtkTest {
protected:
  GtkEdits() {
    Form = App.CreateForm<TCustomForm>();
    Form->SetBounds(0, 0, 300, 120);
    Edit = new TEdit(Form);
    Edit->SetParent(Form);
    Combo = new TComboBox(Form);
    Combo->SetBounds(0, 50, 150, 30);
    Combo->SetParent(Form);
    auto* List = new TActionList(Form);
    (new TExSelectAll(Form))->SetActionList(List);
    Form->Show();
  }
  ~GtkEdits() override {
    delete Form;
  }
  // Focuses Entry in the active window and types Text, a key per character.
  void TypeInto(TCustomTextEntry& Entry, const std::u32string& Text) {
    Entry.SetFocus();
    GtkSendWindowFocus(*Form, true);
    ASSERT_TRUE(PumpUntil([&] { return Entry.Focused(); }));
    for (char32_t C : Text) GtkSendKey(*Form, C);
    Gtk.AppProcessMessages();
  }

  TCustomForm* Form;
  TEdit* Edit;
  TComboBox* Combo;
};

TEST_F(GtkEdits, KeysTypeIntoTheEntryOnceTheFormsShortcutsPassedThem) {
  int Changes = 0;
  Edit->OnChange = [&](TObject*) { ++Changes; };
  ASSERT_TRUE(PumpUntil([&] { return GtkRealized(*Edit); }));
  TypeInto(*Edit, U"abc");
  EXPECT_EQ(Edit->Text(), "abc");
  EXPECT_EQ(Edit->SelStart(), 3);
  EXPECT_EQ(Changes, 3);
  GtkSendKey(*Form, U'a', {ssCtrl});  // the form's Select All
  EXPECT_EQ(Edit->SelLength(), 3);
  GtkSendKey(*Form, U'é');
  Gtk.AppProcessMessages();
  EXPECT_EQ(Edit->Text(), "é");
  Changes = 0;
  Edit->SetText("set");
  EXPECT_EQ(Changes, 1);  // the program's change once, not GTK's delete and insert
  EXPECT_EQ(Edit->Text(), "set");
}

TEST_F(GtkEdits, AComboBoxWithItemsTakesTypedTextWhereTheProgramLeftTheCaret) {
  Combo->Items().Add("first");
  ASSERT_TRUE(PumpUntil([&] { return GtkRealized(*Combo); }));
  TypeInto(*Combo, U"xy");
  EXPECT_EQ(Combo->Text(), "xy");
  Combo->SelectAll();
  Combo->SetSelText("z");
  TypeInto(*Combo, U"w");
  EXPECT_EQ(Combo->Text(), "zw");
}

TEST_F(GtkEdits, AMemoTakesTypingAndLineBreaksButLeavesEnterToTheForm) {
  auto* Memo = new TMemo(Form);
  Memo->SetBounds(160, 0, 130, 60);
  Memo->SetParent(Form);
  ASSERT_TRUE(PumpUntil([&] { return GtkRealized(*Memo); }));
  TypeInto(*Memo, U"ab");
  GtkSendKey(*Form, 0, {}, GDK_KEY_Return);
  Gtk.AppProcessMessages();
  EXPECT_EQ(Memo->Text(), "ab");
  Memo->SetSelText("\nc");
  TypeInto(*Memo, U"d");
  EXPECT_EQ(Memo->Text(), "ab\ncd");
  EXPECT_EQ(Memo->SelStart(), 5);
  // Bytes that are not UTF-8 show with a stand-in in the view and stay as they were here.
  Memo->SetText(std::string("x\xff" "y"));
  Gtk.AppProcessMessages();
  EXPECT_EQ(Memo->Text(), std::string("x\xff" "y"));
}

}  // namespace

namespace {

TEST_F(GtkEdits, AlignmentAndWheelReachTheNativeEntry) {
  ASSERT_TRUE(PumpUntil([&] { return GtkRealized(*Edit); }));
  GtkWidget* Entry = GtkCore(Edit->Handle()).Outer();
  Edit->SetAlignment(taRightJustify);
  EXPECT_FLOAT_EQ(gtk_entry_get_alignment(GTK_ENTRY(Entry)), 1.0f);

  int32_t Delta = 0;
  Edit->OnMouseWheel = [&](TObject*, TShiftState, int32_t WheelDelta, TPoint, bool& Handled) {
    Delta = WheelDelta;
    Handled = true;
  };
  GdkEvent* Scroll = gdk_event_new(GDK_SCROLL);
  Scroll->scroll.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(Entry)));
  Scroll->scroll.direction = GDK_SCROLL_DOWN;
  gtk_widget_event(Entry, Scroll);
  gdk_event_free(Scroll);
  EXPECT_EQ(Delta, -120);
}

}  // namespace
