// The main window's Special menu: copying the selected table squashed.
#include "app/TabTextForm.h"

#include "app/FileMemo.h"
#include "app/SquashedArea.h"
#include "app/SquashedTable.h"
#include "app/TextStream.h"
#include "base/Exceptions.h"
#include "platform/Menus.h"
#include "text/Huge.h"

#include <cstdint>
#include <new>

void TTabbedMainText::SpecialClick(TObject*) {
  TFileMemo* Memo = ActiveMemo();
  MenuItem("CopySquashedTableItem").SetEnabled(Memo && Memo->AreaSelected());
}

// The clipboard changes only once the whole list is made.
void TTabbedMainText::CopySquashedTableItemClick(TObject*) {
  TFileMemo* Memo = ActiveMemo();
  if (!Memo || !Memo->AreaSelected()) return;
  try {
    TTextStream Reader;
    const TCharRect& R = Memo->SelRect();
    // A plain table is read from the document's lines; any other goes through a copy of its
    // text in the reader's block, counted first, so that the block is made once rather than
    // grown and copied on the way, and written straight into it: through the stream's writes
    // every byte would be copied twice.
    const bool Plain = SquashArea(*Memo, R, Memo->ColumnSelect(), Reader);
    if (!Plain) {
      const int64_t Size = Memo->SaveAreaToStream(nullptr, R, Memo->ColumnSelect()) + 1;
      ReserveSquashBlock(Reader, Size);
      THugeMemoryStream& Block = Reader.UnderlyingStream();
      Block.SetSizeInPlace(Memo->SaveAreaToBuffer(Block.Memory(), Size, R, Memo->ColumnSelect()));
      SquashTable(Reader, static_cast<size_t>(int64_t(R.Bottom) - R.Top + 1));
    }
    // A NUL makes a table not plain: the plain list holds none to look for.
    if (Plain) Reader.UnderlyingStream().CopyNulFreeTextToClipboard();
    else Reader.UnderlyingStream().CopyToClipboard(CF_PREFTEXT);
  } catch (const std::bad_alloc&) {
    throw EReportException("Not enough memory to copy the squashed table");
  }
}
