// A main window on the headless widget set, with a private directory of files for it to open.
#pragma once

#include "app/FileMemo.h"
#include "app/TabTextForm.h"
#include "headless/HeadlessTest.h"
#include "headless/ScopedEnv.h"
#include "headless/ScratchDir.h"
#include "platform/ComCtrls.h"
#include "platform/Menus.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

class MainWindowTest : public HeadlessTest {
protected:
  MainWindowTest() : SavedDir(std::filesystem::current_path()) {
    Form = App.CreateForm<TTabbedMainText>();
    Form->Show();
  }
  // Tests may enter the directory; it is left before it goes. The window goes while $HOME is
  // still the scratch directory.
  ~MainWindowTest() override {
    if (Form) CloseWindow();
    std::filesystem::current_path(SavedDir);
  }
  // Frees the window as the program's end does: it writes its recent files.
  void CloseWindow() {
    delete Form;
    Form = nullptr;
  }

  std::string Path(const std::string& Name) const { return Dir + "/" + Name; }
  std::string Write(const std::string& Name, const std::string& Content) const {
    std::ofstream(Path(Name), std::ios::binary) << Content;
    return Path(Name);
  }
  std::string Read(const std::string& Name) const {
    std::ifstream In(Path(Name), std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
  }

  TPageControl& Pages() const { return *Form->PageControl; }
  int32_t TabCount() const { return Pages().PageCount(); }
  // The tab captions, left to right, separated by blanks.
  std::string Captions() const {
    std::string S;
    for (int32_t I = 0; I < TabCount(); ++I) S += (I ? " " : "") + Pages().Pages(I)->Caption();
    return S;
  }
  TFileMemo& Memo(int32_t Index) const { return *Form->MemoOf(Pages().Pages(Index)); }
  TFileMemo& Active() const { return *Form->ActiveMemo(); }
  TMenuItem& Item(const std::string& Name) const { return dynamic_cast<TMenuItem&>(*Form->FindComponent(Name)); }
  // Opens a file of the directory that must exist; its tab becomes active.
  TFileMemo& Open(const std::string& Name) {
    EXPECT_TRUE(Form->LoadFile(Path(Name), nullptr));
    return Active();
  }
  // The status bar's message panel.
  std::string Message() const { return Form->StatusBar->Panels()[4].Text(); }
  // What the window shows while a long command runs, as the first event it handles sees it.
  struct TBusyView {
    std::string Status;
    bool ControlsEnabled = true;
  };
  // Makes the first event handled from now on note View and press Escape.
  void EscapeWhenBusy(TBusyView& View) {
    App.QueueAsyncCall([this, &View] {
      View.Status = Message();
      View.ControlsEnabled = Form->PageControl->Enabled() || Item("FileItem").Enabled();
      EXPECT_TRUE(WS.KeyDown(*Form, VK_ESCAPE));
    });
  }
  // A change to the text, as typing makes one.
  static void Edit(TFileMemo& M, const std::string& Line = "edit") { M.Lines().Add(Line); }
  // The texts of the message boxes shown since the test began.
  std::vector<std::string> Questions() const {
    std::vector<std::string> Q;
    for (const auto& D : WS.Dialogs()) Q.push_back(D.Msg);
    return Q;
  }

  std::filesystem::path SavedDir;
  ScratchDir Scratch;
  std::string Dir = Scratch.Dir();
  // The window keeps its recent files in $HOME.
  ScopedEnv Home{"HOME", Dir};
  TTabbedMainText* Form = nullptr;
};
