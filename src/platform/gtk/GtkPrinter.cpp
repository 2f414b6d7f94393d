// The GTK printer: pages drawn with Cairo into a PDF, written to a file or sent to the printer
// chosen in GTK's print dialog; paper and orientation from its page set-up.
#include "base/Exceptions.h"
#include "platform/Dialogs.h"
#include "platform/WSPrinters.h"
#include "platform/gtk/GtkActiveWindow.h"
#include "platform/gtk/GtkCanvas.h"
#include "platform/gtk/GtkWidgetSet.h"
#include "platform/gtk/GtkWrappers.h"

#include <cairo-pdf.h>
#include <glib/gstdio.h>
#include <gtk/gtkunixprint.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

// The job is a PDF, so dots are only a unit; fine enough that rounding never shows.
constexpr int32_t Dpi = 600;

using TCairoPtr = std::unique_ptr<cairo_t, TReleaser<cairo_destroy>>;
using TCairoSurfacePtr = std::unique_ptr<cairo_surface_t, TReleaser<cairo_surface_destroy>>;
using TGErrorPtr = std::unique_ptr<GError, TReleaser<g_error_free>>;

// Makes a print job as a PDF drawn through Cairo, in dots of 1/600 inch, so that 8.5 inches are
// 5100 dots. BeginDoc opens the file and the canvas, NewPage ends a page, and EndDoc closes the
// file and sends it unless an output file was named; Abort closes and deletes it. The dialogs fill
// the settings, page set-up and printer that these steps use. Without an output file, a printer
// must have been chosen before BeginDoc.
int32_t Dots(double Inches) { return static_cast<int32_t>(std::lround(Inches * Dpi)); }

GtkPageOrientation ToGtk(TPrinterOrientation O) {
  switch (O) {
    case poLandscape: return GTK_PAGE_ORIENTATION_LANDSCAPE;
    case poReverseLandscape: return GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE;
    case poReversePortrait: return GTK_PAGE_ORIENTATION_REVERSE_PORTRAIT;
    case poPortrait: break;
  }
  // Portrait and any value outside the enum end here.
  return GTK_PAGE_ORIENTATION_PORTRAIT;
}

TPrinterOrientation FromGtk(GtkPageOrientation O) {
  switch (O) {
    case GTK_PAGE_ORIENTATION_LANDSCAPE: return poLandscape;
    case GTK_PAGE_ORIENTATION_REVERSE_LANDSCAPE: return poReverseLandscape;
    case GTK_PAGE_ORIENTATION_REVERSE_PORTRAIT: return poReversePortrait;
    case GTK_PAGE_ORIENTATION_PORTRAIT: break;
  }
  return poPortrait;
}

gboolean CountRealPrinter(GtkPrinter* Printer, gpointer Data) {
  if (!gtk_printer_is_virtual(Printer)) ++*static_cast<int32_t*>(Data);
  // FALSE goes on to the next printer; TRUE would end the enumeration.
  return FALSE;
}

// The job's file, removed once the printing system has taken it.
void JobSent(GtkPrintJob*, gpointer Data, const GError* Error) {
  // Takes over the string EndDoc allocated, so it is freed on return. The path comes from here and
  // not from FJobFile, which may name a later job by now.
  std::unique_ptr<std::string> File(static_cast<std::string*>(Data));
  g_unlink(File->c_str());
  if (Error) MessageDlg(std::string("Printing failed: ") + Error->message, mtError, {mbOK});
}

class TGtkPrinter : public TWSPrinter {
public:
  TGtkPrinter() : FSettings(gtk_print_settings_new()), FPageSetup(gtk_page_setup_new()) {}
  ~TGtkPrinter() override { Drop(); }

