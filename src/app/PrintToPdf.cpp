// Printing a file to PDF from the command line, with no window shown.
#include "app/PrintToPdf.h"

#include "app/DocumentPrint.h"
#include "app/FileMemo.h"
#include "base/Exceptions.h"
#include "platform/Application.h"
#include "platform/Forms.h"
#include "platform/Printers.h"
#include "printing/TextPrintPreview.h"
#include "text/DeTabStringList.h"

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

namespace {

// Loads a file into a document that no window shows and prints it to a PDF through a print
// preview. ParseRequest checks all arguments before anything is loaded; PrintToPdf then loads,
// applies the layout settings, names the output and prints, in that order. TPrintOnlyHost stands
// in for the window and answers the document with a refusal or with nothing. Failures rise as
// exceptions to PrintToPdf, which turns them into a message and exit status 1.
constexpr const char* Usage = "Usage: quillpad --print-to-pdf OUT.pdf [--columns N] [--no-wrap] FILE";

// A document with no window around it: it only loads.
class TPrintOnlyHost : public TDocumentHost {
public:
  bool KeepBackup() const override { return false; }
  std::unique_ptr<TLoadTicket> BeginLoad(TFileMemo&, const std::string&) override {
    struct TTicket : TLoadTicket {
      void Progress(int64_t, int64_t) override {}
    };
    return std::make_unique<TTicket>();
  }
  bool CaptionTaken(const std::string&) const override { return false; }
  TFileMemo* DocumentWithFileName(const std::string&, const TFileMemo*) const override { return nullptr; }
  bool AskSaveName(const TFileMemo&, std::string&) override { return false; }
  void DocumentRenamed(TFileMemo&) override {}
  void CloseDocument(TFileMemo&) override {}
};

struct TPrintRequest {
  std::string Output;
  std::string File;
  int32_t Columns = 1;
  bool Wrap = true;
};

TPrintRequest ParseRequest(const std::vector<std::string>& Args) {
  TPrintRequest R;
  if (Args.size() < 2) throw EReportException(Usage);
  R.Output = Args[0];
  for (size_t I = 1; I < Args.size(); ++I) {
    const std::string& A = Args[I];
    if (A == "--columns" && I + 1 < Args.size()) {
      char* End = nullptr;
      long N = std::strtol(Args[++I].c_str(), &End, 10);
      // In "3x" the parse stops at "x", so *End is not zero. An empty argument gives 0 and an
      // overflowing one LONG_MAX, both outside the range.
      if (*End || N < 1 || N > 10) throw EReportException("The number of columns must be 1 to 10");
      R.Columns = static_cast<int32_t>(N);
    } else if (A == "--no-wrap") {
      R.Wrap = false;
    } else if (R.File.empty() && !A.empty()) {
      R.File = A;
    } else {
      // Reached by an empty argument or by a second file name.
      throw EReportException(Usage);
    }
  }
  if (R.File.empty() || R.Output.empty()) throw EReportException(Usage);
  return R;
}

}  // namespace

int PrintToPdf(const std::vector<std::string>& Args) {
  try {
    TPrintRequest R = ParseRequest(Args);
    // Declared before Owner, so that it outlives the document Owner deletes.
    TPrintOnlyHost Host;
    // Never shown: it only owns the document.
    TCustomForm Owner(nullptr);
    auto* Memo = new TFileMemo(&Owner, Host);
    Memo->LoadFile(R.File, false);
    Memo->SetFileName(R.File);
    TDeTabStringList Lines(nullptr);
    std::unique_ptr<TTextPrintPreview> Preview(MakeDocumentPrintPreview(nullptr));
    Preview->SetColumns(R.Columns);
    Preview->SetWrap(R.Wrap);
    // Declared after the preview, the lines and the document it is given, so it ends before them,
    // and after the printing.
    TPrintDocumentScope Scope(*Preview, Lines, *Memo);
    Printer().SetOutputFile(R.Output);
    Preview->PrintPages(TPrintDialogParams{});
    return 0;
  } catch (const std::exception& E) {
    std::fprintf(stderr, "quillpad: %s\n", E.what());
    return 1;
  }
}
