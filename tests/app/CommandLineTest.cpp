// Tests of the command-line grammar and of choosing the Open dialog's file type from an extension.
#include "app/CommandLine.h"

#include "platform/FileDialogs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

const char* const EditorFilter =
    "Text Files (*.txt)|*.txt|Data Files (*.dat)|*.dat|Observations (*.obs, *.lin)|*.obs;*.lin|Fit Files "
    "(*.fit)|*.fit|Population File (*.pop)|*.pop|All Files (*.*)|*.*;*";

TEST(CommandLine, GrammarTellsExtensionsDirectoryAndFilesApart) {
  using TArgs = std::vector<std::string>;
  struct TCase {
    TArgs Args;
    std::optional<std::string> DefaultExt;
    std::optional<std::string> Directory;
    TArgs Files;
  };
  const TCase Cases[] = {
      {{}, {}, {}, {}},
      {{".dat"}, ".dat", {}, {}},
      {{".dat", "a.txt", "b.txt"}, ".dat", {}, {}},  // the rest of the line is ignored
      {{"./x"}, {}, {}, {"./x"}},                    // a leading dot with a slash is a path
      {{"../x", ".y"}, {}, {}, {"../x", ".y"}},
      {{"--cd", "/tmp", "a.txt", "b.txt"}, {}, "/tmp", {"a.txt", "b.txt"}},
      {{"--cd", "/tmp"}, {}, "/tmp", {}},
      {{"--cd"}, {}, {}, {}},
      {{"a.txt", "--cd", "/tmp"}, {}, {}, {"a.txt", "--cd", "/tmp"}},
      {{"--CD", "x"}, {}, {}, {"--CD", "x"}},
  };
  for (const auto& C : Cases) {
    std::string Trace;
    for (const auto& A : C.Args) Trace += "'" + A + "' ";
    SCOPED_TRACE(Trace);
    TCommandLine L = ParseCommandLine(C.Args);
    EXPECT_EQ(L.DefaultExt, C.DefaultExt);
    EXPECT_EQ(L.Directory, C.Directory);
    EXPECT_EQ(L.Files, C.Files);
  }
}

TEST(CommandLine, RunTakesTheNextArgumentWholeAndDashStaysAFile) {
  using TArgs = std::vector<std::string>;
  TCommandLine L = ParseCommandLine({"a.txt", "--run", "ls -l | sort", "-", "--run", "--run", "--run"});
  EXPECT_EQ(L.Files, (TArgs{"a.txt", "-"}));
  // "--run" as the last argument runs nothing, which is reported when it is carried out.
  EXPECT_EQ(L.Commands, (TArgs{"ls -l | sort", "--run", ""}));
}

TEST(CommandLine, DefaultExtensionSelectsTheFilterWhoseDescriptionListsIt) {
  struct TCase {
    const char* Ext;
    int32_t FilterIndex;
    const char* DefaultExt;
  };
  const TCase Cases[] = {
      {".txt", 1, "txt"}, {".dat", 2, "dat"}, {"dat", 2, "dat"}, {".DAT", 2, "DAT"}, {".fit", 4, "fit"},
      {".pop", 5, "pop"},
      // "*.obs, *.lin" is one piece: commas do not split it.
      {".obs", 6, ""}, {".lin", 6, ""}, {".xyz", 6, ""},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Ext);
    TOpenDialog Dialog(nullptr);
    Dialog.SetFilter(EditorFilter);
    Dialog.SetDefaultExt("old");
    SetDefaultExt(Dialog, C.Ext);
    EXPECT_EQ(Dialog.FilterIndex(), C.FilterIndex);
    EXPECT_EQ(Dialog.DefaultExt(), C.DefaultExt);
  }
}

TEST(CommandLine, EmptyExtensionChangesNothing) {
  TOpenDialog Dialog(nullptr);
  Dialog.SetFilter(EditorFilter);
  Dialog.SetFilterIndex(3);
  Dialog.SetDefaultExt("obs");
  SetDefaultExt(Dialog, "");
  EXPECT_EQ(Dialog.FilterIndex(), 3);
  EXPECT_EQ(Dialog.DefaultExt(), "obs");
}

}  // namespace