  TPrinterOrientation Orientation() const override { return FromGtk(gtk_page_setup_get_orientation(FPageSetup.get())); }
  void SetOrientation(TPrinterOrientation Value) override {
    gtk_page_setup_set_orientation(FPageSetup.get(), ToGtk(Value));
  }
  TPoint Resolution() const override { return {Dpi, Dpi}; }
  TRect PhysicalRect() const override {
    // GTK's paper size already follows the orientation: Letter gives 5100 by 6600 dots upright and
    // 6600 by 5100 in landscape.
    return {0, 0, Dots(gtk_page_setup_get_paper_width(FPageSetup.get(), GTK_UNIT_INCH)),
            Dots(gtk_page_setup_get_paper_height(FPageSetup.get(), GTK_UNIT_INCH))};
  }
  TRect WorkRect() const override {
    GtkPageSetup* S = FPageSetup.get();
    TRect Sheet = PhysicalRect();
    // Measured from the sheet's corner: upright Letter with margins of 0.25 inch, 150 dots each,
    // gives 150, 150, 4950, 6450.
    return {Dots(gtk_page_setup_get_left_margin(S, GTK_UNIT_INCH)), Dots(gtk_page_setup_get_top_margin(S, GTK_UNIT_INCH)),
            Sheet.Right - Dots(gtk_page_setup_get_right_margin(S, GTK_UNIT_INCH)),
            Sheet.Bottom - Dots(gtk_page_setup_get_bottom_margin(S, GTK_UNIT_INCH))};
  }
  int32_t PrinterCount() override {
    int32_t Count = 0;
    // TRUE waits until the enumeration is over, so Count is complete and no callback uses its
    // address after the return.
    gtk_enumerate_printers(CountRealPrinter, &Count, nullptr, TRUE);
    return Count;
  }
  void SetOutputFile(const std::string& FileName) override { FOutputFile = FileName; }

  void BeginDoc(const std::string& Title) override;
  // There is a canvas only from BeginDoc until EndDoc or Abort.
  TWSCanvas& PageCanvas() override { return *FCanvas; }
  // The scale and origin set in BeginDoc stay in force on the next page. A last page that was
  // drawn on needs no call, since finishing the surface writes it.
  void NewPage() override { cairo_show_page(FCr.get()); }
  void EndDoc() override;
  void Abort() override {
    Drop();
    // Removes a named output file just as it does a temporary one.
    g_unlink(FJobFile.c_str());
  }
  bool ExecutePrintDialog(TPrintDialogParams& Params) override;
  bool ExecuteSetupDialog() override;

private:
  // Closes the job's drawing; the status of the finished file.
  cairo_status_t Drop();

  TGObjectPtr<GtkPrintSettings> FSettings;
  TGObjectPtr<GtkPageSetup> FPageSetup;
  // Chosen in the print dialog; none until then.
  TGObjectPtr<GtkPrinter> FPrinter;
  std::string FOutputFile;

  std::string FTitle;
  // The file being written: FOutputFile itself, or a temporary file made by BeginDoc.
  std::string FJobFile;
  // Each of these three draws through the one before it, so they are released from last to first.
  TCairoSurfacePtr FSurface;
  TCairoPtr FCr;
  std::unique_ptr<TGtkCanvas> FCanvas;
};

