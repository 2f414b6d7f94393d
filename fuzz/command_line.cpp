// The editor's command line: its grammar, and the Open dialog's filter chosen by the extension
// it may name. The input is the arguments, separated by NUL bytes as the kernel passes them.
#include "app/CommandLine.h"
#include "app/TextCase.h"
#include "platform/FileDialogs.h"
#include "support/FuzzSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Arguments(std::string_view Input) {
  std::vector<std::string> Args;
  if (Input.empty()) return Args;
  for (size_t Start = 0;;) {
    const size_t End = std::min(Input.find('\0', Start), Input.size());
    Args.emplace_back(Input.substr(Start, End - Start));
    if (End == Input.size()) return Args;
    Start = End + 1;
  }
}

void CheckGrammar(const std::vector<std::string>& Args, const TCommandLine& C) {
  if (Args.empty()) {
    FUZZ_CHECK(!C.DefaultExt && !C.Directory && C.Files.empty());
    return;
  }
  const std::string& First = Args[0];
  if (!First.empty() && First[0] == '.' && First.find('/') == std::string::npos) {
    FUZZ_CHECK(C.DefaultExt == First && !C.Directory && C.Files.empty());
    return;
  }
  FUZZ_CHECK(!C.DefaultExt);
  const bool Cd = First == "--cd";
  FUZZ_CHECK(C.Directory.has_value() == (Cd && Args.size() > 1));
  if (C.Directory) FUZZ_CHECK(*C.Directory == Args[1]);
  const size_t Skip = Cd ? std::min<size_t>(2, Args.size()) : 0;
  FUZZ_CHECK(C.Files == std::vector<std::string>(Args.begin() + static_cast<std::ptrdiff_t>(Skip), Args.end()));
}

// The extension picks the first filter whose description lists it as its own piece; otherwise
// the last filter, with no default extension.
void CheckDefaultExt(const std::string& Ext) {
  TOpenDialog Dialog(nullptr);
  Dialog.SetFilter("Text (*.txt)|*.txt|Lists (*.obs, *.lin)|*.obs;*.lin|Data (*.DAT;*.csv)|*.dat;*.csv|All (*.*)|*");
  SetDefaultExt(Dialog, Ext);
  if (Ext.empty()) return;
  const std::string Dotted = Ext[0] == '.' ? Ext : "." + Ext;
  const std::string Lower = LowerCase(Dotted);
  const int32_t Expected = Lower == ".txt" ? 1 : Lower == ".dat" || Lower == ".csv" ? 3 : Lower == ".*" ? 4 : 0;
  if (Expected > 0) {
    FUZZ_CHECK(Dialog.FilterIndex() == Expected);
    FUZZ_CHECK(Dialog.DefaultExt() == Dotted.substr(1));
  } else {
    FUZZ_CHECK(Dialog.FilterIndex() == 4);
    FUZZ_CHECK(Dialog.DefaultExt().empty());
  }
}

// Any filter text: the chosen position is one of its parenthesised groups.
void CheckAnyFilter(const std::string& Filter, const std::string& Ext) {
  TOpenDialog Dialog(nullptr);
  Dialog.SetFilter(Filter);
  Dialog.SetFilterIndex(-7);
  SetDefaultExt(Dialog, Ext);
  if (Ext.empty()) return;
  FUZZ_CHECK(Dialog.FilterIndex() >= 0);
  FUZZ_CHECK(Dialog.FilterIndex() <= static_cast<int32_t>(std::count(Filter.begin(), Filter.end(), '(')));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  const std::vector<std::string> Args = Arguments(std::string_view(reinterpret_cast<const char*>(Data), Size));
  const TCommandLine C = ParseCommandLine(Args);
  CheckGrammar(Args, C);
  if (C.DefaultExt) {
    CheckDefaultExt(*C.DefaultExt);
    if (Args.size() > 1) CheckAnyFilter(Args[1], *C.DefaultExt);
  }
  // The extension may also come without its dot, from the last extension a user chose.
  if (!Args.empty()) CheckDefaultExt(Args.back());
  return 0;
}
