// TTextPrintPreview: the lines of a text laid out on printed pages in columns, optionally wrapped.
#pragma once

#include "platform/Graphics.h"
#include "printing/PrintPreview.h"
#include "printing/TextPageFlow.h"

#include <cstdint>

class TStrings;

class TTextPrintPreview : public TPrintPreview {
public:
  explicit TTextPrintPreview(TComponent* AOwner);
  ~TTextPrintPreview() override;

  TFont& Font() { return FFont; }
  // Takes every attribute of Value; the layout follows.
  void SetFont(const TFont& Value) { FFont.Assign(&Value); }
  int32_t Columns() const { return FColumns; }
  void SetColumns(int32_t Value);
  // Millimetres between adjacent columns.
  int32_t ColumnSeparation() const { return FColumnSeparation; }
  void SetColumnSeparation(int32_t Value);
  bool Wrap() const { return FWrap; }
  void SetWrap(bool Value);

  // Not owned; read again whenever the layout is recomputed. The caller keeps it valid and sets
  // it again after the text changed.
  const TStrings* Lines() const { return FLines; }
  void SetLines(const TStrings* Value);

  // The layout as the last ReadBack computed it.
  double FontHeight = 0;
  int32_t LinesPerCol = 0;
  int32_t CharsPerCol = 0;

  // The preview window's Settings button: the "Printing" dialog, whose OK takes its columns,
  // wrap and gap in that order.
  void SettingsClick(TObject* Sender);

  void ReadBack(TObject* Sender) override;
  void DoShowPreview(TObject* Sender, TExportableCanvas& Canvas, int32_t X, int32_t Y, int32_t AWidth,
                     int32_t AHeight, int32_t APage, bool OnPrinter) override;

protected:
  // A page far into a wrapped text is found by reading every line before it: the print's progress
  // follows that walk, in lines of the text, and can stop it.
  bool HasPage(int32_t APage) override;
  // In lines printed of the document's lines.
  void PrintedShare(int32_t APage, int64_t& Done, int64_t& Total) override;

private:
  // Asks the window to recompute, when there is one.
  void WindowChanged();
  // The window's page count up to MaxShownPages, the next time the program is idle.
  void CountWhenIdle();
  // The surface's font: the print font with rows that fit the pitch and columns their width.
  void SizeSurfaceFont(TExportableCanvas& Canvas, double RowPitch, int32_t ColWidth);

  TFont FFont;
  int32_t FColumns = 1;
  int32_t FColumnSeparation = 5;
  bool FWrap = true;
  const TStrings* FLines = nullptr;
  bool FLinesChanged = true;
  TTextPageFlow FFlow;
  int FCountIdle = 0;
};
