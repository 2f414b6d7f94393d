// A tab-separated table of 80-byte lines and a full-screen view of it on the headless widget set,
// as the view and print preview benchmarks both measure it.
#pragma once

#include "base/Streams.h"
#include "platform/Forms.h"
#include "text/FixFnt.h"
#include "text/LogControl.h"

#include <cstdint>
#include <cstdio>
#include <string>

// Count lines of six columns into Text, which ends at its last line.
inline void WriteTableText(TMemoryStream& Text, int32_t Count) {
  char Line[96];
  Text.SetSize(int64_t(Count) * 80);
  Text.Seek(0, soBeginning);
  for (int32_t I = 0; I < Count; ++I) {
    int N = std::snprintf(Line, sizeof Line, "%09d\t%-12s\t%10.3f\t%8d\t%-24s\t%11d\n", I,
                          ("item" + std::to_string(I % 9973)).c_str(), (I % 100000) / 7.0, I % 65536,
                          "ABCDEFGHIJKLMNOPQRST", static_cast<int>(int64_t(I) * 7 % 99999989));
    Text.WriteBuffer(Line, N);
  }
  Text.SetSize(Text.Seek(0, soCurrent));
}

// A log filling Form, in 8 x 16 cells, with no line limit, shown, holding Text's lines without undo.
inline TLog* MakeTableView(TCustomForm& Form, TMemoryStream& Text) {
  auto* Log = new TLog(&Form);
  Log->SetParent(&Form);
  Log->SetAlign(alClient);
  Log->SetAutoScroll(false);
  Log->SetMaxLines(0);
  TFixedFont Cells;
  Cells.SetSize("8 x 16");
  Log->SetFixedFont(Cells);
  Form.Show();
  Text.Seek(0, soBeginning);
  Log->Lines().SetRecordUndo(false);
  Log->Lines().LoadFromStream(Text);
  return Log;
}