void TGtkPrinter::BeginDoc(const std::string& Title) {
  FTitle = Title;
  if (!FOutputFile.empty()) {
    FJobFile = FOutputFile;
  } else {
    if (!FPrinter) throw EReportException("No printer has been chosen");
    gchar* Name = nullptr;
    GError* Error = nullptr;
    gint Fd = g_file_open_tmp("quillpad-XXXXXX.pdf", &Name, &Error);
    if (Fd < 0) {
      TGErrorPtr Owned(Error);
      throw EReportException(std::string("Cannot make the print job: ") + Error->message);
    }
    // Only the name is needed, because Cairo opens the file by its path.
    close(Fd);
    TGCharPtr Owned(Name);
    FJobFile = Name;
  }
  GtkPageSetup* S = FPageSetup.get();
  // A PDF surface is measured in points, 1/72 inch.
  FSurface.reset(cairo_pdf_surface_create(FJobFile.c_str(), gtk_page_setup_get_paper_width(S, GTK_UNIT_POINTS),
                                          gtk_page_setup_get_paper_height(S, GTK_UNIT_POINTS)));
  // Cairo reports failure through the surface's status and not by a null pointer. The failed
  // surface is dropped, so that a later Drop finds none.
  if (cairo_status_t Status = cairo_surface_status(FSurface.get()); Status != CAIRO_STATUS_SUCCESS) {
    FSurface.reset();
    throw EReportException("Cannot write " + FJobFile + ": " + cairo_status_to_string(Status));
  }
  cairo_pdf_surface_set_metadata(FSurface.get(), CAIRO_PDF_METADATA_TITLE, Title.c_str());
  cairo_pdf_surface_set_metadata(FSurface.get(), CAIRO_PDF_METADATA_CREATOR, "Quillpad");
  FCr.reset(cairo_create(FSurface.get()));
  // The factor is 0.12, so 600 dots become 72 points, one inch.
  cairo_scale(FCr.get(), 72.0 / Dpi, 72.0 / Dpi);
  TRect Sheet = PhysicalRect(), Work = WorkRect();
  // Moves the origin to the corner of the printable area. It has to follow the scaling, as Work is
  // in dots: a margin of 150 dots becomes 18 points.
  cairo_translate(FCr.get(), Work.Left, Work.Top);
  FCanvas = std::make_unique<TGtkCanvas>(
      FCr.get(), TRect{-Work.Left, -Work.Top, Sheet.Right - Work.Left, Sheet.Bottom - Work.Top}, Dpi);
}

cairo_status_t TGtkPrinter::Drop() {
  FCanvas.reset();
  FCr.reset();
  // Without an open surface there is nothing to finish, so a repeated call does nothing and
  // reports success.
  if (!FSurface) return CAIRO_STATUS_SUCCESS;
  // Finishing writes out the rest of the file, so the status is read after it to include write
  // errors, and before the surface is released.
  cairo_surface_finish(FSurface.get());
  cairo_status_t Status = cairo_surface_status(FSurface.get());
  FSurface.reset();
  return Status;
}

void TGtkPrinter::EndDoc() {
  if (cairo_status_t Status = Drop(); Status != CAIRO_STATUS_SUCCESS) {
    g_unlink(FJobFile.c_str());
    throw EReportException("Cannot write " + FJobFile + ": " + cairo_status_to_string(Status));
  }
  if (!FOutputFile.empty()) return;
  // The pages the user chose are already the only ones in the file.
  TGObjectPtr<GtkPrintSettings> Settings(gtk_print_settings_copy(FSettings.get()));
  gtk_print_settings_set_print_pages(Settings.get(), GTK_PRINT_PAGES_ALL);
  TGObjectPtr<GtkPrintJob> Job(gtk_print_job_new(FTitle.c_str(), FPrinter.get(), Settings.get(), FPageSetup.get()));
  GError* Error = nullptr;
  if (!gtk_print_job_set_source_file(Job.get(), FJobFile.c_str(), &Error)) {
    TGErrorPtr Owned(Error);
    g_unlink(FJobFile.c_str());
    throw EReportException(std::string("Cannot print: ") + Error->message);
  }
  // Sending goes on after this method returns. JobSent then owns the new string, deletes the file
  // and reports an error.
  gtk_print_job_send(Job.get(), JobSent, new std::string(FJobFile), nullptr);
}

