// TExportableCanvas, the surface page drawing receives, and TCanvasCanvas over a platform canvas.
#include "printing/ExportableCanvas.h"

void TCanvasCanvas::TextOut(int32_t X, int32_t Y, const std::string& Str) { FCanvas.TextOut(X, Y, Str); }

void TCanvasCanvas::TextRect(const TRect& R, int32_t X, int32_t Y, const std::string& Str) {
  FCanvas.ExtTextOut(X, Y, {etoClipped}, R, Str);
}