bool TGtkPrinter::ExecutePrintDialog(TPrintDialogParams& Params) {
  TGtkWindowPtr Dialog(gtk_print_unix_dialog_new("Print", ActiveWindow()));
  auto* D = GTK_PRINT_UNIX_DIALOG(Dialog.get());
  GtkPrintSettings* S = FSettings.get();
  if (Params.PrintRange == prPageNums) {
    // GTK counts pages from 0 and Params from 1, so pages 3 to 5 become 2 to 4.
    GtkPageRange Range{Params.FromPage - 1, Params.ToPage - 1};
    gtk_print_settings_set_print_pages(S, GTK_PRINT_PAGES_RANGES);
    gtk_print_settings_set_page_ranges(S, &Range, 1);
  } else {
    gtk_print_settings_set_print_pages(S, GTK_PRINT_PAGES_ALL);
  }
  gtk_print_unix_dialog_set_settings(D, S);
  gtk_print_unix_dialog_set_page_setup(D, FPageSetup.get());
  // -1 means there is no current page, so the dialog does not enable that choice.
  gtk_print_unix_dialog_set_current_page(D, -1);
  // Print to File then offers only what the job is made as.
  gtk_print_unix_dialog_set_manual_capabilities(D, GTK_PRINT_CAPABILITY_GENERATE_PDF);
  gtk_window_set_modal(GTK_WINDOW(D), TRUE);
  if (gtk_dialog_run(GTK_DIALOG(D)) != GTK_RESPONSE_OK) return false;
  GtkPrinter* Chosen = gtk_print_unix_dialog_get_selected_printer(D);
  // Leaving here or on cancel keeps Params, FPrinter and FOutputFile as they were.
  if (!Chosen) return false;
  // The dialog owns the printer it returns, so a reference is added; the settings on the next line
  // are a new object that is already ours.
  FPrinter.reset(GTK_PRINTER(g_object_ref(Chosen)));
  FSettings.reset(gtk_print_unix_dialog_get_settings(D));
  // A name left from before would make EndDoc stop at the file and never send the job.
  FOutputFile.clear();

  Params.PrintRange = prAllPages;
  Params.PageRanges.clear();
  if (gtk_print_settings_get_print_pages(FSettings.get()) == GTK_PRINT_PAGES_RANGES) {
    gint N = 0;
    GtkPageRange* Ranges = gtk_print_settings_get_page_ranges(FSettings.get(), &N);
    for (gint I = 0; I < N; ++I) Params.PageRanges.emplace_back(Ranges[I].start + 1, Ranges[I].end + 1);
    g_free(Ranges);
    // A range choice without any ranges counts as all pages.
    if (!Params.PageRanges.empty()) {
      Params.PrintRange = prPageNums;
      Params.FromPage = Params.PageRanges.front().first;
      Params.ToPage = Params.PageRanges.front().second;
      // FromPage and ToPage span all the ranges: 2 to 3 and 7 to 9 give 2 and 9, while PageRanges
      // keeps the gap.
      for (auto [From, To] : Params.PageRanges) {
        Params.FromPage = std::min(Params.FromPage, From);
        Params.ToPage = std::max(Params.ToPage, To);
      }
    }
  }
  return true;
}

bool TGtkPrinter::ExecuteSetupDialog() {
  TGtkWindowPtr Dialog(gtk_page_setup_unix_dialog_new("Page Setup", ActiveWindow()));
  auto* D = GTK_PAGE_SETUP_UNIX_DIALOG(Dialog.get());
  gtk_page_setup_unix_dialog_set_page_setup(D, FPageSetup.get());
  gtk_page_setup_unix_dialog_set_print_settings(D, FSettings.get());
  gtk_window_set_modal(GTK_WINDOW(D), TRUE);
  if (gtk_dialog_run(GTK_DIALOG(D)) != GTK_RESPONSE_OK) return false;
  // The dialog owns both objects and is destroyed on return, so copies are kept. Cancelling has
  // already returned without changing either member.
  FPageSetup.reset(gtk_page_setup_copy(gtk_page_setup_unix_dialog_get_page_setup(D)));
  FSettings.reset(gtk_print_settings_copy(gtk_page_setup_unix_dialog_get_print_settings(D)));
  return true;
}

}  // namespace

std::unique_ptr<TWSPrinter> TGtkWidgetSet::CreatePrinter() { return std::make_unique<TGtkPrinter>(); }
